// The latching press panels (skill press and button press) with their overlays, and the cooling
// panel's frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/presspanel.h"
#include "uitool_fixture.h"
#include "use_facade_stub.h"

namespace {

// Each test builds its panel through Make, so there is no shared setup beyond the base. The tests
// send mouse presses and drags to the panel and compare the state it ends in with the events its
// window recorded.
class PressPanelTest : public ToolUITest {
protected:
    // A shown window recording its events with one control of the kind named "p" and the lines.
    CUIControl* Make(const std::string& kind, const std::string& lines = "")
    {
        // The counter gives each call its own file and window name, so one test can make several
        // panels that are all called "p".
        const std::string file = "p" + std::to_string(++made) + ".txt";
        data->Write("ui/test/" + file, "window_visible true\ncreate_control " + kind +
                                           " p\n{\ncontrol_drawpoint 10 20\ncontrol_drawsize 32 32\n"
                                           "control_image oooo press.dds 0 64 32 32\ncontrol_visible true\n"
                                           "control_enable true\n" +
                                           lines + "}\n");
        // Name and script file are set before AddWindow, because the control is looked up right
        // after it. The member then points at the newest window, and Shown and StateOf read that
        // one.
        window = new EventWindow();
        window->SetName("w" + std::to_string(made));
        window->SetScriptFile("UI\\Test\\" + file);
        manager->AddWindow(window, window->GetName());
        return Control(window, "p");
    }
    // Overlays are found by the panel's name plus a suffix, for example "pPANELOVER". The visible
    // field is read directly.
    bool Shown(const std::string& overlay) const { return Control(window, "p" + overlay)->GetInfo().visible != 0; }
    // Press state, image state, over shown, check shown.
    std::vector<int> StateOf(const CUIControl* panel) const
    {
        // The cast requires a panel of a press kind, so StateOf must not be used with the cooling
        // panel.
        return {static_cast<const CUIPressPanel*>(panel)->GetPressState(), panel->GetImageInfo().state, Shown("PANELOVER") ? 1 : 0,
                Shown("PANELCHECK") ? 1 : 0};
    }

    EventWindow* window = nullptr;
    int made = 0;
};

TEST_F(PressPanelTest, ThePanelMakesItsOverlaysFromTheNextFramesOfItsImage)
{
    CUIControl* panel = Make("skillpress");
    // The panel's image starts at left 0 and is 32 wide. Its states 0 to 3 take the first four
    // frames, so the over overlay begins at 4 * 32 = 128 and the check overlay at 160, both in the
    // same row at top 64.
    for (const auto& [suffix, left] : {std::pair{"PANELOVER", 4 * 32}, std::pair{"PANELCHECK", 5 * 32}}) {
        SCOPED_TRACE(suffix);
        CUIControl* overlay = Control(window, std::string("p") + suffix);
        EXPECT_EQ(overlay->GetParentControl(), panel);
        EXPECT_EQ(overlay->GetImageInfo().left, left);
        EXPECT_EQ(overlay->GetImageInfo().top, 64);
        EXPECT_EQ(overlay->GetDrawSize(), (std::pair{32, 32}));
        // The overlays lie at the same paper position as the panel, so they must not intersect, or
        // they would take the mouse from it.
        EXPECT_EQ(Last<CPaperIntersectableMsg>(overlay)->m_byIntersectable, 0);
        EXPECT_FALSE(overlay->IsShown());
        EXPECT_EQ(PaperAt(overlay), PaperAt(panel));
    }
    EXPECT_EQ(StateOf(panel), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(PressPanelTest, ASkillPressLatchesOnTheFirstPressAndReleasesOnTheSecond)
{
    struct Step {
        const char* action; // "press", "drop" (anywhere), "enter", "leave"
        std::vector<int> state;
        const char* event;
    };
    // Without a line, the second press moves press state 1 to 4 and shows the check, and the drop
    // after it returns the image to 0. State 4 then acts as unlatched: entering shows image 1
    // instead of the over overlay, and another press latches again. With control_buttonpress 1 the
    // second press leaves press state 1 and image 3 alone; it shows the check, which stays through
    // the drop until the mouse leaves.
    const struct {
        const char* lines;
        std::vector<Step> steps;
    } cases[] = {
        {"",
         {{"press", {1, 2, 0, 0}, "p:1"},
          {"drop", {1, 3, 0, 0}, "p:3"},
          {"enter", {1, 3, 1, 0}, "p:2"},
          {"press", {4, 3, 0, 1}, "p:1"},
          {"drop", {4, 0, 0, 0}, "p:3"},
          {"enter", {4, 1, 0, 0}, "p:2"},
          {"leave", {4, 0, 0, 0}, "p:6"},
          {"press", {1, 2, 0, 0}, "p:1"}}},
        {"control_buttonpress 1\n",
         {{"press", {1, 2, 0, 0}, "p:1"},
          {"drop", {1, 3, 0, 0}, "p:3"},
          {"press", {1, 3, 0, 1}, "p:1"},
          {"drop", {1, 3, 0, 1}, "p:3"},
          {"leave", {1, 3, 0, 0}, "p:6"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        CUIControl* panel = Make("skillpress", c.lines);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            // Cleared before each step, so the comparison below also proves that a step raises
            // exactly one event.
            window->events.clear();
            const std::string action = step.action;
            if (action == "press")
                EXPECT_TRUE(Mouse(panel, 1));
            else if (action == "enter")
                EXPECT_TRUE(Mouse(panel, CMouseEventMsg::kEnter));
            else if (action == "leave")
                EXPECT_TRUE(Mouse(panel, CMouseEventMsg::kLeave));
            else
                EXPECT_FALSE(Drag(panel, 0, 0, 0, 0, true, static_cast<std::int32_t>(MouseRecord::kNone))) << "the skill press leaves the drop to others";
            EXPECT_EQ(StateOf(panel), step.state);
            EXPECT_EQ(window->events, std::vector<std::string>{step.event});
        }
        // The window goes with its case; Make sets the pointer anew before the next use.
        manager->RemoveWindow(window->GetName());
    }
}

TEST_F(PressPanelTest, AButtonPressReleasesOnlyOverItselfAndFallsBackOutsideUnlessShowingState3)
{
    CUIControl* panel = Make("buttonpress");
    // Drag is told the id of what lies under the mouse. The panel compares it with its own, so own
    // + 1000 only has to be a different id.
    const auto own = static_cast<std::uint32_t>(panel->GetId());
    EXPECT_TRUE(Mouse(panel, 1));
    // The event numbers are the other way round from the skill press: here the press reports 3 and
    // the drop over the panel reports 1.
    EXPECT_EQ(window->events.back(), "p:3");
    EXPECT_FALSE(Drag(panel, 0, 0, 0, 0, false, static_cast<std::int32_t>(own))) << "a drag step over itself changes nothing";
    EXPECT_EQ(StateOf(panel), (std::vector<int>{1, 2, 0, 0}));
    // Still showing image 2, the press is not completed yet, so moving off the panel cancels it.
    EXPECT_FALSE(Drag(panel, 0, 0, 0, 0, false, static_cast<std::int32_t>(own + 1000)));
    EXPECT_EQ(StateOf(panel), (std::vector<int>{0, 0, 0, 0})) << "pressed and dragged away: idle again";

    window->events.clear();
    Mouse(panel, 1);
    // A drop over the panel completes the press and moves the image from 2 to 3. Unlike the skill
    // press, the panel takes this drop and returns true.
    EXPECT_TRUE(Drag(panel, 0, 0, 0, 0, true, static_cast<std::int32_t>(own)));
    EXPECT_EQ(window->events, (std::vector<std::string>{"p:3", "p:1"}));
    EXPECT_EQ(StateOf(panel), (std::vector<int>{1, 3, 0, 0}));
    EXPECT_FALSE(Drag(panel, 0, 0, 0, 0, true, static_cast<std::int32_t>(own + 1000)));
    EXPECT_EQ(StateOf(panel), (std::vector<int>{1, 3, 0, 0})) << "showing state 3 it stays latched";

    // The reset goes through the window and ends even the latched state that the drop outside left
    // alone.
    window->ResetRadioControls("other", "p");
    EXPECT_EQ(static_cast<CUIPressPanel*>(panel)->GetPressState(), 0) << "a radio reset returns it to idle";
    panel->SetEnabled(false);
    EXPECT_FALSE(Mouse(panel, 1));
}

// Reports a set share of the cool-down of one skill, and none of any other.
class CoolDown final : public TestSupport::UseFacadeStub {
public:
    // Skills are compared by address and never read. Another key would give 0, which shows as the
    // first frame, so a wrongly passed key fails the cases below.
    float GetProgress(const Framework::Article::ISkill* skill) const override { return skill == key ? share : 0.0f; }
    const Framework::Article::ISkill* key = nullptr;
    float share = 0.0f;
};

TEST_F(PressPanelTest, TheCoolingPanelShowsTheFrameOfTheShareOfItsCoolDown)
{
    auto* panel = static_cast<CUICoolingPanel*>(Make("coolingpanel", "cs_coolinginfo 12 4\n"));
    ASSERT_EQ(panel->GetKind(), CK_COOLINGPANEL);
    // The message is compared by address: the same last message means that ShowProgress sent no
    // new one.
    const CPaperImageMsg* before = Last<CPaperImageMsg>(panel);
    // Any object stands for the skill: the panel only hands the key to the facade.
    const auto* skill = reinterpret_cast<const Framework::Article::ISkill*>(&before);
    // The key is set here, so the lack of a facade is the only thing that stops the display. This
    // check must come before the stub is built.
    panel->SetKey(skill);
    panel->ShowProgress();
    EXPECT_EQ(Last<CPaperImageMsg>(panel), before) << "without a skill use facade nothing is shown";
    // Nothing hands the stub to the panel; it is in use from its construction on.
    CoolDown facade;
    facade.key = skill;
    panel->SetKey(nullptr);
    panel->ShowProgress();
    EXPECT_EQ(Last<CPaperImageMsg>(panel), before) << "without a key nothing is shown";
    panel->SetKey(skill);
    // 12 frames with 4 in a row make rows 0 to 2 and columns 0 to 3. A share of 0.5 gives frame 5,
    // which is row 1 and column 1, and 1 gives the last frame, 11, which is row 2 and column 3.
    // Shares outside 0 to 1 are held to the first or last frame.
    const struct {
        float share;
        std::uint32_t row, column;
    } cases[] = {{0.5f, 1, 1}, {0.0f, 0, 0}, {1.0f, 2, 3}, {2.0f, 2, 3}, {-1.0f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        facade.share = c.share;
        panel->ShowProgress();
        EXPECT_EQ(panel->GetRow(), c.row);
        EXPECT_EQ(panel->GetColumn(), c.column);
        const CPaperImageMsg* image = Last<CPaperImageMsg>(panel);
        EXPECT_EQ(image->m_strImage, "press.dds");
        EXPECT_EQ(image->m_nX, static_cast<std::int32_t>(c.column) * 32);
        // Rows count from the image's own top: row 1 lies at 64 + 32 = 96.
        EXPECT_EQ(image->m_nY, 64 + static_cast<std::int32_t>(c.row) * 32);
        EXPECT_EQ(image->m_nWidth, 32);
    }
    panel->ResetFrame();
    EXPECT_EQ(panel->GetRow(), 0u);

    // A short line is reported and changes nothing; a panel without frames or rows never divides.
    for (const char* lines : {"cs_coolinginfo 12\n", "cs_coolinginfo 0 4\n", "cs_coolinginfo 12 0\n"}) {
        SCOPED_TRACE(lines);
        auto* other = static_cast<CUICoolingPanel*>(Make("coolingpanel", lines));
        other->SetKey(skill);
        // Key, facade and share are all valid here, so the info line alone keeps the panel from
        // showing a frame.
        facade.share = 0.5f;
        const CPaperImageMsg* last = Last<CPaperImageMsg>(other);
        other->ShowProgress();
        EXPECT_EQ(Last<CPaperImageMsg>(other), last);
    }
    // The window is now that of the last panel made in the loop, the one with 0 in a row.
    EXPECT_FALSE(Mouse(Control(window, "p"), 1)) << "the cooling panel takes nothing";
}

} // namespace
