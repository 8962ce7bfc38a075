#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "console/key.h"
#include "tty/codeset.h"
#include "tty/terminfo_key_strings.h"
#include "tty/utf8_character.h"

namespace terminal {

// Ctrl+\ stands for Ctrl+Break: a terminal has no Break key of its own.
constexpr std::uint8_t BREAK_BYTE = 0x1C;

// The key of one byte typed outside an escape sequence (ESC itself gives Escape).
console::Key keyOfByte(std::uint8_t byte);

// Turns the bytes typed on a terminal (xterm, tmux, screen, the Linux console, rxvt) into
// keys. It knows nothing of time: the caller says when a short wait has passed with no
// byte, which is what tells a lone Esc from the start of a sequence.
//
//   key ::= ESC                               alone, after the timeout
//        |  a sequence the terminal's own description lists (TerminfoKeyStrings), first
//        |  CSI [code] [';' mod] '~'          Home 1/7, Ins 2, Del 3, End 4/8, PgUp 5,
//                                             PgDn 6, F1-F4 11-14, F5-F12 15-24; mod 5 Ctrl
//        |  CSI code '^'                      rxvt Ctrl: Ctrl+Home 7 (or 1), Ctrl+End 8 (or 4)
//        |  CSI [[1 ';'] mod] A-D|H|F|P-S     arrows, Home, End, F1-F4; mod 5 = Ctrl
//        |  CSI row ';' column 'R'            a late answer to where the cursor is: no key
//        |  CSI '[' A-E                       Linux console F1-F5
//        |  SS3 [mod] A-D|H|F|P-S             application mode arrows, Home, End, F1-F4
//        |  SS3 a-d                           rxvt Ctrl+arrows (c Right, d Left)
//        |  SS3 p-y|n|l|k|m|j|o|X             keypad in application mode: 0-9 . , + - * / =
//        |  SS3 M                             keypad Enter
//        |  ESC byte                          Esc, then the byte's key, where no sequence
//                                             goes on with that byte
//        |  UTF-8 character                   its code page 437 byte (a UTF-8 codeset)
//        |  byte 0xA0-0xFF                    its code page 437 byte (ISO-8859-1, -15)
//        |  byte                              printable, control key; 0x0D Enter, 0x08 and
//                                             0x7F Backspace, 0x09 Tab, 0x1C Break
//   CSI ::= ESC '['  |  0x9B                  (the byte only in ISO-8859-1 and -15)
//   SS3 ::= ESC 'O'  |  0x8F                  (likewise)
//
// Ctrl+Left, Ctrl+Right, Ctrl+Home and Ctrl+End have keys of their own; every other
// modifier, a sequence of none of these forms, and one cut short by the timeout give
// Other. A sequence broken by a control byte gives Other, then that byte's key. An Esc
// typed quickly before another key (or keys bunched by a slow link) is never lost: it is
// Esc, then that key, unless the two make a sequence. Alt+key, sent as ESC and the key,
// is read the same way.
//
// Text that was not typed on a terminal (a pipe, a file, a test's script) holds no key
// sequences: there ESC is the Esc key at once and the bytes after it are characters.
class KeyDecoder {
  public:
    enum class Escapes { BeginSequences, AreKeys };

    // Typed characters outside ASCII are read in `codeset`.
    explicit KeyDecoder(Escapes escapes = Escapes::BeginSequences, Codeset codeset = Codeset(),
                        TerminfoKeyStrings terminfoKeys = {})
        : escapes_(escapes), codeset_(codeset), terminfoKeys_(std::move(terminfoKeys)) {}

    void add(std::uint8_t byte);
    // No byte came for the short wait: an incomplete sequence ends here.
    void timeout();

    // True while bytes wait for their end: the caller waits briefly, then calls timeout().
    bool pending() const { return state_ != State::Ground || utf8_.active(); }
    bool hasKey() const { return !keys_.empty(); }
    std::optional<console::Key> take();
    // True once after a Break key has been decoded, whether it has been taken or not.
    bool takeBreakDecoded() { return std::exchange(breakDecoded_, false); }
    // Forgets the keys decoded and any sequence begun.
    void reset();

  private:
    enum class State { Ground, Escape, ControlSequence, LinuxFunction, ApplicationKey };

    void addInGround(std::uint8_t byte);
    void addInEscape(std::uint8_t byte);
    void addInSequence(std::uint8_t byte);
    void finishSequence(char final);
    void emit(console::Key key) {
        if (key.code == console::KeyCode::Break) breakDecoded_ = true;
        keys_.push_back(key);
    }

    Escapes escapes_;
    Codeset codeset_;
    TerminfoKeyStrings terminfoKeys_;
    State state_ = State::Ground;
    std::string parameters_;  // the bytes between the introducer and the final byte
    Utf8Character utf8_;
    std::deque<console::Key> keys_;
    bool breakDecoded_ = false;
};

}  // namespace terminal
