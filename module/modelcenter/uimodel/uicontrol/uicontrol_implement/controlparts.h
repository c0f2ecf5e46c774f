#pragma once
// Helpers of the compound tool controls: layout offsets (formed in 64 bits and saturated, as script
// numbers may be anything) and the image arguments of their part keys.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

namespace ToolLayout {

// a + b x c, saturated.
inline std::int32_t Offset(std::int32_t a, std::int64_t b, std::int32_t c)
{
    return Saturate32(static_cast<std::int64_t>(a) + b * static_cast<std::int64_t>(c));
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
