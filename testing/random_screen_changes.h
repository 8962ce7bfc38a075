#pragma once

#include <cstdint>
#include <random>

#include "console/screen.h"

namespace testing_support {

// Random changes of the kinds the program makes to its screen between two waits for a
// key: text in any colours, new lines and scrolls, cursor moves, cleared screens, the
// key-label row, a typed line rubbed out.
class RandomScreenChanges {
  public:
    explicit RandomScreenChanges(unsigned seed) : random_(seed) {}

    // Both ends are included, so chance(20) holds for the draws 1 to 20 out of 100.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    console::Attribute anyAttribute() {
        return console::Attribute{static_cast<std::uint8_t>(pick(0, 15)),
                                  static_cast<std::uint8_t>(pick(0, 7)), chance(20)};
    }

    // A few changes, as between two waits for a key.
    void change(console::Screen& screen) {
        for (int steps = pick(1, 6); steps > 0; --steps) step(screen);
    }

    // One change of any kind.
    void step(console::Screen& screen) {
        const int kind = pick(1, 100);
        if (kind <= 5) attribute_ = anyAttribute();
        if (kind <= 45) {
            for (int i = pick(1, 90); i > 0; --i) {
                const auto character = chance(85)   ? static_cast<std::uint8_t>(pick('A', 'z'))
                                       : chance(50) ? std::uint8_t{' '}
                                                    : static_cast<std::uint8_t>(pick(0, 255));
                screen.putCharacter(character, attribute_);
            }
        } else if (kind <= 65) {
            screen.newLine(chance(80) ? attribute_ : anyAttribute());
        } else if (kind <= 75) {
            screen.moveCursor(pick(1, 24), pick(1, 81));
        } else if (kind <= 80) {
            screen.putCharacter(' ', anyAttribute());
        } else if (kind <= 83) {
            screen.clear(chance(60) ? GREY : anyAttribute());
        } else if (kind <= 88) {
            screen.setCell(console::Screen::KEY_LABEL_ROW, pick(1, 80),
                           console::Cell{static_cast<std::uint8_t>(pick(32, 255)), anyAttribute()});
        } else if (kind <= 93) {
            for (int i = chance(70) ? 1 : pick(2, 40); i > 0; --i)
                screen.scrollTextArea(chance(80) ? attribute_ : anyAttribute());
        } else {
            const int row = screen.cursorRow();
            for (int column = pick(1, 80); column <= 80; ++column)
                screen.setCell(row, column, console::Cell{' ', attribute_});
        }
    }

  private:
    static constexpr console::Attribute GREY{7, 0, false};
    std::mt19937 random_;
    console::Attribute attribute_ = GREY;
};

}  // namespace testing_support
