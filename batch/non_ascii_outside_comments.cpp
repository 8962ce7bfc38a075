/*
 * Walks the text once, byte by byte, following TOML's strings and comments as a small state
 * machine, and stops at the first byte of 0x80 or more outside a comment. The index and place move
 * together, so a step that skips bytes must advance both.
 */
#include "batch/non_ascii_outside_comments.h"

namespace batch {

std::optional<SourcePlace> nonAsciiOutsideComments(std::string_view text) {
    enum class In { Plain, Comment, Basic, Literal, MultiLineBasic, MultiLineLiteral };
    In in = In::Plain;
    SourcePlace place;
    auto opens = [&](std::size_t at, std::string_view quotes) {
        // substr shortens itself near the end of the text, so a cut-off delimiter simply compares
        // unequal.
        return text.substr(at, quotes.size()) == quotes;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        // This comes before the column moves on, so place is still that of the byte being looked
        // at.
        if (c >= 0x80 && in != In::Comment) return place;
        switch (in) {
            case In::Plain:
                // Triple quotes are tested before single ones; otherwise """ would pass for an
                // empty string and the start of another.
                if (c == '#') {
                    in = In::Comment;
                } else if (opens(at, "\"\"\"")) {
                    in = In::MultiLineBasic;
                    // Two of the three quotes are skipped here and the loop's own step takes the
                    // last.
                    at += 2;
                    place.column += 2;
                } else if (opens(at, "'''")) {
                    in = In::MultiLineLiteral;
                    at += 2;
                    place.column += 2;
                } else if (c == '"') {
                    in = In::Basic;
                } else if (c == '\'') {
                    in = In::Literal;
                }
                break;
            case In::Comment:
                if (c == '\n') in = In::Plain;
                break;
            case In::Basic:
            case In::MultiLineBasic:
                // A backslash before a line feed skips nothing, so the line feed still reaches the
                // line count below.
                if (c == '\\' && at + 1 < text.size() && text[at + 1] != '\n') {
                    ++at;  // an escaped character, which ends no string
                    ++place.column;
                } else if (in == In::Basic && (c == '"' || c == '\n')) {
                    in = In::Plain;
                } else if (in == In::MultiLineBasic && opens(at, "\"\"\"")) {
                    in = In::Plain;
                    at += 2;
                    place.column += 2;
                }
                break;
            case In::Literal:
                // A line feed closes a one-line string, so a missing quote can't hide the lines
                // after it.
                if (c == '\'' || c == '\n') in = In::Plain;
                break;
            case In::MultiLineLiteral:
                if (opens(at, "'''")) {
                    in = In::Plain;
                    at += 2;
                    place.column += 2;
                }
                break;
        }
        if (c == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // UTF-8 continuation bytes don't count: é in a comment is two bytes but one column.
            ++place.column;
        }
    }
    return std::nullopt;
}

}  // namespace batch
