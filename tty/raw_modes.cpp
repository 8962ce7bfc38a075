/*
 * Clears and sets bits in a copy of the user's termios, so whatever is not named here, such as the
 * line speed, stays as the user had it.
 */
#include "tty/raw_modes.h"

#include <unistd.h>

#include <initializer_list>

namespace terminal {

termios rawModesFrom(const termios& user, OutputProcessing output) {
    termios raw = user;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    if (output == OutputProcessing::Off) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    // A blocking read returns as soon as one byte is there.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    for (int unused : {VQUIT, VSUSP, VLNEXT, VDISCARD, VSTART, VSTOP, VREPRINT, VWERASE})
        raw.c_cc[unused] = _POSIX_VDISABLE;
    return raw;
}

}  // namespace terminal
