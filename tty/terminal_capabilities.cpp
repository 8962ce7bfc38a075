/*
 * Turns a terminfo entry, or a built-in ANSI table when there is none, into the value that decides
 * what the renderer sends. Data from an entry takes two steps: `describe` copies flags, numbers
 * and strings out of it, then `from` interprets the copy without touching terminfo again. In the
 * result, an empty string or an empty optional means that the capability is absent. Parameterised
 * strings are cut into pieces once by `ParameterString::parse`, so that `expand` only has to join
 * them for each use.
 */
#include "tty/terminal_capabilities.h"

#include <array>
#include <charconv>

#include "tty/terminfo_entry.h"

namespace terminal {

// `describe` copies just these names, so one that `from` looks up but that is not listed here
// would read as absent. The colour strings setaf and setab are left out because they are stored
// expanded, one string for each colour.
const std::vector<std::string_view> RENDERER_STRINGS = {
    "cup", "cuu", "cud", "cuf", "cub",  "csr",   "home", "cuu1", "cud1", "cuf1", "cub1",
    "cr",  "el",  "el1", "ed",  "sgr0", "blink", "bold", "rev",  "smso", "rmam", "smam",
};

TerminalDescription describe(const TerminfoEntry& entry) {
    TerminalDescription description;
    description.name = entry.name();
    description.autoMargins = entry.flag("am");
    description.newlineGlitch = entry.flag("xenl");
    description.backColourErase = entry.flag("bce");
    description.colours = entry.number("colors");
    for (std::string_view name : RENDERER_STRINGS) {
        // `TerminfoEntry::string` takes a C string, and a string_view does not promise a
        // terminating null, hence the copy.
        const std::string capability(name);
        if (std::optional<std::string> value = entry.string(capability.c_str()))
            description.strings.emplace(capability, std::move(*value));
    }
    // The program's 16 colours at most, however many the terminal has.
    const int colours = std::min(description.colours.value_or(0), 16);
    // Colours are added in order and the loop stops at the first that fails, so an index in either
    // list is also the colour number. An entry with 256 colours gives 16 foregrounds and 8
    // backgrounds; one without a colour count gives none.
    for (int colour = 0; colour < colours; ++colour) {
        std::optional<std::string> foreground = entry.expand("setaf", colour);
        std::optional<std::string> background = entry.expand("setab", colour);
        if (!foreground || !background) break;
        description.foregrounds.push_back(std::move(*foreground));
        if (colour < 8) description.backgrounds.push_back(std::move(*background));
    }
    return description;
}

// Text and parameters go into separate pieces. "\x1b[%i%p1%d;%p2%dH" becomes the text "\x1b[",
// parameter 1, the text ";", parameter 2 and the text "H", with `fromOne_` set.
std::optional<ParameterString> ParameterString::parse(std::string_view terminfo) {
    ParameterString parsed;
    // There is always a last text piece to append to, even before the first character is read.
    parsed.pieces_.push_back(Piece{});
    for (std::size_t i = 0; i < terminfo.size(); ++i) {
        if (terminfo[i] != '%') {
            parsed.pieces_.back().text += terminfo[i];
            continue;
        }
        const std::string_view rest = terminfo.substr(i + 1);
        if (rest.starts_with('%')) {
            parsed.pieces_.back().text += '%';
            i += 1;
        } else if (rest.starts_with('i')) {
            parsed.fromOne_ = true;
            i += 1;
        } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
            // The empty piece pushed after the parameter takes the text that follows; `expand`
            // ignores the text of a parameter piece, so text added there would be lost. `i` skips
            // the four characters of "p1%d", and the loop's own step skips the percent sign.
            parsed.pieces_.push_back(Piece{{}, rest[1] - '0'});
            parsed.pieces_.push_back(Piece{});
            i += 4;
        } else {
            // A percent sign at the very end also comes here, since `rest` is then empty and
            // matches none of the forms.
            return std::nullopt;
        }
    }
    return parsed;
}

std::string ParameterString::expand(int first, int second) const {
    // %i counts for the whole string wherever it stood in it. With the cup string
    // "\x1b[%i%p1%d;%p2%dH", row 4 and column 9 counted from 0 give "\x1b[5;10H".
    if (fromOne_) {
        ++first;
        ++second;
    }
    std::string expanded;
    for (const Piece& piece : pieces_)
        expanded += piece.parameter == 0   ? piece.text
                    : piece.parameter == 1 ? std::to_string(first)
                                           : std::to_string(second);
    return expanded;
}

// The parameterised members stay empty here; `ansiShortForms` alone makes `canAddressCursor` true.
// Members not set keep the defaults of the struct, among them 16 colours, which must match the
// number of foregrounds filled in below.
TerminalCapabilities TerminalCapabilities::builtInAnsi() {
    TerminalCapabilities ansi;
    ansi.name = "ansi (built in)";
    ansi.ansiShortForms = true;
    ansi.home = "\x1b[H";
    ansi.rowUp = "\x1b[A";
    ansi.rowDown = "\x1b[B";
    ansi.columnRight = "\x1b[C";
    // (Single characters as such: assigned as one-byte literals, g++ 12 -O3 warns of an
    // overlap that cannot happen.)
    ansi.columnLeft = std::string(1, '\b');
    ansi.carriageReturn = std::string(1, '\r');
    ansi.eraseToEndOfRow = "\x1b[K";
    ansi.eraseToStartOfRow = "\x1b[1K";
    ansi.eraseToEndOfScreen = "\x1b[J";
    ansi.attributesOff = "\x1b[0m";
    ansi.blink = "\x1b[5m";
    ansi.autowrapOff = "\x1b[?7l";
    ansi.autowrapOn = "\x1b[?7h";
    // The ANSI colour numbers in their order: 30-37 and 90-97, 40-47.
    const auto sgr = [](int code) {
        std::string sequence = "\x1b[";
        sequence += std::to_string(code);
        sequence += 'm';
        return sequence;
    };
    // Colour 8 has to land on 90, hence the offset of 82: 82 + 8 = 90, up to 82 + 15 = 97.
    for (int colour = 0; colour < 16; ++colour)
        ansi.foregrounds.push_back(sgr(colour < 8 ? 30 + colour : 82 + colour));
    for (int colour = 0; colour < 8; ++colour) ansi.backgrounds.push_back(sgr(40 + colour));
    return ansi;
}

TerminalCapabilities TerminalCapabilities::from(const TerminalDescription& description) {
    TerminalCapabilities capabilities;
    capabilities.name = description.name;
    capabilities.autoMargins = description.autoMargins;
    capabilities.newlineGlitch = description.newlineGlitch;
    capabilities.backColourErase = description.backColourErase;
    const auto text = [&description](std::string_view name) {
        const auto found = description.strings.find(name);
        return found == description.strings.end() ? std::string() : found->second;
    };
    // A string that is missing and one that `parse` does not understand both end as an empty
    // optional, so users of the capability have one case to check.
    const auto parameters = [&](std::string_view name) -> std::optional<ParameterString> {
        const std::string value = text(name);
        if (value.empty()) return std::nullopt;
        return ParameterString::parse(value);
    };
    capabilities.cursorAddress = parameters("cup");
    capabilities.rowsUp = parameters("cuu");
    capabilities.rowsDown = parameters("cud");
    capabilities.columnsRight = parameters("cuf");
    capabilities.columnsLeft = parameters("cub");
    capabilities.scrollRegion = parameters("csr");
    capabilities.home = text("home");
    capabilities.rowUp = text("cuu1");
    // A line feed moves down only from column 1 (the tty may add a carriage return):
    // the renderer sends it as such, never as a move down.
    capabilities.rowDown = text("cud1") == "\n" ? std::string() : text("cud1");
    capabilities.columnRight = text("cuf1");
    capabilities.columnLeft = text("cub1");
    // Unlike the other strings, this one is never left empty: a plain carriage return stands in
    // for a missing cr.
    capabilities.carriageReturn = text("cr").empty() ? "\r" : text("cr");
    capabilities.eraseToEndOfRow = text("el");
    capabilities.eraseToStartOfRow = text("el1");
    capabilities.eraseToEndOfScreen = text("ed");
    capabilities.attributesOff = text("sgr0");
    capabilities.blink = text("blink");
    capabilities.bold = text("bold");
    capabilities.reverse = text("rev").empty() ? text("smso") : text("rev");
    if (capabilities.attributesOff.empty()) {
        // Only a reset of every attribute turns these off again: without one, the rest
        // of the screen would stay blinking, bold or reversed.
        capabilities.blink.clear();
        capabilities.bold.clear();
        capabilities.reverse.clear();
    }
    capabilities.autowrapOff = text("rmam");
    capabilities.autowrapOn = text("smam");
    if (capabilities.autowrapOff.empty() || capabilities.autowrapOn.empty()) {
        capabilities.autowrapOff.clear();  // one without the other could not be undone
        capabilities.autowrapOn.clear();
    }
    const int colours = description.colours.value_or(0);
    // Colour is all or nothing: it takes eight foregrounds, eight backgrounds and sgr0. An entry
    // that claims 16 colours but whose foregrounds stopped at 10 is used with 8.
    if (colours >= 8 && description.foregrounds.size() >= 8 &&
        description.backgrounds.size() >= 8 && !capabilities.attributesOff.empty()) {
        capabilities.colours = colours >= 16 && description.foregrounds.size() >= 16 ? 16 : 8;
        capabilities.foregrounds = description.foregrounds;
        capabilities.backgrounds = description.backgrounds;
    } else {
        // Needed because the member starts at 16; without it a terminal lacking colour strings
        // would be taken for a colour one.
        capabilities.colours = 0;
    }
    return capabilities;
}

TerminalCapabilities TerminalCapabilities::forEntry(const TerminfoEntry* entry) {
    return entry == nullptr ? builtInAnsi() : from(describe(*entry));
}

TerminalCapabilities TerminalCapabilities::forTerminal(const char* name) {
    // A null name is turned into an empty one, which `load` refuses, so both lead to the built-in
    // description.
    const std::optional<TerminfoEntry> entry = TerminfoEntry::load(name == nullptr ? "" : name);
    return forEntry(entry ? &*entry : nullptr);
}

}  // namespace terminal
