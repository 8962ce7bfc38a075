#include "testing/cursor_moves.h"

#include <algorithm>
#include <queue>
#include <string>
#include <vector>

namespace testing_support {

namespace {

int digits(int n) {
    return static_cast<int>(std::to_string(n).size());
}

// ESC [ n X, n left out when 1.
int relativeMove(int n) {
    return n == 1 ? 3 : 3 + digits(n);
}

int absoluteMove(Position to) {
    int bytes = 3;  // ESC [ H
    if (to.row > 1) bytes += digits(to.row);
    if (to.column > 1) bytes += 1 + digits(to.column);
    return bytes;
}

int horizontal(int from, int to) {
    if (from == to) return 0;
    if (to > from) return relativeMove(to - from);
    return std::min(from - to, relativeMove(from - to));  // BS each, or ESC [ n D
}

// Up by ESC [ n A; down by ESC [ n B, or by LFs from column 1 (in newline mode an LF
// also returns the carriage, so elsewhere it would not keep the column). Neither goes
// below the bottom of the scroll region: ESC [ B stops there and LF scrolls.
constexpr int IMPOSSIBLE = 1 << 20;

int vertical(Position from, int toRow, int scrollBottom, bool lineFeeds) {
    if (from.row == toRow) return 0;
    if (toRow < from.row) return lineFeeds ? IMPOSSIBLE : relativeMove(from.row - toRow);
    if (from.row <= scrollBottom && scrollBottom < toRow) return IMPOSSIBLE;
    const int down = toRow - from.row;
    return lineFeeds ? down : relativeMove(down);
}

}  // namespace

int shortestMoveBytes(Position from, Position to, int scrollBottom) {
    if (from == to) return 0;
    const int rows = vertical(from, to.row, scrollBottom, false);
    const int carriageReturn = from.column == 1 ? 0 : 1;
    int best = absoluteMove(to);
    best = std::min(best, rows + horizontal(from.column, to.column));
    best = std::min(best, rows + 1 + horizontal(1, to.column));  // CR on the way
    best = std::min(best, carriageReturn + vertical(from, to.row, scrollBottom, true) +
                              horizontal(1, to.column));
    return best;
}

std::vector<int> searchedMoveBytes(Position from, int scrollBottom, int rows, int columns) {
    const auto index = [columns](Position p) { return (p.row - 1) * columns + p.column - 1; };
    std::vector<int> distance(static_cast<std::size_t>(rows * columns), 1 << 30);
    using Entry = std::pair<int, int>;  // bytes, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto reach = [&](Position p, int bytes) {
        int& known = distance[static_cast<std::size_t>(index(p))];
        if (bytes < known) {
            known = bytes;
            queue.push({bytes, index(p)});
        }
    };
    reach(from, 0);
    while (!queue.empty()) {
        const auto [bytes, at] = queue.top();
        queue.pop();
        if (bytes > distance[static_cast<std::size_t>(at)]) continue;
        const Position p{at / columns + 1, at % columns + 1};
        reach({p.row, 1}, bytes + 1);                                    // CR
        if (p.column > 1) reach({p.row, p.column - 1}, bytes + 1);       // BS
        const int lowest = p.row <= scrollBottom ? scrollBottom : rows;  // ESC [ B stops there
        if (p.column == 1 && p.row != scrollBottom && p.row < rows)
            reach({p.row + 1, 1}, bytes + 1);  // LF
        for (int n = 1; n < rows; ++n) {
            if (p.row - n >= 1) reach({p.row - n, p.column}, bytes + relativeMove(n));
            if (p.row + n <= lowest) reach({p.row + n, p.column}, bytes + relativeMove(n));
        }
        for (int n = 1; n < columns; ++n) {
            if (p.column - n >= 1) reach({p.row, p.column - n}, bytes + relativeMove(n));
            if (p.column + n <= columns) reach({p.row, p.column + n}, bytes + relativeMove(n));
        }
        // An absolute move costs the same from anywhere, so a shortest sequence holds one
        // only as its first move: whatever came before it could be left out.
        if (bytes == 0)
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= columns; ++c) reach({r, c}, absoluteMove({r, c}));
    }
    return distance;
}

namespace {

// 30-37, 90-97 or 39 for a foreground, 40-47 or 49 for a background.
constexpr int COLOUR_PARAMETER_BYTES = 2;

int blinkParameterBytes(bool blink) {
    return blink ? 1 : 2;  // 5 or 25
}

// ESC [ p ; p ... m
int sequenceBytes(const std::vector<int>& parameterBytes) {
    if (parameterBytes.empty()) return 0;
    int bytes = 3;
    for (int p : parameterBytes) bytes += p;
    return bytes + static_cast<int>(parameterBytes.size()) - 1;
}

std::vector<int> changes(const Pen& from, const Pen& to) {
    std::vector<int> parameters;
    if (from.foreground != to.foreground) parameters.push_back(COLOUR_PARAMETER_BYTES);
    if (from.background != to.background) parameters.push_back(COLOUR_PARAMETER_BYTES);
    if (from.blink != to.blink) parameters.push_back(blinkParameterBytes(to.blink));
    return parameters;
}

}  // namespace

int shortestAttributeBytes(const Pen& from, const Pen& to) {
    if (from == to) return 0;
    const int direct = sequenceBytes(changes(from, to));
    // ESC [ m alone resets; ESC [ 0 ; ... m resets and sets.
    std::vector<int> afterReset = changes(Pen{}, to);
    const int reset = afterReset.empty() ? 3 : sequenceBytes(afterReset) + 2;
    return std::min(direct, reset);
}

}  // namespace testing_support
