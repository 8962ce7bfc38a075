// The yardstick for the instructions of a whole session: a C++ program that reads a line
// and prints it, until the end of input, on the terminal's own line editing.
#include <iostream>
#include <string>

int main() {
    std::string line;
    std::cout << "? " << std::flush;
    while (std::getline(std::cin, line)) std::cout << line << "\n? " << std::flush;
    return 0;
}
