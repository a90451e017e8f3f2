// System V interprocess communication: keys from files work, the rest
// needs facilities the OS does not have.
#include <errno.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

// The key Linux's C library makes: the low 16 bits of the inode, the low
// 8 bits of the device, the low 8 bits of id.
[[gnu::weak]] key_t ftok(const char *path, int id)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    return static_cast<key_t>((st.st_ino & 0xffff) | ((st.st_dev & 0xff) << 16) |
                              ((static_cast<unsigned>(id) & 0xff) << 24));
}

[[gnu::weak]] int msgget(key_t, int) { return sys_fail(ENOSYS); }
[[gnu::weak]] int msgctl(int, int, struct msqid_ds *) { return sys_fail(ENOSYS); }
[[gnu::weak]] int msgsnd(int, const void *, size_t, int) { return sys_fail(ENOSYS); }
[[gnu::weak]] ssize_t msgrcv(int, void *, size_t, long, int) { return sys_fail(ENOSYS); }
[[gnu::weak]] int semget(key_t, int, int) { return sys_fail(ENOSYS); }
[[gnu::weak]] int semctl(int, int, int, ...) { return sys_fail(ENOSYS); }
[[gnu::weak]] int semop(int, struct sembuf *, size_t) { return sys_fail(ENOSYS); }
[[gnu::weak]] int shmget(key_t, size_t, int) { return sys_fail(ENOSYS); }

[[gnu::weak]] void *shmat(int, const void *, int)
{
    sys_fail(ENOSYS);
    return reinterpret_cast<void *>(-1);
}

[[gnu::weak]] int shmdt(const void *) { return sys_fail(EINVAL); }
[[gnu::weak]] int shmctl(int, int, struct shmid_ds *) { return sys_fail(ENOSYS); }

}  // extern "C"
