#include "app/run_to_the_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "testing/scripted_keys.h"

namespace app {
namespace {

// A keyboard that fails on its first use, after the opening screen has been written.
class FailingKeys : public console::KeySource {
  public:
    explicit FailingKeys(std::function<void()> fail) : fail_(std::move(fail)) {}
    console::Key nextKey() override {
        fail_();
        return console::Key::of(console::KeyCode::EndOfInput);
    }
    void discardTypeAhead() override {}

  private:
    std::function<void()> fail_;
};

// Remembers the rows of the last screen shown.
class LastScreen : public console::Display {
  public:
    void present(const console::Screen& screen) override {
        rows.clear();
        for (int row = 1; row <= console::Screen::ROWS; ++row) {
            std::string text = screen.rowText(row);
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
        cursorRow = screen.cursorRow();
        cursorColumn = screen.cursorColumn();
    }
    void beep() override {}

    std::vector<std::string> rows;
    int cursorRow = 0;
    int cursorColumn = 0;
};

struct Ending {
    std::vector<std::string> rows;
    int cursorRow;
    int cursorColumn;

    // The index of the first row that begins with `text`, or the number of rows.
    std::size_t rowStarting(const std::string& text) const {
        std::size_t i = 0;
        while (i < rows.size() && rows[i].rfind(text, 0) != 0) ++i;
        return i;
    }
};

Ending runWith(console::KeySource& keys) {
    console::Screen screen;
    LastScreen display;
    console::InterruptFlag interrupt;
    console::Console console(screen, keys, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}});
    core::Circuit circuit;
    runToTheEnd(circuit, console);
    return Ending{display.rows, display.cursorRow, display.cursorColumn};
}

const std::string PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO";

struct FailureCase {
    const char* what;
    std::function<void()> fail;
    std::string report;
};

const FailureCase FAILURES[] = {
    {"a standard exception", [] { throw std::runtime_error("tastiera assente"); },
     "Errore interno: tastiera assente"},
    {"anything else thrown", [] { throw 42; }, "Errore interno: ?"},
    {"a long text with control and UTF-8 bytes",
     [] { throw std::runtime_error("a\tb\xc3\xa8" + std::string(100, 'z')); },
     "Errore interno: a?b??" + std::string(80 - 21, 'z')},
};

// The opening prompt waits for a key after its text; the report takes the next line of
// its own and is shown, the cursor on the line below.
TEST(RunToTheEnd, AnUnforeseenFailureEndsTheRunWithAOneLineReport) {
    for (const FailureCase& c : FAILURES) {
        FailingKeys keys(c.fail);
        const Ending run = runWith(keys);
        const std::size_t prompt = run.rowStarting(PROMPT);
        ASSERT_LT(prompt + 2, run.rows.size()) << c.what;
        EXPECT_EQ(run.rows[prompt], PROMPT) << c.what;
        EXPECT_EQ(run.rows[prompt + 1], c.report) << c.what;
        EXPECT_EQ(run.rows[prompt + 2], "") << c.what;
        EXPECT_EQ(run.cursorRow, static_cast<int>(prompt) + 3) << c.what;
        EXPECT_EQ(run.cursorColumn, 1) << c.what;
    }
}

TEST(RunToTheEnd, AnInterruptEndsTheRunWithoutAReport) {
    testing_support::ScriptedKeys keys("ab\x03x");
    const Ending run = runWith(keys);
    const std::size_t prompt = run.rowStarting(PROMPT);
    ASSERT_LT(prompt + 1, run.rows.size());
    EXPECT_EQ(run.rows[prompt], PROMPT + " ab*Interruzione*");
    EXPECT_EQ(run.rows[prompt + 1], "Premere un tasto per tornare al sistema");
    for (const std::string& row : run.rows)
        EXPECT_EQ(row.find("Errore interno"), std::string::npos);
}

}  // namespace
}  // namespace app
