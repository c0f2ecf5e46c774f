// Text as the device's fonts lay it out: UTF-8 of any bytes (a malformed sequence is one
// replacement character) measured and drawn into a rectangle, clipped or not, with one of two
// fonts of the recording device (the glyph atlas behind them grows as new characters come). The
// first byte of the input picks the font, the clipping and the rectangle; the rest is the text.

#include <memory>
#include <string>

#include "platform/render.h"
#include "tests/fuzz/harness/device.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::Glyphs {

namespace {

using namespace Platform;

// The fonts, made once with the device.
IRenderFont* FontOf(bool large)
{
    static std::unique_ptr<IRenderFont> fonts[2];
    std::unique_ptr<IRenderFont>& font = fonts[large ? 1 : 0];
    if (font == nullptr) {
        FontDescription description;
        description.height = large ? 24 : 13;
        description.weight = large ? 700 : 400;
        description.italic = large;
        description.faceName = "Sans";
        if (RecordingDevice().CreateFont(description, font) != D3D_OK || font == nullptr)
            Fail("no font on the recording device");
    }
    return font.get();
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const auto choice = static_cast<std::uint8_t>(input[0]);
    const std::string text(input.substr(1));
    RecordingDevice();  // its log emptied
    IRenderFont& font = *FontOf((choice & 1) != 0);
    std::int32_t width = 0, height = 0;
    font.MeasureText(text.c_str(), width, height);
    if (width < 0 || height <= 0)
        Fail("a measured text of a negative width or no height");
    const std::int32_t side = 8 << (choice >> 2 & 7);
    const Rect rect{-4, 2, side, side / 2};
    const std::uint32_t format = (choice & 2) != 0 ? DT_NOCLIP : 0;
    font.DrawText(text.data(), static_cast<std::int32_t>(text.size()), rect, format, 0xFFFFFFFFu);
    font.DrawText(text.c_str(), -1, rect, format, 0x80FF0000u);
    return width > 0;
}

Seeds MakeSeeds()
{
    return {
        std::string(1, '\x10') + "Hello, world\nsecond line",
        std::string(1, '\x07') + "\xED\x95\x9C\xEA\xB8\x80 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        std::string(1, '\x1C') + "cut \xC3 \xE2\x82 \xF8\x88\x80\x80\x80 \xFF\xFE \x80" + std::string(1, '\0') + "after",
    };
}

} // namespace Fuzz::Glyphs
