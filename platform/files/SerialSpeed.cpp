// Line speeds without a Bnnn constant, through termios2 (kept apart: its
// header clashes with <termios.h>).
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace files::detail {

bool setCustomSpeed(int fd, int baud) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = unsigned(baud);
    t.c_ospeed = unsigned(baud);
    return ioctl(fd, TCSETS2, &t) == 0;
}

} // namespace files::detail
