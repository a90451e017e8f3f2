// Logs with and without LOG_PERROR: only the first kind reaches stderr.
#include <errno.h>
#include <syslog.h>

int main()
{
    syslog(LOG_ERR, "dropped %d", 1);
    openlog("prog", LOG_PERROR, LOG_USER);
    errno = ENOENT;
    syslog(LOG_ERR, "open %s: %m (100%%)", "/x");
    setlogmask(LOG_UPTO(LOG_WARNING));
    syslog(LOG_DEBUG, "masked");
    openlog("prog", LOG_PERROR | LOG_PID, LOG_USER);
    syslog(LOG_WARNING, "with pid\n");
    closelog();
    syslog(LOG_ERR, "dropped again");
    return 0;
}
