// System V IPC: keys from files work, the rest fails with ENOSYS.
#include <errno.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(ftok_makes_linux_keys)
{
    int fd = open("/tmp/ftok-file", O_WRONLY | O_CREAT, 0600);
    close(fd);
    struct stat st;
    CHECK_EQ(stat("/tmp/ftok-file", &st), 0);
    key_t expected = static_cast<key_t>((st.st_ino & 0xffff) | ((st.st_dev & 0xff) << 16) | (0x41u << 24));
    CHECK_EQ(ftok("/tmp/ftok-file", 0x141), expected);
    errno = 0;
    CHECK_EQ(ftok("/tmp/missing", 1), -1);
    CHECK_EQ(errno, ENOENT);
}

TEST(queues_semaphores_and_shared_memory_fail)
{
    errno = 0;
    CHECK_EQ(msgget(IPC_PRIVATE, IPC_CREAT | 0600), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(semget(IPC_PRIVATE, 1, IPC_CREAT | 0600), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK(shmat(1, nullptr, 0) == reinterpret_cast<void *>(-1));
    CHECK_EQ(errno, ENOSYS);
}
