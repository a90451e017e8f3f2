/* Links with -lgreet from the sysroot. */
int greet(const char *who);

int main(void) { return greet("sysroot") > 0 ? 0 : 1; }
