// The tool list image: its parts, the cut of its children to its band by paper resets, and the
// scroll position set by its drag bar and stepped by its held buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/listimage.h"
#include "uitool_fixture.h"

namespace {

// A list image at y 100, 100 high (band 112 to 194), with its parts and four children 20 high.
constexpr const char* kListImage =
    "window_visible true\ncreate_control listimage li\n{\ncontrol_drawpoint 0 100\ncontrol_drawsize 200 100\n"
    "control_visible true\ncontrol_enable true\n"
    "lstige_image up oooo arrow.dds 0 0 15 15 185 0\nlstige_image down oooo arrow.dds 0 15 15 15 185 85\n"
    "lstige_image panel oooo bar.dds 0 30 15 20 185 15\nlstige_image panel short\n"
    "create_control panel top\n{\ncontrol_drawpoint 0 0\ncontrol_drawsize 50 20\ncontrol_image oooo item.dds 0 0 50 20\n"
    "control_visible true\n}\n"
    "create_control panel mid\n{\ncontrol_drawpoint 0 40\ncontrol_drawsize 50 20\ncontrol_image oooo item.dds 0 0 50 20\n"
    "control_visible true\n}\n"
    "create_control panel low\n{\ncontrol_drawpoint 0 90\ncontrol_drawsize 50 20\ncontrol_image oooo item.dds 0 0 50 20\n"
    "control_visible true\n}\n"
    "create_control panel gone\n{\ncontrol_drawpoint 0 -50\ncontrol_drawsize 50 20\ncontrol_image oooo item.dds 0 0 50 20\n"
    "control_visible true\n}\n}\n";

// Loads the script above into a window "w" before each test and keeps its list "li". The tests
// press and drag the parts, pass time through the manager, and then read the list's own state, its
// children's draw points and the paper resets the children received.
class ListImageTest : public ToolUITest {
protected:
    void SetUp() override
    {
        // The base goes first, since Add and the manager that Tick uses rest on its setup.
        ToolUITest::SetUp();
        window = Add("w", kListImage);
        // The cast is unchecked. It holds because the script creates "li" as a listimage, and the
        // first test asserts that kind.
        image = static_cast<CUIListImage*>(Control(window, "li"));
    }
    void Tick(std::uint32_t elapsed)
    {
        // The elapsed time is the first argument. The message enters at the manager, so it has to
        // find its own way to the list.
        CTimeMsg message(elapsed, 0, 0);
        manager->OnMessage(&message);
    }

    CUIWindow* window = nullptr;
    CUIListImage* image = nullptr;
};

TEST_F(ListImageTest, TheLinesMakeTheButtonsAndTheDragBar)
{
    ASSERT_EQ(image->GetKind(), CK_LISTIMAGE);
    // Part names are the list's name plus a suffix, and the bar's suffix is "paneldrag" although
    // its script word is "panel". In a part line the last two numbers are the draw point and the
    // two before them the size: "0 30 15 20 185 15" puts the bar at 185, 15 with size 15 by 20.
    const struct {
        const char* name;
        std::int32_t kind;
        std::pair<std::int32_t, std::int32_t> point, size;
    } parts[] = {{"liup", CK_BUTTON, {185, 0}, {15, 15}}, {"lidown", CK_BUTTON, {185, 85}, {15, 15}},
                 {"lipaneldrag", CK_PANEL_DRAG, {185, 15}, {15, 20}}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        CUIControl* control = Control(window, part.name);
        EXPECT_EQ(control->GetKind(), part.kind);
        EXPECT_EQ(control->GetDrawPoint(), part.point);
        EXPECT_EQ(control->GetDrawSize(), part.size);
        EXPECT_EQ(control->GetLayerDelta(), image->GetLayerDelta());
        EXPECT_TRUE(control->IsShown());
        EXPECT_EQ(control->GetImageInfo().stateFlags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    }
    bool reported = false;
    // The line "lstige_image panel short" comes after the full panel line, so the checks above
    // also show that it did not disturb the bar already made.
    for (const std::string& line : diagnostics)
        reported = reported || line.find("short of its part") != std::string::npos;
    EXPECT_TRUE(reported) << "a short part line is reported";
}

TEST_F(ListImageTest, WithScrollRange0NothingMovesButTheChildrenAreCutToTheBand)
{
    // The offset is the position times the range, so 0.7 of range 0 moves nothing, yet the call
    // still sends each child its cut.
    image->ApplyPosition(0.7f);
    // A cut at the top moves the paper down and skips as many source rows: "top" covers 100 to
    // 120, loses 12, and starts at 112 with source row 12 and height 8. A cut at the bottom
    // shortens the height alone: "low" covers 190 to 210 and keeps 4 rows up to 194. For "gone"
    // the cut stops at its own height, 50 + 20 = 70, leaving height 0 and flag 0.
    const struct {
        const char* name;
        std::int32_t y, height, sourceY, sourceHeight;
        std::uint8_t flag;
        std::pair<std::int32_t, std::int32_t> point;
    } cases[] = {
        {"top", 112, 8, 12, 8, 1, {0, 0}},     // 12 above the band
        {"mid", 140, 20, 0, 20, 1, {0, 40}},   // inside
        {"low", 190, 4, 0, 4, 1, {0, 90}},     // 16 below the band
        {"gone", 70, 0, 20, 0, 0, {0, -50}},   // wholly above: hidden
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUIControl* child = Control(window, c.name);
        EXPECT_EQ(child->GetDrawPoint(), c.point);
        const CPaperResetMsg* reset = Last<CPaperResetMsg>(child);
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ((std::vector<std::int32_t>{reset->m_nX, reset->m_nY, reset->m_nWidth, reset->m_nHeight}),
                  (std::vector<std::int32_t>{0, c.y, 50, c.height}));
        EXPECT_EQ(reset->m_strImage, "item.dds");
        EXPECT_EQ((std::vector<std::int32_t>{reset->m_nImageY, reset->m_nImageHeight}), (std::vector<std::int32_t>{c.sourceY, c.sourceHeight}));
        EXPECT_EQ(reset->m_byFlag, c.flag);
    }
    EXPECT_EQ(Last<CPaperResetMsg>(Control(window, "liup")), nullptr) << "the parts are not cut";
}

TEST_F(ListImageTest, TheDragBarAndTheHeldButtonsMoveTheChildren)
{
    image->SetScrollRange(100);
    CUIControl* bar = Control(window, "lipaneldrag");
    // A drag of 1000 is far longer than the track, so the bar has to stop at the track's end and
    // the position at exactly 1.
    EXPECT_TRUE(Drag(bar, 0, 0, 0, 1000, false));
    EXPECT_FLOAT_EQ(image->GetScrollPosition(), 1.0f) << "the bar at its track's end";
    EXPECT_TRUE(image->IsDragging());
    EXPECT_EQ(Control(window, "mid")->GetDrawPoint(), (std::pair{0, 40 - 100}));
    EXPECT_TRUE(Drag(bar, 0, 0, 0, -1000, false));
    EXPECT_EQ(Control(window, "mid")->GetDrawPoint(), (std::pair{0, 40}));

    // The track runs from 15 to 100 - (20 + 16) = 64.
    CUIControl* down = Control(window, "lidown");
    // One press sets the step and gives the list the focus. The step stays set without further
    // mouse events, so the ticks below do the moving.
    Mouse(down, 1);
    EXPECT_EQ(image->GetScrollStep(), 2);
    ASSERT_TRUE(image->IsFocused());
    // A tick moves the bar by one step of 2 or not at all. From 15, 11 moves it to 17, 5 leaves it
    // there, and 6 takes it to 19. The largest elapsed value still gives a single step, to 21.
    const struct {
        std::uint32_t elapsed;
        std::int32_t barY;
    } ticks[] = {{11, 17}, {5, 17}, {6, 19}, {0xFFFFFFFFu, 21}};
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.elapsed);
        Tick(tick.elapsed);
        EXPECT_EQ(bar->GetDrawPoint().second, tick.barY);
    }
    // The bar has gone 6 of its 49 track units, from 15 to 21, so the children move up by 6 / 49
    // of 100, about 12.24. 40 less that is 27.76, cut to 27.
    EXPECT_EQ(Control(window, "mid")->GetDrawPoint().second, static_cast<std::int32_t>(40.0 - 6.0 / 49.0 * 100.0));
    EXPECT_FALSE(image->IsDragging()) << "the up button is not held";
    Mouse(Control(window, "liup"), 1);
    EXPECT_EQ(image->GetScrollStep(), -2);
}

} // namespace
