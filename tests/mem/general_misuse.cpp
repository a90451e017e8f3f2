// Misuse of the general allocator, one kind per argument: each must end
// the program with one line on descriptor 2 and status 134, never go on.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <malloc.h>

namespace {

// The compiler must not see through these.
void *volatile sink;
void *launder(void *p)
{
    sink = p;
    return sink;
}

int misuse(const char *kind)
{
    long local = 0;
    char *a = static_cast<char *>(malloc(24));
    char *b = static_cast<char *>(malloc(24));
    char *c = static_cast<char *>(malloc(24));
    if (strcmp(kind, "double_free") == 0) {
        free(b);
        free(launder(b));
    } else if (strcmp(kind, "double_free_after_merge") == 0) {
        free(a);
        free(b);  // b merges into a
        free(launder(b));
    } else if (strcmp(kind, "double_free_into_top") == 0) {
        free(c);  // c falls back into the top
        free(launder(c));
    } else if (strcmp(kind, "double_delete") == 0) {
        int *n = new int(5);
        delete n;
        delete static_cast<int *>(launder(n));
    } else if (strcmp(kind, "foreign_stack") == 0) {
        free(launder(&local));
    } else if (strcmp(kind, "foreign_inside") == 0) {
        free(launder(b + 16));
    } else if (strcmp(kind, "foreign_unaligned") == 0) {
        free(launder(b + 1));
    } else if (strcmp(kind, "foreign_beyond") == 0) {
        free(launder(c + 4096));
    } else if (strcmp(kind, "overflow_then_free_neighbour") == 0) {
        memset(launder(a), 'x', 40);  // over b's header
        free(b);
    } else if (strcmp(kind, "overflow_then_free_self") == 0) {
        memset(launder(a), 'x', 40);
        free(a);  // a looks at b to merge
    } else if (strcmp(kind, "overflow_into_free_block") == 0) {
        free(b);
        memset(launder(a), 0, 48);  // b's header and links
        sink = malloc(24);          // takes b
    } else if (strcmp(kind, "write_after_free") == 0) {
        free(b);
        memset(launder(b), 0x41, 16);  // b's links in the free list
        sink = malloc(24);             // takes b
    } else if (strcmp(kind, "overflow_then_realloc") == 0) {
        memset(launder(a), 'x', 33);
        sink = realloc(a, 4000);  // a looks at b to grow
    } else if (strcmp(kind, "realloc_freed") == 0) {
        free(b);
        sink = realloc(launder(b), 100);
    } else if (strcmp(kind, "realloc_foreign") == 0) {
        sink = realloc(launder(&local), 100);
    } else if (strcmp(kind, "usable_size_foreign") == 0) {
        printf("%zu\n", malloc_usable_size(launder(&local)));
    } else {
        fprintf(stderr, "no misuse named %s\n", kind);
        return 2;
    }
    puts("the misuse went unnoticed");
    return 0;
}

}  // namespace

int main(int argc, char **argv) { return argc == 2 ? misuse(argv[1]) : 2; }
