/* Asserts under the mode its argument names:
 *   pass     every assertion holds: prints "held" and returns 0
 *   fail     x == 2 fails at line 25 (in fail_short)
 *   long     an expression of more than 256 characters fails at line 29
 * Before any of them, an assertion that would fail is compiled out by
 * NDEBUG, and assert.h is included again without it (whatever the build
 * defines on the command line). */
#ifndef NDEBUG
#define NDEBUG
#endif
#include <assert.h>
#include <stdio.h>
#include <string.h>

static int ndebug_assert_is_dropped(int x)
{
    assert(x == 12345);
    (void)x;
    return 1;
}

#undef NDEBUG
#include <assert.h>

static void fail_short(int x) { assert(x == 2); }

static void fail_long(int x)
{
    assert(x == 1000001 + 1000002 + 1000003 + 1000004 + 1000005 + 1000006 + 1000007 + 1000008 + 1000009 + 1000010 + 1000011 + 1000012 + 1000013 + 1000014 + 1000015 + 1000016 + 1000017 + 1000018 + 1000019 + 1000020 + 1000021 + 1000022 + 1000023 + 1000024 + 1000025 + 1000026);
}

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
static_assert(sizeof(int) == 4, "int has 32 bits");
#elif defined(static_assert)
#error "static_assert before C11"
#endif

int main(int argc, char **argv)
{
    int x = argc - 1;
    if (argc != 2 || !ndebug_assert_is_dropped(x))
        return 2;
    printf("before\n");
    if (strcmp(argv[1], "fail") == 0)
        fail_short(x);
    else if (strcmp(argv[1], "long") == 0)
        fail_long(x);
    assert(x == 1);
    assert(argv[1][0] == 'p');
    printf("held\n");
    return 0;
}
