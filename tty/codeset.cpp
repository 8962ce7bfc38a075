#include "tty/codeset.h"

#include <langinfo.h>

#include <array>
#include <clocale>

#include "tty/cp437.h"
#include "tty/utf8_character.h"

namespace terminal {

namespace {

// clang-format off
// Every character of the code page in ASCII: accents after the letter ("e'" for grave
// and acute, as the program's texts write "cosi'"), lines and blocks as the ASCII
// characters that draw them.
constexpr std::array<std::string_view, 256> ASCII_SPELLINGS = {
    // 0x00-0x1F: the pictures the PC screen shows for the control codes
    " ", "o", "o", "*", "*", "*", "*", "*", "*", "o", "*", "*", "*", "*", "*", "*",
    ">", "<", "|", "!!", "P", "S", "_", "|", "^", "v", ">", "<", "L", "-", "^", "v",
    // 0x20-0x7F
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "^",
    // 0x80-0xFF
    "C", "u\"", "e'", "a^", "a\"", "a'", "a", "c", "e^", "e\"", "e'", "i\"", "i^", "i'", "A\"", "A",
    "E'", "ae", "AE", "o^", "o\"", "o'", "u^", "u'", "y\"", "O\"", "U\"", "c", "L", "Y", "Pt", "f",
    "a'", "i'", "o'", "u'", "n~", "N~", "a", "o", "?", "-", "-", "1/2", "1/4", "!", "<<", ">>",
    "#", "#", "#", "|", "+", "+", "+", "+", "+", "+", "|", "+", "+", "+", "+", "+",
    "+", "+", "+", "+", "-", "+", "+", "+", "+", "+", "+", "+", "+", "=", "+", "+",
    "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "#", "#", "#", "#", "#",
    "a", "ss", "G", "pi", "S", "s", "u", "t", "F", "Th", "O", "d", "oo", "f", "e", "n",
    "=", "+-", ">=", "<=", "(", ")", "/", "~", "o", ".", ".", "v", "n", "2", "#", " ",
};
// clang-format on

// The Latin-1 positions that ISO-8859-15 gives to other characters (the euro sign, the
// letters with a caron, the ligatures): ¤ ¦ ¨ ´ ¸ ¼ ½ ¾.
constexpr std::array<std::uint8_t, 8> LATIN9_CHANGED = {0xA4, 0xA6, 0xA8, 0xB4,
                                                        0xB8, 0xBC, 0xBD, 0xBE};

// The code point of a glyph of the code page table (every one is well-formed UTF-8).
char32_t codePointOf(std::uint8_t character) {
    return Utf8Character::codePointOf(cp437ToUtf8(character)).value_or(0);
}

// The spellings of one single-byte codeset, both ways.
struct ByteTables {
    std::array<std::string, 256> cell;                       // the bytes a drawn cell sends
    std::array<std::string, 256> spelled;                    // the bytes the transcript writes
    std::array<std::optional<std::uint8_t>, 256> character;  // a typed byte's character
};

std::string oneColumn(std::string_view spelling) {
    // "1/2" would read as the digit: an unknown character instead.
    if (spelling.size() > 1 && spelling[0] >= '0' && spelling[0] <= '9') return "?";
    return std::string(spelling.substr(0, 1));
}

ByteTables makeTables(Codeset::Kind kind) {
    ByteTables tables;
    for (int c = 0; c < 256; ++c) {
        const auto character = static_cast<std::uint8_t>(c);
        const std::string_view ascii = ASCII_SPELLINGS[character];
        tables.cell[character] = oneColumn(ascii);
        tables.spelled[character] = std::string(ascii);
        if (kind == Codeset::Kind::Ascii || c < 0x80) {
            if (c >= 0x20 && c < 0x7F) tables.character[character] = character;
            continue;
        }
        // Latin-1 is the first 256 code points of Unicode, so the glyph tells the byte.
        const char32_t code = codePointOf(character);
        bool inCodeset = code >= 0xA0 && code <= 0xFF;
        for (std::uint8_t changed : LATIN9_CHANGED)
            if (kind == Codeset::Kind::Latin9 && code == changed) inCodeset = false;
        if (!inCodeset) continue;
        const auto byte = static_cast<std::uint8_t>(code);
        tables.cell[character] = tables.spelled[character] =
            std::string(1, static_cast<char>(byte));
        if (!tables.character[byte]) tables.character[byte] = character;
    }
    // The pictures of the control codes that Latin-1 has (¶ §) are characters there too.
    if (kind != Codeset::Kind::Ascii) {
        for (std::uint8_t picture : {std::uint8_t{0x14}, std::uint8_t{0x15}}) {
            const auto byte = static_cast<std::uint8_t>(codePointOf(picture));
            tables.cell[picture] = tables.spelled[picture] =
                std::string(1, static_cast<char>(byte));
        }
    }
    return tables;
}

const ByteTables& tablesOf(Codeset::Kind kind) {
    static const ByteTables latin1 = makeTables(Codeset::Kind::Latin1);
    static const ByteTables latin9 = makeTables(Codeset::Kind::Latin9);
    static const ByteTables ascii = makeTables(Codeset::Kind::Ascii);
    switch (kind) {
        case Codeset::Kind::Latin1:
            return latin1;
        case Codeset::Kind::Latin9:
            return latin9;
        default:
            return ascii;
    }
}

}  // namespace

Codeset Codeset::named(std::string_view name) {
    std::string plain;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        plain.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (plain == "UTF8") return Codeset(Kind::Utf8);
    if (plain == "ISO88591" || plain == "LATIN1") return Codeset(Kind::Latin1);
    if (plain == "ISO885915" || plain == "LATIN9") return Codeset(Kind::Latin9);
    return Codeset(Kind::Ascii);
}

Codeset Codeset::ofTheLocale() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) return Codeset(Kind::Ascii);
    const char* name = ::nl_langinfo(CODESET);
    return named(name != nullptr ? name : "");
}

std::string_view Codeset::cell(std::uint8_t character) const {
    if (kind_ == Kind::Utf8) return cp437ToUtf8(character);
    return tablesOf(kind_).cell[character];
}

std::string_view Codeset::spelled(std::uint8_t character) const {
    if (kind_ == Kind::Utf8) return cp437ToUtf8(character);
    return tablesOf(kind_).spelled[character];
}

std::optional<std::uint8_t> Codeset::decode(std::string_view typed) const {
    if (typed.empty()) return std::nullopt;
    if (kind_ != Kind::Utf8) {
        if (typed.size() != 1) return std::nullopt;
        return tablesOf(kind_).character[static_cast<std::uint8_t>(typed[0])];
    }
    return cp437FromUtf8(typed);
}

}  // namespace terminal
