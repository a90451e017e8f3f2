/* System V interprocess communication.  The OS has none: ftok works, and
 * the message queue, semaphore and shared memory calls fail with ENOSYS. */
#ifndef _SYS_IPC_H
#define _SYS_IPC_H

#include <features.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ipc_perm {
    key_t __key;
    uid_t uid;
    gid_t gid;
    uid_t cuid;
    gid_t cgid;
    mode_t mode;
    unsigned short __seq;
    unsigned short __pad;
    unsigned long __reserved[2];
};

#define IPC_CREAT 01000
#define IPC_EXCL 02000
#define IPC_NOWAIT 04000
#define IPC_RMID 0
#define IPC_SET 1
#define IPC_STAT 2
#if __OSLIBC_GNU
#define IPC_INFO 3
#endif
#define IPC_PRIVATE ((key_t)0)

key_t ftok(const char *path, int id);

#ifdef __cplusplus
}
#endif

#endif
