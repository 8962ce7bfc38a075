#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

class TerminfoEntry;

// A terminal description as terminfo gives it: the flags and numbers the renderer asks
// about, its strings with the padding taken out (the parameterised ones as written, for
// example "\x1b[%i%p1%d;%p2%dH"), and the colour strings already expanded for each colour
// number. Built from the terminfo database, or written out in a test.
struct TerminalDescription {
    std::string name;
    bool autoMargins = false;      // am
    bool newlineGlitch = false;    // xenl
    bool backColourErase = false;  // bce
    std::optional<int> colours;    // colors
    std::map<std::string, std::string, std::less<>> strings;
    std::vector<std::string> foregrounds;  // setaf 0, 1, ... in the terminal's numbering
    std::vector<std::string> backgrounds;  // setab 0, 1, ...
};

// The names of the strings a description holds for the renderer.
extern const std::vector<std::string_view> RENDERER_STRINGS;

// What the terminal's entry says, read with terminfo.
TerminalDescription describe(const TerminfoEntry& entry);

// One of the entry's parameterised strings in the plain form that cursor addressing,
// moves and the scroll region take in practice: text, %i (the two parameters counted
// from 1), %p1%d, %p2%d and %%. Other forms are not understood, and the capability then
// counts as absent.
class ParameterString {
  public:
    static std::optional<ParameterString> parse(std::string_view terminfo);
    std::string expand(int first, int second = 0) const;

  private:
    struct Piece {
        std::string text;
        int parameter = 0;  // 1 or 2: the parameter's decimal value; 0: the text
    };
    std::vector<Piece> pieces_;
    bool fromOne_ = false;
};

// What the terminal can do, as far as the renderer cares: a small value, built from a
// description or the built-in ANSI one, that decides every sequence the renderer sends.
struct TerminalCapabilities {
    // The built-in description for an unknown or missing TERM: the ANSI dialect of
    // modern terminals, with the short forms that leave out parameters of 1, and 16
    // colours.
    static TerminalCapabilities builtInAnsi();
    static TerminalCapabilities from(const TerminalDescription& description);
    // What the terminal's entry says; the built-in description where there is none
    // (TERM unset, empty or not in the database).
    static TerminalCapabilities forEntry(const TerminfoEntry* entry);
    // The same for the entry of terminal `name`, loaded here.
    static TerminalCapabilities forTerminal(const char* name);

    std::string name;
    // The built-in description: sequences in their shortest ANSI spelling.
    bool ansiShortForms = false;
    bool autoMargins = true;
    bool newlineGlitch = true;
    bool backColourErase = true;
    // 0 where the terminal has no colours.
    int colours = 16;

    std::optional<ParameterString> cursorAddress;  // cup
    std::optional<ParameterString> rowsUp;         // cuu
    std::optional<ParameterString> rowsDown;       // cud
    std::optional<ParameterString> columnsRight;   // cuf
    std::optional<ParameterString> columnsLeft;    // cub
    std::optional<ParameterString> scrollRegion;   // csr
    std::string home, rowUp, rowDown, columnRight, columnLeft, carriageReturn;
    std::string eraseToEndOfRow, eraseToStartOfRow, eraseToEndOfScreen;  // el, el1, ed
    // sgr0, blink, bold, rev (or smso); the last three only with sgr0, which turns them off
    std::string attributesOff, blink, bold, reverse;
    std::string autowrapOff, autowrapOn;  // rmam, smam
    std::vector<std::string> foregrounds, backgrounds;

    // The renderer's own addressing: the plain form, or the built-in ANSI one. Without
    // it (TERM=dumb, or a cup in another form, such as vt52's characters) the screen
    // cannot be drawn; the program then writes the plain transcript.
    bool canAddressCursor() const { return ansiShortForms || cursorAddress.has_value(); }
};

}  // namespace terminal
