// Terminal attributes: read through the OS's call; the OS cannot change
// them, so only a change that changes nothing succeeds.
#include <errno.h>
#include <string.h>
#include <termios.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace {

// The OS writes at most 128 bytes of attributes.
constexpr size_t ATTRIBUTE_AREA = 128;

// 0 for a terminal, or -1 with the kernel's error (ENOTTY, EBADF).
int check_terminal(int fd)
{
    struct termios t;
    return tcgetattr(fd, &t);
}

bool valid_speed(speed_t speed) { return (speed & ~static_cast<speed_t>(CBAUD)) == 0 && (speed <= B38400 || speed >= B57600); }

}  // namespace

extern "C" {

[[gnu::weak]] int tcgetattr(int fd, struct termios *t)
{
    unsigned char area[ATTRIBUTE_AREA] = {};
    static_assert(sizeof(struct termios) <= ATTRIBUTE_AREA);
    if (sys_call2(SYS_tcgetattr, sys_arg(fd), sys_arg(area)) != 0)
        return -1;
    memcpy(t, area, sizeof *t);
    return 0;
}

[[gnu::weak]] int tcsetattr(int fd, int actions, const struct termios *t)
{
    struct termios current;
    if (tcgetattr(fd, &current) != 0)
        return -1;
    if (actions != TCSANOW && actions != TCSADRAIN && actions != TCSAFLUSH)
        return sys_fail(EINVAL);
    bool same = current.c_iflag == t->c_iflag && current.c_oflag == t->c_oflag &&
                current.c_cflag == t->c_cflag && current.c_lflag == t->c_lflag &&
                current.c_line == t->c_line && memcmp(current.c_cc, t->c_cc, sizeof t->c_cc) == 0;
    return same ? 0 : sys_fail(ENOSYS);
}

[[gnu::weak]] int tcdrain(int fd) { return check_terminal(fd) != 0 ? -1 : sys_fail(ENOSYS); }

[[gnu::weak]] int tcflow(int fd, int action)
{
    if (check_terminal(fd) != 0)
        return -1;
    if (action < TCOOFF || action > TCION)
        return sys_fail(EINVAL);
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int tcflush(int fd, int queue)
{
    if (check_terminal(fd) != 0)
        return -1;
    if (queue < TCIFLUSH || queue > TCIOFLUSH)
        return sys_fail(EINVAL);
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int tcsendbreak(int fd, int) { return check_terminal(fd) != 0 ? -1 : sys_fail(ENOSYS); }

[[gnu::weak]] pid_t tcgetsid(int fd) { return check_terminal(fd) != 0 ? -1 : sys_fail(ENOSYS); }

// The speed lives in the control flags, as Linux keeps it; the input speed
// is the output speed.
[[gnu::weak]] speed_t cfgetospeed(const struct termios *t) { return t->c_cflag & CBAUD; }

[[gnu::weak]] speed_t cfgetispeed(const struct termios *t) { return t->c_cflag & CBAUD; }

[[gnu::weak]] int cfsetospeed(struct termios *t, speed_t speed)
{
    if (!valid_speed(speed))
        return sys_fail(EINVAL);
    t->c_cflag = (t->c_cflag & ~static_cast<tcflag_t>(CBAUD)) | speed;
    t->c_ospeed = speed;
    return 0;
}

// 0 asks for the input speed to follow the output speed, which it does.
[[gnu::weak]] int cfsetispeed(struct termios *t, speed_t speed)
{
    if (!valid_speed(speed))
        return sys_fail(EINVAL);
    if (speed == B0)
        return 0;
    t->c_cflag = (t->c_cflag & ~static_cast<tcflag_t>(CBAUD)) | speed;
    t->c_ispeed = speed;
    return 0;
}

[[gnu::weak]] int cfsetspeed(struct termios *t, speed_t speed)
{
    if (cfsetospeed(t, speed) != 0)
        return -1;
    t->c_ispeed = speed;
    return 0;
}

// No input processing, no echo, no signals, eight-bit characters, reads
// of at least one byte without a timer.
[[gnu::weak]] void cfmakeraw(struct termios *t)
{
    t->c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t->c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t->c_cflag |= CS8;
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
}

}  // extern "C"
