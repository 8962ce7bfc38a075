/*
 * Runs a console on scripted keys and compares the lines it reports through SentLines with those
 * expected. The table test queues a case's keys, asks questions until RunEnded is thrown, then
 * compares what was collected. The second test looks right after a single answer, while the run is
 * still going.
 */
#include "console/sent_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/run_end.h"
#include "testing/scripted_keys.h"

// What the console reports of each line the user sends: the keys that give the same line
// again when read from a pipe, at the moment it is sent.

namespace console {
namespace {

using testing_support::ScriptedKeys;

struct CollectedLines : SentLines {
    // The view is copied into a string, so the record does not depend on how long the caller's
    // buffer lives.
    void sent(std::string_view keys) override { lines.emplace_back(keys); }
    std::vector<std::string> lines;
};

// Keys as a pipe gives them: the closing key is not dropped as typed ahead.
struct PipedKeys : ScriptedKeys {
    void discardTypeAhead() override {}
};

struct RecordedConsole {
    Screen screen;
    PipedKeys keys;
    NoDisplay display;
    InterruptFlag interrupt;
    CollectedLines sent;
    // Declared last because members are built in declaration order and this initialiser uses the
    // ones above it.
    Console console{screen, keys, display, interrupt,
                    Console::Options{std::chrono::milliseconds{0}, &sent}};
};

// Lets ScriptedKeys turn the text into keys and drains it, so that a case can join typed text with
// keys given by code.
std::vector<Key> typed(std::string_view text) {
    ScriptedKeys script(text);
    std::vector<Key> keys;
    while (!script.empty()) keys.push_back(script.nextKey());
    return keys;
}
std::vector<Key> operator+(std::vector<Key> first, const std::vector<Key>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
std::vector<Key> times(int n, Key key) {
    return std::vector<Key>(static_cast<std::size_t>(n), key);
}
const Key LEFT = Key::of(KeyCode::Left);
const Key BACKSPACE = Key::of(KeyCode::Backspace);
const Key CTRL_T = Key::text(0x14);

// Text answers until the run ends: at the end of the keys, or by an interrupt.
void textAnswers(RecordedConsole& run) {
    // The loop has no exit of its own: RunEnded, thrown out of readText, leaves it.
    for (;;) run.console.readText("", true);
}
void numberAnswers(RecordedConsole& run) {
    for (;;) run.console.readNumber("", true);
}

struct Case {
    const char* what;
    std::vector<Key> keys;
    // One string per line sent. With "12345" and three erasures it is "12", three blanks over the
    // old cells, three backspaces to bring the cursor back, and the newline.
    std::vector<std::string> reported;
    std::function<void(RecordedConsole&)> asked = textAnswers;
};

TEST(SentLines, EveryLineIsReportedAsTheKeysThatReplayIt) {
    const Case cases[] = {
        {"a line ended by Enter", typed("12\r"), {"12\n"}},
        {"the opening screen's empty line", typed("\r"), {"\n"}},
        {"an answer refused with Ricominciare da capo, then the next",
         typed("1,0\r2\r"),
         {"1,0\n", "2\n"},
         numberAnswers},
        {"the closing question's answer, W or another", typed("x\rW\r"), {"x\n", "W\n"}},
        {"characters erased after they were typed blank their cells again",
         typed("12345") + times(3, BACKSPACE) + typed("\r"),
         {"12   \b\b\b\n"}},
        {"a line emptied by Esc", typed("abc\x1b\r"), {"   \b\b\b\n"}},
        {"keys a pipe cannot send: the text they leave",
         typed("acd") + times(2, LEFT) + std::vector<Key>{Key::of(KeyCode::Insert)} + typed("b\r"),
         {"abcd\n"}},
        {"Ctrl+T once", typed("12") + std::vector<Key>{CTRL_T} + typed("\r"), {"12\x14\n"}},
        {"Ctrl+T twice draws the key-label row again",
         times(2, CTRL_T) + typed("\r"),
         {"\x14\x14\n"}},
        {"Ctrl+T three times is once", times(3, CTRL_T) + typed("\r"), {"\x14\n"}},
        {"Ctrl+C: the line so far and the break key; the closing key is a line of its own",
         typed("ab\x03x"),
         {"ab\x1c", "\n"}},
        {"the break key with the cursor moved back: it is taken back there",
         typed("abc") + times(2, LEFT) + typed("\x1cx"),
         {"abc\x0b"
          "a\x1c",
          "\n"}},
        {"an input that ends at the closing key: the replay ends there with Enter",
         typed("ab\x03"),
         {"ab\x1c", "\n"}},
        {"an input that ends within a line sends nothing of it", typed("12\rab"), {"12\n"}},
        {"an interrupt outside a line: the break key alone",
         typed("x"),
         {"\x1c", "\n"},
         [](RecordedConsole& run) {
             // Raised before any line is being read, so the break key is reported with no text
             // before it. The queued x is then the closing key, reported as a bare newline.
             run.interrupt.raise();
             run.console.printText("A");
         }},
        {"the key after a fatal error",
         typed("q"),
         {"\n"},
         [](RecordedConsole& run) { run.console.fatalError("Overflow", "prova"); }},
    };
    for (const Case& c : cases) {
        RecordedConsole run;
        for (const Key& key : c.keys) run.keys.press(key);
        // The throw is caught here, so the lines collected up to the end of the run can still be
        // compared below.
        EXPECT_THROW(c.asked(run), RunEnded) << c.what;
        EXPECT_EQ(run.sent.lines, c.reported) << c.what;
    }
}

TEST(SentLines, ALineIsReportedWhenItIsSentBeforeTheNextIsAsked) {
    RecordedConsole run;
    run.keys.type("1\r");
    // One question only: a console that held a line back until the next question or the end of the
    // run could pass the table above but would fail here.
    run.console.readText("", true);
    EXPECT_EQ(run.sent.lines, std::vector<std::string>{"1\n"});
}

}  // namespace
}  // namespace console
