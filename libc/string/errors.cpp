// Error numbers as text: perror's table, and the generic text that
// strerror and strerror_r build.
#include "libc/string/errors.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "libc/format/format.h"
#include "libc/string/message.h"

namespace libc {

constinit const char UNKNOWN_ERROR_TEXT[] = "Unknown error";

constinit const char *const error_texts[ERROR_TEXT_COUNT] = {
    "Success",                                           // 0
    "Operation not permitted",                           // EPERM
    "No such file or directory",                         // ENOENT
    "No such process",                                   // ESRCH
    "Interrupted system call",                           // EINTR
    "I/O error",                                         // EIO
    "No such device or address",                         // ENXIO
    "Argument list too long",                            // E2BIG
    "Exec format error",                                 // ENOEXEC
    "Bad file descriptor",                               // EBADF
    "No child processes",                                // ECHILD
    "Resource temporarily unavailable",                  // EAGAIN
    "Out of memory",                                     // ENOMEM
    "Permission denied",                                 // EACCES
    "Bad address",                                       // EFAULT
    "Block device required",                             // ENOTBLK
    "Device or resource busy",                           // EBUSY
    "File exists",                                       // EEXIST
    "Invalid cross-device link",                         // EXDEV
    "No such device",                                    // ENODEV
    "Not a directory",                                   // ENOTDIR
    "Is a directory",                                    // EISDIR
    "Invalid argument",                                  // EINVAL
    "Too many open files in system",                     // ENFILE
    "Too many open files",                               // EMFILE
    "Not a tty",                                         // ENOTTY
    "Text file busy",                                    // ETXTBSY
    "File too large",                                    // EFBIG
    "No space left",                                     // ENOSPC
    "Illegal seek",                                      // ESPIPE
    "Read-only file system",                             // EROFS
    "Too many links",                                    // EMLINK
    "Broken pipe",                                       // EPIPE
    "Numerical argument out of domain",                  // EDOM
    "Result too large",                                  // ERANGE
    "Resource deadlock avoided",                         // EDEADLK
    "File name too long",                                // ENAMETOOLONG
    "No locks available",                                // ENOLCK
    "Function not implemented",                          // ENOSYS
    "Directory not empty",                               // ENOTEMPTY
    "Too many levels of symbolic links",                 // ELOOP
    UNKNOWN_ERROR_TEXT,                                  // 41
    "No message of desired type",                        // ENOMSG
    "Identifier removed",                                // EIDRM
    "Channel number out of range",                       // ECHRNG
    "Level 2 not synchronized",                          // EL2NSYNC
    "Level 3 halted",                                    // EL3HLT
    "Level 3 reset",                                     // EL3RST
    "Link number out of range",                          // ELNRNG
    "Protocol driver not attached",                      // EUNATCH
    "No CSI structure available",                        // ENOCSI
    "Level 2 halted",                                    // EL2HLT
    "Invalid exchange",                                  // EBADE
    "Invalid request descriptor",                        // EBADR
    "Exchange full",                                     // EXFULL
    "No anode",                                          // ENOANO
    "Invalid request code",                              // EBADRQC
    "Invalid slot",                                      // EBADSLT
    UNKNOWN_ERROR_TEXT,                                  // 58
    "Bad font file format",                              // EBFONT
    "Device not a stream",                               // ENOSTR
    "No data available",                                 // ENODATA
    "Timer expired",                                     // ETIME
    "Out of streams resources",                          // ENOSR
    "Machine is not on the network",                     // ENONET
    "Package not installed",                             // ENOPKG
    "Object is remote",                                  // EREMOTE
    "Link has been severed",                             // ENOLINK
    "Advertise error",                                   // EADV
    "Srmount error",                                     // ESRMNT
    "Communication error on send",                       // ECOMM
    "Protocol error",                                    // EPROTO
    "Multihop attempted",                                // EMULTIHOP
    "RFS specific error",                                // EDOTDOT
    "Bad message",                                       // EBADMSG
    "Value too large for defined data type",             // EOVERFLOW
    "Name not unique on network",                        // ENOTUNIQ
    "File descriptor in bad state",                      // EBADFD
    "Remote address changed",                            // EREMCHG
    "Can not access a needed shared library",            // ELIBACC
    "Accessing a corrupted shared library",              // ELIBBAD
    ".lib section in a.out corrupted",                   // ELIBSCN
    "Attempting to link in too many shared libraries",   // ELIBMAX
    "Cannot exec a shared library directly",             // ELIBEXEC
    "Invalid or incomplete multibyte or wide character", // EILSEQ
    "Interrupted system call should be restarted",       // ERESTART
    "Streams pipe error",                                // ESTRPIPE
    "Too many users",                                    // EUSERS
    "Socket operation on non-socket",                    // ENOTSOCK
    "Destination address required",                      // EDESTADDRREQ
    "Message too long",                                  // EMSGSIZE
    "Protocol wrong type for socket",                    // EPROTOTYPE
    "Protocol not available",                            // ENOPROTOOPT
    "Protocol not supported",                            // EPROTONOSUPPORT
    "Socket type not supported",                         // ESOCKTNOSUPPORT
    "Operation not supported",                           // EOPNOTSUPP
    "Protocol family not supported",                     // EPFNOSUPPORT
    "Address family not supported by protocol",          // EAFNOSUPPORT
    "Address already in use",                            // EADDRINUSE
    "Cannot assign requested address",                   // EADDRNOTAVAIL
    "Network is down",                                   // ENETDOWN
    "Network is unreachable",                            // ENETUNREACH
    "Network dropped connection on reset",               // ENETRESET
    "Software caused connection abort",                  // ECONNABORTED
    "Connection reset by peer",                          // ECONNRESET
    "No buffer space available",                         // ENOBUFS
    "Transport endpoint is already connected",           // EISCONN
    "Transport endpoint is not connected",               // ENOTCONN
    "Cannot send after transport endpoint shutdown",     // ESHUTDOWN
    "Too many references: cannot splice",                // ETOOMANYREFS
    "Connection timed out",                              // ETIMEDOUT
    "Connection refused",                                // ECONNREFUSED
    "Host is down",                                      // EHOSTDOWN
    "No route to host",                                  // EHOSTUNREACH
    "Operation already in progress",                     // EALREADY
    "Operation now in progress",                         // EINPROGRESS
    "Stale file handle",                                 // ESTALE
    "Structure needs cleaning",                          // EUCLEAN
    "Not a XENIX named type file",                       // ENOTNAM
    "No XENIX semaphores available",                     // ENAVAIL
    "Is a named type file",                              // EISNAM
    "Remote I/O error",                                  // EREMOTEIO
    "Disk quota exceeded",                               // EDQUOT
    "No medium found",                                   // ENOMEDIUM
    "Wrong medium type",                                 // EMEDIUMTYPE
    "Operation canceled",                                // ECANCELED
    "Required key not available",                        // ENOKEY
    "Key has expired",                                   // EKEYEXPIRED
    "Key has been revoked",                              // EKEYREVOKED
    "Key was rejected by service",                       // EKEYREJECTED
    "Owner died",                                        // EOWNERDEAD
    "State not recoverable",                             // ENOTRECOVERABLE
    "Operation not possible due to RF-kill",             // ERFKILL
    "Memory page has hardware error",                    // EHWPOISON
};
static_assert(EHWPOISON + 1 == ERROR_TEXT_COUNT, "every error number has its entry");

constinit char strerror_buf[32] = {};

[[gnu::weak]] const char *error_text(int number)
{
    return static_cast<unsigned>(number) < ERROR_TEXT_COUNT ? error_texts[number] : UNKNOWN_ERROR_TEXT;
}

namespace {

// "Success" for 0, else "Error " and the number in decimal; returns the
// length.  The longest text, for INT_MIN, has 17 characters.
size_t build_error_text(int errnum)
{
    message text = {strerror_buf, sizeof strerror_buf, 0};
    if (errnum == 0) {
        message_add(&text, "Success");
    } else {
        message_add(&text, "Error ");
        message_add_signed(&text, errnum);
    }
    return message_end(&text);
}

}  // namespace

// A stderr the program gave a buffer keeps the order of what it holds.
void write_diagnostic_prefix(const char *prefix)
{
    if (prefix == nullptr || prefix[0] == '\0')
        return;
    if (stderr->buf != nullptr)
        fprintf(stderr, "%s: ", prefix);
    else
        format_to_descriptor(stderr, 2, "%s: ", prefix);
}

void write_diagnostic_text(const char *text)
{
    if (stderr->buf != nullptr)
        fprintf(stderr, "%s\n", text);
    else
        format_to_descriptor(stderr, 2, "%s\n", text);
}

}  // namespace libc

using namespace libc;

[[gnu::weak]] char *strerror(int errnum)
{
    build_error_text(errnum);
    return strerror_buf;
}

[[gnu::weak]] int strerror_r(int errnum, char *buf, size_t buflen)
{
    if (buf == nullptr || buflen == 0)
        return EINVAL;
    size_t length = build_error_text(errnum);
    size_t copied = length < buflen ? length : buflen - 1;
    for (size_t i = 0; i < copied; ++i)
        buf[i] = strerror_buf[i];
    buf[copied] = '\0';
    return copied == length ? 0 : ERANGE;
}

[[gnu::weak]] char *strerror_l(int errnum, locale_t) { return strerror(errnum); }

// errno is read once the prefix is written.
[[gnu::weak]] void perror(const char *s)
{
    write_diagnostic_prefix(s);
    write_diagnostic_text(error_text(errno));
}
