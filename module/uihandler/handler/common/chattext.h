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

// Cuts the escaped text into pieces of whole units, first to last. After each unit the shown
// text of the piece so far is measured (measure(shown) -> width); when full(width) the piece ends
// there and emit(piece, width) takes it. A rest that is not empty is the last piece; the walk
// stops at a cut character.
template <typename Measure, typename Full, typename Emit>
void Cut(std::string_view text, Measure&& measure, Full&& full, Emit&& emit)
{
    std::string piece;
    std::string shown;
    std::int32_t width = 0;
    std::size_t at = 0;
    for (std::size_t length = UnitLengthAt(text, at); length != 0; length = UnitLengthAt(text, at)) {
        const std::string_view unit = text.substr(at, length);
        at += length;
        piece += unit;
        shown += Shown(unit);
        width = measure(shown);
        if (full(width)) {
            emit(piece, width);
            piece.clear();
            shown.clear();
            width = 0;
        }
    }
    if (!piece.empty())
        emit(piece, width);
}

} // namespace Framework::UIHandler::Handler::Common::ChatText
