#include "tools/screen_svg.h"

#include <array>
#include <string_view>

#include "tty/cp437.h"

namespace tools {

namespace {

// The 16 colours of the PC text screen, by their number; a background takes the first 8.
constexpr std::array<std::string_view, 16> PALETTE = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// The baseline of a row's characters, from the row's top.
constexpr int BASELINE = 15;

std::string_view foregroundOf(const console::Cell& cell) {
    return PALETTE[cell.attribute.foreground % 16];
}
std::string_view backgroundOf(const console::Cell& cell) {
    return PALETTE[cell.attribute.background % 8];
}

// A cell that shows nothing but its background: the blank, and the two codes the PC
// draws as one (0x00 and 0xFF).
bool showsNoCharacter(const console::Cell& cell) {
    return cell.character == ' ' || cell.character == 0x00 || cell.character == 0xFF;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

int leftOf(int column) {
    return (column - 1) * CELL_WIDTH;
}
int topOf(int row) {
    return (row - 1) * CELL_HEIGHT;
}

// One rectangle for each stretch of the row in one background.
void appendBackgrounds(std::string& out, const console::Screen& screen, int row) {
    const auto& cells = screen.rowCells(row);
    int start = 1;
    for (int column = 2; column <= console::Screen::COLUMNS + 1; ++column) {
        if (column <= console::Screen::COLUMNS &&
            backgroundOf(cells[column - 1]) == backgroundOf(cells[start - 1]))
            continue;
        out += "<rect x=\"" + std::to_string(leftOf(start)) + "\" y=\"" +
               std::to_string(topOf(row)) + "\" width=\"" +
               std::to_string((column - start) * CELL_WIDTH) + "\" height=\"" +
               std::to_string(CELL_HEIGHT) + "\" fill=\"";
        out += backgroundOf(cells[start - 1]);
        out += "\"/>\n";
        start = column;
    }
}

// One text for each stretch of characters in one foreground, each character placed at
// its own cell so that the grid holds whatever the font's widths.
void appendCharacters(std::string& out, const console::Screen& screen, int row) {
    const auto& cells = screen.rowCells(row);
    int column = 1;
    while (column <= console::Screen::COLUMNS) {
        if (showsNoCharacter(cells[column - 1])) {
            ++column;
            continue;
        }
        const std::string_view colour = foregroundOf(cells[column - 1]);
        std::string positions;
        std::string characters;
        for (; column <= console::Screen::COLUMNS && !showsNoCharacter(cells[column - 1]) &&
               foregroundOf(cells[column - 1]) == colour;
             ++column) {
            if (!positions.empty()) positions += ' ';
            positions += std::to_string(leftOf(column));
            appendEscaped(characters, terminal::cp437ToUtf8(cells[column - 1].character));
        }
        out += "<text x=\"" + positions + "\" y=\"" + std::to_string(topOf(row) + BASELINE) +
               "\" fill=\"";
        out += colour;
        out += "\">" + characters + "</text>\n";
    }
}

}  // namespace

std::string screenSvg(const console::Screen& screen) {
    const std::string width = std::to_string(console::Screen::COLUMNS * CELL_WIDTH);
    const std::string height = std::to_string(console::Screen::ROWS * CELL_HEIGHT);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height +
           "\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"16\">\n";
    for (int row = 1; row <= console::Screen::ROWS; ++row) appendBackgrounds(out, screen, row);
    for (int row = 1; row <= console::Screen::ROWS; ++row) appendCharacters(out, screen, row);
    out += "</svg>\n";
    return out;
}

}  // namespace tools
