#pragma once
// What the chat window and the chat bubbles share in reading the texts they show: the texts come
// escaped for the markup (a backslash as "[:BS:]", '<' as "[:GT:]", '>' as "[:LT:]"), and every cut
// falls between whole units: one escape, or one whole UTF-8 character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Framework::UIHandler::Handler::Common::ChatText {

// The text with backslashes and brackets escaped for the markup; a text escaped already stays as
// it is.
std::string Escape(std::string_view text);

// The bytes of the unit at the offset: a whole escape, else one UTF-8 character (a byte that
// starts none counts alone); 0 at the end of the text and for a character that the end cuts off.
std::size_t UnitLengthAt(std::string_view text, std::size_t at);

// What the unit shows: the character an escape stands for, else the unit itself.
std::string_view Shown(std::string_view unit);

// Cuts the escaped text into lines of whole words, first to last. After each unit the shown text
// of the line so far is measured (measure(shown) -> width); when full(width) the line ends before
// the word that filled it, at the last blank (which no line keeps), and the word begins the next
// line (the blanks before it are dropped). A word that fills a line alone is cut into pieces of
// whole units, each ending with the unit that filled it. emit(line, width) takes each line with
// its width; a rest that is not empty is the last line; the walk stops at a cut character.
template <typename Measure, typename Full, typename Emit>
void Cut(std::string_view text, Measure&& measure, Full&& full, Emit&& emit)
{
    std::string piece;
    std::string shown;
    // Where the line may end: the offsets of its last blank that has a word before it, in the
    // piece and in its shown text; npos while it has none.
    std::size_t blank = std::string::npos;
    std::size_t shownBlank = std::string::npos;
    std::int32_t width = 0;
    std::size_t at = 0;
    bool broken = false;  // a line has ended: the blanks before the next line's first word go
    const auto restart = [&] {
        broken = true;
        piece.clear();
        shown.clear();
        blank = shownBlank = std::string::npos;
        width = 0;
    };
    for (std::size_t length = UnitLengthAt(text, at); length != 0; length = UnitLengthAt(text, at)) {
        const std::string_view unit = text.substr(at, length);
        at += length;
        const bool isBlank = unit == " ";
        if (isBlank && piece.empty() && broken)
            continue;
        if (isBlank && !piece.empty() && piece.back() != ' ') {
            blank = piece.size();
            shownBlank = shown.size();
        }
        piece += unit;
        shown += Shown(unit);
        width = measure(shown);
        if (!full(width))
            continue;
        if (blank == std::string::npos) {
            emit(piece, width);
            restart();
            continue;
        }
        const std::string line = piece.substr(0, blank);
        emit(line, measure(shown.substr(0, shownBlank)));
        const std::size_t word = piece.find_first_not_of(' ', blank);
        const std::size_t shownWord = shown.find_first_not_of(' ', shownBlank);
        std::string rest = word == std::string::npos ? std::string() : piece.substr(word);
        std::string shownRest = shownWord == std::string::npos ? std::string() : shown.substr(shownWord);
        restart();
        piece = std::move(rest);
        shown = std::move(shownRest);
        width = shown.empty() ? 0 : measure(shown);
        if (!piece.empty() && full(width)) {
            emit(piece, width);
            restart();
        }
    }
    if (!piece.empty())
        emit(piece, width);
}

} // namespace Framework::UIHandler::Handler::Common::ChatText
