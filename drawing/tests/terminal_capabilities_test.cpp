/*
 * Checks that the renderer draws on a terminal with the strings of that terminal's own terminfo
 * description, and that the screen still comes out right. A terminal's name is loaded as a
 * TerminfoEntry, described as a TerminalDescription and turned into the TerminalCapabilities that
 * the renderer is built with. The same description also gives the EntryStrings against which the
 * rendered bytes are checked before the emulator gets them. The emulator's picture is then
 * compared with the console::Screen model. One renderer and one emulator stay together through all
 * the frames of a run, since a later frame may send only what changed.
 */
#include "tty/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/screen.h"
#include "drawing/terminal_renderer.h"
#include "testing/random_screen_changes.h"
#include "testing/terminal_emulator.h"
#include "testing/terminal_shows_model.h"
#include "tty/cp437.h"
#include "tty/terminfo_entry.h"

namespace terminal {
namespace {

using testing_support::TerminalEmulator;

// A null `expanded` means that parse must refuse the string. Otherwise it is the text expected for
// `first` and `second`.
struct Expansion {
    const char* terminfo;
    int first, second;
    std::optional<std::string> expanded;
};

// The parameters count from 0 where the string has %i, which adds one to both: 4 and 9 come out as
// 5;10, and the rows 0 and 23 as 1;24. Without %i the number is sent as given, so 12 stays 12.
TEST(ParameterString, ExpandsThePlainFormsOfAddressingAndMoves) {
    const Expansion cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},  {"\x1b[%p1%dA", 12, 0, "\x1b[12A"},
        {"\x1b[%i%p1%d;%p2%dr", 0, 23, "\x1b[1;24r"}, {"100%%", 0, 0, "100%"},
        {"\x1b=%p1%' '%+%c", 1, 1, std::nullopt},  // character arithmetic: not understood
        {"\x1b[%?%p1%t;%;H", 1, 1, std::nullopt},
    };
    for (const Expansion& c : cases) {
        SCOPED_TRACE(c.terminfo);
        const std::optional<ParameterString> parsed = ParameterString::parse(c.terminfo);
        // Both must hold a value or neither, which is what makes reading *c.expanded below valid
        // whenever the string was parsed.
        ASSERT_EQ(parsed.has_value(), c.expanded.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->expand(c.first, c.second), *c.expanded);
        }
    }
}

TEST(TerminalCapabilities, AnUnknownOrMissingTerminalGetsTheBuiltInAnsiDescription) {
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile here.
    for (const char* name : {static_cast<const char*>(nullptr), "", "no-such-terminal-at-all"}) {
        const TerminalCapabilities capabilities = TerminalCapabilities::forTerminal(name);
        EXPECT_TRUE(capabilities.ansiShortForms) << (name ? name : "(unset)");
        EXPECT_TRUE(capabilities.canAddressCursor());
        EXPECT_TRUE(capabilities.backColourErase);
        EXPECT_EQ(capabilities.colours, 16);
    }
}

// What the emulator shows is what the model holds, cell by cell, colours included, on
// the terminal's first `columns` columns (testing_support::whereNotShown).
void expectShowsModel(const TerminalEmulator& terminal, const console::Screen& screen,
                      const TerminalCapabilities& can, const std::string& context, int columns) {
    // The width is the caller's `columns` and not the terminal's own, so that a last column can be
    // left out. Row offset 0 puts the model's row 1 on the terminal's row 1, and the closing false
    // allows no text from before the program.
    const TerminalViewport viewport{terminal.rows(), columns, 0};
    EXPECT_EQ(testing_support::whereNotShown(terminal.picture(), screen, can, viewport, false), "")
        << context;
}

// Every control byte or escape sequence in `bytes` is one of the entry's own strings
// (those with parameters matched as patterns); text is let through.
struct EntryStrings {
    // The line feed is accepted for every terminal, whether or not its entry lists one.
    std::vector<std::string> literals{"\n"};
    std::vector<std::regex> patterns;
};

// Sorts the entry's strings in two: those without a '%' are compared as they stand, the others
// become regular expressions in which each number may be any run of digits. The sequence for row
// 5, column 10 and the one for row 24, column 1 thus match the same pattern.
EntryStrings stringsOf(const TerminalDescription& entry) {
    EntryStrings strings;
    std::vector<std::string>& literals = strings.literals;
    std::vector<std::regex>& patterns = strings.patterns;
    for (const auto& [name, value] : entry.strings) {
        if (value.find('%') == std::string::npos) {
            literals.push_back(value);
            continue;
        }
        std::string pattern;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Four characters are compared but five are consumed, i += 4 and the loop's own ++i,
            // so that the 'd' of "%p1%d" does not end up in the pattern as text.
            // "\x1b[%i%p1%d;%p2%dH" becomes ESC, \[, [0-9]+, a semicolon, [0-9]+ and H.
            if (value.compare(i, 4, "%p1%") == 0 || value.compare(i, 4, "%p2%") == 0) {
                pattern += "[0-9]+";
                i += 4;  // the 'd'
            } else if (value.compare(i, 2, "%i") == 0) {
                // %i only changes the numbers and prints nothing, so it adds nothing to the
                // pattern.
                i += 1;
            } else if (value.compare(i, 2, "%%") == 0) {
                pattern += "%";
                i += 1;
            } else {
                const char c = value[i];
                // Characters with a meaning in a regular expression are escaped. The '[' after
                // ESC, for one, would otherwise open a character class.
                if (std::string_view("[]()\\^$.|?*+{}").find(c) != std::string_view::npos)
                    pattern += '\\';
                pattern += c;
            }
        }
        patterns.emplace_back(pattern);
    }
    // The colour strings are held in lists of their own beside entry.strings. Left out here, every
    // colour change would be reported as a sequence the entry lacks.
    literals.insert(literals.end(), entry.foregrounds.begin(), entry.foregrounds.end());
    literals.insert(literals.end(), entry.backgrounds.begin(), entry.backgrounds.end());
    return strings;
}

// Walks the bytes from left to right, stepping over text one byte at a time and over each known
// sequence as a whole. It reports through ADD_FAILURE and returns, so the caller goes on unless it
// asks for failures itself.
void expectOnlyTheEntrysStrings(const EntryStrings& strings, const std::string& bytes,
                                const std::string& context) {
    for (std::size_t at = 0; at < bytes.size();) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, compare as large values and pass
        // as text instead of as negative control bytes.
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x20 && byte != 0x7f) {
            ++at;
            continue;
        }
        // The longest match is taken because one string may be the beginning of another. Stopping
        // at the shorter one could leave a tail with an ESC in it to be judged on its own.
        std::size_t longest = 0;
        const std::string_view rest(bytes.data() + at, bytes.size() - at);
        for (const std::string& literal : strings.literals)
            if (!literal.empty() && rest.starts_with(literal))
                longest = std::max(longest, literal.size());
        for (const std::regex& pattern : strings.patterns) {
            std::cmatch match;
            // match_continuous ties the match to the start of `rest`. Without it a known sequence
            // further on would be found, and the unknown one in front of it would go unnoticed.
            if (std::regex_search(rest.data(), rest.data() + rest.size(), match, pattern,
                                  std::regex_constants::match_continuous))
                longest = std::max(longest, static_cast<std::size_t>(match.length(0)));
        }
        // With no match there is no length to step over, so the walk ends at the first unknown
        // sequence. Up to 12 bytes of it are shown, with ESC spelled out to keep the message
        // readable.
        if (longest == 0) {
            std::string shown;
            for (char c : rest.substr(0, 12))
                shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
            ADD_FAILURE() << context << ": a sequence the entry lacks at offset " << at << ": "
                          << shown;
            return;
        }
        at += longest;
    }
}

console::Attribute colours(int foreground, int background, bool blink = false) {
    return console::Attribute{static_cast<std::uint8_t>(foreground),
                              static_cast<std::uint8_t>(background), blink};
}

void write(console::Screen& screen, std::string_view text, console::Attribute attribute) {
    for (char c : text) screen.putCharacter(static_cast<std::uint8_t>(c), attribute);
}

// Writes blanks until the cursor stands on `column`, which is itself left unwritten. From column 8
// up to 10 that is two blanks, in columns 8 and 9; a cursor already there or beyond writes none.
// The blanks carry the attribute, so the background runs on between the words.
void writeUpTo(console::Screen& screen, int column, console::Attribute attribute) {
    while (screen.cursorColumn() < column) write(screen, " ", attribute);
}

// The frames of a run: text under a prompt, typing, a scroll; then the results screen
// (cleared in light grey on black, table lines in light grey on red with the blanks of
// their tab stops, the summary in yellow on magenta, a blinking green line), the key
// labels switched on, and the blink switched off again.
std::vector<console::Screen> framesOfARun() {
    // Each push_back stores a copy of the screen as it is at that moment, so the later writes to
    // `screen` do not reach the frames already taken.
    std::vector<console::Screen> frames;
    console::Screen screen;
    const console::Attribute grey = colours(7, 0);
    screen.moveCursor(20, 1);
    write(screen, "COMUNICA IL NUMERO DI COLONNE :", colours(14, 0));
    frames.push_back(screen);
    write(screen, " 2", grey);
    frames.push_back(screen);
    // From row 20 the first four new lines lead down to row 24, the last of the text area; the
    // fifth and sixth scroll it. The frame therefore holds both plain moves and two scrolls.
    for (int line = 0; line < 6; ++line) {
        screen.newLine(grey);
        write(screen, "riga " + std::to_string(line), grey);
    }
    frames.push_back(screen);

    // Frame 3 begins with this clear, and from then on no text from before the program may show.
    // The test that uses these frames relies on that index, so a frame added in front of it would
    // shift the check.
    screen.clear(grey);
    // 12 % 8 gives 4, the background the table lines are written on.
    const console::Attribute red = colours(7, 12 % 8);
    for (int row = 1; row <= 12; ++row) {
        screen.moveCursor(row, 1);
        write(screen, row == 1 ? "colonna" : " " + std::to_string(row - 1), red);
        writeUpTo(screen, 10, red);
        write(screen, "LAMIERA NORMALE", red);
        writeUpTo(screen, 50, red);
        write(screen, "1.234", red);
        writeUpTo(screen, 65, red);
        write(screen, "567.8", red);
        // The blanks end at column 79, so column 80 of each table row keeps the grey of the clear.
        writeUpTo(screen, 80, red);
    }
    screen.moveCursor(14, 1);
    write(screen, "FLUSSO = 0.0123 (Weber)", colours(14, 5));
    writeUpTo(screen, 50, colours(14, 5));
    screen.moveCursor(16, 1);
    write(screen, "RISULTATO ATTENDIBILE", colours(18 % 16, 0, true));
    screen.moveCursor(18, 1);
    write(screen, "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO :", grey);
    frames.push_back(screen);

    // Labels stand in columns 2-7, 12-17 and so on, ten columns apart, with the letters C to H
    // from 'A' + column % 10. The columns between them are blanks on the same background. setCell
    // reaches the key-label row directly, without moving the cursor.
    for (int column = 1; column <= 80; ++column) {
        const bool label = column % 10 >= 2 && column % 10 <= 7;
        screen.setCell(console::Screen::KEY_LABEL_ROW, column,
                       console::Cell{static_cast<std::uint8_t>(label ? 'A' + column % 10 : ' '),
                                     label ? colours(0, 3) : colours(7, 3)});
    }
    frames.push_back(screen);
    screen.moveCursor(17, 1);
    write(screen, "dopo", grey);
    frames.push_back(screen);
    return frames;
}

// What the capabilities must come to for a real terminfo entry. `autowrapOff` says whether the
// entry has a string to turn autowrap off.
struct Terminal {
    const char* name;
    bool backColourErase;
    int colours;  // as the renderer uses them: 16, 8 or none
    bool autowrapOff;
};

TEST(TerminalCapabilities, EachTerminalGetsOnlyItsOwnSequencesAndShowsTheScreenWhole) {
    const Terminal terminals[] = {
        {"xterm-256color", true, 16, true},  {"screen", false, 8, false},
        {"tmux-256color", false, 16, false}, {"linux", true, 8, true},
        {"vt100", false, 0, true},           {"xterm-mono", false, 0, false},
    };
    const std::vector<console::Screen> frames = framesOfARun();
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.name);
        const std::optional<TerminfoEntry> entry = TerminfoEntry::load(t.name);
        ASSERT_TRUE(entry) << "terminfo has no entry for " << t.name;
        const TerminalDescription description = describe(*entry);
        const EntryStrings strings = stringsOf(description);
        const TerminalCapabilities can = TerminalCapabilities::from(description);
        EXPECT_TRUE(can.canAddressCursor());
        EXPECT_EQ(can.backColourErase, t.backColourErase);
        EXPECT_EQ(can.colours, t.colours);
        EXPECT_EQ(!can.autowrapOff.empty(), t.autowrapOff);

        TerminalEmulator terminal(25, 80);
        // The emulator erases in the way the capabilities claim. If the renderer counted on erased
        // cells taking the background colour where the terminal does not do that, the picture
        // would differ from the model.
        terminal.backColourErase = can.backColourErase;
        terminal.fillWithForeignText();
        terminal.placeCursor(20, 1);
        TerminalRenderer renderer(25, 80, can);
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            const std::string context = "frame " + std::to_string(frame);
            std::string out;
            renderer.render(frames[frame], out);
            expectOnlyTheEntrysStrings(strings, out, context);
            terminal.feed(out);
            // A second check beside the one on the entry's strings: a sequence may be the
            // terminal's own and still be one that the emulator cannot follow, which would make
            // its picture worthless.
            EXPECT_TRUE(terminal.notUnderstood().empty()) << context;
            // From the results screen on, every cell is the program's.
            if (frame >= 3) expectShowsModel(terminal, frames[frame], can, context, 80);
        }
        const std::string restore = renderer.restoreSequence();
        expectOnlyTheEntrysStrings(strings, restore, "restore");
        terminal.feed(restore);
        EXPECT_TRUE(terminal.autowrap()) << "autowrap on again, or never turned off";
        EXPECT_EQ(terminal.scrollBottom(), 25);
        EXPECT_EQ(terminal.picture().pen, testing_support::Pen{}) << "attributes reset";
        EXPECT_EQ(restore.find("\x1b[?25h"), std::string::npos) << "the cursor was never hidden";
    }
}

// Descriptions as tests write them: a real entry with capabilities taken out.
struct Variant {
    const char* what;
    const char* entry;
    std::vector<std::string> without;
    bool newlineGlitch = true;
};

// Fills `description` with the altered entry, so that the caller can build its EntryStrings from
// the very strings the capabilities came from. If terminfo lacks the entry, `description` stays as
// passed and the built-in ANSI capabilities come back; the caller recognises them by
// ansiShortForms.
TerminalCapabilities variantOf(const Variant& variant, TerminalDescription& description) {
    const std::optional<TerminfoEntry> entry = TerminfoEntry::load(variant.entry);
    if (!entry) return TerminalCapabilities::builtInAnsi();
    description = describe(*entry);
    for (const std::string& name : variant.without) description.strings.erase(name);
    // A variant can take the newline glitch away but never add it to an entry that lacks it.
    description.newlineGlitch = description.newlineGlitch && variant.newlineGlitch;
    return TerminalCapabilities::from(description);
}

// The tests are numbered by the index in this table, so a new row becomes a test of its own. The
// first five rows use their entries whole, the others remove strings by their terminfo names or
// switch off the newline glitch.
const Variant VARIANTS[] = {
    {"xterm-256color", "xterm-256color", {}},
    {"screen", "screen", {}},
    {"linux", "linux", {}},
    {"vt100", "vt100", {}},
    {"xterm-mono", "xterm-mono", {}},
    {"no scroll region", "xterm-256color", {"csr"}},
    {"no erase but to the end of the row", "screen", {"el1", "ed"}},
    {"no erase at all", "xterm-mono", {"el", "el1", "ed"}},
    {"no relative moves", "linux", {"cuu", "cuu1", "cud", "cuf", "cuf1", "cub", "home"}},
    {"autowrap on, wrapping at once", "vt100", {"rmam", "smam"}, false},
    {"no attribute reset", "xterm-mono", {"sgr0"}},
};

// One test per description, so that they run side by side.
class EveryDescription : public ::testing::TestWithParam<std::size_t> {};

// Whatever the terminal lacks, random frames end up shown exactly, cell by cell, with
// none but the description's own strings.
TEST_P(EveryDescription, ShowsRandomFramesExactly) {
    struct Size {
        int rows, columns;
    };
    {
        const Variant& variant = VARIANTS[GetParam()];
        TerminalDescription description;
        const TerminalCapabilities can = variantOf(variant, description);
        ASSERT_FALSE(can.ansiShortForms) << variant.entry << " not in terminfo";
        const EntryStrings strings = stringsOf(description);
        // The screen's own size, one without room for the key-label row, and one larger both ways.
        // With 25 seeds of 20 frames each, a description is put through 1500 frames.
        for (const Size size : {Size{25, 80}, Size{24, 80}, Size{30, 100}}) {
            for (unsigned seed = 1; seed <= 25; ++seed) {
                SCOPED_TRACE(::testing::Message() << variant.what << ", " << size.rows << "x"
                                                  << size.columns << ", seed " << seed);
                testing_support::RandomScreenChanges changes(seed);
                TerminalEmulator terminal(size.rows, size.columns);
                terminal.backColourErase = can.backColourErase;
                // The emulator must treat the last column as the description says. With the glitch
                // the cursor waits at the edge after a character there; without it the terminal
                // wraps at once.
                terminal.holdsCursorAtEdge = can.newlineGlitch;
                TerminalRenderer renderer(size.rows, size.columns, can);
                console::Screen screen;
                // Clearing first makes every cell the program's, as the comparison below allows no
                // other text. Most runs start in grey on black, the rest in a random attribute, so
                // erasing to other backgrounds is tried too.
                screen.clear(changes.chance(70) ? colours(7, 0) : changes.anyAttribute());
                for (int frame = 0; frame < 20; ++frame) {
                    changes.change(screen);
                    std::string out;
                    renderer.render(screen, out);
                    const std::string context = "frame " + std::to_string(frame);
                    expectOnlyTheEntrysStrings(strings, out, context);
                    terminal.feed(out);
                    ASSERT_TRUE(terminal.notUnderstood().empty()) << context;
                    // Where the terminal wraps at once, its last column is left alone.
                    expectShowsModel(terminal, screen, can, context,
                                     size.columns - (variant.newlineGlitch ? 0 : 1));
                    // The checks above only record a failure. Stopping here keeps the first wrong
                    // frame from being followed by many that are wrong because of it.
                    if (::testing::Test::HasFailure()) return;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalCapabilities, EveryDescription,
                         ::testing::Range<std::size_t>(0, std::size(VARIANTS)));

// Character arithmetic in cup (old terminals) is not expanded: such a description
// counts as one without addressing, which is not drawn on at all (no ANSI in its place).
TEST(TerminalCapabilities, CursorAddressingOfAnotherFormIsNotUsed) {
    TerminalDescription description;
    description.name = "character-addressed";
    description.strings = {{"cup", "\x1b=%p1%' '%+%c%p2%' '%+%c"}, {"el", "\x1b[K"}};
    const TerminalCapabilities can = TerminalCapabilities::from(description);
    EXPECT_FALSE(can.canAddressCursor());
    EXPECT_FALSE(can.canAddressCursor());
    EXPECT_THROW(TerminalRenderer(25, 80, can), std::invalid_argument);

    // The real vt52 entry must give the same answer as the description made by hand above.
    const std::optional<TerminfoEntry> vt52 = TerminfoEntry::load("vt52");
    ASSERT_TRUE(vt52) << "terminfo has no entry for vt52";
    EXPECT_FALSE(TerminalCapabilities::from(describe(*vt52)).canAddressCursor());
}

// Goes by name through forTerminal, where an unknown terminal and one that is known but cannot be
// addressed part ways: the first gets the built-in ANSI description and is drawn on, the second is
// not.
TEST(TerminalCapabilities, WhetherATerminalCanBeDrawnOnIsItsDescriptionsAnswer) {
    struct Case {
        const char* term;
        bool drawn;
    };
    const Case cases[] = {
        {"xterm-256color", true},
        {"vt100", true},
        {"dumb", false},
        {"vt52", false},             // addressing in characters, which the renderer does not send
        {"no-such-terminal", true},  // the built-in ANSI description
        {"", true},
        {nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term == nullptr ? "unset" : c.term);
        EXPECT_EQ(TerminalCapabilities::forTerminal(c.term).canAddressCursor(), c.drawn);
    }
}

TEST(TerminalCapabilities, ADumbTerminalCannotBeDrawnOn) {
    // Loaded directly, so that an entry missing from terminfo fails the assertion below instead of
    // being replaced by the built-in description.
    const std::optional<TerminfoEntry> dumb = TerminfoEntry::load("dumb");
    ASSERT_TRUE(dumb);
    const TerminalCapabilities can = TerminalCapabilities::from(describe(*dumb));
    EXPECT_FALSE(can.canAddressCursor());
    EXPECT_FALSE(can.canAddressCursor());
}

}  // namespace
}  // namespace terminal
