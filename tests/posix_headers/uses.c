/* A strict POSIX.1-2017 program (_XOPEN_SOURCE=700) uses a name of each
 * kind from each header: building it is the check that they are there. */
#include <arpa/inet.h>
#include <dlfcn.h>
#include <ftw.h>
#include <glob.h>
#include <monetary.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nl_types.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/msg.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/times.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <syslog.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <utmpx.h>
#include <wordexp.h>

static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
static pthread_rwlock_t rwlock = PTHREAD_RWLOCK_INITIALIZER;
static pthread_once_t once = PTHREAD_ONCE_INIT;

static void nothing(void) {}

int posix_headers_uses(void)
{
    pthread_key_t key;
    pthread_spinlock_t spin;
    pthread_barrier_t barrier;
    pthread_attr_t attr;
    sem_t sem;
    struct sched_param param = {0};
    struct rlimit limit;
    struct tms t;
    struct statvfs vfs;
    struct iovec iov = {0, 0};
    fd_set set;
    struct pollfd pfd = {0, POLLIN, 0};
    struct termios term;
    struct sockaddr_in6 sin6;
    struct sockaddr_un sun;
    struct addrinfo *list = 0;
    struct if_nameindex *names = if_nameindex();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t spawn_attr;
    glob_t g;
    wordexp_t w;
    struct sembuf op = {0, 1, SEM_UNDO};
    struct shmid_ds shm;
    struct msqid_ds msg;
    struct utmpx *u = getutxent();
    struct tm tm;
    char money[32];
    int n = 0;
    FD_ZERO(&set);
    n += pthread_once(&once, nothing) + pthread_mutex_lock(&mutex) + pthread_cond_signal(&cond);
    n += pthread_rwlock_rdlock(&rwlock) + pthread_key_create(&key, 0) + pthread_spin_init(&spin, 0);
    n += pthread_barrier_init(&barrier, 0, 1) + pthread_attr_init(&attr) + sem_init(&sem, 0, 1);
    n += sched_yield() + sched_get_priority_max(SCHED_FIFO) + param.sched_priority;
    n += mprotect(mmap(0, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE, -1, 0), 4096, PROT_READ);
    n += msync(0, 0, MS_SYNC) + posix_madvise(0, 0, POSIX_MADV_NORMAL) + shm_unlink("/x");
    n += getrlimit(RLIMIT_NOFILE, &limit) + getpriority(PRIO_PROCESS, 0) + (int)times(&t);
    n += statvfs("/", &vfs) + (int)readv(0, &iov, 1) + select(0, &set, 0, 0, 0) + poll(&pfd, 1, 0);
    n += tcgetattr(0, &term) + (int)cfgetospeed(&term) + TCSANOW + (int)B9600;
    n += inet_pton(AF_INET6, "::1", &sin6.sin6_addr) + (int)htons(80) + IPPROTO_TCP + TCP_NODELAY;
    n += (int)sizeof sun.sun_path + socket(AF_INET, SOCK_STREAM, 0) + SOMAXCONN + MSG_NOSIGNAL;
    n += getaddrinfo("1.2.3.4", "80", 0, &list) + (int)IF_NAMESIZE + (names != 0) + EAI_SYSTEM;
    freeaddrinfo(list);
    n += posix_spawn_file_actions_init(&actions) + posix_spawnattr_init(&spawn_attr);
    n += glob("x", GLOB_NOCHECK, 0, &g) + wordexp("a", &w, WRDE_NOCMD) + (dlopen("x", RTLD_NOW) != 0);
    openlog("x", LOG_PID, LOG_USER);
    n += semop(0, &op, 1) + shmctl(0, IPC_STAT, &shm) + msgctl(0, IPC_STAT, &msg) + (int)ftok("/", 1);
    n += (catopen("x", NL_CAT_LOCALE) != 0) + (u != 0) + nftw("/", 0, 1, FTW_PHYS);
    n += (int)strfmon(money, sizeof money, "%n", 1.0) + (strptime("1", "%d", &tm) != 0);
    n += (popen("x", "r") != 0) + (ctermid(0) != 0) + (tempnam(0, 0) != 0) + (tmpnam(0) != 0);
    return n;
}
