// The party controls: slots cloned from a template slot, their member texts, colours and hit
// points, presses and class pictures; state panels cloned from a template composite.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/ui/control.h"
#include "module/ui/control/party.h"
#include "platform/debug.h"

namespace {

using Framework::UI::ControlProperty;
using Framework::UI::PartyMemberInfo;
using Framework::UI::Control::PartyState;
using Framework::UI::Control::SlotCtrl;
using testing::ElementsAre;
using testing::IsEmpty;

// A template slot S with every child and two class pictures, two bare slots M and N, a state
// panel P with state pictures and a template composite B of its children (the type of "B_hp"
// given).
std::vector<std::string> PartyLayout(const std::string& hpTag = "processbar")
{
    // S is the one slot with children, so what turns up under M or N after a copy must come from
    // it. The cls indexes differ on purpose: 30 is the panel's own picture, while 31 and 37 are
    // class pictures keyed by a name and by a number. hpTag replaces both the opening and the
    // closing tag of B_hp, so the layout stays well formed.
    return {"<window> name w rect 0 0 600 400",
            "<slotctrl> id S rect 0 0 200 40",
            "  <image> key 0 screen slot index 1 </image> <image> key 1 screen slot index 2 </image>",
            "  <image> key 2 screen slot index 3 </image>",
            "  <classimage> key archeress screen cls index 31 </classimage>",
            "  <classimage> key 7 screen cls index 37 </classimage>",
            "  <panel> id S_classtype_panel rect 0 0 20 20 <image> key 0 screen cls index 30 </image> </panel>",
            "  <panel> id S_level_panel rect 20 0 40 20 <title> text x color ff000000 </title> </panel>",
            "  <panel> id S_pcname_panel rect 40 0 100 20 </panel>",
            "  <panel> id S_mapname_panel rect 100 0 150 20 </panel>",
            "  <button> id S_forceleave_btn rect 150 0 170 20 </button>",
            "  <processbar> id S_hp_processbar rect 0 30 100 5 maxsize 80 </processbar>",
            "</slotctrl>",
            "<slotctrl> id M rect 0 50 200 40 </slotctrl>",
            "<slotctrl> id N rect 0 100 200 40 </slotctrl>",
            "<partystate> id P rect 300 0 100 40 maxstate 3",
            "  <stateimage> key 2 screen cls index 9 </stateimage>",
            "</partystate>",
            "<panel> id B rect 300 100 100 40",
            "  <panel> id B_bg rect 0 0 100 40 </panel>",
            "  <panel> id B_pcname rect 0 0 60 20 <title> text x fontIndex 3 </title> </panel>",
            "  <panel> id B_level rect 60 0 100 20 </panel>",
            "  <panel> id B_class rect 0 20 20 40 </panel>",
            "  <" + hpTag + "> id B_hp rect 20 30 100 5 maxsize 60 </" + hpTag + ">",
            "</panel>",
            "</window>"};
}

class PartyTest : public BasicControls::BasicControlTest {
protected:
    // The hook captures this and appends to traps, so it must not outlive the fixture. Clearing it
    // in the destructor is early enough, because the destructor's body runs before the members are
    // destroyed.
    PartyTest() { Platform::SetDebugTrapHook([this](const char* text) { traps.emplace_back(text); }); }
    ~PartyTest() override { Platform::SetDebugTrapHook(nullptr); }
    void SetUp() override { Build(PartyLayout()); }
    SlotCtrl* Slot(const std::string& name) const { return ControlNamed<SlotCtrl>(name); }
    // Clones the template into the slot and shows the member.
    void Show(const std::string& name, const PartyMemberInfo& member)
    {
        // The copy comes first, because M and N have no children in the layout and the member is
        // shown in panels cloned from S. The clones take the slot's own name as prefix:
        // S_pcname_panel becomes M_pcname_panel.
        Slot(name)->CopyLayout(Slot("S"), &member);
        ControlProperty property;
        property.slot.member = member;
        Slot(name)->ApplyProperty(property);
    }
    // Hit points are shown as the bar's width, so the tests read right minus left of the desc's
    // rectangle and not the rectangle as drawn.
    std::int32_t Width(const std::string& name) const
    {
        const auto& rect = Named(name)->GetDesc().rect;
        return rect.right - rect.left;
    }

    Framework::DollStage::ImageTable::ImageString images;
    // The text of each trap in the order it fired. A trap is the condition that failed, so two
    // calls that break different halves of one condition leave the same text twice.
    std::vector<std::string> traps;
};

PartyMemberInfo Member(bool available, bool leader)
{
    PartyMemberInfo member;
    member.level = 31;
    member.classType = 1;
    member.name = "Ann";
    member.mapName = "Harbor";
    // A slot's hit points are a fraction, 0.5 for half, while SetHpPercent of the state panel
    // takes 50.0 for half.
    member.hitPoints = 0.5f;
    member.available = available;
    member.leader = leader;
    return member;
}

TEST_F(PartyTest, TheSlotShowsItsMemberInTheColoursOfAvailabilityAndLeadership)
{
    struct Case {
        bool available;
        bool leader;
        std::uint32_t name;
        std::uint32_t rest;
    };
    // Two rules meet here. Leadership turns the name yellow even for an unavailable member;
    // otherwise the name follows availability like the map name and the level, white or grey. The
    // template's level text is black (ff000000), so these colours also show that the slot's colour
    // replaces the cloned one.
    for (const Case& c : {Case{true, false, 0xFFFFFFFFu, 0xFFFFFFFFu}, Case{false, false, 0xFF909090u, 0xFF909090u},
                          Case{false, true, 0xFFFFFF00u, 0xFF909090u}, Case{true, true, 0xFFFFFF00u, 0xFFFFFFFFu}}) {
        // A fresh layout for each case, so that M is again without children when the template is
        // copied into it.
        Build(PartyLayout());
        Show("M", Member(c.available, c.leader));
        EXPECT_EQ(Text("M_pcname_panel").text, "Ann");
        EXPECT_EQ(Text("M_pcname_panel").color, c.name) << c.available << c.leader;
        EXPECT_EQ(Text("M_mapname_panel").text, "[ Harbor ]");
        EXPECT_EQ(Text("M_mapname_panel").color, c.rest);
        EXPECT_EQ(Text("M_level_panel").text, "Lv.31");
        EXPECT_EQ(Text("M_level_panel").color, c.rest);
    }
    // This reads the slot left by the last case; the hit points are the same in all four. The full
    // width is the template's maxsize, not the 100 in its rectangle: 0.5 * 80 = 40.
    EXPECT_EQ(Width("M_hp_processbar"), 40) << "half of the template's 80";
    // The desc's rectangle is relative to the parent, so the clone keeps the template's numbers
    // although M itself lies 50 lower than S.
    EXPECT_EQ(Named("M_level_panel")->GetDesc().rect, Named("S_level_panel")->GetDesc().rect);
    EXPECT_EQ(Slot("M")->GetType(), 7);
}

TEST_F(PartyTest, TheClassPanelShowsTheTemplatesPictureOfTheMembersClass)
{
    // Class 1 finds the picture keyed "archeress" and class 7 the one keyed by number. M and N
    // declare no class pictures, so both come from S.
    Show("M", Member(true, false));
    EXPECT_EQ(Drawn("M_classtype_panel").imageIndex, 31);
    PartyMemberInfo other = Member(true, false);
    other.classType = 7;
    Show("N", other);
    EXPECT_EQ(Drawn("N_classtype_panel").imageIndex, 37);
}

TEST_F(PartyTest, AfterTheTemplateClosesItHasNoClassPictures)
{
    // Closing empties the class pictures but leaves the child panels, so the copy still works.
    // With no picture found for class 1, the cloned panel keeps the index 30 it was cloned with.
    Slot("S")->Close();
    EXPECT_EQ(Slot("S")->FindClassImage(1), nullptr);
    Show("M", Member(true, false));
    EXPECT_EQ(Drawn("M_classtype_panel").imageIndex, 30) << "the template panel's own picture";
}

TEST_F(PartyTest, PressesRaiseTheSlotsEvent)
{
    // The leave button and the level panel exist only as clones, so the member must be shown
    // before they can be pressed.
    Show("M", Member(true, false));
    EXPECT_TRUE(Mouse("M_forceleave_btn", 1));
    EXPECT_TRUE(Mouse("M_level_panel", 1));
    EXPECT_TRUE(Mouse("M", 1));
    EXPECT_FALSE(Mouse("M", 3));
    // The last number tells where the press landed: 5 for the leave button, 7 for the level panel
    // and for the slot itself. The unhandled kind 3 adds no line.
    EXPECT_THAT(events.lines, ElementsAre("7 M 1 5", "7 M 1 7", "7 M 1 7"));
    events.lines.clear();

    PartyMemberInfo empty;
    empty.empty = true;
    ControlProperty property;
    property.slot.member = empty;
    // N has no pictures in the layout, so the property brings them: states 0, 1 and 2 with indexes
    // 1, 2 and 3. An empty slot without the hover look rests on state 2, hence index 3 below.
    property.slot.images = {{0, {0, 1, 1}}, {1, {0, 1, 2}}, {2, {0, 1, 3}}};
    Slot("N")->ApplyProperty(property);
    EXPECT_EQ(Drawn("N").imageIndex, 3) << "an empty slot without the hover look";
    // The press is consumed, yet an empty slot raises no event for it.
    EXPECT_TRUE(Mouse("N", 1));
    EXPECT_THAT(events.lines, IsEmpty());
}

TEST_F(PartyTest, AnEmptySlotWithTheHoverLookLightsWhileTheCursorIsOnIt)
{
    PartyMemberInfo empty;
    empty.empty = true;
    empty.hoverWhenEmpty = true;
    ControlProperty property;
    property.slot.member = empty;
    property.slot.images = {{0, {0, 1, 1}}, {1, {0, 1, 2}}, {2, {0, 1, 3}}};
    Slot("N")->ApplyProperty(property);
    EXPECT_EQ(Drawn("N").imageIndex, 1);
    // The picture changes from state 0 to state 1 although the message is reported as not handled,
    // so the return value does not tell whether the look changed.
    EXPECT_FALSE(Mouse("N", CMouseEventMsg::kEnter));
    EXPECT_EQ(Drawn("N").imageIndex, 2);
}

TEST_F(PartyTest, MissingTemplatesAreReportedAndMissingChildrenCloneNothing)
{
    // The first call lacks the template and the second the member; either one trips the same
    // condition and clones nothing. The third call has both, so a template without children is
    // accepted without a trap.
    Slot("M")->CopyLayout(nullptr, nullptr);
    Slot("M")->CopyLayout(Slot("N"), nullptr);
    EXPECT_TRUE(Named("M")->GetChildren().empty());
    const PartyMemberInfo member = Member(true, false);
    Slot("M")->CopyLayout(Slot("N"), &member);
    EXPECT_TRUE(Named("M")->GetChildren().empty()) << "a template without children";
    EXPECT_THAT(traps, ElementsAre("i_pBaseCtrl && i_pPCInfo", "i_pBaseCtrl && i_pPCInfo"));
}

TEST_F(PartyTest, TheStatePanelShowsNameLevelHitPointsAndClass)
{
    auto* state = ControlNamed<PartyState>("P");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetType(), 9);
    EXPECT_EQ(state->GetStateCount(), 3);
    EXPECT_FALSE(Mouse("P", 1));
    // Name, level, hit points and class are written to the P_ children, which this copy creates
    // from the B_ ones, so it has to precede the setters.
    state->CopyLayout(Named("B"));
    for (const char* name : {"P_bg", "P_pcname", "P_level", "P_class", "P_hp"})
        EXPECT_NE(window->FindByName(name), nullptr) << name;
    state->SetName("Bo", true);
    EXPECT_EQ(Text("P_pcname").text, "Bo");
    EXPECT_EQ(Text("P_pcname").color, 0xFFFFFF00u);
    // SetName replaces the text and colour but leaves the rest of the cloned title, here the
    // fontIndex 3 of B_pcname.
    EXPECT_EQ(Text("P_pcname").font, 3) << "the title is kept";
    state->SetName("Bo", false);
    EXPECT_EQ(Text("P_pcname").color, 0xFFFFFFFFu);
    state->SetLevel(12);
    EXPECT_EQ(Text("P_level").text, "LV.12");
    // The width is the percentage of the template's maxsize: 50 / 100 * 60 = 30.
    state->SetHpPercent(50.0f);
    EXPECT_EQ(Width("P_hp"), 30);
    // The picture comes from the stateimage that P itself declares under key 2, not from the
    // template as with a slot's class pictures.
    state->SetClass(2);
    EXPECT_EQ(Drawn("P_class").imageIndex, 9);
    state->SetClass(5);
    EXPECT_EQ(Drawn("P_class").imageIndex, 0) << "a class without a picture clears it";
    EXPECT_EQ(Drawn("P_class").imageId, 0);
}

TEST_F(PartyTest, AStateTemplateChildOfAnotherKindIsNotCloned)
{
    Build(PartyLayout("panel"));
    auto* state = ControlNamed<PartyState>("P");
    state->CopyLayout(Named("B"));
    // B_hp is a panel in this layout, so it is skipped by kind, while its siblings are cloned as
    // before.
    EXPECT_EQ(window->FindByName("P_hp"), nullptr);
    EXPECT_NE(window->FindByName("P_class"), nullptr);
    // With no P_hp to resize, the call does nothing. It leaves no trap either: the single entry
    // expected below belongs to the null template.
    state->SetHpPercent(10.0f);
    state->CopyLayout(nullptr);
    EXPECT_THAT(traps, ElementsAre("i_pBaseComposite != NULL"));
}

} // namespace
