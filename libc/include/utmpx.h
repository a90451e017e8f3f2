/* The user accounting database.  The OS keeps none: the searches find
 * nothing and pututxline fails with ENOSYS. */
#ifndef _UTMPX_H
#define _UTMPX_H

#include <features.h>
#include <sys/time.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct utmpx {
    short ut_type;
    pid_t ut_pid;
    char ut_line[32];
    char ut_id[4];
    char ut_user[32];
    char ut_host[256];
    struct {
        short e_termination;
        short e_exit;
    } ut_exit;
    int ut_session;
    struct timeval ut_tv;
    int ut_addr_v6[4];
    char __unused[20];
};

#define EMPTY 0
#define RUN_LVL 1
#define BOOT_TIME 2
#define NEW_TIME 3
#define OLD_TIME 4
#define INIT_PROCESS 5
#define LOGIN_PROCESS 6
#define USER_PROCESS 7
#define DEAD_PROCESS 8
#if __OSLIBC_MISC
#define ACCOUNTING 9
#endif

void endutxent(void);
struct utmpx *getutxent(void);
struct utmpx *getutxid(const struct utmpx *id);
struct utmpx *getutxline(const struct utmpx *line);
struct utmpx *pututxline(const struct utmpx *entry);
void setutxent(void);

#ifdef __cplusplus
}
#endif

#endif
