/*
 * Test-only call numbers answered by hostkernel when it runs with
 * --test-calls.  The library never issues them; test programs reach them
 * through their own trap.  Without --test-calls every one of them gives
 * -ENOSYS like any other unknown number.
 *
 * Plain C with no includes: shared by hostkernel (host code) and by the
 * test harness (freestanding target code).
 */
#ifndef HOSTKERNEL_TEST_CALLS_H
#define HOSTKERNEL_TEST_CALLS_H

/* (): number of calls recorded since the last reset.  Test calls are
 * never recorded. */
#define HK_TEST_LOG_COUNT 9000
/* (index, struct hk_call_record *out): copy record `index` (0 = oldest
 * since the last reset); 0, or -EINVAL when index is out of range,
 * -EFAULT for a bad out pointer. */
#define HK_TEST_LOG_READ 9001
/* (): forget every recorded call; returns 0. */
#define HK_TEST_LOG_RESET 9002
/* (const char *spec): add one fault rule written exactly as for the
 * --inject option; occurrences are counted from the moment it is added.
 * 0, -EINVAL for a malformed spec, or -ENOMEM when 4096 rules are already
 * in place. */
#define HK_TEST_INJECT 9003
/* (): remove every fault rule, including those given on the command
 * line; returns 0. */
#define HK_TEST_INJECT_CLEAR 9004
/* (size): map a fresh read+write region so that [addr, addr + size) is
 * usable and the byte at addr + size starts an inaccessible page; returns
 * addr, or -EINVAL for size 0 or above 1 MiB, -ENOMEM if mapping fails. */
#define HK_TEST_GUARD_BUFFER 9005
/* (function address, argument): queue one call for SYS_next_call, which
 * hands queued calls over in order; returns 0, or -ENOMEM when 65536 calls
 * are already queued. */
#define HK_TEST_QUEUE_CALL 9006

/* One recorded call: the number, the six argument registers as the
 * program passed them, the result stored in rax, and whether a fault
 * rule changed the call (1) or not (0). */
struct hk_call_record {
    long nr;
    long args[6];
    long result;
    long injected;
};

#endif
