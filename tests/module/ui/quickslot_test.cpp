// The quick slot's frame, icon, events and cool-down effects, and the emotion button's looks and
// events, on layouts read through the layout builder.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item_cell_fixture.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/ui/control.h"
#include "module/ui/control/quickslot.h"

namespace {

namespace PanelMsg = Framework::DollStage::Message::Panel;
using Framework::UI::ImageInfo;
using Framework::UI::Control::EmotiButton;
using Framework::UI::Control::QuickSlotCtrl;
using testing::ElementsAre;
using testing::IsEmpty;

// A slot Q at (10, 10) of 32 pixels with the children the lines give.
std::vector<std::string> SlotLayout(const std::vector<std::string>& suffixes = {"_skill", "_cool", "_grd"})
{
    // Each suffix becomes a panel named Q plus suffix that covers the whole slot. Leaving a suffix
    // out gives a slot without that child.
    std::vector<std::string> lines = {"<window> name w rect 0 0 600 400", "<quickslot> id Q rect 10 10 42 42"};
    for (const std::string& suffix : suffixes)
        lines.push_back("<panel> id Q" + suffix + " rect 0 0 32 32 </panel>");
    lines.push_back("</quickslot>");
    lines.push_back("</window>");
    return lines;
}

// An effect as "scene key duration start loops on @panel-name".
class QuickSlotTest : public ItemCells::ItemCellTest {
protected:
    void SetUp() override { BuildSlot(SlotLayout()); }
    void BuildSlot(const std::vector<std::string>& lines)
    {
        // The pointer is looked up anew after every build, since it belongs to the window just
        // built. A test that changes the layout should therefore come through here and not call
        // Build directly. ASSERT_NE returns from this helper alone; gtest skips the test body only
        // when the failure happens during SetUp.
        Build(lines);
        slot = ControlNamed<QuickSlotCtrl>("Q");
        ASSERT_NE(slot, nullptr);
    }
    // Turns the effects posted since the last call into lines and then forgets them, so each
    // expectation sees just what its own step posted. An effect aimed at a panel other than the
    // three children is written with the name "?".
    std::vector<std::string> Effects()
    {
        std::vector<std::string> lines;
        for (const PanelMsg::Effect* effect : Posted<PanelMsg::Effect>()) {
            std::string name = "?";
            for (const char* suffix : {"_skill", "_cool", "_grd"}) {
                auto* child = window->FindByName(std::string("Q") + suffix);
                // The lookup may give null, because some layouts leave children out. The cast
                // brings the control's id to the unsigned type of the message's panel id before
                // they are compared.
                if (child != nullptr && static_cast<std::uint32_t>(child->GetId()) == effect->GetPanelId())
                    name = suffix;
            }
            lines.push_back(Util::Format("%d %d %d %d %d %d %s", effect->m_nScene, effect->m_nModelKey,
                                         effect->m_nDuration, effect->m_nStartTime, effect->m_byLoops,
                                         effect->m_byOn, name.c_str()));
        }
        ForgetPosted();
        return lines;
    }
    std::int32_t FrameIndex() { return Drawn("Q_grd").imageIndex; }
    ImageInfo Icon() { return {0xFF102030u, ImageId("skill_icon"), 7}; }

    QuickSlotCtrl* slot = nullptr;
};

TEST_F(QuickSlotTest, TheFrameFollowsHoverPressAndToggleAndShowsOnlyWithAnIcon)
{
    EXPECT_EQ(slot->GetType(), 17);
    // The frame is tied to the icon: updating it on a slot without one leaves Q_grd hidden.
    slot->UpdateFrame();
    EXPECT_FALSE(Named("Q_grd")->GetDesc().visible) << "no icon";
    slot->SetSkillIcon(Icon());
    EXPECT_TRUE(Named("Q_skill")->GetDesc().visible);
    EXPECT_EQ(Drawn("Q_skill").imageIndex, 7);
    struct Case {
        bool toggled;
        std::uint32_t kind;
        std::int32_t index;
    };
    // The index is 100 plus 0 at rest, 1 under the cursor or 2 pressed, plus 3 when toggled: a
    // toggled press is 100 + 2 + 3 = 105. The cases run in order on one slot. A release (kind 2)
    // goes back to rest, 100, although the cursor entered earlier, and kind 3 looks like a press.
    for (const Case& c : {Case{false, CMouseEventMsg::kEnter, 101}, Case{false, 1, 102}, Case{false, 2, 100},
                          Case{false, 3, 102}, Case{false, CMouseEventMsg::kLeave, 100},
                          Case{true, CMouseEventMsg::kEnter, 104}, Case{true, 1, 105},
                          Case{true, CMouseEventMsg::kLeave, 103}}) {
        slot->SetToggle(c.toggled);
        EXPECT_TRUE(Mouse("Q", c.kind)) << c.kind;
        EXPECT_TRUE(Named("Q_grd")->GetDesc().visible);
        EXPECT_EQ(FrameIndex(), c.index) << c.toggled << " " << c.kind;
        EXPECT_EQ(Drawn("Q_grd").imageId, ImageId("skill_line"));
    }
    slot->ClearSkill();
    EXPECT_FALSE(Named("Q_grd")->GetDesc().visible);
    EXPECT_FALSE(Named("Q_skill")->GetDesc().visible);
    // A cleared icon is not all zeros: its colour goes back to 0xFFFFFF with image 0 and index 0.
    EXPECT_EQ(slot->GetIconImage(), (ImageInfo{0xFFFFFFu, 0, 0}));
}

TEST_F(QuickSlotTest, MouseAndChildEventsRaiseTheSlotsEvents)
{
    // The click, event 1, comes with kind 2, the release. Kind 3 raises event 2, entering 4 and
    // leaving 5; kind 4 is refused and raises nothing.
    EXPECT_TRUE(Mouse("Q", 2));
    EXPECT_TRUE(Mouse("Q", 3));
    EXPECT_TRUE(Mouse("Q", CMouseEventMsg::kEnter));
    EXPECT_TRUE(Mouse("Q", CMouseEventMsg::kLeave));
    EXPECT_FALSE(Mouse("Q", 4));
    EXPECT_THAT(events.lines, ElementsAre("17 Q 1 0", "17 Q 2 0", "17 Q 4 0", "17 Q 5 0"));
    events.lines.clear();
    // A child panel's press, release, right press, enter (with its parameter) and leave.
    EXPECT_TRUE(slot->OnChildEvent(0, "Q_grd", 3, 0));
    EXPECT_TRUE(slot->OnChildEvent(0, "Q_grd", 2, 0));
    // The parameter 99 is handed on as the last number of the slot's event 4.
    EXPECT_TRUE(slot->OnChildEvent(0, "Q_grd", 4, 99));
    EXPECT_TRUE(slot->OnChildEvent(0, "Q_grd", 5, 0));
    EXPECT_TRUE(slot->OnChildEvent(0, "Q_grd", 10, 1));
    EXPECT_TRUE(slot->OnChildEvent(0, "Q_grd", 7, 0));
    // The same child event with a first argument of 1 is refused. Of the six accepted calls above,
    // at least one raises nothing, since five lines come out.
    EXPECT_FALSE(slot->OnChildEvent(1, "Q_grd", 3, 0));
    EXPECT_THAT(events.lines, ElementsAre("17 Q 1 0", "17 Q 2 0", "17 Q 4 99", "17 Q 5 0", "17 Q 10 0"));
}

TEST_F(QuickSlotTest, ADragMovesAndItsLeftDropClicksThenTellsWhereItEnded)
{
    MouseRecord over = Pointer(20, 20);
    over.pickId = Id("Q");
    // This record's point lies outside the slot and its pick is Q_grd, the slot's own child. It
    // still counts as ending elsewhere, so being over the child by id alone does not make it a
    // drop on the slot.
    MouseRecord elsewhere = Pointer(300, 300);
    elsewhere.pickId = Id("Q_grd");
    struct Case {
        bool dropped;
        std::int32_t button;
        MouseRecord mouse;
        std::vector<std::string> lines;
    };
    // An unfinished drag raises event 11. A left drop raises the click, event 1, and then event
    // 10, whose parameter is 1 when it ended elsewhere and 0 over the slot itself. A right drop
    // skips the click.
    for (const Case& c : {Case{false, PressRecord::kLeft, over, {"17 Q 11 0"}},
                          Case{true, PressRecord::kLeft, elsewhere, {"17 Q 1 0", "17 Q 10 1"}},
                          Case{true, PressRecord::kLeft, over, {"17 Q 1 0", "17 Q 10 0"}},
                          Case{true, PressRecord::kRight, elsewhere, {"17 Q 10 1"}}}) {
        // Cleared in each round, because the whole list is compared, including the order of click
        // and drop.
        events.lines.clear();
        EXPECT_TRUE(Drop("Q", c.dropped, c.button, c.mouse));
        EXPECT_EQ(events.lines, c.lines);
    }
}

TEST_F(QuickSlotTest, CoolDownEffectsFollowTheCoolState)
{
    slot->StartCoolTime(100, 5000);
    EXPECT_THAT(Effects(), IsEmpty()) << "no icon";
    slot->SetSkillIcon(Icon());
    slot->StartCoolTime(100, 5000);
    // A start during a running cool-down is ignored: one effect is posted, and it carries the
    // start time 100 of the first call, not 200.
    slot->StartCoolTime(200, 5000);
    EXPECT_THAT(Effects(), ElementsAre("8 1 5000 100 1 1 _cool"));
    EXPECT_EQ(slot->GetCoolState(), QuickSlotCtrl::kCooling);

    slot->EndCoolTime();
    // The end plays a different scene on another child: scene 9 for 600 on _skill, where the
    // cool-down itself was scene 8 on _cool.
    EXPECT_THAT(Effects(), ElementsAre("9 1 600 0 1 1 _skill"));
    EXPECT_EQ(slot->GetCoolState(), QuickSlotCtrl::kReady) << "ready even untoggled";
    // The slot is already ready, so neither a second end nor a request for the ready effect posts
    // anything.
    slot->EndCoolTime();
    slot->PlayReadyEffect();
    EXPECT_THAT(Effects(), IsEmpty());

    // Stopping switches off both panels (the last number is 0) and happens once; a slot already
    // stopped posts nothing more.
    slot->StopCoolTime();
    EXPECT_THAT(Effects(), ElementsAre("8 1 0 0 0 0 _cool", "8 1 0 0 0 0 _skill"));
    slot->StopCoolTime();
    EXPECT_THAT(Effects(), IsEmpty());

    // After the stop the ready effect can play again, even on an untoggled slot. It runs on _cool
    // with model key 2 and loops 0, where the cool-down used key 1 and loops 1.
    slot->PlayReadyEffect();
    EXPECT_THAT(Effects(), ElementsAre("8 2 2000 0 0 1 _cool"));
    // Untoggling posts the same pair as StopCoolTime, and toggling plays the ready effect, so
    // SetToggle drives the effects as well as the frame.
    slot->SetToggle(false);
    EXPECT_THAT(Effects(), ElementsAre("8 1 0 0 0 0 _cool", "8 1 0 0 0 0 _skill"));
    slot->SetToggle(true);
    EXPECT_THAT(Effects(), ElementsAre("8 2 2000 0 0 1 _cool"));
    // The end of a cool-down of a toggled slot plays the ready effect again.
    slot->StopCoolTime();
    slot->StartCoolTime(0, 100);
    // Called for its side effect: it drops what the stop and the start posted, so that the next
    // list holds the end alone.
    Effects();
    slot->EndCoolTime();
    EXPECT_THAT(Effects(), ElementsAre("9 1 600 0 1 1 _skill", "8 2 2000 0 0 1 _cool"));
}

TEST_F(QuickSlotTest, TheTooltipReachesTheChildPanels)
{
    // The slot's children cover it, so the text is set on them as well as on the slot.
    slot->SetTooltip("Fire");
    for (const char* name : {"Q", "Q_skill", "Q_cool", "Q_grd"})
        EXPECT_EQ(Named(name)->GetControl()->GetTooltip(), "Fire") << name;
}

TEST_F(QuickSlotTest, MissingOrMistypedChildrenAreSkipped)
{
    BuildSlot(SlotLayout({"_skill"}));
    slot->SetSkillIcon(Icon());
    // Without _cool there is no panel to play on, so the start is dropped as a whole: no effect is
    // posted and the state stays idle instead of cooling.
    slot->StartCoolTime(0, 1000);
    slot->PlayReadyEffect();
    EXPECT_THAT(Effects(), IsEmpty());
    EXPECT_EQ(slot->GetCoolState(), QuickSlotCtrl::kIdle);
    // Called with no Q_grd in the layout; it has to cope with the missing frame panel.
    slot->UpdateFrame();

    // "_cool" is a button here: treated as missing, never cast.
    BuildSlot({"<window> name w rect 0 0 600 400", "<quickslot> id Q rect 10 10 42 42",
               "<button> id Q_cool rect 0 0 32 32 </button>", "<panel> id Q_skill rect 0 0 32 32 </panel>",
               "</quickslot>", "</window>"});
    slot->SetSkillIcon(Icon());
    // Setting the tooltip also goes through the children, so it too must get past the button
    // standing where a panel is expected.
    slot->SetTooltip("tip");
    slot->StartCoolTime(0, 1000);
    EXPECT_THAT(Effects(), IsEmpty());
    EXPECT_EQ(slot->GetCoolState(), QuickSlotCtrl::kIdle);
}

// An emotion button E of pictures per state, with its "_emoti" panel.
std::vector<std::string> EmotiLayout(std::int32_t type)
{
    std::vector<std::string> lines = {"<window> name w rect 0 0 600 400",
                                      "<emoti> id E rect 10 10 42 42 type " + std::to_string(type)};
    // State n draws index 20 + n, so a drawn index names the state: 23 is state 3, the disabled
    // look.
    for (std::int32_t state = 0; state < 4; ++state)
        lines.push_back("<image> key " + std::to_string(state) + " screen emotion index " +
                        std::to_string(20 + state) + " </image>");
    lines.push_back("<panel> id E_emoti rect 0 0 32 32 </panel>");
    lines.push_back("</emoti>");
    lines.push_back("</window>");
    return lines;
}

// There is no SetUp here, because each test builds the layout with the button type it needs.
class EmotiButtonTest : public ItemCells::ItemCellTest {
protected:
    EmotiButton* Button() const { return ControlNamed<EmotiButton>("E"); }
    // Undoes the offset of 20 in EmotiLayout: 0 at rest, 1 under the cursor, 2 pressed, 3
    // disabled.
    std::int32_t Shown() { return Drawn("E").imageIndex - 20; }
};

TEST_F(EmotiButtonTest, AClickRaisesAtThePressAndAgainAtAReleaseInside)
{
    Build(EmotiLayout(0));
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Button()->GetType(), 18);
    EXPECT_TRUE(Mouse("E", 1));
    EXPECT_EQ(Shown(), 2);
    // A release inside raises event 1 a second time for the same click and leaves the hover look,
    // since the pointer is still on the button.
    EXPECT_TRUE(Drop("E", true, PressRecord::kLeft, Pointer(20, 20)));
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Mouse("E", 1));
    // A release outside goes back to rest and raises nothing, so this second click adds just the
    // line of its press.
    EXPECT_TRUE(Drop("E", true, PressRecord::kLeft, Pointer(200, 200)));
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Mouse("E", 3));
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Mouse("E", CMouseEventMsg::kEnter));
    EXPECT_EQ(Shown(), 1);
    // Leaving changes the picture without an event, unlike the quick slot, which raises event 5.
    EXPECT_TRUE(Mouse("E", CMouseEventMsg::kLeave));
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(Tick(1000));
    EXPECT_THAT(events.lines, ElementsAre("18 E 1 0", "18 E 1 0", "18 E 1 0", "18 E 2 0", "18 E 4 0"));
    EXPECT_THAT(sounds.calls, IsEmpty()) << "no click sound";
}

TEST_F(EmotiButtonTest, TypeTwoIgnoresPressesAndHoverAndDisabledShowsStateThree)
{
    Build(EmotiLayout(2));
    ASSERT_NE(Button(), nullptr);
    // Type 2 consumes the press and the enter but neither changes the picture nor raises an event.
    // The one line expected below comes from the drop.
    EXPECT_TRUE(Mouse("E", 1));
    EXPECT_TRUE(Mouse("E", CMouseEventMsg::kEnter));
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Drop("E", true, PressRecord::kLeft, Pointer(20, 20)));
    EXPECT_THAT(events.lines, ElementsAre("18 E 1 0")) << "a release inside still clicks";
    Button()->SetEnable(false);
    EXPECT_EQ(Shown(), 3);
    // A disabled button refuses the press, whereas type 2 above accepts it without effect.
    EXPECT_FALSE(Mouse("E", 1));
}

TEST_F(EmotiButtonTest, TheTooltipIsSharedWithTheEmotiPanel)
{
    Build(EmotiLayout(0));
    Button()->SetTooltip("wave");
    EXPECT_EQ(Button()->GetTooltip(), "wave");
    EXPECT_EQ(Named("E_emoti")->GetControl()->GetTooltip(), "wave");
    // Child event 4 is passed on as the button's event 4. Event 9 is accepted without raising
    // anything, and a first argument of 1 is refused.
    EXPECT_TRUE(Button()->OnChildEvent(0, "E_emoti", 4, 0));
    EXPECT_TRUE(Button()->OnChildEvent(0, "E_emoti", 9, 0));
    EXPECT_FALSE(Button()->OnChildEvent(1, "E_emoti", 4, 0));
    EXPECT_THAT(events.lines, ElementsAre("18 E 4 0"));
}

} // namespace
