// The reader of the screen's text over the recording device: what a frame shows, where each line
// stands, and how the walk finds a caption.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "platform/render_recording.h"
#include "screen_text.h"

namespace {

using namespace Platform;
using EndToEnd::ScreenText;
using EndToEnd::ShownText;
using Match = ScreenText::Match;

// Fully opaque, so the alpha filter in Drawn keeps the line.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Builds the reading system over a recording one, with a device and a font made through the
// wrappers. The tests draw with the font and check the screen, and can check in state what reached
// the inner device.
class ScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system = EndToEnd::MakeReadingRenderSystem(CreateRecordingRenderSystem(state, 1), screen);
        ASSERT_NE(system, nullptr);
        PresentParameters parameters;
        // The back buffer's size is the screen that lines are clipped to. The expected rectangles
        // in the tests repeat 320 and 200, so the numbers must change together.
        parameters.backBufferWidth = 320;
        parameters.backBufferHeight = 200;
        parameters.backBufferFormat = D3DFMT_X8R8G8B8;
        ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, 1, 0, parameters, device), D3D_OK);
        FontDescription description;
        description.height = 13;
        description.faceName = "DejaVu Sans";
        ASSERT_EQ(device->CreateFont(description, font), D3D_OK);
        // An empty text still measures one line high, which gives the height of a line without
        // assuming a value for the font. The tests count in this cell.
        font->MeasureText("", cellWidth, cell);
    }
    void TearDown() override
    {
        // The font refers to the device that made it, so it goes first.
        font.reset();
        device.reset();
    }

    // The font's width of the text.
    std::int32_t Width(const std::string& text)
    {
        std::int32_t width = 0, height = 0;
        font->MeasureText(text.c_str(), width, height);
        return width;
    }
    // The texts the last frame shows, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const ShownText& line : screen->Lines())
            texts.push_back(line.text);
        return texts;
    }

    std::shared_ptr<RecordingRender> state = std::make_shared<RecordingRender>();
    std::shared_ptr<ScreenText> screen = std::make_shared<ScreenText>();
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;
    // Declared after the device, and the device after the system, so that destruction in reverse
    // order also releases each before its maker.
    std::unique_ptr<IRenderFont> font;
    std::int32_t cellWidth = 0, cell = 0;
};

// Frames are bounded by Present alone. Scenes neither begin nor end one, and the previous lines
// stand until the next Present.
TEST_F(ScreenTextTest, AFrameShowsWhatWasDrawnBeforeItsPresentUntilTheNext)
{
    device->BeginScene();
    font->DrawText("Play", -1, Rect{10, 10, 200, 30}, DT_LEFT | DT_TOP, kWhite);
    device->EndScene();
    // A second scene of the frame (a pass into another surface, say) does not begin a new frame.
    device->BeginScene();
    // The count of 10 ends the text after "Map Editor", so the reader must honour the count and
    // not read on to the terminator.
    font->DrawText("Map Editor and more", 10, Rect{10, 40, 200, 60}, DT_LEFT | DT_TOP, kWhite);
    device->EndScene();
    EXPECT_THAT(Texts(), testing::IsEmpty()) << "nothing is shown before the frame's Present";
    EXPECT_EQ(screen->Frames(), 0u);
    device->Present();
    EXPECT_THAT(Texts(), testing::ElementsAre("Play", "Map Editor"));
    EXPECT_EQ(screen->Frames(), 1u);
    // The device drew them as well.
    EXPECT_THAT(state->CallsStartingWith("DrawText"), testing::SizeIs(2));

    device->BeginScene();
    font->DrawText("Homestead", -1, Rect{10, 10, 200, 30}, DT_LEFT | DT_TOP, kWhite);
    EXPECT_THAT(Texts(), testing::ElementsAre("Play", "Map Editor")) << "the last frame stands while the next is drawn";
    device->EndScene();
    device->Present();
    EXPECT_THAT(Texts(), testing::ElementsAre("Homestead"));
    // Presenting without drawing is a frame of its own, with no text on it, so the old lines must
    // not linger.
    device->Present();
    EXPECT_THAT(Texts(), testing::IsEmpty());
    EXPECT_EQ(screen->Frames(), 3u);
}

// The listener stores the frame count and the lines together, which shows that both are already
// updated when it is called.
TEST_F(ScreenTextTest, TheListenerOfPresentReadsTheFrameJustShown)
{
    std::vector<std::pair<std::uint64_t, std::vector<std::string>>> heard;
    screen->OnPresented([this, &heard] { heard.emplace_back(screen->Frames(), Texts()); });
    // Drawn without BeginScene, as the reader doesn't depend on scenes.
    font->DrawText("Play", -1, Rect{10, 10, 200, 30}, DT_LEFT | DT_TOP, kWhite);
    EXPECT_THAT(heard, testing::IsEmpty()) << "nothing is heard while a frame is drawn";
    device->Present();
    font->DrawText("Homestead", -1, Rect{10, 10, 200, 30}, DT_LEFT | DT_TOP, kWhite);
    device->Present();
    using Heard = std::pair<std::uint64_t, std::vector<std::string>>;
    // The first call hears count 1, not 0, since the count goes up before the listener runs.
    EXPECT_THAT(heard, testing::ElementsAre(Heard{1, {"Play"}}, Heard{2, {"Homestead"}}));
    screen->OnPresented(nullptr);
    device->Present();
    EXPECT_EQ(heard.size(), 2u) << "no listener any more";
}

// Each case is a frame of its own. The expected rectangles are worked out here apart from the
// reader, from the case's rectangle, the cell and the screen's size.
TEST_F(ScreenTextTest, EachLineStandsWhereItIsDrawnAsWideAsTheFontMeasuresItAndCutByItsRectangle)
{
    struct Case {
        const char* what;
        std::string text;
        Rect rect;
        std::uint32_t format;
        std::uint32_t color;
        std::vector<std::string> lines;
    };
    const std::string two = "Pathfinder\nLV 1  Mystic";
    // In the case cut at the bottom, the rectangle spans 30..31, so the first line keeps one pixel
    // row and still counts as shown, while the second starts a cell lower, outside the rectangle,
    // and is dropped. The unclipped case has an equally small rectangle that must not cut
    // anything.
    const Case cases[] = {
        {"one line", "Log In", {20, 30, 300, 60}, DT_LEFT | DT_TOP, kWhite, {"Log In"}},
        {"lines one cell apart", two, {20, 30, 300, 90}, DT_LEFT | DT_TOP, kWhite, {"Pathfinder", "LV 1  Mystic"}},
        {"a line cut by the rectangle's right", "Character Viewer", {20, 30, 50, 60}, DT_LEFT | DT_TOP, kWhite, {"Character Viewer"}},
        {"the second line cut away at the bottom", two, {20, 30, 300, 31}, DT_LEFT | DT_TOP, kWhite, {"Pathfinder"}},
        {"unclipped", "Character Viewer", {20, 30, 50, 31}, DT_NOCLIP, kWhite, {"Character Viewer"}},
        {"past the screen's edge", "Character Viewer", {300, 190, 600, 400}, DT_NOCLIP, kWhite, {"Character Viewer"}},
        {"empty lines are no lines", "\nNew Character\n", {0, 0, 320, 200}, DT_LEFT | DT_TOP, kWhite, {"New Character"}},
        {"no alpha, nothing seen", "Third", {0, 0, 320, 200}, DT_LEFT | DT_TOP, 0x00FFFFFFu, {}},
        {"wholly off the screen", "Third", {400, 0, 500, 20}, DT_NOCLIP, kWhite, {}},
    };
    for (const Case& c : cases) {
        font->DrawText(c.text.c_str(), -1, c.rect, c.format, c.color);
        device->Present();
        // Stops the test on a mismatch, because the walk below looks for each shown line in the
        // case's text and relies on finding it.
        ASSERT_EQ(Texts(), c.lines) << c.what;
        // Line i stands i cells below the rectangle's top, as wide and high as measured, cut by
        // the rectangle (unless unclipped) and the screen.
        std::int32_t top = c.rect.top;
        std::size_t at = 0;
        for (const ShownText& line : screen->Lines()) {
            // Steps over source lines until the shown one is reached, adding a cell for each, so
            // that dropped empty lines still count. For "\nNew Character\n" the text at 0 doesn't
            // match, so at becomes 1 and top one cell. For the second line of two, at goes from 0
            // to 11, just past "Pathfinder" and its newline.
            while (c.text.compare(at, line.text.size(), line.text) != 0) {
                at = c.text.find('\n', at) + 1;
                top += cell;
            }
            EXPECT_EQ(line.width, Width(line.text)) << c.what;
            EXPECT_EQ(line.height, cell) << c.what;
            Rect expected{c.rect.left, top, c.rect.left + line.width, top + cell};
            // The table uses DT_NOCLIP alone or not at all, so plain inequality is enough here.
            if (c.format != DT_NOCLIP)
                expected = Rect{expected.left, expected.top, std::min(expected.right, c.rect.right),
                                std::min(expected.bottom, c.rect.bottom)};
            // Clamping right and bottom is enough, since the cases that show a line start inside
            // the screen. For the one at 300,190 the limits become 320 and 200.
            expected = Rect{expected.left, expected.top, std::min(expected.right, 320), std::min(expected.bottom, 200)};
            EXPECT_EQ(line.rect.left, expected.left) << c.what;
            EXPECT_EQ(line.rect.top, expected.top) << c.what;
            EXPECT_EQ(line.rect.right, expected.right) << c.what << " " << line.text;
            EXPECT_EQ(line.rect.bottom, expected.bottom) << c.what << " " << line.text;
            EXPECT_EQ(line.Cut(), expected.right - expected.left < line.width || expected.bottom - expected.top < cell) << c.what;
            EXPECT_EQ(line.color, c.color);
        }
    }
    font->DrawText("Character Viewer", -1, Rect{20, 30, 50, 60}, DT_LEFT | DT_TOP, kWhite);
    device->Present();
    ASSERT_EQ(screen->Lines().size(), 1u);
    EXPECT_TRUE(screen->Lines()[0].Cut());
    // The middle is that of the visible part: the line is cut to 20..50, so (20 + 50) / 2 = 35,
    // whatever its full width.
    EXPECT_EQ(screen->Lines()[0].MiddleX(), 35);
}

// Drawing the same way into two targets shows that the target at the time of the draw decides
// whether a line is reported.
TEST_F(ScreenTextTest, TextDrawnIntoATextureIsNotOnTheScreen)
{
    std::unique_ptr<IRenderTexture> target;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target), D3D_OK);
    IRenderSurface* back = nullptr;
    // Keeps the device's first target so it can be put back. The second draw is reported only if
    // this is the back buffer itself.
    ASSERT_EQ(device->GetRenderTarget(0, back), D3D_OK);
    device->SetRenderTarget(0, target->GetSurfaceLevel(0));
    font->DrawText("Old Brannock", -1, Rect{0, 0, 64, 64}, DT_LEFT | DT_TOP, kWhite);
    device->SetRenderTarget(0, back);
    font->DrawText("Bramble Hog", -1, Rect{0, 0, 200, 64}, DT_LEFT | DT_TOP, kWhite);
    device->Present();
    EXPECT_THAT(Texts(), testing::ElementsAre("Bramble Hog"));
    device->SetRenderTarget(0, back);
    target.reset();
}

// The captions are chosen to collide: one is the start of another, one stands in the second line
// of a text, and one is drawn twice.
TEST_F(ScreenTextTest, ACaptionIsFoundAsAWholeLineOrAsTheStartOfOneAndOnlyWhereOneLineReadsIt)
{
    font->DrawText("Quit", -1, Rect{10, 10, 100, 30}, DT_LEFT | DT_TOP, kWhite);
    font->DrawText("Quit the game", -1, Rect{10, 40, 200, 60}, DT_LEFT | DT_TOP, kWhite);
    font->DrawText("Pathfinder\nLV 1  Mystic Greenfold", -1, Rect{10, 70, 300, 120}, DT_LEFT | DT_TOP, kWhite);
    font->DrawText("Party", -1, Rect{10, 130, 100, 150}, DT_LEFT | DT_TOP, kWhite);
    font->DrawText("Party", -1, Rect{110, 130, 200, 150}, DT_LEFT | DT_TOP, kWhite);
    device->Present();

    // Asserted before the pointer is used, because Where gives null both for no match and for
    // several.
    ASSERT_NE(screen->Where("Quit"), nullptr);
    // The top tells which line was found: the whole-line search must pick the one at 10, though
    // the line at 40 begins with the same word.
    EXPECT_EQ(screen->Where("Quit")->rect.top, 10);
    EXPECT_EQ(screen->Where("Quit the game")->rect.top, 40);
    EXPECT_EQ(screen->Where("Quit", Match::kLineStart), nullptr) << "two lines begin with it";
    EXPECT_EQ(screen->Where("Quit the"), nullptr) << "no whole line reads it";
    ASSERT_NE(screen->Where("Quit the", Match::kLineStart), nullptr);
    EXPECT_EQ(screen->Where("Quit the", Match::kLineStart)->rect.top, 40);
    ASSERT_NE(screen->Where("Pathfinder"), nullptr);
    EXPECT_EQ(screen->Where("Pathfinder")->rect.top, 70);
    ASSERT_NE(screen->Where("LV 1", Match::kLineStart), nullptr);
    // Each line of a text is a caption of its own, so the second is found one cell below the
    // rectangle's top.
    EXPECT_EQ(screen->Where("LV 1", Match::kLineStart)->rect.top, 70 + cell);
    EXPECT_EQ(screen->Where("Mystic", Match::kLineStart), nullptr) << "a caption is not found within a line";
    EXPECT_EQ(screen->Where("Party"), nullptr) << "the player could not tell which is meant";
    // Find and Shows accept a caption that stands twice, where Where refuses it.
    EXPECT_THAT(screen->Find("Party"), testing::SizeIs(2));
    EXPECT_TRUE(screen->Shows("Party"));
    EXPECT_FALSE(screen->Shows("Play"));
}

// Lines are placed so that each rule of Unreadable meets one case, and the exact list also proves
// that nothing else is reported.
TEST_F(ScreenTextTest, ACutLineAndLinesDrawnOverEachOtherAreUnreadableAndAShadowIsNot)
{
    font->DrawText("Open", -1, Rect{10, 10, 100, 30}, DT_LEFT | DT_TOP, kWhite);
    // One pixel off on both axes with the same text, so it passes as a shadow even though it
    // overlaps and has another colour.
    font->DrawText("Open", -1, Rect{11, 11, 100, 31}, DT_LEFT | DT_TOP, 0xFF000000u);  // its shadow
    // The rectangle leaves 30 pixels of width, less than the text measures, so the line is cut.
    font->DrawText("Character Viewer", -1, Rect{10, 40, 40, 60}, DT_LEFT | DT_TOP, kWhite);
    font->DrawText("File open", -1, Rect{10, 70, 200, 90}, DT_LEFT | DT_TOP, kWhite);
    // Starts half a cell below "File open" and so covers its lower half. With a cell of 16 the two
    // would span 70..86 and 78..94.
    font->DrawText("Script Files(*.txt)", -1, Rect{10, 70 + cell / 2, 200, 100}, DT_LEFT | DT_TOP, kWhite);
    // Two cells below "File open" and so half a cell clear of the line above. With a cell of 16 it
    // would start at 102, after that line's end at 94.
    font->DrawText("Save", -1, Rect{10, 70 + 2 * cell, 200, 130}, DT_LEFT | DT_TOP, kWhite);
    device->Present();
    // Faults come in the drawing order of their first line, so the cut line precedes the
    // overlapping pair.
    EXPECT_THAT(screen->Unreadable(),
                testing::ElementsAre("\"Character Viewer\" cut", "\"File open\" over \"Script Files(*.txt)\""));
}

} // namespace
