/*
 * Turns captured terminal text into rows of cells, each holding one character's bytes with the
 * colours and blink in force there. A single pen runs through the whole capture, so a colour set
 * in one row lasts into the next until a sequence changes it. Control sequences make no cells.
 */
#include "testing/pane_cells.h"

#include <cstddef>

#include "testing/utf8.h"

namespace testing_support {

namespace {

constexpr char ESC = '\x1b';

struct Pen {
    int foreground = DEFAULT_FOREGROUND;
    int background = DEFAULT_BACKGROUND;
    bool blink = false;
};

std::vector<int> parametersOf(std::string_view text) {
    // Starting with one zero makes an empty parameter count as 0: ESC [ m gives {0}, a reset, and
    // "31;;5" gives {31, 0, 5}.
    std::vector<int> parameters{0};
    for (char c : text) {
        if (c == ';' || c == ':') {
            parameters.push_back(0);
        } else if (c >= '0' && c <= '9') {
            parameters.back() = parameters.back() * 10 + (c - '0');
        }
    }
    return parameters;
}

void applySgr(std::string_view text, Pen& pen) {
    const std::vector<int> parameters = parametersOf(text);
    // Order matters, as a later parameter overrides an earlier one. An extended colour moves the
    // index past its own arguments: in 38;5;196 the 5 must not be read as blink.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int code = parameters[i];
        if (code == 0) {
            pen = Pen{};
        } else if (code == 5 || code == 6) {
            pen.blink = true;
        } else if (code == 25) {
            pen.blink = false;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39) {
            pen.foreground = code;
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49) {
            pen.background = code;
        } else if (code == 38 || code == 48) {
            (code == 38 ? pen.foreground : pen.background) = OTHER_COLOUR;
            // 5;n or 2;r;g;b follow.
            if (i + 1 < parameters.size()) i += parameters[i + 1] == 5 ? 2 : 4;
        }
    }
}

}  // namespace

std::vector<PaneRow> paneCells(std::string_view captured) {
    std::vector<PaneRow> rows(1);
    Pen pen;
    std::size_t at = 0;
    while (at < captured.size()) {
        const char c = captured[at];
        if (c == '\n') {
            rows.emplace_back();
            ++at;
        } else if (c == ESC && at + 1 < captured.size() && captured[at + 1] == '[') {
            std::size_t end = at + 2;
            // Digits and separators lie below 0x40, so the first byte from 0x40 to 0x7E ends the
            // sequence.
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7e))
                ++end;
            // Only a complete sequence ending in m touches the pen; others are skipped. One cut
            // short by the end of the capture changes nothing, and the step past it ends the loop.
            if (end < captured.size() && captured[end] == 'm')
                applySgr(captured.substr(at + 2, end - at - 2), pen);
            at = end + 1;
        } else if (c == ESC) {
            at += 2;  // a sequence of two bytes, a character set for instance
        } else {
            // A broken character (tmux writes none) is a cell of its one byte.
            const auto character = firstUtf8Character(captured.substr(at));
            const std::size_t length = character ? character->length : 1;
            rows.back().push_back(PaneCell{std::string(captured.substr(at, length)), pen.foreground,
                                           pen.background, pen.blink});
            at += length;
        }
    }
    // Each line end opens a new row, so "a\n" leaves an empty second one to drop. Only one goes:
    // "a\n\n" keeps its blank row, and an empty capture gives no rows.
    if (rows.back().empty()) rows.pop_back();  // the line end of the last row
    return rows;
}

}  // namespace testing_support
