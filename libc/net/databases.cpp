// The network databases (hosts, networks, protocols, services): the OS has
// none, so every search finds nothing.
#include <netdb.h>
#include <string.h>
#include <unistd.h>

extern "C" {

[[gnu::weak]] constinit int h_errno = 0;

[[gnu::weak]] struct hostent *gethostbyname(const char *)
{
    h_errno = HOST_NOT_FOUND;
    return nullptr;
}

[[gnu::weak]] struct hostent *gethostbyaddr(const void *, socklen_t, int)
{
    h_errno = HOST_NOT_FOUND;
    return nullptr;
}

[[gnu::weak]] const char *hstrerror(int error)
{
    switch (error) {
    case 0: return "Resolver Error 0 (no error)";
    case HOST_NOT_FOUND: return "Unknown host";
    case TRY_AGAIN: return "Host name lookup failure";
    case NO_RECOVERY: return "Unknown server error";
    case NO_DATA: return "No address associated with name";
    }
    return "Unknown resolver error";
}

[[gnu::weak]] void herror(const char *prefix)
{
    const char *text = hstrerror(h_errno);
    if (prefix != nullptr && *prefix != '\0') {
        write(2, prefix, strlen(prefix));
        write(2, ": ", 2);
    }
    write(2, text, strlen(text));
    write(2, "\n", 1);
}

[[gnu::weak]] void sethostent(int) {}
[[gnu::weak]] void endhostent(void) {}
[[gnu::weak]] struct hostent *gethostent(void) { return nullptr; }
[[gnu::weak]] void setnetent(int) {}
[[gnu::weak]] void endnetent(void) {}
[[gnu::weak]] struct netent *getnetent(void) { return nullptr; }
[[gnu::weak]] struct netent *getnetbyname(const char *) { return nullptr; }
[[gnu::weak]] struct netent *getnetbyaddr(uint32_t, int) { return nullptr; }
[[gnu::weak]] void setprotoent(int) {}
[[gnu::weak]] void endprotoent(void) {}
[[gnu::weak]] struct protoent *getprotoent(void) { return nullptr; }
[[gnu::weak]] struct protoent *getprotobyname(const char *) { return nullptr; }
[[gnu::weak]] struct protoent *getprotobynumber(int) { return nullptr; }
[[gnu::weak]] void setservent(int) {}
[[gnu::weak]] void endservent(void) {}
[[gnu::weak]] struct servent *getservent(void) { return nullptr; }
[[gnu::weak]] struct servent *getservbyname(const char *, const char *) { return nullptr; }
[[gnu::weak]] struct servent *getservbyport(int, const char *) { return nullptr; }

}  // extern "C"
