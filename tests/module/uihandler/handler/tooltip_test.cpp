// The tool-tip window: what a text measures, the frame laid out around it and the place the box
// takes on the screen, opened by the window manager as the input manager's show message does.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/tooltipwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::ToolTipWnd;

const std::string kHan = "\xED\x95\x9C";

// The layout's nine frame pieces and its text box, sized for the smallest box (135 x 44).
std::vector<std::string> TipLayout(const std::string& leaveOut = "")
{
    const std::vector<std::string> all = {
        "<window> name tip rect 0 0 135 44 </window>",
        "<panel> id pan_top_left rect 0 0 28 9 </panel>",
        "<panel> id pan_top_center rect 28 0 20 9 </panel>",
        "<panel> id pan_top_right rect 76 0 59 9 </panel>",
        "<panel> id pan_middle_left rect 0 9 28 26 </panel>",
        "<panel> id pan_middle_center rect 28 9 20 26 </panel>",
        "<panel> id pan_middle_right rect 76 9 59 26 </panel>",
        "<panel> id pan_bottom_left rect 0 35 28 9 </panel>",
        "<panel> id pan_bottom_center rect 28 35 20 9 </panel>",
        "<panel> id pan_bottom_right rect 76 35 59 9 </panel>",
        "<textbox> id textbox rect 10 9 115 26 </textbox>",
    };
    std::vector<std::string> lines;
    for (const std::string& line : all)
        if (leaveOut.empty() || line.find(" " + leaveOut + " ") == std::string::npos)
            lines.push_back(line);
    return lines;
}

class ToolTipTest : public WindowHandlersTest {
protected:
    ToolTipTest()
    {
        shelf.PutScript("UI/Game2/ui_tooltip.txt", TipLayout());
        Platform::SetDiagnosticHook([this](const char* text) { reports.emplace_back(text); });
    }
    ~ToolTipTest() override { Platform::SetDiagnosticHook(nullptr); }

    // Opens the tip at the point as the window manager does for the show message.
    Framework::UI::IUIHandler* Show(std::int32_t x, std::int32_t y, const std::string& text)
    {
        EXPECT_TRUE(Offer(new GM::ToolTip::ShowUI(x, y, text)));
        return Registry().Find(ToolTipWnd::kId);
    }
    // The window's rectangle as "L T R B".
    static std::string Box(Framework::UI::IUIHandler* tip)
    {
        const Framework::UI::Rect r = tip->GetWindow()->GetState().rect;
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }
    // The named control's rectangle in its window as "L T R B".
    static std::string Piece(Framework::UI::IUIHandler* tip, const std::string& name)
    {
        const Framework::UI::IControl::IComposite* composite = tip->GetWindow()->FindByName(name);
        if (composite == nullptr)
            return "none";
        const Framework::UI::Rect& r = composite->GetDesc().rect;
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }

    std::vector<std::string> reports;
};

TEST_F(ToolTipTest, MeasuringCountsTheTextOfEachLineAndReadsOnlyTheSetMarkup)
{
    struct Case {
        std::string text;
        std::size_t lines;
        std::string widest;
        std::int32_t extra;
    };
    const Case cases[] = {
        {"", 1, "", 0},
        {"a\\bb\\c", 3, "bb", 0},
        {"ab\\", 2, "ab", 0},                                          // a trailing '\' makes an empty line
        {"<set=27><color=C8FFC8>abcd</color>", 1, "abcd", 27},
        {"1/2", 1, "", 0},                                             // a piece with '/' or '=' is markup
        {"x=1\\<center>ab", 2, "ab", 0},                               // so is "center"
        {"<set>", 1, "set", 0},                                        // "set" without '=' is text
        {"ab\\cd", 2, "ab", 0},                                        // on a tie the first line stays
        {kHan + kHan + kHan + "\\abcdefg", 2, "abcdefg", 0},           // a syllable counts 2, not its 3 bytes
        {kHan + kHan + kHan + "\\abcde", 2, kHan + kHan + kHan, 0},
        {"abcdef<set=1>g\\abc", 2, "abc", 1},                          // "set" starts the line's count anew
        {"<set=5>a\\<set=9>b\\<set=>c", 3, "a", 0},                   // the last "set" of the text wins
        {"ab\xED\x95\\a", 2, "ab\xED\x95", 0},                          // a cut character ends the count
    };
    for (const Case& c : cases) {
        const ToolTipWnd::Measure measure = ToolTipWnd::MeasureText(c.text);
        EXPECT_EQ(measure.lines, c.lines) << c.text;
        EXPECT_EQ(measure.widest, c.widest) << c.text;
        EXPECT_EQ(measure.extra, c.extra) << c.text;
    }
}

// An empty text: one empty line, 26 high, the text raised to 115 wide; the box is 135 x 44 and the
// frame and text box fill it. The text box gets the text and ignores the mouse.
TEST_F(ToolTipTest, AnEmptyTextGivesTheSmallestBox)
{
    Framework::UI::IUIHandler* tip = Show(100, 100, "");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(Box(tip), "120 130 255 174");
    EXPECT_EQ(Piece(tip, "pan_top_left"), "0 0 28 9");
    EXPECT_EQ(Piece(tip, "pan_top_center"), "28 0 48 9");
    EXPECT_EQ(Piece(tip, "pan_top_right"), "76 0 135 9");
    EXPECT_EQ(Piece(tip, "pan_middle_left"), "0 9 28 35");
    EXPECT_EQ(Piece(tip, "pan_middle_center"), "28 9 48 35");
    EXPECT_EQ(Piece(tip, "pan_middle_right"), "76 9 135 35");
    EXPECT_EQ(Piece(tip, "pan_bottom_left"), "0 35 28 44");
    EXPECT_EQ(Piece(tip, "pan_bottom_center"), "28 35 48 44");
    EXPECT_EQ(Piece(tip, "pan_bottom_right"), "76 35 135 44");
    EXPECT_EQ(Piece(tip, "textbox"), "10 9 125 35");
    const auto* box = FindControl<Framework::UI::Control::TextBox>(*tip, "textbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "");
    const auto intersects = kernel.PostedOf<Framework::DollStage::Message::Panel::Intersect>();
    ASSERT_FALSE(intersects.empty());
    EXPECT_EQ(intersects.back()->GetPanelId(), static_cast<std::uint32_t>(FindComposite(*tip, "textbox")->GetId()));
    EXPECT_EQ(intersects.back()->m_byIntersectable, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToolTipTest, ThreeLinesMakeA76HighBox)
{
    Framework::UI::IUIHandler* tip = Show(100, 100, "one\\two\\six");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(Box(tip), "120 130 255 206");
    EXPECT_EQ(Piece(tip, "pan_middle_left"), "0 9 28 67");
    EXPECT_EQ(Piece(tip, "pan_bottom_center"), "28 67 48 76");
    EXPECT_EQ(Piece(tip, "textbox"), "10 9 125 67");
}

// Only the widest line is measured, once, in pixels (7 a byte here); the "set" width is added and
// the text box gets the whole text with its markup.
TEST_F(ToolTipTest, TheWidestLineIsMeasuredOnceAndTheSetWidthAdded)
{
    const std::string text = "<set=27><color=C8FFC8>" + std::string(20, 'w') + "</color>\\short";
    measurer.calls = 0;
    Framework::UI::IUIHandler* tip = Show(100, 100, text);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(measurer.calls, 1);
    // 20 x 7 + 27 = 167 wide text, a box of 187.
    EXPECT_EQ(Box(tip), "120 130 307 190");
    EXPECT_EQ(Piece(tip, "pan_top_center"), "28 0 100 9");
    EXPECT_EQ(Piece(tip, "pan_middle_right"), "128 9 187 51");
    EXPECT_EQ(Piece(tip, "pan_bottom_right"), "128 51 187 60");
    EXPECT_EQ(Piece(tip, "textbox"), "10 9 177 51");
    EXPECT_EQ(FindControl<Framework::UI::Control::TextBox>(*tip, "textbox")->GetText(), text);
}

TEST_F(ToolTipTest, TheBoxStaysOnTheScreen)
{
    struct Case {
        std::int32_t x, y;
        std::string box;
    };
    const Case cases[] = {
        {600, 500, "465 456 600 500"}, // lower right: above and left of the point
        {600, 100, "465 100 600 144"}, // upper right: left of the point
        {100, 100, "120 130 255 174"}, // upper left: 20 right and 30 below
        {100, 500, "100 456 235 500"}, // lower left: above the point
        {512, 384, "532 414 667 458"}, // the halves belong to the upper left
    };
    for (const Case& c : cases) {
        Framework::UI::IUIHandler* tip = Show(c.x, c.y, "tip");
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(Box(tip), c.box) << c.x << " " << c.y;
    }
}

// A layout without one of its pieces: that piece is reported once and the rest laid out.
TEST_F(ToolTipTest, AMissingPieceIsReportedAndSkipped)
{
    shelf.PutScript("UI/Game2/ui_tooltip.txt", TipLayout("pan_top_left"));
    Framework::UI::IUIHandler* tip = Show(100, 100, "a\\b\\c");
    ASSERT_NE(tip, nullptr);
    EXPECT_THAT(reports, testing::ElementsAre(testing::HasSubstr("pan_top_left")));
    EXPECT_EQ(Piece(tip, "pan_top_left"), "none");
    EXPECT_EQ(Piece(tip, "pan_bottom_right"), "76 67 135 76");
    EXPECT_EQ(Box(tip), "120 130 255 206");
    EXPECT_TRUE(traps.empty());
}

} // namespace
} // namespace WindowHandlers
