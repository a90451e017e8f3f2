/* A tour of the C library for the OS, built outside the library's tree: a
 * line or two per header family, each printing results that are the same
 * on every run.  The last line is "families: PASS" when every check held. */
#define _GNU_SOURCE
#include <alloca.h>
#include <arpa/inet.h>
#include <assert.h>
#include <ctype.h>
#include <dirent.h>
#include <err.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <getopt.h>
#include <grp.h>
#include <inttypes.h>
#include <langinfo.h>
#include <libgen.h>
#include <limits.h>
#include <locale.h>
#include <monetary.h>
#include <netdb.h>
#include <pthread.h>
#include <pwd.h>
#include <regex.h>
#include <search.h>
#include <semaphore.h>
#include <setjmp.h>
#include <signal.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

static int failures;

/* Prints "family: detail", or "family: FAILED detail" when ok is false;
 * the next check starts with errno 0. */
static void report(const char *family, int ok, const char *format, ...)
{
    va_list ap;
    printf("%s: %s", family, ok ? "" : "FAILED ");
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
    putchar('\n');
    failures += !ok;
    errno = 0;
}

/* The OS lacks some calls: those fail with -1 and ENOSYS. */
static int lacks_call(long result)
{
    int lacking = result == -1 && errno == ENOSYS;
    errno = 0;
    return lacking;
}

static jmp_buf jump_back;
static void jump_from_below(int value) { longjmp(jump_back, value); }

static void show_language_support(void)
{
    report("ctype", isalpha('q') && !isalpha('7') && isdigit('7') && isxdigit('F') &&
                        isspace('\t') && !isprint('\n') && ispunct('!') && toupper('q') == 'Q' &&
                        tolower(EOF) == EOF && !isalpha(0xE9), "ok");
    assert(sizeof(uint64_t) == 8);
    report("assert", 1, "holds");

    volatile int calls = 0;
    int value = setjmp(jump_back);
    if (value == 0) {
        calls++;
        jump_from_below(42);
    }
    report("setjmp", value == 42 && calls == 1, "longjmp gave %d after %d call", value, calls);

    char *end;
    intmax_t parsed = strtoimax("-0x7fffffffffffffff", &end, 16);
    report("inttypes", *end == '\0' && parsed == -INTMAX_MAX, "%" PRIu64 " %" PRId32 " %" PRIx64
           " %" PRIdMAX, UINT64_MAX, INT32_MIN, (uint64_t)0xDEADBEEF, imaxabs(parsed));

    char *scratch = alloca(32);
    strcpy(scratch, "on the stack");
    report("alloca", strlen(scratch) == 12, "%s", scratch);
}

static void show_processes(void)
{
    int exited = 3 << 8, killed = SIGKILL, status;
    report("sys/wait", WIFEXITED(exited) && WEXITSTATUS(exited) == 3 && !WIFSIGNALED(exited) &&
                           WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL &&
                           lacks_call(waitpid(-1, &status, WNOHANG)),
           "exited 3, killed by 9, waitpid ENOSYS");

    char *args[] = {"no-such-program-here", NULL};
    int exec_failed = execvp(args[0], args) == -1 && errno == ENOENT;
    report("unistd", exec_failed && sysconf(_SC_PAGESIZE) == getpagesize(),
           "page %ld, name max %ld, execvp ENOENT", sysconf(_SC_PAGESIZE),
           pathconf("/", _PC_NAME_MAX));
    report("progname", !strcmp(getprogname(), "families"), "%s", getprogname());
}

/* warnx writes to descriptor 2, here a temporary file for a moment. */
static void show_err(void)
{
    FILE *capture = tmpfile();
    int saved = dup(STDERR_FILENO);
    char line[64] = "";
    int ok = capture != NULL && saved >= 0 && dup2(fileno(capture), STDERR_FILENO) >= 0;
    if (ok) {
        warnx("%d warning for %s", 1, "you");
        ok = dup2(saved, STDERR_FILENO) >= 0 && fseek(capture, 0, SEEK_SET) == 0 &&
             fgets(line, sizeof line, capture) != NULL;
    }
    close(saved);
    line[strcspn(line, "\n")] = '\0';
    report("err", ok && fclose(capture) == 0 && !strcmp(line, "families: 1 warning for you"), "warnx wrote \"%s\"", line);
}

static void show_getopt(void)
{
    char *argv[] = {"tool", "-v", "-o", "out.txt", "--level=3", "--quiet", "input", NULL};
    static const struct option longs[] = {
        {"level", required_argument, NULL, 'l'}, {"quiet", no_argument, NULL, 'q'}, {NULL, 0, NULL, 0}};
    int verbose = 0, quiet = 0, level = 0, c;
    const char *output = "";
    while ((c = getopt_long(7, argv, "vo:", longs, NULL)) != -1) {
        if (c == 'v')
            verbose = 1;
        else if (c == 'o')
            output = optarg;
        else if (c == 'l')
            level = atoi(optarg);
        else if (c == 'q')
            quiet = 1;
    }
    report("getopt", verbose && level == 3 && quiet && optind == 6,
           "v=%d o=%s level=%d quiet=%d operand=%s", verbose, output, level, quiet, argv[optind]);

    char *shorts[] = {"tool", "-ab", "-x", NULL};
    optind = 1;
    opterr = 0;
    int a = getopt(3, shorts, "ab"), b = getopt(3, shorts, "ab"), x = getopt(3, shorts, "ab");
    report("getopt short", a == 'a' && b == 'b' && x == '?' && optopt == 'x',
           "a, b, then '?' for -x");
}

static void show_strings(void)
{
    char path1[] = "/usr/lib/libc.a", path2[] = "/usr/lib/libc.a", path3[] = "notes";
    char *base = basename(path1), *dir = dirname(path2), *here = dirname(path3);
    report("libgen", !strcmp(base, "libc.a") && !strcmp(dir, "/usr/lib") && !strcmp(here, "."),
           "%s in %s, notes in %s", base, dir, here);

    char joined[16], fixed[8];
    char *end = stpcpy(stpcpy(joined, "sys"), "root");
    char *padded_end = stpncpy(fixed, "abc", sizeof fixed);
    int order = strverscmp("file9.txt", "file10.txt");
    report("string", end == joined + 7 && padded_end == fixed + 3 && fixed[7] == '\0' && order < 0,
           "%s (%d bytes), strverscmp %s, SIGTERM \"%s\"", joined, (int)(end - joined),
           order < 0 ? "<" : ">=", strsignal(SIGTERM));
    report("strings", !strcasecmp("Hello", "hELLO") && !strncasecmp("abcX", "ABCy", 3) &&
                          ffs(0x50) == 5, "strcasecmp equal, ffs(0x50) = %d", ffs(0x50));
    report("limits", PATH_MAX >= _POSIX_PATH_MAX && O_RDONLY == 0 && S_ISDIR(S_IFDIR) &&
                         !S_ISDIR(S_IFREG), "PATH_MAX %d, NAME_MAX %d, O_CREAT 0%o, ENOSYS %d",
           PATH_MAX, NAME_MAX, O_CREAT, ENOSYS);
}

static void show_files(void)
{
    char dir[] = "/tmp/familiesXXXXXX", file[64], renamed[64], sub[64];
    int made = mkdtemp(dir) != NULL;
    snprintf(file, sizeof file, "%s/dataXXXXXX", dir);
    snprintf(renamed, sizeof renamed, "%s/data", dir);
    snprintf(sub, sizeof sub, "%s/sub", dir);
    int fd = made ? mkstemp(file) : -1;
    struct stat st;
    report("files", fd >= 0 && write(fd, "twelve bytes", 12) == 12 && close(fd) == 0 &&
                        renameat(AT_FDCWD, file, AT_FDCWD, renamed) == 0 &&
                        fstatat(AT_FDCWD, renamed, &st, 0) == 0 && S_ISREG(st.st_mode) &&
                        st.st_size == 12 && (st.st_mode & 07777) == 0600 &&
                        fchmodat(AT_FDCWD, renamed, 0400, 0) == 0 &&
                        faccessat(AT_FDCWD, renamed, R_OK, 0) == 0 &&
                        mkdirat(AT_FDCWD, sub, 0755) == 0 &&
                        unlinkat(AT_FDCWD, sub, AT_REMOVEDIR) == 0 &&
                        unlinkat(AT_FDCWD, renamed, 0) == 0 && rmdir(dir) == 0 &&
                        access(dir, F_OK) == -1 && errno == ENOENT,
           "mkdtemp, mkstemp, renameat, fstatat, fchmodat, mkdirat, unlinkat, rmdir");

    FILE *temp = tmpfile();
    char back[16] = "";
    int ok = temp != NULL && fputs("kept", temp) >= 0 && fseek(temp, 0, SEEK_SET) == 0 &&
             fgets(back, sizeof back, temp) != NULL && fclose(temp) == 0;
    report("stdio", ok && !strcmp(back, "kept") && FOPEN_MAX >= 8 && TMP_MAX >= 25,
           "tmpfile read back \"%s\"", back);

    DIR *tmp = opendir("/tmp");
    int tmp_error = errno;
    DIR *missing = opendir("/no/such/directory");
    report("dirent", tmp == NULL && tmp_error == ENOSYS && missing == NULL && errno == ENOENT,
           "opendir fails with ENOSYS, ENOENT for a missing directory");
}

static void show_system_data(void)
{
    struct passwd *root = getpwuid(0);
    struct group *group = getgrgid(0);
    struct passwd *unknown = getpwnam("no-such-user-on-this-system");
    report("pwd/grp", root != NULL && !strcmp(root->pw_name, "root") && root->pw_uid == 0 &&
                          group != NULL && !strcmp(group->gr_name, "root") && unknown == NULL,
           "uid 0 is root, gid 0 is root, an unknown name is not found");

    const char *name = setlocale(LC_ALL, "C.UTF-8");
    struct lconv *conv = localeconv();
    wchar_t wide[4] = {0, 0, 0, 0};
    int ok = name != NULL && !strcmp(name, "C.UTF-8") && !strcmp(conv->decimal_point, ".") &&
             MB_CUR_MAX == 4 && mbstowcs(wide, "\xc3\xa9\xe2\x82\xac", 4) == 2 &&
             wide[0] == 0xE9 && wide[1] == 0x20AC;
    report("locale", ok, "%s, codeset %s, decimal point \"%s\", U+%04X U+%04X",
           name ? name : "none", nl_langinfo(CODESET), conv->decimal_point, (unsigned)wide[0],
           (unsigned)wide[1]);
    setlocale(LC_ALL, "C");
}

static int compare_ints(const void *a, const void *b)
{
    int x = *(const int *)a, y = *(const int *)b;
    return (x > y) - (x < y);
}

static char walked[64];

static void note_node(const void *node, VISIT visit, int depth)
{
    size_t used = strlen(walked);
    (void)depth;
    if (visit == postorder || visit == leaf)
        snprintf(walked + used, sizeof walked - used, "%s%d", used ? " " : "", **(int *const *)node);
}

static void show_search(void)
{
    static int keys[] = {5, 2, 8, 1, 9, 3, 5};
    size_t count = sizeof keys / sizeof keys[0];
    void *root = NULL;
    for (size_t i = 0; i < count; i++)
        tsearch(&keys[i], &root, compare_ints);
    twalk(root, note_node);
    int three = 3, four = 4;
    ENTRY item = {"colour", "blue"}, *found = NULL;
    if (hcreate(8)) {
        hsearch(item, ENTER);
        item.data = NULL;
        found = hsearch(item, FIND);
        hdestroy();
    }
    report("search", !strcmp(walked, "1 2 3 5 8 9") && tfind(&three, &root, compare_ints) &&
                         !tfind(&four, &root, compare_ints) && found && !strcmp(found->data, "blue") &&
                         lfind(&keys[4], keys, &count, sizeof keys[0], compare_ints) == &keys[4],
           "tree in order %s, hsearch colour=%s", walked, found ? (char *)found->data : "-");
}

static void show_scanning_and_patterns(void)
{
    int day = 0, used = 0;
    double ratio = 0;
    char word[16] = "";
    int items = sscanf("day 17: 0x1.8p1 ratio", "day %d: %lf %15s%n", &day, &ratio, word, &used);
    report("sscanf", items == 3 && day == 17 && ratio == 3.0 && !strcmp(word, "ratio") && used == 21,
           "%d items: %d %g %s, %d bytes", items, day, ratio, word, used);

    regex_t re;
    regmatch_t m[3];
    int compiled = regcomp(&re, "([a-z]+)-([0-9]+)", REG_EXTENDED) == 0;
    int found = compiled && regexec(&re, "id: abc-42;", 3, m, 0) == 0;
    report("regex", found && m[0].rm_so == 4 && m[0].rm_eo == 10 && m[1].rm_eo == 7 && m[2].rm_so == 8,
           "whole %d-%d, groups %d-%d %d-%d", found ? (int)m[0].rm_so : -1, found ? (int)m[0].rm_eo : -1,
           found ? (int)m[1].rm_so : -1, found ? (int)m[1].rm_eo : -1, found ? (int)m[2].rm_so : -1,
           found ? (int)m[2].rm_eo : -1);
    if (compiled)
        regfree(&re);

    report("fnmatch", fnmatch("*.c", "src/x.c", 0) == 0 && fnmatch("*.c", "src/x.c", FNM_PATHNAME) == FNM_NOMATCH &&
                          fnmatch("*", ".hidden", FNM_PERIOD) == FNM_NOMATCH,
           "*.c matches src/x.c unless FNM_PATHNAME; * skips a leading dot under FNM_PERIOD");
}

static void on_interrupt(int sig) { (void)sig; }

static void show_time_and_signals(void)
{
    time_t when = 1700000000;
    struct tm parts;
    char text[64] = "";
    int ok = gmtime_r(&when, &parts) != NULL &&
             strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %a day %j", &parts) > 0 &&
             timegm(&parts) == when;
    report("time", ok && !strcmp(text, "2023-11-14 22:13:20 Tue day 318"), "%s", text);

    struct timespec now;
    struct timeval tv;
    report("clocks", lacks_call(time(NULL)) && lacks_call(clock_gettime(CLOCK_REALTIME, &now)) &&
                         lacks_call(gettimeofday(&tv, NULL)),
           "time, clock_gettime and gettimeofday fail with ENOSYS");

    sigset_t set;
    report("signal sets", sigemptyset(&set) == 0 && sigaddset(&set, SIGINT) == 0 &&
                              sigaddset(&set, SIGRTMAX) == 0 && sigismember(&set, SIGINT) == 1 &&
                              sigismember(&set, SIGTERM) == 0 && sigaddset(&set, 0) == -1 &&
                              errno == EINVAL, "SIGINT in, SIGTERM out, 0 refused");
    report("signal delivery", lacks_call(signal(SIGINT, on_interrupt) == SIG_ERR ? -1 : 0) &&
                                  lacks_call(kill(getpid(), SIGINT)),
           "signal and kill fail with ENOSYS");
}

static void show_threads_memory_and_network(void)
{
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_t thread;
    sem_t sem;
    int ok = pthread_mutex_lock(&mutex) == 0 && pthread_mutex_lock(&mutex) == EDEADLK &&
             pthread_mutex_unlock(&mutex) == 0 && sem_init(&sem, 0, 0) == 0 && sem_wait(&sem) == -1 &&
             errno == EDEADLK && pthread_create(&thread, NULL, NULL, NULL) == EAGAIN;
    report("threads", ok, "one thread: a relock or a wait on 0 gives EDEADLK, pthread_create EAGAIN");

    unsigned char *page = mmap(NULL, 5000, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    struct rlimit data;
    ok = page != MAP_FAILED && ((uintptr_t)page & 4095) == 0 && page[4999] == 0 &&
         munmap(page, 5000) == 0 && getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur > 0;
    report("memory", ok, "anonymous mappings from the arena, RLIMIT_DATA its size");

    struct in6_addr address;
    char text[INET6_ADDRSTRLEN] = "";
    struct addrinfo hints, *list = NULL;
    memset(&hints, 0, sizeof hints);
    hints.ai_socktype = SOCK_STREAM;
    ok = inet_pton(AF_INET6, "2001:db8:0:0:0:0:0:1", &address) == 1 &&
         inet_ntop(AF_INET6, &address, text, sizeof text) != NULL &&
         getaddrinfo("127.1", "80", &hints, &list) == 0 && list->ai_next == NULL &&
         getaddrinfo("example.org", "80", &hints, &list) == EAI_FAIL && lacks_call(socket(AF_INET, SOCK_STREAM, 0));
    report("network", ok, "%s; numeric getaddrinfo works, names EAI_FAIL, socket ENOSYS", text);

    char money[32] = "";
    struct tm parts;
    memset(&parts, 0, sizeof parts);
    ok = strfmon(money, sizeof money, "%(#4n", -12.375) > 0 &&
         strptime("2024-02-29 13:05", "%F %R", &parts) != NULL && parts.tm_yday == 59 && parts.tm_wday == 4;
    report("money and dates", ok && !strcmp(money, "(  12.38)"), "%s, Feb 29 2024 is day %d", money,
           parts.tm_yday + 1);

    pid_t child;
    char *argv[] = {"missing", NULL};
    report("spawn", posix_spawn(&child, "/no/such/program", NULL, NULL, argv, NULL) == ENOENT,
           "an exec failure comes back as posix_spawn's result");
}

int main(void)
{
    show_language_support();
    show_processes();
    show_err();
    show_getopt();
    show_strings();
    show_files();
    show_system_data();
    show_search();
    show_scanning_and_patterns();
    show_time_and_signals();
    show_threads_memory_and_network();
    if (failures != 0) {
        printf("families: FAIL, %d checks failed\n", failures);
        return 1;
    }
    puts("families: PASS");
    return 0;
}
