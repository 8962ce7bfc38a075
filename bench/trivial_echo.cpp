// The yardstick for start and echo times: a C++ program that goes into raw mode, writes
// a prompt, then echoes every byte it reads until q or the end of input.
#include <termios.h>
#include <unistd.h>

#include <iostream>

int main() {
    termios modes{};
    if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
        ::cfmakeraw(&modes);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    std::cout << "? " << std::flush;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != 'q') {
        if (::write(STDOUT_FILENO, &c, 1) != 1) break;
    }
    return 0;
}
