// The party windows: the party sheet's slots made from its templates, the role controls, the slot
// presses, the boxes and their answers; the party state window's entries for the other members.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/party/provider.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/party.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/partystatewnd.h"
#include "module/uihandler/handler/common/partywnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "player_stub.h"
#include "share/logicobject/creature/pc/provider.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IParty;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::PartyStateWnd;
using Framework::UIHandler::Handler::Common::PartyWnd;
using testing::ElementsAre;
using testing::IsEmpty;

// The party UI handler over the real party data; the requests are written into `calls`.
class FakePartyUI final : public IParty::IUIHandler {
public:
    // Only a reference to the data is kept, so the data must outlive this object, and a change
    // made through Form is visible to the window at its next read.
    explicit FakePartyUI(const IParty::IReference& data) : m_Data(data) { Register(this); }
    ~FakePartyUI() override { Unregister(); }

    bool IsShown() const override { return shown; }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    std::uint32_t GetMyID() const override { return m_Data.GetMyID(); }
    std::uint32_t GetState() const override { return m_Data.GetState(); }
    std::string GetPartyName() const override { return m_Data.GetPartyName(); }
    std::uint8_t GetItemWay() const override { return m_Data.GetItemWay(); }
    std::uint32_t GetLeaderID() const override { return m_Data.GetLeaderID(); }
    // The walks over the members; the ones still out are counted.
    IParty::IReference::IIterator* CreateIterator() const override
    {
        // The counter goes up for each iterator given out and down for each one returned, so 0
        // after a refresh means that no walk was left open. It is mutable because both methods are
        // const.
        ++walksOut;
        return m_Data.CreateIterator();
    }
    void ReleaseIterator(IParty::IReference::IIterator* iterator) const override
    {
        --walksOut;
        m_Data.ReleaseIterator(iterator);
    }
    // std::to_string has no overload for 8-bit values; the byte is promoted to int, so the rule is
    // written as a number and not as a character.
    void Create(const std::string& name, std::uint8_t way) override { calls.push_back("create " + name + " " + std::to_string(way)); }
    void Leave() override { calls.push_back("leave"); }
    void Expel(std::uint32_t id) override { calls.push_back("expel " + std::to_string(id)); }
    void Rename(const std::string& name) override { calls.push_back("rename " + name); }
    void Delegate(std::uint32_t id) override { calls.push_back("delegate " + std::to_string(id)); }
    void SetItemWay(std::uint8_t way) override { calls.push_back("way " + std::to_string(way)); }
    void Disband() override { calls.push_back("disband"); }

    // Show and Hide only record the call and leave this flag alone. A test sets it by hand to
    // stand for a party sheet that is already closed.
    bool shown = true;
    std::vector<std::string> calls;
    mutable int walksOut = 0;

private:
    const IParty::IReference& m_Data;
};

// Writes into the party fake's list, so one comparison checks the order of requests across both
// handlers, as with "hide" before "show guild".
class FakeGuildShow final : public Framework::GameHandler::IGuild::IUIHandler {
public:
    explicit FakeGuildShow(std::vector<std::string>& calls) : m_Calls(calls) { Register(this); }
    ~FakeGuildShow() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override { m_Calls.push_back("show guild"); }
    void Hide() override {}

private:
    std::vector<std::string>& m_Calls;
};

// ShownRoleControls reports in this order, so the expected lists in the tests must keep it too.
const char* const kRoleControls[] = {"btn_partyname",      "btn_partyleadertrust", "btn_partyunion",   "btn_partydisband",
                                     "btn_partysecession", "combo_partyitemway",   "lbl_partyitemway"};

// Both windows run against real party data that is reached through the recording handler. The
// constructor stores the layouts and names the local player; a test then fills the party with Form
// and opens a window by its message.
class PartyWindowsTest : public WindowHandlersTest {
protected:
    PartyWindowsTest()
    {
        shelf.PutScript("UI/Game2/ui_partyinfo.txt", SheetLayout());
        // The "state0" entry is the template for the further ones: its children carry its id as a
        // prefix, which lets a copy's children be found as "state1_hp" and so on.
        std::vector<std::string> state = {"<window> name state rect 0 0 120 400 </window>",
                                          "<partystate> id state0 rect 0 10 100 60 maxstate 3",
                                          "  <stateimage> key 2 screen cls index 9 </stateimage>",
                                          "  <panel> id state0_bg rect 0 0 100 60 </panel>",
                                          "  <panel> id state0_pcname rect 0 0 60 20 </panel>",
                                          "  <panel> id state0_level rect 60 0 40 20 </panel>",
                                          "  <panel> id state0_class rect 0 20 20 20 </panel>",
                                          "  <processbar> id state0_hp rect 20 30 80 5 maxsize 80 </processbar>",
                                          "</partystate>"};
        // Eight icon panels stand side by side, 12 apart, so panel 3 starts at 36. They belong to
        // the window and not to an entry, so all members share them.
        for (int i = 0; i < 8; ++i)
            state.push_back(Util::Format("<panel> id pan_status_%d rect %d 380 12 12 <image> screen icon index 0 color ff </image> </panel>", i, i * 12));
        shelf.PutScript("UI/Game2/ui_partystate.txt", state);
        me->SetName("Me");
        player.pc = me;
    }
    // The body runs before the members are destroyed, so the factory still exists when it takes
    // back the creature it made under id 1.
    ~PartyWindowsTest() override { pcs.Release(1, me); }

    // The sheet layout; `without` names a control left out.
    static std::vector<std::string> SheetLayout(const std::string& without = "")
    {
        // The two hidden slot controls are templates. The window makes its visible slots from
        // them, numbered from 1, and the "_0" in the child ids becomes the slot's number.
        std::vector<std::string> lines = {
            "<window> name party rect 0 0 300 400 </window>",
            "<slotctrl> id pcinfoslot_0 rect 10 30 200 40 visible false",
            "  <image> key 0 screen slot index 1 </image> <image> key 2 screen slot index 3 </image>",
            "  <classimage> key archeress screen cls index 31 </classimage>",
            "  <panel> id pcinfoslot_0_classtype_panel rect 0 0 20 20 </panel>",
            "  <panel> id pcinfoslot_0_level_panel rect 20 0 20 20 </panel>",
            "  <panel> id pcinfoslot_0_pcname_panel rect 40 0 60 20 </panel>",
            "  <panel> id pcinfoslot_0_mapname_panel rect 100 0 50 20 </panel>",
            "  <button> id pcinfoslot_0_forceleave_btn rect 150 0 20 20 </button>",
            "  <processbar> id pcinfoslot_0_hp_processbar rect 0 30 100 5 maxsize 80 </processbar>",
            "</slotctrl>",
            "<slotctrl> id emptyslot_0 rect 10 30 200 40 visible false <image> key 2 screen slot index 5 </image> </slotctrl>",
            "<panel> id panel_partyname rect 10 0 100 20 </panel>",
            "<combobox> id combo_partyitemway rect 10 300 106 20 <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 20 </nodeinfo>",
            "  <iteminfo> rect 0 20 106 18 <item> index 0 data 0 text Free </item> <item> index 1 data 1 text Turns </item>",
            "  <item> index 2 data 300 text Odd </item> </iteminfo> </combobox>",
            "<label> id lbl_partyitemway rect 120 300 80 20 </label>"};
        for (const char* button : {"btn_partyname", "btn_partyleadertrust", "btn_partyunion", "btn_partydisband",
                                   "btn_partysecession", "btn_exit", "tab_guild"})
            lines.push_back(Util::Format("<button> id %s rect 0 350 40 16 </button>", button));
        // The search text ends in a space, so an id that is only the beginning of a longer one
        // doesn't match: "pcinfoslot_0" leaves "pcinfoslot_0_level_panel" alone. Only the first
        // matching line goes, and the loop must stop there because erase makes the iterator
        // invalid.
        if (!without.empty())
            for (auto it = lines.begin(); it != lines.end(); ++it)
                if (it->find("id " + without + " ") != std::string::npos) {
                    lines.erase(it);
                    break;
                }
        return lines;
    }

    // Members 11, 12, ... named "P11", ... of class 1, level 20 + i, on the same map; the player
    // is member `own` (named "Me") when given.
    void Form(std::uint32_t role, std::uint32_t count, std::uint32_t leader = 11, std::uint32_t own = 0)
    {
        // Clearing first lets a test call Form again to turn the running party into another one.
        // The windows don't notice until they are refreshed.
        data.ClearMembers();
        data.SetState(role);
        data.SetPartyName("Band");
        data.SetLeaderID(leader);
        // Member ids start at 11, so the default 0 matches nobody and the party has no member
        // called "Me".
        data.SetMyID(own);
        data.SetItemWay(1);
        for (std::uint32_t i = 0; i < count; ++i) {
            IParty::PartyMemberInfo member;
            member.dwId = 11 + i;
            member.dwLevel = 20 + i;
            member.dwClass = 1;
            member.strName = member.dwId == own ? "Me" : "P" + std::to_string(member.dwId);
            member.fHP = 0.5f;
            member.bySameMap = 1;
            // The first status differs for each member: 1, 2, 3 and so on. The fourth is 0 for the
            // first, third and fifth member and 7 for those between. The icons shown therefore
            // tell whose status was read.
            member.byStatus[0] = static_cast<std::uint8_t>(i + 1);
            member.byStatus[3] = static_cast<std::uint8_t>(i % 2 * 7);
            data.AddMember(member);
        }
    }

    template <typename Wnd>
    Wnd* OpenByMessage(Framework::System::IMessage* show)
    {
        // The window isn't created directly: the offered message has to open it, and the lookup by
        // id afterwards gives null if it didn't.
        Offer(show);
        return dynamic_cast<Wnd*>(Registry().Find(Wnd::kId));
    }
    PartyWnd* OpenSheet() { return OpenByMessage<PartyWnd>(new GM::Party::ShowUI()); }
    PartyStateWnd* OpenState() { return OpenByMessage<PartyStateWnd>(new GM::Party::ShowStatus()); }
    // The result tells only whether the window took the message. Both party windows answer false
    // and still update themselves, so tests check the contents separately.
    static bool Refresh(Framework::UI::IUIHandler& wnd) { return wnd.OnMessage(std::make_unique<GM::Party::RefreshAll>().get()); }

    static bool Visible(const Framework::UI::IUIHandler& wnd, const std::string& name)
    {
        // A control that is missing and one that is hidden both give false. Where the difference
        // matters, a test uses FindComposite.
        Framework::UI::IControl::IComposite* composite = FindComposite(wnd, name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    std::vector<std::string> ShownRoleControls(const PartyWnd& wnd)
    {
        std::vector<std::string> shown;
        for (const char* name : kRoleControls)
            if (Visible(wnd, name))
                shown.emplace_back(name);
        return shown;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        // Each posted box becomes "layout code owner", such as "ui_partyunion.txt 258 3". The code
        // is written in decimal.
        for (const auto* box : kernel.PostedOf<GM::MsgBox::ShowUI>())
            boxes.push_back(box->m_strLayout + " " + std::to_string(box->m_wCode) + " " + std::to_string(box->m_nOwner));
        return boxes;
    }
    bool Press(PartyWnd& wnd, std::int32_t slot, std::int32_t parameter)
    {
        // The event carries the control's real name, so a press reaches the slot whether it was
        // made from the member or the empty template. A key without a slot sends "none". The
        // parameter tells what was pressed: 5 is the force-leave button and 7 a plain click.
        const std::string name = wnd.GetSlot(slot) != nullptr ? wnd.GetSlot(slot)->GetComposite()->GetName() : "none";
        return wnd.OnEvent(IControl::kSlotCtrl, name, 1, parameter);
    }
    std::string PanelText(const Framework::UI::IUIHandler& wnd, const std::string& name)
    {
        auto* panel = FindControl<Framework::UI::Control::Panel>(wnd, name);
        return panel != nullptr ? panel->GetTitle().text : "<none>";
    }

    // The order of these members matters. `party` refers to `data`, `guild` writes into the list
    // in `party`, and `me` is made by `pcs`, so each must be declared after the one it uses.
    // Destruction then runs the other way round.
    Framework::GameHandler::Party::Reference data;
    FakePartyUI party{data};
    FakeGuildShow guild{party.calls};
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* me = pcs.Create(1, nullptr);
    StubPlayer player;
};

TEST_F(PartyWindowsTest, APartyOfThreeFillsThreeMemberSlotsBelowTheTemplate)
{
    // The leader is member 12, the second one, so the leader mark must come from the id and not
    // from the first place in the list.
    Form(IParty::kLeader, 3, 12);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    // Slot keys start at 1 because 0 belongs to the templates. With three members, keys 1 to 3 are
    // member slots and the rest are empty ones.
    for (std::int32_t key = 1; key <= PartyWnd::kSlots; ++key) {
        const std::string name = Util::Format(key <= 3 ? "pcinfoslot_%d" : "emptyslot_%d", key);
        Framework::UI::IControl::IComposite* slot = FindComposite(*wnd, name);
        ASSERT_NE(slot, nullptr) << name;
        ASSERT_EQ(wnd->GetSlot(key), slot->GetControl()) << name;
        EXPECT_TRUE(slot->GetDesc().visible) << name;
        const Framework::UI::Rect rect = slot->GetDesc().rect;
        // The first slot lies exactly on the template's place, and each further one is 40 lower,
        // the template's height: key 1 is at 30, key 2 at 70 and key 3 at 110.
        EXPECT_EQ(rect.top, 30 + (key - 1) * 40) << name;
        EXPECT_EQ(rect.bottom - rect.top, 40) << name;
        EXPECT_EQ(wnd->GetSlot(key)->GetMember().empty, key > 3) << name;
    }
    EXPECT_EQ(wnd->GetSlot(1)->GetMember().name, "P11");
    EXPECT_FALSE(wnd->GetSlot(1)->GetMember().leader);
    EXPECT_TRUE(wnd->GetSlot(2)->GetMember().leader);
    EXPECT_EQ(PanelText(*wnd, "pcinfoslot_3_pcname_panel"), "P13");
    EXPECT_FALSE(Visible(*wnd, "pcinfoslot_0")) << "the templates stay as the layout has them";

    // A shrunken party: the refresh is not taken and leaves no slot of the old party behind.
    Form(IParty::kLeader, 1, 11);
    // False only means that the message is left for others as well. The checks below show that the
    // slots were rebuilt: key 2 is now an empty slot, and the old member slot of that number is
    // gone.
    EXPECT_FALSE(Refresh(*wnd));
    EXPECT_EQ(FindComposite(*wnd, "pcinfoslot_2"), nullptr);
    EXPECT_NE(FindComposite(*wnd, "emptyslot_2"), nullptr);
    EXPECT_EQ(wnd->GetSlot(1)->GetMember().characterId, 11u);
    EXPECT_THAT(traps, IsEmpty());
}

TEST_F(PartyWindowsTest, TheRoleControlsFollowTheRole)
{
    struct Case {
        std::uint32_t role;
        std::vector<std::string> shown;
        std::string name;
    };
    // Role 7 is none of the known ones: every role control hides, yet the party name still shows.
    // Only without a party does the name go blank, although the data still holds "Band".
    const Case cases[] = {
        {IParty::kNoParty, {"btn_partyunion", "combo_partyitemway"}, ""},
        {IParty::kLeader, {"btn_partyname", "btn_partyleadertrust", "btn_partysecession", "combo_partyitemway"}, "Band"},
        {IParty::kMember, {"btn_partysecession", "lbl_partyitemway"}, "Band"},
        {7, {}, "Band"},
    };
    Form(IParty::kNoParty, 0);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    // One window runs through all the roles, so a control that the last role showed and the new
    // one doesn't must be hidden again by the refresh.
    for (const Case& c : cases) {
        data.SetState(c.role);
        Refresh(*wnd);
        EXPECT_EQ(ShownRoleControls(*wnd), c.shown) << c.role;
        EXPECT_EQ(PanelText(*wnd, "panel_partyname"), c.name) << c.role;
    }
    auto* label = FindControl<Framework::UI::Control::Label>(*wnd, "lbl_partyitemway");
    ASSERT_NE(label, nullptr);
    // Form sets the item rule to 1, and the combo box entry at position 1 has the text "Turns".
    EXPECT_EQ(label->GetTitle().text, "Turns") << "the item rule's position in the combo box";
}

TEST_F(PartyWindowsTest, PlayerChosenNamesAreShownAsWrittenNotReadAsMarkup)
{
    Form(IParty::kLeader, 2, 11, 11);
    data.SetPartyName("<color=255>B\\d>");
    IParty::PartyMemberInfo member;
    member.dwId = 20;
    member.strName = "<b>x";
    data.AddMember(member);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    // Each character that markup would react to is replaced by a code: the less-than sign by
    // [:GT:], the greater-than sign by [:LT:] and the backslash by [:BS:]. The doubled backslash
    // in the source is a single one in the name, hence one [:BS:].
    EXPECT_EQ(PanelText(*wnd, "panel_partyname"), "[:GT:]color=255[:LT:]B[:BS:]d[:LT:]");
    EXPECT_EQ(wnd->GetSlot(3)->GetMember().name, "[:GT:]b[:LT:]x");
    EXPECT_EQ(PanelText(*wnd, "pcinfoslot_3_pcname_panel"), "[:GT:]b[:LT:]x");
    PartyStateWnd* state = OpenState();
    ASSERT_NE(state, nullptr);
    Refresh(*state);
    // The player is member 11 and is left out of the state window, so P12 takes entry 0 and the
    // member with the markup name takes entry 1.
    EXPECT_EQ(PanelText(*state, "state1_pcname"), "[:GT:]b[:LT:]x");
}

TEST_F(PartyWindowsTest, AMissingRoleControlIsReportedOnceAndTheOthersStillFollow)
{
    // The window reads its layout when it opens, so the shortened one has to be stored first.
    shelf.PutScript("UI/Game2/ui_partyinfo.txt", SheetLayout("btn_partyname"));
    Form(IParty::kLeader, 2, 11, 11);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    Refresh(*wnd);
    // The update first hides the control and then shows it for the leader, and each of the two
    // attempts makes its own report. The window was opened and refreshed, yet neither text appears
    // twice.
    EXPECT_THAT(traps, ElementsAre("SetControllerVisible( \"btn_partyname\" , FALSE )",
                                   "SetControllerVisible( \"btn_partyname\" , TRUE )"));
    EXPECT_EQ(ShownRoleControls(*wnd), (std::vector<std::string>{"btn_partyleadertrust", "btn_partysecession", "combo_partyitemway"}));
}

TEST_F(PartyWindowsTest, ForceLeaveExpelsOnlyAsTheLeaderAndNeverOneself)
{
    Form(IParty::kMember, 3, 11, 12);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    // The press is taken, but a member who doesn't lead can neither expel nor select.
    EXPECT_TRUE(Press(*wnd, 3, 5));
    EXPECT_THAT(party.calls, IsEmpty());
    EXPECT_FALSE(wnd->GetSlot(3)->GetMember().selected) << "a member's press does nothing";

    // The player is now the leader as member 12, in slot 2. The window needs the refresh to take
    // over the new role and marks.
    Form(IParty::kLeader, 3, 12, 12);
    Refresh(*wnd);
    EXPECT_TRUE(Press(*wnd, 3, 5));
    // Slot 2 is the player's own: the same press sends no expel and only moves the selection
    // there, away from slot 3.
    EXPECT_TRUE(Press(*wnd, 2, 5));
    EXPECT_THAT(party.calls, ElementsAre("expel 13"));
    EXPECT_TRUE(wnd->GetSlot(2)->GetMember().selected);
    EXPECT_FALSE(wnd->GetSlot(3)->GetMember().selected);

    // A plain click selects; a press naming no slot is reported and changes nothing.
    EXPECT_TRUE(Press(*wnd, 1, 7));
    EXPECT_TRUE(wnd->GetSlot(1)->GetMember().selected);
    EXPECT_FALSE(wnd->GetSlot(2)->GetMember().selected);
    // The lookup fails and is reported as "pSlotCtrl". The event still counts as taken, and the
    // selection stays on slot 1.
    EXPECT_TRUE(wnd->OnEvent(IControl::kSlotCtrl, "pcinfoslot_9", 1, 5));
    EXPECT_THAT(traps, ElementsAre("pSlotCtrl"));
    EXPECT_TRUE(wnd->GetSlot(1)->GetMember().selected);
    EXPECT_FALSE(wnd->OnEvent(IControl::kSlotCtrl, "pcinfoslot_1", 2, 0));
}

TEST_F(PartyWindowsTest, LeaderTrustHandsOverToAnotherSelectedMemberElseAsks)
{
    Form(IParty::kLeader, 3, 11, 11);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    // Nobody is selected yet, so there is no one to hand over to and the window opens the question
    // box.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_partyleadertrust", 1, 0));
    // Slot 1 is the player, member 11. Selecting oneself counts as no choice, so the next click
    // opens the same box again.
    Press(*wnd, 1, 7);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_partyleadertrust", 1, 0));
    EXPECT_THAT(party.calls, IsEmpty());
    EXPECT_THAT(Boxes(), ElementsAre("ui_partyleadertrust.txt 262 3", "ui_partyleadertrust.txt 262 3"));
    Press(*wnd, 3, 7);
    // Slot 3 is member 13, so the request goes out at once and the number of boxes stays at two.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_partyleadertrust", 1, 0));
    EXPECT_THAT(party.calls, ElementsAre("delegate 13"));
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(PartyWindowsTest, TheButtonsOpenTheirBoxesByRole)
{
    struct Case {
        std::uint32_t role;
        const char* button;
        std::vector<std::string> boxes;
    };
    // The secession button opens the leave box for a member. The disband and name buttons open
    // theirs for the leader, while for a member they are taken without opening a box.
    const Case cases[] = {
        {IParty::kNoParty, "btn_partyunion", {"ui_partyunion.txt 258 3"}},
        {IParty::kMember, "btn_partysecession", {"ui_partysecession.txt 260 3"}},
        {IParty::kLeader, "btn_partydisband", {"ui_partydisband.txt 259 3"}},
        {IParty::kMember, "btn_partydisband", {}},
        {IParty::kLeader, "btn_partyname", {"ui_partyname.txt 257 3"}},
        {IParty::kMember, "btn_partyname", {}},
    };
    Form(IParty::kNoParty, 0);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    for (const Case& c : cases) {
        kernel.posted.clear();
        // There is no refresh after the role changes, so the button handler has to read the role
        // at the time of the click and can't rely on which buttons are visible.
        data.SetState(c.role);
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, c.button, 1, 0)) << c.button;
        EXPECT_EQ(Boxes(), c.boxes) << c.button << " " << c.role;
    }
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_partyunion", 4, 0));
    // A button only puts the question. The request goes to the party when the box's answer comes
    // back through OnModalResult.
    EXPECT_THAT(party.calls, IsEmpty());
}

TEST_F(PartyWindowsTest, BoxAnswersComeBackByTheirLowByte)
{
    Form(IParty::kLeader, 2, 11, 11);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    // The owner is checked first: an answer for another window is refused, while for this one a
    // result of 0 or the unknown code 9 is taken and does nothing.
    EXPECT_FALSE(wnd->OnModalResult(46, 1, 1, "x")) << "another owner's box";
    EXPECT_TRUE(wnd->OnModalResult(PartyWnd::kId, 1, 0, "x")) << "result 0";
    EXPECT_TRUE(wnd->OnModalResult(PartyWnd::kId, 9, 1, "x"));
    EXPECT_THAT(party.calls, IsEmpty());
    // The boxes were posted with codes such as 257, 259 and 260, and the answers return only the
    // low byte: 257 is 256 + 1, so it comes back as 1 and renames. In the same way 3 disbands and
    // 4 leaves.
    for (std::uint8_t code : {1, 3, 4})
        EXPECT_TRUE(wnd->OnModalResult(PartyWnd::kId, code, 1, "Wolves"));
    EXPECT_THAT(party.calls, ElementsAre("rename Wolves", "disband", "leave"));

    // A new party takes the combo box's chosen rule, or the current one for data past a byte.
    auto* combo = FindControl<Framework::UI::Control::ComboBox>(*wnd, "combo_partyitemway");
    ASSERT_NE(combo, nullptr);
    party.calls.clear();
    // The current rule 4 differs from every value in the combo box, so it shows up in a request
    // only when the fallback was used.
    data.SetItemWay(4);
    combo->SelectItem(0);
    wnd->OnModalResult(PartyWnd::kId, PartyWnd::kCreateBox & 0xFF, 1, "Wolves");
    // This entry holds 300, which doesn't fit the one-byte rule. Cutting it down would give 300 -
    // 256 = 44; the window uses the party's current rule, 4, instead.
    combo->SelectItem(2);
    wnd->OnModalResult(PartyWnd::kId, PartyWnd::kCreateBox & 0xFF, 1, "Owls");
    EXPECT_THAT(party.calls, ElementsAre("create Wolves 0", "create Owls 4"));
}

TEST_F(PartyWindowsTest, ExitGuildTabComboAndClose)
{
    Form(IParty::kMember, 2, 11, 12);
    PartyWnd* wnd = OpenSheet();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "combo_partyitemway", 1, 1));
    EXPECT_THAT(party.calls, IsEmpty()) << "only the leader sets the rule";
    // Only the data changes here, without a refresh, so the combo box handler must ask for the
    // role at each event.
    data.SetState(IParty::kLeader);
    EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "combo_partyitemway", 1, 300)) << "data past a byte sets nothing";
    EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "combo_partyitemway", 1, 1));
    // The exit button and OnClose each ask for one hide, and the guild tab hides the party sheet
    // before it shows the guild. Since the fake stays "shown", all three hides are recorded.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "tab_guild", 1, 0));
    EXPECT_TRUE(wnd->OnClose());
    EXPECT_THAT(party.calls, ElementsAre("way 1", "hide", "hide", "show guild", "hide"));
    party.calls.clear();
    // With the sheet already hidden, OnClose returns false and the exit button is still taken, but
    // neither asks for another hide.
    party.shown = false;
    EXPECT_FALSE(wnd->OnClose());
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_THAT(party.calls, IsEmpty());
}

TEST_F(PartyWindowsTest, TheStateWindowShowsTheOtherMembers)
{
    // The player is member 12, in the middle of the list. The entries must close the gap, so 11
    // goes to entry 0 and 13 to entry 1.
    Form(IParty::kMember, 3, 13, 12);
    PartyStateWnd* wnd = OpenState();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(Refresh(*wnd));
    EXPECT_EQ(wnd->GetEntryCount(), 2u);
    EXPECT_EQ(PanelText(*wnd, "state0_pcname"), "P11");
    EXPECT_EQ(PanelText(*wnd, "state1_pcname"), "P13");
    // Member 13 is the third one made, and its level is 20 + 2.
    EXPECT_EQ(PanelText(*wnd, "state1_level"), "LV.22");
    EXPECT_EQ(FindComposite(*wnd, "state2"), nullptr) << "never the player";
    auto* leader = FindControl<Framework::UI::Control::Panel>(*wnd, "state1_pcname");
    auto* other = FindControl<Framework::UI::Control::Panel>(*wnd, "state0_pcname");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(other, nullptr);
    // Only the leader's name has its own color; member 13 leads, so it is entry 1 and not the
    // first one.
    EXPECT_EQ(leader->GetTitle().color, 0xFFFFFF00u);
    EXPECT_EQ(other->GetTitle().color, 0xFFFFFFFFu);

    // The new entry below the template: i x its bottom, 76 high, with the template's children.
    Framework::UI::IControl::IComposite* entry = FindComposite(*wnd, "state1");
    ASSERT_NE(entry, nullptr);
    // The template starts at 10 and is 60 high, so its bottom is 70, and entry 1 begins at 1 x 70.
    EXPECT_EQ(entry->GetDesc().rect.top, 70);
    EXPECT_EQ(entry->GetDesc().rect.bottom, 70 + PartyStateWnd::kEntryHeight);
    EXPECT_NE(FindComposite(*wnd, "state1_hp"), nullptr);

    // One set of status panels, showing the last member's icons.
    EXPECT_TRUE(Visible(*wnd, "pan_status_0"));
    auto* status = FindControl<Framework::UI::Control::Panel>(*wnd, "pan_status_0");
    ASSERT_NE(status, nullptr);
    // Member 13 has 3 as its first status, where member 11 has 1 and the player has 2, so 3 proves
    // whose icons are left at the end. The color is the one from the layout.
    EXPECT_EQ(status->GetImage().index, 3);
    EXPECT_EQ(status->GetImage().color, 0xFFu);
    // A status of 0 hides its panel. Member 13 has 0 in the fourth place, while the player's 7
    // there would have shown it.
    EXPECT_FALSE(Visible(*wnd, "pan_status_3"));
    EXPECT_FALSE(Visible(*wnd, "pan_status_1"));
}

// Both windows walk the members through the party UI handler, not the party data, and give every
// walk back.
TEST_F(PartyWindowsTest, BothWindowsWalkTheMembersThroughThePartyHandler)
{
    Form(IParty::kMember, 3, 13, 12);
    // Other, empty party data takes the data's place: a window that read it would show nobody.
    Framework::GameHandler::Party::Reference other;
    PartyStateWnd* state = OpenState();
    PartyWnd* sheet = OpenSheet();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(Refresh(*state));
    EXPECT_FALSE(Refresh(*sheet));
    EXPECT_EQ(state->GetEntryCount(), 2u);
    EXPECT_EQ(PanelText(*state, "state1_pcname"), "P13");
    EXPECT_EQ(sheet->GetSlot(3)->GetMember().name, "P13");
    // Each window has walked the members by now, and every iterator must have gone back through
    // the same handler that gave it out.
    EXPECT_EQ(party.walksOut, 0);
}

TEST_F(PartyWindowsTest, TheStateWindowShrinksWithTheParty)
{
    // The player is the last member, 14, so three others fill the entries 0 to 2.
    Form(IParty::kMember, 4, 11, 14);
    PartyStateWnd* wnd = OpenState();
    ASSERT_NE(wnd, nullptr);
    Refresh(*wnd);
    EXPECT_EQ(wnd->GetEntryCount(), 3u);
    EXPECT_NE(FindComposite(*wnd, "state2"), nullptr);

    // Member 11 is the only other one now. The surplus entries must be removed and not just
    // hidden, which is why the lookups below expect null.
    Form(IParty::kMember, 2, 11, 12);
    Refresh(*wnd);
    EXPECT_EQ(wnd->GetEntryCount(), 1u);
    EXPECT_EQ(FindComposite(*wnd, "state2"), nullptr);
    EXPECT_EQ(FindComposite(*wnd, "state1"), nullptr);
    EXPECT_EQ(PanelText(*wnd, "state0_pcname"), "P11");
    ASSERT_NE(wnd->GetWindow()->GetComposite(), nullptr);
    EXPECT_TRUE(wnd->GetWindow()->GetComposite()->GetDesc().visible);

    // The player is alone, so there is nobody to show. The root is hidden, but entry 0 stays
    // because it is the template from which later entries are made.
    Form(IParty::kMember, 1, 11, 11);
    Refresh(*wnd);
    EXPECT_FALSE(wnd->GetWindow()->GetComposite()->GetDesc().visible) << "one member hides the root";
    EXPECT_NE(FindComposite(*wnd, "state0"), nullptr);

    // Growing again makes the entries anew.
    Form(IParty::kMember, 3, 11, 11);
    // The player is member 11 now, so P12 goes to entry 0 and P13 to the newly made entry 1, and
    // the root is visible again.
    Refresh(*wnd);
    EXPECT_TRUE(wnd->GetWindow()->GetComposite()->GetDesc().visible);
    EXPECT_EQ(PanelText(*wnd, "state1_pcname"), "P13");
}

TEST_F(PartyWindowsTest, WithoutALocalPlayerTheStateWindowStaysAsItIs)
{
    // The player has to be gone before the window opens. The refresh then makes no entries even
    // though the party has other members.
    player.pc = nullptr;
    Form(IParty::kMember, 3, 11, 12);
    PartyStateWnd* wnd = OpenState();
    ASSERT_NE(wnd, nullptr);
    Refresh(*wnd);
    EXPECT_EQ(wnd->GetEntryCount(), 0u);
    EXPECT_EQ(FindComposite(*wnd, "state1"), nullptr);
}

} // namespace
} // namespace WindowHandlers
