// The real program with each of its standard input, output and error a terminal or not
// (a tmux pane, a file, a pipe to tee or cat): the user sees each answer once, no row
// staircases, every transcript holds the whole session, and the terminal is given back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "testing/output_text.h"
#include "testing/program_texts.h"
#include "testing/temporary_directory.h"
#include "testing/tmux_session.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::fileText;
using testing_support::rowsOf;
using testing_support::timesIn;
using testing_support::TmuxSession;

// One forged-iron column of 1 m and 1 m^2, FMMA 400, from 1.0 T: agreement at the first
// trial. Each answer after the question the pane shows last when it is due.
struct Answer {
    const char* question;
    const char* typed;
};
const Answer SESSION[] = {
    {"PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO", ""},
    {"CON 0 < NC <= 10 :\n?", "1"},
    {" 7 - ARIA\n\n?", "1"},
    {"DELLA COLONNA   1  :\n?", "1"},
    {"DELLA COLONNA  1  :\n?", "1"},
    {"MAGGIORE DI 0 :\n?", "400"},
    {"CHE NON SIA UN  TRAFERRO :\n?", "1"},
    {"PRESCELTA,IN TESLA :\n?", "1.0"},
    {"ALTRIMENTI UN ALTRO TASTO : ?", "W"},
};
const std::string CLOSING_ROW = testing_support::CLOSING_QUESTION + " W";

// Every row the pane shows is a row of the transcript, the last one perhaps still being
// answered: a row that staircased, or one that two writers mixed, is none.
void expectEveryRowFromTheTranscript(const std::string& pane, const std::string& transcript) {
    const std::vector<std::string> lines = rowsOf(transcript);
    const std::set<std::string> whole(lines.begin(), lines.end());
    std::vector<std::string> rows = rowsOf(pane);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        bool found = row.empty() || whole.count(row) > 0;
        for (std::size_t j = 0; !found && i + 1 == rows.size() && j < lines.size(); ++j)
            found = lines[j].rfind(row, 0) == 0;
        EXPECT_TRUE(found) << "row \"" << row << "\" in\n" << pane;
    }
}

struct Streams {
    const char* what;
    // Redirections of the program; {dir} is a directory of the test's.
    const char* redirections;
    bool keysFromTheFile;
    // The file that gets the transcript, if any.
    const char* transcriptFile;
    // Something shows the session on the pane: the program or the reader of its pipe.
    bool shownOnThePane = true;
    // TERM=dumb: no cursor addressing, the plain line mode.
    bool dumb = false;
};

const Streams COMBINATIONS[] = {
    {"all three the terminal", "", false, nullptr},
    {"error into a file", "2> {dir}/error", false, nullptr},
    {"output through tee", "| tee {dir}/out", false, "out"},
    {"output through cat", "| cat", false, nullptr},
    {"output into a file", "> {dir}/out", false, "out"},
    {"output and error through tee", "2>&1 | tee {dir}/out", false, "out"},
    {"output and error through cat", "2>&1 | cat", false, nullptr},
    {"output and error into a file", "> {dir}/out 2>&1", false, "out"},
    {"keys from a file", "< {dir}/keys", true, nullptr},
    {"keys from a file, error into a file", "< {dir}/keys 2> {dir}/error", true, nullptr},
    {"keys from a file, output through tee", "< {dir}/keys | tee {dir}/out", true, "out"},
    {"keys from a file, output into a file", "< {dir}/keys > {dir}/out", true, "out", false},
    {"nothing the terminal", "< {dir}/keys > {dir}/out 2>&1", true, "out", false},
    {"dumb, all three the terminal", "", false, nullptr, true, true},
    {"dumb, output through tee", "| tee {dir}/out", false, "out", true, true},
    {"dumb, output and error through cat", "2>&1 | cat", false, nullptr, true, true},
    {"dumb, output into a file", "> {dir}/out", false, "out", true, true},
    {"dumb, keys from a file", "< {dir}/keys", true, nullptr, true, true},
};

class StandardStreams : public testing::TestWithParam<Streams> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory_.made());
        dir_ = directory_.path();
        std::string keys;
        for (const Answer& answer : SESSION) keys += std::string(answer.typed) + "\n";
        std::ofstream(dir_ / "keys") << keys;
        // The transcript as a run with neither end on a terminal writes it.
        const std::string command = std::string("'") + CIRCUITI_PROGRAM + "' < '" +
                                    (dir_ / "keys").string() + "' > '" +
                                    (dir_ / "reference").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        reference_ = fileText(dir_ / "reference");
        ASSERT_NE(reference_.find(CLOSING_ROW + "\n"), std::string::npos) << reference_;
    }

    std::string redirections(const char* pattern) const {
        std::string text = pattern;
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, dir_.string());
        return text;
    }

    const testing_support::TemporaryDirectory directory_;
    std::filesystem::path dir_;
    std::string reference_;
};

TEST_P(StandardStreams, ShowEachAnswerOnceAndKeepTheWholeTranscript) {
    const Streams& streams = GetParam();
    TmuxSession session(TmuxSession::Options{.before = streams.dumb ? "TERM=dumb; export TERM" : "",
                                             .redirections = redirections(streams.redirections)});
    ASSERT_TRUE(session.started()) << session.failure();
    if (!streams.keysFromTheFile) {
        for (const Answer& answer : SESSION) {
            ASSERT_TRUE(session.waitForText(answer.question)) << session.screen();
            const std::string typed = answer.typed;
            if (typed == "400") {
                session.type(typed);
                ASSERT_TRUE(session.waitForText("400")) << "the answer shown as it is typed\n"
                                                        << session.screen();
                EXPECT_EQ(timesIn(session.screen(), "400"), 1) << session.screen();
                session.press("Enter");
                ASSERT_TRUE(session.waitForText(SESSION[6].question)) << session.screen();
                const std::string pane = session.screen();
                EXPECT_EQ(timesIn(pane, "400"), 1) << "the answer once after Enter\n" << pane;
                expectEveryRowFromTheTranscript(pane, reference_);
                continue;
            }
            session.type(typed);
            session.press("Enter");
        }
    }
    EXPECT_EQ(session.waitForExit(10s), 0) << session.screen();
    const std::string pane = session.screen();
    if (!streams.shownOnThePane) {
        EXPECT_EQ(pane.find_first_not_of('\n'), std::string::npos)
            << "no terminal in the run: nothing on it\n"
            << pane;
    } else {
        EXPECT_EQ(timesIn(pane, CLOSING_ROW), 1) << pane;
        expectEveryRowFromTheTranscript(pane, reference_);
    }
    if (streams.transcriptFile != nullptr) {
        EXPECT_EQ(fileText(dir_ / streams.transcriptFile), reference_);
    }
    if (std::filesystem::exists(dir_ / "error")) {
        EXPECT_EQ(fileText(dir_ / "error"), "") << "nothing on standard error as a file";
    }
    EXPECT_EQ(session.modesAfter(), session.modesBefore()) << "the terminal's modes as before";
    EXPECT_EQ(session.paneModes().text(), session.freshPaneModes().text());
}

INSTANTIATE_TEST_SUITE_P(Combinations, StandardStreams, testing::ValuesIn(COMBINATIONS),
                         [](const testing::TestParamInfo<Streams>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace app
