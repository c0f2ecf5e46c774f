// Fonts of the device layer: faces by family name, the cell height, and the one layout that
// measuring and drawing share, on the recording device.

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/font_atlas.h"
#include "platform/process.h"
#include "platform/render_recording.h"
#include "platform_fixture.h"
#include "recording_device.h"

namespace FontTesting {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// The first test registers this font itself and works out its expected paths from the result, so
// the test also runs where the file is missing.
constexpr const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Sets the three fields that the tests vary; the others stay as FontDescription's own
// initialisation leaves them.
FontDescription Description(std::int32_t height, std::int32_t weight, const std::string& face)
{
    FontDescription description;
    description.height = height;
    description.weight = weight;
    description.faceName = face;
    return description;
}

TEST(FontAtlasTest, AFaceIsFoundByFamilyAmongTheRegisteredFontsElseTheStockFaceServes)
{
    // A return of 1 means that one face was added. On any other result the two serif cases below
    // expect the stock face instead.
    const bool registered = AddFontResource(kSerif) == 1;
    struct Case {
        FontDescription description;
        std::string path;
    };
    // The second case shows that letter case does not matter in a family name. The last two show
    // that the weight picks between the stock faces: 400 gives the regular file, 700 the bold one.
    const Case cases[] = {
        {Description(13, 400, "DejaVu Serif"), registered ? kSerif : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {Description(13, 400, "dejavu serif"), registered ? kSerif : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {Description(13, 400, "No Such Family"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {Description(13, 700, "No Such Family"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.faceName);
        std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(c.description);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->FacePath(), c.path);
    }
    // Takes the registration back, so that a later lookup by family does not find the serif
    // because of this test.
    RemoveFontResource(kSerif);
}

// The height given in the description is that of a whole line, descenders included, so it must not
// vary with the letters measured.
TEST(FontAtlasTest, TheCellHeightIsTheLineForAnyTextAndAnEmptyTextIsNothingWide)
{
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(Description(13, 700, "Web UlleungDo nw10"));
    ASSERT_NE(atlas, nullptr);
    // Starting at -1 makes a Measure that writes nothing fail the checks below.
    std::int32_t width = -1, height = -1;
    // The samples are a capital, letters with descenders, a word, two Hangul syllables in UTF-8,
    // and bytes that are not valid UTF-8. The broken bytes must still measure as something wide
    // rather than stop the text.
    for (const char* text : {"A", "gjpqy", "Talmire", "\xED\x95\x9C\xEA\xB8\x80", "\xFF\xFE broken"}) {
        atlas->Measure(text, std::strlen(text), width, height);
        EXPECT_EQ(height, 13) << text;
        EXPECT_GT(width, 0) << text;
    }
    // An empty text still takes one line of height, so a caller can place a caret or stack empty
    // rows.
    atlas->Measure("", 0, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 13);
    // Four letters must be exactly twice as wide as two. Advances that were rounded differently
    // along the line would break this equality.
    std::int32_t shorter = 0, longer = 0;
    atlas->Measure("ii", 2, shorter, height);
    atlas->Measure("iiii", 4, longer, height);
    EXPECT_EQ(longer, 2 * shorter);
    // The seven bytes are two letters, the line break and four letters. Two lines of 13 make the
    // height 26, and the width is that of the longer line.
    atlas->Measure("ab\nabcd", 7, width, height);
    EXPECT_EQ(height, 26);
    atlas->Measure("abcd", 4, longer, height);
    EXPECT_EQ(width, longer);
}

// Measure supplies the box and Layout must fill the same one. If the two disagreed, text aligned
// by its measured size would be drawn out of place.
TEST(FontAtlasTest, LaidOutGlyphsStayInsideTheMeasuredBoxAndAreCutToTheRectangle)
{
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(Description(20, 400, "DejaVu Sans"));
    ASSERT_NE(atlas, nullptr);
    const char* text = "Hello, world";
    std::int32_t width = 0, height = 0;
    atlas->Measure(text, std::strlen(text), width, height);
    std::vector<GlyphAtlas::Quad> quads;
    // The rectangle starts away from zero, so a layout that ignored its origin would fail the left
    // and top checks.
    const Rect open{10, 5, 1000, 1000};
    EXPECT_EQ(atlas->Layout(text, std::strlen(text), open, true, quads), height);
    ASSERT_EQ(quads.size(), 11u);  // the space has no bitmap
    for (const GlyphAtlas::Quad& quad : quads) {
        EXPECT_GE(quad.left, 10.0f);
        // The right edge has one pixel of slack, for a bitmap that reaches a little past its
        // advance; the other three edges have none.
        EXPECT_LE(quad.right, 10.0f + static_cast<float>(width) + 1.0f);
        EXPECT_GE(quad.top, 5.0f);
        EXPECT_LE(quad.bottom, 5.0f + static_cast<float>(height));
        // A quad must cover some part of the atlas in both directions, or it would draw nothing.
        EXPECT_LT(quad.u0, quad.u1);
        EXPECT_LT(quad.v0, quad.v1);
    }
    // A rectangle as wide as the first glyph's advance keeps only what lies inside it.
    quads.clear();
    // This rectangle is 6 wide and 10 high under a cell of 20, so the right and the bottom edge
    // both cut.
    atlas->Layout(text, std::strlen(text), Rect{10, 5, 16, 15}, true, quads);
    ASSERT_FALSE(quads.empty());
    for (const GlyphAtlas::Quad& quad : quads) {
        EXPECT_LE(quad.right, 16.0f);
        EXPECT_LE(quad.bottom, 15.0f);
    }
    // Emptied so that the count below comes from this one call.
    quads.clear();
    // With the flag false the same small rectangle gives the position but cuts nothing, and the 11
    // quads are back.
    atlas->Layout(text, std::strlen(text), Rect{10, 5, 16, 15}, false, quads);
    EXPECT_EQ(quads.size(), 11u);
}

TEST(FontAtlasTest, TheAtlasGrowsAndKeepsWhatItHolds)
{
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(Description(64, 400, "DejaVu Sans"));
    ASSERT_NE(atlas, nullptr);
    std::uint32_t first = 0, end = 0;
    // The first call reports the fresh atlas as changed and takes that mark with it, so the second
    // call finds nothing left to upload.
    EXPECT_TRUE(atlas->TakeChangedRows(first, end));
    EXPECT_FALSE(atlas->TakeChangedRows(first, end));
    std::string many;
    // The 94 printable ASCII characters, at a height of 64, need more room than the first atlas
    // has.
    for (char c = '!'; c <= '~'; ++c)
        many += c;
    std::vector<GlyphAtlas::Quad> before;
    // Laid out before the side is read, so that this glyph is in the atlas when it grows.
    atlas->Layout("A", 1, Rect{0, 0, 100, 100}, false, before);
    const std::uint32_t side = atlas->AtlasSize();
    std::int32_t width = 0, height = 0;
    // Measuring alone puts the glyphs into the atlas, so a caller has to look for changed rows
    // after Measure as well as after Layout.
    atlas->Measure(many.c_str(), many.size(), width, height);
    EXPECT_GT(atlas->AtlasSize(), side);
    EXPECT_TRUE(atlas->TakeChangedRows(first, end));
    // Growth marks the rows from 0 to the new side as changed, since a texture of the old size
    // cannot take a partial update.
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(end, atlas->AtlasSize());
    // The first glyph keeps its texels; only its texel coordinates scale with the side.
    std::vector<GlyphAtlas::Quad> after;
    atlas->Layout("A", 1, Rect{0, 0, 100, 100}, false, after);
    ASSERT_EQ(after.size(), 1u);
    // Were the side to double, the scale would be 0.5 and a coordinate of 0.25 would become 0.125:
    // the same texel in a larger square. Quads kept from before a growth therefore point at the
    // wrong place.
    const float scale = static_cast<float>(side) / static_cast<float>(atlas->AtlasSize());
    EXPECT_FLOAT_EQ(after[0].u0, before[0].u0 * scale);
    EXPECT_FLOAT_EQ(after[0].v1, before[0].v1 * scale);
}

// A face made for the Korean code page draws the won sign where the reverse solidus is: the
// reverse solidus comes from the stock face at the same size, every other character from the face.
TEST(FontAtlasTest, AFaceThatDrawsTheWonSignForTheReverseSolidusDrawsTheSolidusOfTheStockFace)
{
    constexpr const char* kKorean = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    ASSERT_EQ(AddFontResource(kKorean), 1) << kKorean << " is not installed (tools/install-deps adds fonts-nanum)";
    const auto width = [](GlyphAtlas& atlas, const std::string& text) {
        std::int32_t measured = 0, height = 0;
        atlas.Measure(text.c_str(), text.size(), measured, height);
        return measured;
    };
    // Both weights are tried because each has its own stock face to borrow the reverse solidus
    // from.
    for (const std::int32_t weight : {400, 700}) {
        SCOPED_TRACE(weight);
        std::unique_ptr<GlyphAtlas> korean = GlyphAtlas::Create(Description(14, weight, "NanumGothic"));
        std::unique_ptr<GlyphAtlas> stock = GlyphAtlas::Create(Description(14, weight, "No Such Family"));
        ASSERT_NE(korean, nullptr);
        ASSERT_NE(stock, nullptr);
        // Without this check a failed lookup would give the stock face twice, and the comparison
        // below would pass without proving anything.
        ASSERT_EQ(korean->FacePath(), kKorean);
        EXPECT_EQ(width(*korean, "\\"), width(*stock, "\\"));
        EXPECT_NE(width(*korean, "\\"), width(*korean, "\xE2\x82\xA9")) << "the won sign is a glyph of its own";
        // The text holds two reverse solidi among five other characters. The sum must be exact, so
        // changing faces within a line adds no width.
        EXPECT_EQ(width(*korean, "Map\\t1\\"), width(*korean, "Mapt1") + 2 * width(*stock, "\\"));
        std::vector<GlyphAtlas::Quad> quads;
        korean->Layout("\\", 1, Rect{0, 0, 100, 100}, false, quads);
        ASSERT_EQ(quads.size(), 1u);
        // The quad keeps the character that was asked for, whichever face supplied its picture.
        EXPECT_EQ(quads[0].codePoint, 0x5Cu);
        EXPECT_GT(quads[0].bottom - quads[0].top, 1.5f * (quads[0].right - quads[0].left)) << "a slanted stroke, taller than wide";
    }
    RemoveFontResource(kKorean);
}

TEST(RecordedFontTest, DrawingLogsTheTextAndItsGlyphsAndLeavesTheStatesAlone)
{
    auto state = std::make_shared<RecordingRender>();
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;
    // A fatal failure inside a helper ends only the helper; this wrapper ends the test too, before
    // the empty device is used.
    ASSERT_NO_FATAL_FAILURE(PlatformTesting::MakeRecordingDevice(state, system, device));
    std::unique_ptr<IRenderFont> font;
    ASSERT_EQ(device->CreateFont(Description(13, 700, "Web UlleungDo nw10"), font), D3D_OK);
    // The font is the one resource counted; the device itself does not add to the number.
    EXPECT_EQ(state->liveResources, 1);
    // Drops what was logged while the device and font were made, so that the whole log can be
    // compared.
    state->calls.clear();
    // A length of -1 reads up to the terminator, while the 2 in the next call stops after "Hi".
    // Both return the line height.
    EXPECT_EQ(font->DrawText("Hi there", -1, Rect{0, 0, 200, 20}, DT_LEFT | DT_TOP, 0xFFFFFF00u), 13);
    EXPECT_EQ(font->DrawText("Hi there", 2, Rect{0, 0, 200, 20}, DT_NOCLIP, 0xFFFFFF00u), 13);
    // The whole list is matched, so a state change logged by drawing would fail here. Flags are
    // printed in hexadecimal: left and top are 0, and DT_NOCLIP is 100. Eight characters less the
    // space give 7 quads.
    EXPECT_THAT(state->calls, ElementsAre("DrawText font1 \"Hi there\" 0 0 200 20 0 ffffff00 = 7 quads",
                                          "DrawText font1 \"Hi\" 0 0 200 20 100 ffffff00 = 2 quads"));
    std::int32_t width = 0, height = 0;
    font->MeasureText("", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 13);
    // The font must give up its resource while the device is still alive.
    font.reset();
    EXPECT_EQ(state->liveResources, 0);
}

TEST(RecordedFontTest, EachTextOfAFrameIsKeptWithItsWholeExtentAndTheGlyphsThatWereDrawn)
{
    auto state = std::make_shared<RecordingRender>();
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;
    ASSERT_NO_FATAL_FAILURE(PlatformTesting::MakeRecordingDevice(state, system, device));
    std::unique_ptr<IRenderFont> font;
    ASSERT_EQ(device->CreateFont(Description(13, 400, "DejaVu Sans"), font), D3D_OK);
    std::int32_t width = 0, height = 0;
    // Measured before drawing, as the reference for the extent that both records must carry.
    font->MeasureText("H\xC3\xBC 7", width, height);

    // Uncut: every glyph with a picture is drawn, with its character; the space has none.
    font->DrawText("H\xC3\xBC 7", -1, Rect{4, 2, 200, 20}, DT_LEFT | DT_TOP, 0xFF102030u);
    // Cut to a rectangle narrower than the text: the glyphs past its right are missing.
    font->DrawText("H\xC3\xBC 7", -1, Rect{4, 2, 12, 20}, DT_LEFT | DT_TOP, 0xFF102030u);
    ASSERT_EQ(state->texts.size(), 2u);
    const RecordingRender::DrawnText& whole = state->texts[0];
    EXPECT_EQ(whole.font, "font1");
    EXPECT_EQ(whole.text, "H\xC3\xBC 7");
    EXPECT_EQ(whole.rect.left, 4);
    EXPECT_EQ(whole.rect.right, 200);
    EXPECT_EQ(whole.color, 0xFF102030u);
    EXPECT_EQ(whole.width, width);
    EXPECT_EQ(whole.height, height);
    // Counts the glyphs that have pictures before any cutting: H, the u with diaeresis and 7. The
    // cut text below therefore reports 3 as well, and comparing this with the glyph list shows how
    // many were lost.
    EXPECT_EQ(whole.laidOut, 3u);
    std::vector<std::uint32_t> characters;
    for (const RecordingRender::DrawnText::Glyph& glyph : whole.glyphs) {
        characters.push_back(glyph.codePoint);
        EXPECT_GE(glyph.left, 4.0f);
        EXPECT_GE(glyph.top, 2.0f);
        EXPECT_LT(glyph.left, glyph.right);
        EXPECT_LT(glyph.top, glyph.bottom);
    }
    // The two UTF-8 bytes of the middle letter come back as one code point.
    EXPECT_THAT(characters, ElementsAre(U'H', U'\u00FC', U'7'));
    const RecordingRender::DrawnText& cut = state->texts[1];
    EXPECT_EQ(cut.width, width) << "the extent is the whole text's";
    EXPECT_EQ(cut.laidOut, 3u);
    // The rectangle from 4 to 12 leaves 8 pixels, too few for the three glyphs.
    EXPECT_LT(cut.glyphs.size(), 3u);
    for (const RecordingRender::DrawnText::Glyph& glyph : cut.glyphs)
        EXPECT_LE(glyph.right, 12.0f);

    // A frame begun starts the list afresh.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Texts drawn earlier are gone once BeginScene returns, so a test must read them before it
    // begins another frame.
    EXPECT_TRUE(state->texts.empty());
    font->DrawText("7", -1, Rect{0, 0, 20, 20}, DT_LEFT | DT_TOP, 0xFF102030u);
    EXPECT_EQ(state->texts.size(), 1u);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

} // namespace FontTesting
