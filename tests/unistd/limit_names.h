// The sysconf and pathconf names whose numbers must be the host C
// library's; listed once for both sides of the comparison.
#define LIMIT_NAMES(X)                                                                 \
    X(_SC_ARG_MAX) X(_SC_CHILD_MAX) X(_SC_CLK_TCK) X(_SC_NGROUPS_MAX) X(_SC_OPEN_MAX)  \
    X(_SC_STREAM_MAX) X(_SC_TZNAME_MAX) X(_SC_JOB_CONTROL) X(_SC_VERSION)              \
    X(_SC_PAGESIZE) X(_SC_PAGE_SIZE) X(_SC_LINE_MAX) X(_SC_IOV_MAX) X(_SC_THREADS)     \
    X(_SC_NPROCESSORS_CONF) X(_SC_NPROCESSORS_ONLN) X(_SC_ATEXIT_MAX)                  \
    X(_SC_HOST_NAME_MAX) X(_PC_LINK_MAX) X(_PC_MAX_CANON) X(_PC_MAX_INPUT)             \
    X(_PC_NAME_MAX) X(_PC_PATH_MAX) X(_PC_PIPE_BUF) X(_PC_CHOWN_RESTRICTED)            \
    X(_PC_NO_TRUNC) X(_PC_VDISABLE) X(_PC_FILESIZEBITS) X(_POSIX_VERSION)
