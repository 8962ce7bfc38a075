#include "tty/codeset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "drawing/terminal_renderer.h"
#include "drawing/transcript_display.h"
#include "testing/key_printer.h"
#include "testing/terminal_on_a_pseudo_terminal.h"
#include "tty/canonical_line_key_source.h"
#include "tty/key_decoder.h"
#include "tty/piped_key_source.h"
#include "tty/raw_terminal_key_source.h"

namespace terminal {
namespace {

constexpr std::uint8_t E_GRAVE = 0x8A;
constexpr console::Key OTHER = console::Key::of(console::KeyCode::Other);

std::vector<console::Key> typedIn(Codeset codeset, const std::string& bytes) {
    KeyDecoder decoder(KeyDecoder::Escapes::BeginSequences, codeset);
    for (char c : bytes) decoder.add(static_cast<std::uint8_t>(c));
    decoder.timeout();
    std::vector<console::Key> keys;
    while (std::optional<console::Key> key = decoder.take()) keys.push_back(*key);
    return keys;
}

// What nl_langinfo(CODESET) says in each locale, and "è" out and in.
struct LocaleCase {
    const char* codesetName;
    const char* drawn;      // the bytes of the cell on the terminal
    const char* spelled;    // in the transcript
    std::string typed;      // "è" typed on a terminal of that codeset
    std::string typedUtf8;  // and the bytes of a UTF-8 terminal, read in that codeset
    std::vector<console::Key> utf8Keys;
};

const LocaleCase LOCALES[] = {
    {"UTF-8", "\xc3\xa8", "\xc3\xa8", "\xc3\xa8", "\xc3\xa8", {console::Key::text(E_GRAVE)}},
    {"ISO-8859-1", "\xe8", "\xe8", "\xe8", "\xc3\xa8", {OTHER, OTHER}},
    {"ISO-8859-15", "\xe8", "\xe8", "\xe8", "\xc3\xa8", {OTHER, OTHER}},
    {"ANSI_X3.4-1968", "e", "e'", "", "\xc3\xa8", {OTHER, OTHER}},
};

TEST(Codeset, EGraveOutAndInInEachLocale) {
    for (const LocaleCase& c : LOCALES) {
        const Codeset codeset = Codeset::named(c.codesetName);
        EXPECT_EQ(codeset.cell(E_GRAVE), c.drawn) << c.codesetName;
        EXPECT_EQ(codeset.spelled(E_GRAVE), c.spelled) << c.codesetName;
        if (!c.typed.empty()) {
            EXPECT_THAT(typedIn(codeset, c.typed + "x"),
                        testing::ElementsAre(console::Key::text(E_GRAVE), console::Key::text('x')))
                << c.codesetName;
        }
        EXPECT_THAT(typedIn(codeset, c.typedUtf8), testing::ElementsAreArray(c.utf8Keys))
            << c.codesetName;
    }
}

TEST(Codeset, ALatinOneByteOnAnAsciiTerminalBeeps) {
    EXPECT_THAT(typedIn(Codeset(Codeset::Kind::Ascii), "\xe8"), testing::ElementsAre(OTHER));
}

TEST(Codeset, NamesAreReadWhateverTheirCaseAndDashes) {
    struct Name {
        const char* name;
        Codeset::Kind kind;
    };
    for (const Name n :
         {Name{"utf8", Codeset::Kind::Utf8}, Name{"UTF-8", Codeset::Kind::Utf8},
          Name{"iso88591", Codeset::Kind::Latin1}, Name{"ISO_8859-1", Codeset::Kind::Latin1},
          Name{"ISO-8859-15", Codeset::Kind::Latin9}, Name{"KOI8-R", Codeset::Kind::Ascii},
          Name{"", Codeset::Kind::Ascii}})
        EXPECT_EQ(Codeset::named(n.name).kind(), n.kind) << n.name;
}

TEST(Codeset, TheLocaleOfTheEnvironmentDecides) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const char* variable = std::getenv("LC_ALL");
    const std::optional<std::string> lcAll =
        variable ? std::optional<std::string>(variable) : std::nullopt;
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Codeset::ofTheLocale().kind(), Codeset::Kind::Ascii);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(Codeset::ofTheLocale().kind(), Codeset::Kind::Utf8);
    if (lcAll) {
        ::setenv("LC_ALL", lcAll->c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    std::setlocale(LC_CTYPE, before.c_str());
}

// A drawn cell is one column in every codeset; in a single-byte codeset a character of
// the upper half reads back as itself where the codeset has it, and is plain ASCII where
// it has not. (The pictures of the control codes, ¶ and § among them, are not typed.)
TEST(Codeset, EveryCharacterIsOneColumnAndReadsBackAsItself) {
    for (const Codeset::Kind kind :
         {Codeset::Kind::Latin1, Codeset::Kind::Latin9, Codeset::Kind::Ascii}) {
        const Codeset codeset(kind);
        for (int c = 0; c < 256; ++c) {
            const auto character = static_cast<std::uint8_t>(c);
            const std::string_view cell = codeset.cell(character);
            ASSERT_EQ(cell.size(), 1u) << c;
            const auto byte = static_cast<std::uint8_t>(cell[0]);
            EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) << c;
            if (byte >= 0xA0 && c >= 0x80) {
                EXPECT_EQ(codeset.decode(cell), character) << c;
            }
            EXPECT_FALSE(kind == Codeset::Kind::Ascii && byte >= 0x80) << c;
        }
    }
}

// ISO-8859-15 has no ½ and ¼ where ISO-8859-1 has them.
TEST(Codeset, LatinNineLacksTheFractions) {
    EXPECT_EQ(Codeset(Codeset::Kind::Latin1).cell(0xAB), "\xbd");
    EXPECT_EQ(Codeset(Codeset::Kind::Latin9).cell(0xAB), "?");
    EXPECT_EQ(Codeset(Codeset::Kind::Latin9).spelled(0xAB), "1/2");
}

// The codeset given to the renderer and to the transcript is the one they write in.
TEST(CodesetGiven, RendererDrawsTheCharacterInIt) {
    console::Screen screen;
    screen.putCharacter(E_GRAVE, console::Attribute{7, 0, false});
    TerminalRenderer renderer(25, 80, TerminalCapabilities::builtInAnsi(),
                              Codeset(Codeset::Kind::Latin1));
    std::string out;
    renderer.render(screen, out);
    EXPECT_NE(out.find('\xe8'), std::string::npos);
    EXPECT_EQ(out.find('\xc3'), std::string::npos);
}

TEST(CodesetGiven, TranscriptSpellsTheCharacterInAscii) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    console::Screen screen;
    {
        TranscriptDisplay transcript(ends[1], screen, Codeset(Codeset::Kind::Ascii));
        for (char c : std::string("cosi perch")) screen.putCharacter(c, console::Attribute{});
        screen.putCharacter(E_GRAVE, console::Attribute{});
        transcript.finish();
    }
    ::close(ends[1]);
    char bytes[64];
    const ssize_t count = ::read(ends[0], bytes, sizeof bytes);
    ::close(ends[0]);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(count, 0))),
              "cosi perche'\n");
}

// Each key source reads typed characters in the codeset it is given: the Latin-1 byte of
// "è" is "è", where UTF-8 would take it for the start of a longer character. The plain
// line keys keep the codeset when they drop what was typed ahead.
class KeySourcesGivenACodeset : public testing_support::TerminalOnAPseudoTerminal {};

TEST_F(KeySourcesGivenACodeset, ReadTheCharacterInIt) {
    const Codeset latin1(Codeset::Kind::Latin1);
    const console::Key eGrave = console::Key::text(E_GRAVE);
    ASSERT_TRUE(pty.open());
    {
        SCOPED_TRACE("a terminal in raw mode");
        ASSERT_TRUE(terminal.enterRawMode());
        RawTerminalKeySource keys(pty.slave(), {}, {}, {}, latin1);
        pty.type("\xe8");
        EXPECT_EQ(keys.nextKey(), eGrave);
    }
    {
        SCOPED_TRACE("a terminal in the plain line mode");
        ASSERT_TRUE(terminal.enterPlainLineMode());
        CanonicalLineKeySource lines(pty.slave(), latin1);
        lines.discardTypeAhead();
        pty.type("\xe8\r");
        EXPECT_EQ(lines.nextKey(), eGrave);
    }
    {
        SCOPED_TRACE("a pipe");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], "\xe8\n", 2), 2);
        ::close(ends[1]);
        PipedKeySource stream(ends[0], latin1);
        EXPECT_EQ(stream.nextKey(), eGrave);
        ::close(ends[0]);
    }
}

}  // namespace
}  // namespace terminal
