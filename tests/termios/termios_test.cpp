// Terminal attributes on what is not a terminal, and the record's pure
// functions.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

TEST(a_file_is_not_a_terminal)
{
    int fd = open("/tmp/termios-file", O_RDWR | O_CREAT | O_TRUNC, 0644);
    termios t;
    memset(&t, 0x5a, sizeof t);
    th::calls_reset();
    errno = 0;
    CHECK_EQ(tcgetattr(fd, &t), -1);
    CHECK_EQ(errno, ENOTTY);
    CHECK_EQ(th::count_calls(SYS_tcgetattr), 1);
    CHECK_EQ(t.c_iflag, 0x5a5a5a5au);
    int (*each[])(int) = {tcdrain, [](int f) { return tcflush(f, TCIFLUSH); },
                          [](int f) { return tcflow(f, TCOON); },
                          [](int f) { return tcsendbreak(f, 0); },
                          [](int f) { return static_cast<int>(tcgetsid(f)); },
                          [](int f) { return tcsetattr(f, TCSANOW, nullptr); }};
    for (auto call : each) {
        errno = 0;
        CHECK_EQ(call(fd), -1);
        CHECK_EQ(errno, ENOTTY);
    }
    errno = 0;
    CHECK_EQ(tcgetattr(99, &t), -1);
    CHECK_EQ(errno, EBADF);
    close(fd);
}

TEST(attributes_reported_by_the_kernel_fill_the_record)
{
    // A terminal whose kernel leaves the area as it was: all zero.
    CHECK(th::inject("tcgetattr:retval=0"));
    termios t;
    memset(&t, 0x5a, sizeof t);
    CHECK_EQ(tcgetattr(0, &t), 0);
    CHECK_EQ(t.c_lflag, 0u);
    CHECK_EQ(t.c_cc[VMIN], 0);
    // Setting what is there changes nothing and succeeds; a change cannot
    // be made.
    CHECK_EQ(tcsetattr(0, TCSANOW, &t), 0);
    errno = 0;
    CHECK_EQ(tcsetattr(0, 9, &t), -1);
    CHECK_EQ(errno, EINVAL);
    cfmakeraw(&t);
    errno = 0;
    CHECK_EQ(tcsetattr(0, TCSADRAIN, &t), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(tcdrain(0), -1);
    CHECK_EQ(errno, ENOSYS);
}

TEST(cfmakeraw_clears_the_processing_flags)
{
    termios t;
    memset(&t, 0xff, sizeof t);
    cfmakeraw(&t);
    CHECK_EQ(t.c_iflag, ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    CHECK_EQ(t.c_oflag, ~static_cast<tcflag_t>(OPOST));
    CHECK_EQ(t.c_lflag, ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    CHECK_EQ(t.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
    CHECK_EQ(t.c_cc[VMIN], 1);
    CHECK_EQ(t.c_cc[VTIME], 0);
}

TEST(speeds_live_in_the_control_flags)
{
    termios t;
    memset(&t, 0, sizeof t);
    t.c_cflag = CS8 | CREAD;
    speed_t speeds[] = {B0, B50, B9600, B38400, B57600, B115200, B4000000};
    for (speed_t s : speeds) {
        th::set_case(static_cast<long>(s));
        CHECK_EQ(cfsetospeed(&t, s), 0);
        CHECK_EQ(cfgetospeed(&t), s);
        CHECK_EQ(cfgetispeed(&t), s);
        CHECK_EQ(t.c_cflag & ~static_cast<tcflag_t>(CBAUD), static_cast<tcflag_t>(CS8 | CREAD));
    }
    th::set_case("bad");
    errno = 0;
    CHECK_EQ(cfsetospeed(&t, 9600), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(cfsetispeed(&t, B0), 0);
    CHECK_EQ(cfgetispeed(&t), static_cast<speed_t>(B4000000));
    CHECK_EQ(cfsetspeed(&t, B1200), 0);
    CHECK_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
}

TEST(ioctl_serves_what_other_calls_can)
{
    int fd = open("/tmp/ioctl-file", O_RDWR | O_CREAT | O_TRUNC, 0644);
    write(fd, "0123456789", 10);
    lseek(fd, 4, SEEK_SET);
    int left = -1;
    CHECK_EQ(ioctl(fd, FIONREAD, &left), 0);
    CHECK_EQ(left, 6);
    CHECK_EQ(ioctl(fd, FIOCLEX), 0);
    CHECK_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC);
    CHECK_EQ(ioctl(fd, FIONCLEX), 0);
    CHECK_EQ(fcntl(fd, F_GETFD), 0);
    int on = 1;
    CHECK_EQ(ioctl(fd, FIONBIO, &on), 0);
    CHECK((fcntl(fd, F_GETFL) & O_NONBLOCK) != 0);
    winsize ws;
    errno = 0;
    CHECK_EQ(ioctl(fd, TIOCGWINSZ, &ws), -1);
    CHECK_EQ(errno, ENOTTY);
    termios t;
    errno = 0;
    CHECK_EQ(ioctl(fd, TCGETS, &t), -1);
    CHECK_EQ(errno, ENOTTY);
    errno = 0;
    CHECK_EQ(ioctl(fd, 0x12345678, &t), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(ioctl(99, TIOCGWINSZ, &ws), -1);
    CHECK_EQ(errno, EBADF);
    close(fd);
}
