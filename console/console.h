#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/attribute.h"
#include "console/display.h"
#include "console/interrupt_flag.h"
#include "console/key_source.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "console/sent_lines.h"
#include "core/real.h"

namespace console {

using core::Real;

class LineEditor;

// The one way the program talks to the user: output onto the screen model, line input
// from the keys, and the endings of the run. Every operation first looks at the
// interrupt flag.
class Console {
  public:
    struct Options {
        // The pause before the closing key is awaited, so that a key already on its way
        // does not end the run before the message has been seen.
        std::chrono::milliseconds closingPause{600};
        // Told of every line the user sends, to keep the session for a replay; none by
        // default.
        SentLines* sentLines = nullptr;
    };

    Console(Screen& screen, KeySource& keys, Display& display, InterruptFlag& interrupt);
    Console(Screen& screen, KeySource& keys, Display& display, InterruptFlag& interrupt,
            Options options);

    // Output.
    void clearScreen();
    void setColors(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                   std::optional<int> border = std::nullopt);
    void hideKeyLabels();
    void printText(std::string_view text);
    void endLine();
    void tabTo(int column);
    // Ends the run with the interrupt when it was raised or the break key has come; on
    // every operation and at every trial of the search.
    void checkInterrupt() {
        if (interrupt_.raised() || keys_.breakArrived()) interrupted();
    }
    void printNumber(Real value);
    // `value` in the exponential picture `format` ("#.###^^^^", see scientificDigits),
    // with no fit rule; any other picture is a fatal error.
    void printUsing(std::string_view format, Real value);

    // Starts the question the next answer is for: what is printed from here to the end of
    // its line names it, should the input end before the answer. A prompt given to
    // readNumber or readText names its own question. At the closing question, where a
    // scripted session may end, the end of the input is no shortfall.
    enum class InputEndHere { FallsShort, EndsTheSession };
    void beginQuestion(InputEndHere inputEnd = InputEndHere::FallsShort);

    // Line input: one answer per call, asked again until it is well formed.
    Real readNumber(std::string_view prompt, bool showMarker);
    std::string readText(std::string_view prompt, bool showMarker);

    // Endings of the run; each ends by throwing RunEnded.
    [[noreturn]] void fatalError(std::string_view message, std::string_view location);
    [[noreturn]] void endProgramWithMessage(RunEnded ending);
    [[noreturn]] void endOfInput();
    // A failure the program did not foresee: one line on a line of its own, in plain
    // characters and cut to the line. The run is over; `showLastScreen` follows.
    void reportInternalError(std::string_view what);
    // The run is over: the screen as it is left goes to the display.
    void showLastScreen() { present(); }

    // What the output so far has left in the console apart from the screen: the colours,
    // the border and the key labels shown or not. A console given the look of another,
    // on a copy of that one's screen, goes on from where that one is.
    struct Look {
        int foreground = 7;
        int background = 0;
        int border = 0;
        Attribute attribute{};
        bool keyLabelsShown = false;

        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look() const {
        return Look{foreground_, background_, border_, attribute_, keyLabelsShown_};
    }
    void takeLook(const Look& look) {
        foreground_ = look.foreground;
        background_ = look.background;
        border_ = look.border;
        attribute_ = look.attribute;
        keyLabelsShown_ = look.keyLabelsShown;
    }

    const Screen& screen() const { return screen_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int border() const { return border_; }
    Attribute attribute() const { return attribute_; }
    bool keyLabelsShown() const { return keyLabelsShown_; }

  private:
    [[noreturn]] void interrupted();
    // What the line editor does through the console.
    Key waitKey();
    void toggleKeyLabels();
    // Writes characters at the cursor with the current attribute, with no fit rule and
    // no interrupt check.
    void writeCharacters(std::string_view text);
    // Sends the screen to the display.
    void present() { display_.present(screen_); }

    void newLine() { screen_.newLine(attribute_); }
    // Text the dialogue prints, kept while a question is being worded.
    void noteQuestionText(std::string_view text) {
        if (wordingQuestion_) question_.append(text);
    }
    void namePromptAsQuestion(std::string_view prompt);
    // A question lasts until its answer: the next one is named anew, or is "?", the
    // marker it is asked with.
    void questionAnswered() {
        question_.clear();
        inputEndHere_ = InputEndHere::FallsShort;
    }
    void applyFitRule(std::size_t length);
    void drawKeyLabels();
    // One line typed, into `line`; false when the keys have run out, the cursor after
    // the text typed so far: the caller then ends the run (endOfInput), naming the
    // question it asked.
    bool editLine(std::string& line);

    Screen& screen_;
    KeySource& keys_;
    Display& display_;
    InterruptFlag& interrupt_;
    Options options_;
    int foreground_ = 7;
    int background_ = 0;
    int border_ = 0;
    Attribute attribute_{};
    bool keyLabelsShown_ = false;
    std::string typed_;             // the line readNumber and readText read last
    std::string question_;          // the question the next answer is for, as printed
    bool wordingQuestion_ = false;  // from beginQuestion to the end of the question's line
    InputEndHere inputEndHere_ = InputEndHere::FallsShort;
    // The line being typed, for the keys that replay it should the run be interrupted.
    const LineEditor* lineBeingTyped_ = nullptr;
    std::size_t longestTyped_ = 0;
    int keyLabelToggles_ = 0;
};

}  // namespace console
