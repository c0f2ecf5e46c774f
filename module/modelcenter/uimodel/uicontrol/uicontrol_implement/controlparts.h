#pragma once
// Helpers of the compound tool controls: layout arithmetic (script numbers may be anything, so
// products and sums of them are formed in 64 bits and kept within 32) and the image arguments of
// their part keys.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

namespace ToolLayout {

// The value saturated to the 32-bit range.
constexpr std::int32_t Int32Of(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// a + b x c, saturated.
constexpr std::int32_t Offset(std::int32_t a, std::int64_t b, std::int32_t c)
{
    return Int32Of(static_cast<std::int64_t>(a) + b * static_cast<std::int64_t>(c));
}

// The image of a part key's arguments "file x y w h" from the index on (missing ones read as
// empty and 0); no states offered, state 0.
inline CUICtrlImageInfo ImageArguments(const std::vector<std::string>& tokens, std::size_t from)
{
    CUICtrlImageInfo image;
    image.texture = from < tokens.size() ? tokens[from] : std::string();
    image.left = ScriptNumber(tokens, from + 1);
    image.top = ScriptNumber(tokens, from + 2);
    image.width = ScriptNumber(tokens, from + 3);
    image.height = ScriptNumber(tokens, from + 4);
    return image;
}

} // namespace ToolLayout
