// The scroll bar and the slide bar, built from layouts and steered through their children's
// control events.

#include <gmock/gmock.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/scroll.h"
#include "text_control_fixture.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::Control::SlideBar;
using Framework::UI::Control::VScroll;
using testing::ElementsAre;
using testing::IsEmpty;

// A scroll bar at screen y 50, 200 high: arrows of 20, a bar of 10, so the track runs 20 to 180.
std::vector<std::string> ScrollLayout(std::int32_t maximum, std::int32_t step)
{
    // Child rects are relative to the scroll bar, so the down button at 180 lies at screen y 230.
    // The track of 160 less the bar's 10 leaves 150 pixels of travel, which is 15 a value for a
    // maximum of 10.
    return {"<window> name w rect 0 0 400 400",
            "<vscroll> id s rect 100 50 20 200 maxvalue " + std::to_string(maximum) + " buttontick " +
                std::to_string(step),
            "<button> id s_upbtn rect 0 0 20 20 </button>",
            "<button> id s_downbtn rect 0 180 20 20 </button>",
            "<panel> id s_bar rect 0 20 20 10 moveable true </panel>",
            "</vscroll> </window>"};
}

class ScrollTest : public TextControlTest {
protected:
    VScroll* Scroll() const { return ControlOf<VScroll>("s"); }
    // The child raises the event as its control would.
    void Raise(const std::string& child, std::int32_t type, std::int32_t subtype, std::int32_t parameter = 0)
    {
        // Dispatching on the child's composite covers the way from the child up to the scroll bar
        // as well. The child must exist, since the result of Find is used unchecked.
        Find(child)->Dispatch(type, child, subtype, parameter);
    }
    std::vector<std::string> ScrollEvents() const
    {
        std::vector<std::string> own;
        for (const std::string& event : handler.events) {
            // The space after the id keeps out events of s_upbtn, s_downbtn and s_bar, whose names
            // begin with "s" too.
            if (event.rfind("s ", 0) == 0)
                own.push_back(event);
        }
        return own;
    }
    // Measured from the scroll bar's own top, not the screen's: 20 is the top of the track.
    std::int32_t BarTop() const { return Find("s_bar")->GetDesc().rect.top; }
};

TEST_F(ScrollTest, NothingToScrollDisablesTheBarAndItsButtonsUntilAMaximumComes)
{
    Build(ScrollLayout(0, 1));
    ASSERT_NE(Scroll(), nullptr);
    EXPECT_FALSE(Find("s")->IsEnabled());
    EXPECT_FALSE(Find("s_upbtn")->IsEnabled());
    EXPECT_FALSE(Find("s_downbtn")->IsEnabled());
    EXPECT_FALSE(Find("s_bar")->GetDesc().visible) << "the thumb is hidden";

    // The value is still 0, so the bar reappears at 20 to 30 whatever the new maximum is.
    Scroll()->SetMax(5);
    EXPECT_TRUE(Find("s")->IsEnabled());
    EXPECT_TRUE(Find("s_upbtn")->IsEnabled());
    EXPECT_TRUE(Find("s_bar")->GetDesc().visible);
    EXPECT_EQ(BarTop(), 20) << "at the top of the track";
    EXPECT_EQ(Find("s_bar")->GetDesc().rect.bottom, 30);
    EXPECT_THAT(ScrollEvents(), IsEmpty()) << "SetMax moves without an event";
}

TEST_F(ScrollTest, TheDownButtonStopsAtTheMaximumFlushWithTheButton)
{
    Build(ScrollLayout(10, 3));
    Scroll()->SetPos(9);
    EXPECT_EQ(BarTop(), 20 + 9 * 15) << "15 pixels a value";

    // A step of 3 from 9 would give 12. The value is held at 10 instead, which puts the bar at 20
    // + 150 = 170 and its bottom at 180.
    Raise("s_downbtn", IControl::kButton, 0);
    EXPECT_EQ(Scroll()->GetPos(), 10);
    EXPECT_EQ(Find("s_bar")->GetDesc().rect.bottom, 180) << "flush with the down button";
    // Subtype 1 steps like subtype 0, but the value cannot change here. An event is raised for a
    // change of value, not for the button, and SetPos above raised none either.
    Raise("s_downbtn", IControl::kButton, 1);
    EXPECT_EQ(Scroll()->GetPos(), 10);
    EXPECT_THAT(ScrollEvents(), ElementsAre("s 6 10")) << "the second step raised nothing";
}

TEST_F(ScrollTest, APressAndAClickStepTwiceAndStepsStopAtZero)
{
    Build(ScrollLayout(10, 3));
    // Each of the two subtypes is a step of its own, so a full click on an arrow moves by 6 with a
    // step of 3.
    Raise("s_downbtn", IControl::kButton, 0);
    Raise("s_downbtn", IControl::kButton, 1);
    EXPECT_EQ(Scroll()->GetPos(), 6);
    Raise("s_upbtn", IControl::kButton, 0);
    Raise("s_upbtn", IControl::kButton, 1);
    // The value is 0 already, so this step adds no event to the four expected below.
    Raise("s_upbtn", IControl::kButton, 1);
    Raise("s_upbtn", IControl::kButton, 4); // hover: not a step
    EXPECT_EQ(Scroll()->GetPos(), 0);
    EXPECT_EQ(BarTop(), 20);
    EXPECT_THAT(ScrollEvents(), ElementsAre("s 6 3", "s 6 6", "s 6 3", "s 6 0"));
}

TEST_F(ScrollTest, ALowerMaximumPullsTheValueDownWithoutAnEvent)
{
    Build(ScrollLayout(10, 1));
    Scroll()->SetPos(9);
    // The value 9 is cut to 4. That is the new maximum, so the bar stands at the end of the track
    // again, although a value now spans 37.5 pixels.
    Scroll()->SetMax(4);
    EXPECT_EQ(Scroll()->GetPos(), 4);
    EXPECT_EQ(Find("s_bar")->GetDesc().rect.bottom, 180);
    Scroll()->SetMax(0);
    EXPECT_EQ(Scroll()->GetPos(), 0);
    EXPECT_FALSE(Find("s_bar")->GetDesc().visible);
    EXPECT_THAT(ScrollEvents(), IsEmpty());
}

TEST_F(ScrollTest, DraggingTheBarSetsTheValueFromTheCursor)
{
    struct Case {
        std::int32_t screenY;
        std::int32_t value;
    };
    // The value is (y - 50 - 20) / 15, rounded and held within 0 to 10. For 50 + 88 that is 68 /
    // 15 = 4.53, so 5. Half the bar's height is not taken off, as 63 / 15 would round to 4.
    const Case cases[] = {
        {50, 0},         // above the track
        {50 + 20, 0},    // its top
        {50 + 80, 4},    // 60 pixels in: 4 values of 15
        {50 + 88, 5},    // rounded to the nearest
        {50 + 170, 10},  // past the last value's place
        {400, 10},       // below the scroll bar
    };
    for (const Case& c : cases) {
        Build(ScrollLayout(10, 1));
        // Starting at 2, a value no case expects, shows that the drag itself moved the bar.
        Scroll()->SetPos(2);
        // The parameter packs the cursor with x in the high 16 bits and y in the low ones. The 7
        // is an x that must not leak into the value.
        Raise("s_bar", IControl::kPanel, 7, (7 << 16) | c.screenY);
        EXPECT_EQ(Scroll()->GetPos(), c.value) << "y " << c.screenY;
        Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        // TearDown destroys whatever window is still set, so the pointer is cleared to keep it
        // from being destroyed twice.
        window = nullptr;
    }
}

TEST_F(ScrollTest, OtherChildrenAndOtherEventsAreNotTaken)
{
    Build(ScrollLayout(10, 1));
    // A child event is taken by kind, name and subtype together; each of these calls breaks the
    // match in a different one of the three.
    EXPECT_FALSE(Scroll()->OnChildEvent(IControl::kButton, "other", 0, 0));
    EXPECT_FALSE(Scroll()->OnChildEvent(IControl::kPanel, "s_upbtn", 0, 0));
    EXPECT_FALSE(Scroll()->OnChildEvent(IControl::kPanel, "s_bar", 3, 0));
    EXPECT_EQ(Scroll()->GetPos(), 0);
}

// A slide bar at screen x 10 with a bar 20 wide.
std::vector<std::string> SlideLayout(std::int32_t minimumPosition, std::int32_t maximumPosition)
{
    // The values run from 0 to 100, while minmaxpos gives the pixel span they are spread over,
    // counted from the slide bar's left edge.
    return {"<window> name w rect 0 0 400 400",
            "<slidebar> id sl rect 10 300 200 20 min 0 max 100 minmaxpos " + std::to_string(minimumPosition) + " " +
                std::to_string(maximumPosition),
            "<panel> id sl_bar rect 0 0 20 20 </panel>", "</slidebar> </window>"};
}

TEST_F(ScrollTest, TheSlideBarKeepsItsBarInsideThePixelSpan)
{
    struct Case {
        std::int32_t minimumPosition;
        std::int32_t screenX;
        std::int32_t left;
    };
    // The 10 in each x is the slide bar's screen position, and half the bar's width is 10 too. The
    // second case gives 30 - 10 = 20; in the third 5 - 10 falls below 0, so the minimum itself is
    // used.
    const Case cases[] = {
        {0, 10 + 500, 180},  // beyond the maximum: the maximum
        {30, 10 + 5, 20},    // left of the minimum: minimum - half
        {5, 10 + 1, 5},      // minimum - half not above 0: the minimum
        {0, 10 + 100, 90},   // inside: centred on the cursor
    };
    for (const Case& c : cases) {
        Build(SlideLayout(c.minimumPosition, 180));
        ASSERT_NE(ControlOf<SlideBar>("sl"), nullptr);
        // Here the high half of the parameter counts, the x. The 9 in the low half is a y without
        // effect.
        Find("sl_bar")->Dispatch(IControl::kPanel, "sl_bar", 7, (c.screenX << 16) | 9);
        const Framework::UI::Rect rect = Find("sl_bar")->GetDesc().rect;
        EXPECT_EQ(rect.left, c.left) << "x " << c.screenX;
        EXPECT_EQ(rect.right, c.left + 20);
        EXPECT_THAT(handler.events, testing::Contains("sl 7 0"));
        // Without this the event of an earlier case would satisfy the Contains check of the next
        // one.
        handler.events.clear();
        Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(ScrollTest, TheSlideBarReadsItsValueAndEmptyRangesReadZero)
{
    Build(SlideLayout(0, 180));
    SlideBar* slide = ControlOf<SlideBar>("sl");
    Find("sl_bar")->Dispatch(IControl::kPanel, "sl_bar", 7, (10 + 500) << 16);
    EXPECT_EQ(slide->GetValue(), 100);
    EXPECT_FLOAT_EQ(slide->GetValueF(), 100.0f);
    slide->SetValue(50); // 90 pixels: the bar centred there
    EXPECT_EQ(Find("sl_bar")->GetDesc().rect.left, 80);

    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    window = nullptr;
    // With both ends of the span at 0, turning a position into a value would divide by a width of
    // zero.
    Build(SlideLayout(0, 0));
    slide = ControlOf<SlideBar>("sl");
    Find("sl_bar")->Dispatch(IControl::kPanel, "sl_bar", 7, (10 + 50) << 16);
    EXPECT_EQ(slide->GetValue(), 0) << "an empty pixel span reads 0";
    // Converting a NaN to an integer is undefined in C++, so the control has to keep it away from
    // GetValue's result.
    slide->SetValueF(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slide->GetValue(), 0);
}

} // namespace
