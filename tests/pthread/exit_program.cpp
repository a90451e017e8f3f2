// Ends through pthread_exit: the cleanup handlers still pushed run, last
// pushed first, then the thread-specific destructors, in rounds while
// values are set again, then the process ends as exit(0) ends it.
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

pthread_key_t key;
int seven = 7;
int eight = 8;

void destructor(void *value)
{
    int v = *static_cast<int *>(value);
    if (v == 7) {
        printf("destructor %d\n", v);
        pthread_setspecific(key, &eight);
    } else {
        printf("destructor again %d\n", v);
    }
}

void cleanup(void *arg) { printf("cleanup %d\n", *static_cast<int *>(arg)); }

void at_exit() { printf("atexit\n"); }

}  // namespace

int main()
{
    atexit(at_exit);
    pthread_key_create(&key, destructor);
    pthread_setspecific(key, &seven);
    int one = 1, two = 2, three = 3;
    pthread_cleanup_push(cleanup, &one);
    pthread_cleanup_push(cleanup, &two);
    pthread_cleanup_push(cleanup, &three);
    // A handler popped without running is gone.
    pthread_cleanup_pop(0);
    printf("main\n");
    pthread_exit(nullptr);
    pthread_cleanup_pop(0);
    pthread_cleanup_pop(0);
    return 1;
}
