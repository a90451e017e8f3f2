#ifndef _STDIO_H
#define _STDIO_H

#include <features.h>
#include <stddef.h>
#include <stdarg.h>
#if __OSLIBC_POSIX
#include <sys/types.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define EOF (-1)
#define BUFSIZ 1024
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2
/* Streams open at once, the standard three included; each further one
 * takes a record and a BUFSIZ buffer from the fixed arena. */
#define FOPEN_MAX 16
#define FILENAME_MAX 4096

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

/* ---- streams: the FILE record and stream functions ---- */
struct memstream_out;

/* The stream record.  Its fields are the library's; programs use the
 * stream functions rather than the fields. */
struct FILE {
    int fd;                        /* descriptor, or -1 */
    unsigned int flags;            /* STREAM_ bits */
    int eof;                       /* end-of-file indicator */
    int error;                     /* error indicator */
    unsigned char *buf;            /* buffer, or a memory stream's memory */
    unsigned long buf_size;        /* capacity of buf */
    unsigned long pos;             /* pending output, or next byte to read */
    unsigned long fill;            /* valid bytes read, or end of memory data */
    int buf_mode;                  /* _IOFBF, _IOLBF or _IONBF */
    int last_op;                   /* 0, 'r' or 'w' */
    int unget;                     /* pushed-back byte, or -1 */
    int buf_owned;                 /* 1 when the library allocated buf */
    struct memstream_out *mem_out; /* growable memory streams only */
    struct FILE *next;             /* open-stream list */
    int orientation;               /* 0 none yet, > 0 wide, < 0 bytes (fwide) */
    unsigned int wide_unget;       /* pushed-back wide character + 1, or 0 */
};
#ifndef __DEFINED_FILE
#define __DEFINED_FILE
typedef struct FILE FILE;
#endif

typedef long fpos_t;

extern FILE *const stdin;
extern FILE *const stdout;
extern FILE *const stderr;

FILE *fopen(const char *path, const char *mode);
FILE *freopen(const char *path, const char *mode, FILE *stream);
int fflush(FILE *stream);
int fclose(FILE *stream);

int fputc(int c, FILE *stream);
int putc(int c, FILE *stream);
int putchar(int c);
int fputs(const char *s, FILE *stream);
int puts(const char *s);
size_t fwrite(const void *ptr, size_t size, size_t nmemb, FILE *stream);

int fgetc(FILE *stream);
int getc(FILE *stream);
int getchar(void);
int ungetc(int c, FILE *stream);
char *fgets(char *s, int n, FILE *stream);
size_t fread(void *ptr, size_t size, size_t nmemb, FILE *stream);

int fseek(FILE *stream, long offset, int whence);
long ftell(FILE *stream);
void rewind(FILE *stream);
int fgetpos(FILE *stream, fpos_t *position);
int fsetpos(FILE *stream, const fpos_t *position);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);

int setvbuf(FILE *stream, char *buf, int mode, size_t size);
void setbuf(FILE *stream, char *buf);

#if __OSLIBC_POSIX
FILE *fdopen(int fd, const char *mode);
int fileno(FILE *stream);
#endif
#if __OSLIBC_POSIX >= 199506L
int putc_unlocked(int c, FILE *stream);
int putchar_unlocked(int c);
int getc_unlocked(FILE *stream);
int getchar_unlocked(void);
void flockfile(FILE *stream);
void funlockfile(FILE *stream);
int ftrylockfile(FILE *stream);
#endif
#if __OSLIBC_POSIX >= 200112L || __OSLIBC_XOPEN >= 500
int fseeko(FILE *stream, off_t offset, int whence);
off_t ftello(FILE *stream);
#endif
#if __OSLIBC_POSIX >= 200809L
ssize_t getdelim(char **lineptr, size_t *n, int delim, FILE *stream);
ssize_t getline(char **lineptr, size_t *n, FILE *stream);
FILE *fmemopen(void *buf, size_t size, const char *mode);
FILE *open_memstream(char **bufp, size_t *sizep);
#endif
#if __OSLIBC_MISC
void setbuffer(FILE *stream, char *buf, size_t size);
void setlinebuf(FILE *stream);
int fpurge(FILE *stream);
#endif
#if __OSLIBC_GNU
int fcloseall(void);
#endif

/* ---- formatted output ---- */
int printf(const char *format, ...);
int vprintf(const char *format, va_list ap);
#if __OSLIBC_POSIX >= 200809L
int dprintf(int fd, const char *format, ...);
int vdprintf(int fd, const char *format, va_list ap);
#endif
int fprintf(FILE *stream, const char *format, ...);
int vfprintf(FILE *stream, const char *format, va_list ap);
int sprintf(char *str, const char *format, ...);
int vsprintf(char *str, const char *format, va_list ap);
int snprintf(char *str, size_t size, const char *format, ...);
int vsnprintf(char *str, size_t size, const char *format, va_list ap);
#if __OSLIBC_GNU
int asprintf(char **strp, const char *format, ...);
int vasprintf(char **strp, const char *format, va_list ap);
#endif

/* ---- formatted input ---- */
int scanf(const char *format, ...);
int vscanf(const char *format, va_list ap);
int fscanf(FILE *stream, const char *format, ...);
int vfscanf(FILE *stream, const char *format, va_list ap);
int sscanf(const char *str, const char *format, ...);
int vsscanf(const char *str, const char *format, va_list ap);

/* ---- error texts ---- */
void perror(const char *s);

/* ---- file calls: remove, rename ---- */
int remove(const char *path);
int rename(const char *old, const char *new_path);
#if __OSLIBC_POSIX >= 200809L
/* The directory descriptors are not looked at (see AT_FDCWD in fcntl.h). */
int renameat(int olddirfd, const char *old, int newdirfd, const char *new_path);
#endif

/* ---- temporary files and names ---- */
/* Names of six characters from 62 give far more than this many. */
#define TMP_MAX 238328
#define L_tmpnam 20

FILE *tmpfile(void);
/* A name under /tmp that no file has when it is made; another process may
 * still take it before the caller does (mkstemp is the safe way). */
char *tmpnam(char *s);
#if __OSLIBC_XOPEN || __OSLIBC_MISC
#define P_tmpdir "/tmp"
char *tempnam(const char *dir, const char *prefix);
#endif
#if __OSLIBC_POSIX
#define L_ctermid 9
char *ctermid(char *s);
#endif
#if __OSLIBC_POSIX >= 199209L
/* There is no shell to run a command: popen fails with ENOSYS. */
FILE *popen(const char *command, const char *mode);
int pclose(FILE *stream);
#endif

/* ---- checked variants, for _FORTIFY_SOURCE ---- */
int __sprintf_chk(char *str, int flag, size_t strlen, const char *format, ...);
int __vsprintf_chk(char *str, int flag, size_t strlen, const char *format, va_list ap);
int __snprintf_chk(char *str, size_t size, int flag, size_t strlen, const char *format, ...);
int __vsnprintf_chk(char *str, size_t size, int flag, size_t strlen, const char *format,
                    va_list ap);
int __printf_chk(int flag, const char *format, ...);
int __vprintf_chk(int flag, const char *format, va_list ap);
int __fprintf_chk(FILE *stream, int flag, const char *format, ...);
int __vfprintf_chk(FILE *stream, int flag, const char *format, va_list ap);
int __dprintf_chk(int fd, int flag, const char *format, ...);
int __vdprintf_chk(int fd, int flag, const char *format, va_list ap);
char *__fgets_chk(char *s, size_t slen, int n, FILE *stream);
size_t __fread_chk(void *ptr, size_t ptrlen, size_t size, size_t nmemb, FILE *stream);

#if __OSLIBC_FORTIFY
__OSLIBC_FORTIFY_FN int vsprintf(char *str, const char *format, va_list ap)
{
    return __vsprintf_chk(str, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), format, ap);
}
__OSLIBC_FORTIFY_FN int vsnprintf(char *str, size_t size, const char *format, va_list ap)
{
    return __vsnprintf_chk(str, size, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), format, ap);
}
__OSLIBC_FORTIFY_FN int vprintf(const char *format, va_list ap)
{
    return __vprintf_chk(__OSLIBC_FORTIFY > 1, format, ap);
}
__OSLIBC_FORTIFY_FN int vfprintf(FILE *stream, const char *format, va_list ap)
{
    return __vfprintf_chk(stream, __OSLIBC_FORTIFY > 1, format, ap);
}
#if __OSLIBC_POSIX >= 200809L
__OSLIBC_FORTIFY_FN int vdprintf(int fd, const char *format, va_list ap)
{
    return __vdprintf_chk(fd, __OSLIBC_FORTIFY > 1, format, ap);
}
#endif
__OSLIBC_FORTIFY_FN char *fgets(char *s, int n, FILE *stream)
{
    return __fgets_chk(s, __oslibc_bos(s), n, stream);
}
__OSLIBC_FORTIFY_FN size_t fread(void *ptr, size_t size, size_t nmemb, FILE *stream)
{
    return __fread_chk(ptr, __oslibc_bos0(ptr), size, nmemb, stream);
}
/* The variadic forms pass their arguments on: gcc inlines them with
 * __builtin_va_arg_pack; clang has no such thing, so there they are macros
 * in C, and in C++ sprintf and snprintf are templates that a call with
 * arguments after the format chooses over the plain function. */
#ifndef __clang__
__OSLIBC_FORTIFY_FN int sprintf(char *str, const char *format, ...)
{
    return __sprintf_chk(str, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), format,
                         __builtin_va_arg_pack());
}
__OSLIBC_FORTIFY_FN int snprintf(char *str, size_t size, const char *format, ...)
{
    return __snprintf_chk(str, size, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), format,
                          __builtin_va_arg_pack());
}
__OSLIBC_FORTIFY_FN int printf(const char *format, ...)
{
    return __printf_chk(__OSLIBC_FORTIFY > 1, format, __builtin_va_arg_pack());
}
__OSLIBC_FORTIFY_FN int fprintf(FILE *stream, const char *format, ...)
{
    return __fprintf_chk(stream, __OSLIBC_FORTIFY > 1, format, __builtin_va_arg_pack());
}
#if __OSLIBC_POSIX >= 200809L
__OSLIBC_FORTIFY_FN int dprintf(int fd, const char *format, ...)
{
    return __dprintf_chk(fd, __OSLIBC_FORTIFY > 1, format, __builtin_va_arg_pack());
}
#endif
#elif !defined(__cplusplus)
#define sprintf(str, ...) __sprintf_chk(str, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), __VA_ARGS__)
#define snprintf(str, size, ...) \
    __snprintf_chk(str, size, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), __VA_ARGS__)
#define printf(...) __printf_chk(__OSLIBC_FORTIFY > 1, __VA_ARGS__)
#define fprintf(stream, ...) __fprintf_chk(stream, __OSLIBC_FORTIFY > 1, __VA_ARGS__)
#if __OSLIBC_POSIX >= 200809L
#define dprintf(fd, ...) __dprintf_chk(fd, __OSLIBC_FORTIFY > 1, __VA_ARGS__)
#endif
#elif __cplusplus >= 201103L
extern "C++" {
template <typename... __Arguments>
__attribute__((__always_inline__)) inline int sprintf(char *str, const char *format,
                                                      __Arguments... arguments)
{
    return __sprintf_chk(str, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), format, arguments...);
}
template <typename... __Arguments>
__attribute__((__always_inline__)) inline int snprintf(char *str, size_t size, const char *format,
                                                       __Arguments... arguments)
{
    return __snprintf_chk(str, size, __OSLIBC_FORTIFY > 1, __oslibc_bos(str), format,
                          arguments...);
}
}
#endif
#endif

#ifdef __cplusplus
}
#endif

#endif
