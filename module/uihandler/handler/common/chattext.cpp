/*
 * Reads text escaped for the markup one unit at a time, so that callers never cut inside an escape
 * or a UTF-8 character. UnitLengthAt sizes the unit at an offset and Shown turns that unit into
 * what the reader sees; both use the same small table.
 */
#include "module/uihandler/handler/common/chattext.h"

#include <array>

#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/system/util/util.h"

namespace Framework::UIHandler::Handler::Common::ChatText {

namespace {

// The escapes of the markup and the characters they stand for.
struct MarkupEscape {
    std::string_view code;
    std::string_view character;
};
constexpr std::array<MarkupEscape, 3> kMarkupEscapes = {{{"[:BS:]", "\\"}, {"[:GT:]", "<"}, {"[:LT:]", ">"}}};

} // namespace

std::string Escape(std::string_view text) { return Framework::ModelCenter::Model2::Actor::Info::EscapeName(text); }

std::size_t UnitLengthAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    if (text[at] == '[') {
        for (const MarkupEscape& escape : kMarkupEscapes)
            if (text.substr(at).starts_with(escape.code))
                return escape.code.size();
    }
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (Util::IsLeadByte(lead) == 0)
        return 1;
    const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (at + wanted > text.size())
        return 0;
    // A lead byte without its continuation bytes counts as one byte, so a walk over broken text
    // still moves on.
    for (std::size_t i = 1; i < wanted; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    return wanted;
}

std::string_view Shown(std::string_view unit)
{
    // Each code in the table is six bytes long; one of another length would never be turned back
    // here.
    if (unit.size() == 6) {
        for (const MarkupEscape& escape : kMarkupEscapes)
            if (unit == escape.code)
                return escape.character;
    }
    return unit;
}

} // namespace Framework::UIHandler::Handler::Common::ChatText
