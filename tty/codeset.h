#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// How the characters of the screen (code page 437) are spelled in bytes on the user's
// terminal, and how typed bytes are read back: the locale's codeset decides.
//   UTF-8                    every character as today (è is C3 A8)
//   ISO-8859-1, ISO-8859-15  the single byte where the codeset has the character (è E8)
//   anything else            ASCII: a character outside it is spelled in ASCII ("e'", as
//                            the program's own texts write "cosi'")
// The screen model is the same in every codeset: one character, one cell. A drawn cell
// is one column wide, so it gets the first letter of the ASCII spelling ("e"); the
// transcript, which is plain lines, gets the whole spelling.
class Codeset {
  public:
    enum class Kind { Utf8, Latin1, Latin9, Ascii };

    constexpr Codeset() = default;
    constexpr explicit Codeset(Kind kind) : kind_(kind) {}

    // The codeset a name of nl_langinfo(CODESET) stands for ("UTF-8", "ISO-8859-1",
    // "ISO-8859-15", in any case, with or without the dashes); ASCII for any other.
    static Codeset named(std::string_view name);
    // The codeset of the user's locale: setlocale(LC_CTYPE, "") and nl_langinfo(CODESET).
    static Codeset ofTheLocale();

    Kind kind() const { return kind_; }
    // True where every character is one byte.
    bool singleByte() const { return kind_ != Kind::Utf8; }
    // True where the bytes 0x80-0x9F are C1 controls (0x9B an 8-bit CSI). Not in ASCII:
    // the C locale is often used on a terminal that sends UTF-8, where those bytes are
    // parts of characters.
    bool hasC1Controls() const { return kind_ == Kind::Latin1 || kind_ == Kind::Latin9; }

    // The bytes that show `character` in one cell of the terminal.
    std::string_view cell(std::uint8_t character) const;
    // The text of `character` in a transcript: the same, but in ASCII the whole spelling.
    std::string_view spelled(std::uint8_t character) const;
    // The code page 437 character of the bytes of one typed character (a whole UTF-8
    // sequence, or one byte), or nothing where the code page has none.
    std::optional<std::uint8_t> decode(std::string_view typed) const;

    friend bool operator==(const Codeset&, const Codeset&) = default;

  private:
    Kind kind_ = Kind::Utf8;
};

}  // namespace terminal
