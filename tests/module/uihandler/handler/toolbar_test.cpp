// The main toolbar: the values its tick shows from the player's character, the belt cells and
// their cool time, its buttons, and the skill quick slots.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/button.h"
#include "module/ui/control/item.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/quickslot.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "toolbar_fixture.h"

namespace ToolBarWindows {
namespace {

namespace TM = GH::Message::MainToolBar;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::MainToolBar::ExperiencePercent;
using Framework::UIHandler::Handler::MainToolBar::Provider;
using Framework::UIHandler::Handler::MainToolBar::SkillTooltip;
using testing::ElementsAre;
using testing::IsEmpty;

// The fixture opens the toolbar through the handler factory, which SetUp of the base has created.
// The tests change the character, the recording bar or the clock, then tick the toolbar or send it
// messages and events, and read the result back from its controls by name.
class MainToolBarTest : public ToolBarTest {
protected:
    Provider* Open()
    {
        Framework::UI::IUIHandler::IFactory::ms_pInstance->Create(Provider::kId);
        return dynamic_cast<Provider*>(Framework::UI::IUIHandler::IReference::ms_pInstance->Find(Provider::kId));
    }
    static bool Tick(Provider& wnd)
    {
        // The numbers of the tick stay the same in each call. Tests that need time to pass move
        // the server clock instead.
        CTimeMsg tick(16, 0, 0);
        return wnd.OnMessage(&tick);
    }
    // The message is built from the arguments on the stack and is gone after the call.
    template <typename Message, typename... Args>
    static bool Send(Provider& wnd, Args... args)
    {
        Message message(args...);
        return wnd.OnMessage(&message);
    }
    static std::string LabelText(const Provider& wnd, const std::string& name)
    {
        auto* label = FindControl<Framework::UI::Control::Label>(wnd, name);
        // The word for a missing label differs from empty text, so an empty label is still known
        // to exist.
        return label != nullptr ? label->GetTitle().text : "<none>";
    }
    static std::string PanelText(const Provider& wnd, const std::string& name)
    {
        auto* panel = FindControl<Framework::UI::Control::Panel>(wnd, name);
        return panel != nullptr ? panel->GetTitle().text : "<none>";
    }
    static std::int32_t Width(const Provider& wnd, const std::string& name)
    {
        const Framework::UI::Rect rect = FindComposite(wnd, name)->GetDesc().rect;
        return rect.right - rect.left;
    }
    // The cell is used without a check, so the number must name a cell the layout has, here 0 to
    // 2.
    static Framework::UI::Control::Item& Cell(const Provider& wnd, int i)
    {
        return *FindControl<Framework::UI::Control::Item>(wnd, "item" + std::to_string(i));
    }
    static Framework::UI::Control::QuickSlotCtrl& Slot(const Provider& wnd, int i)
    {
        return *FindControl<Framework::UI::Control::QuickSlotCtrl>(wnd, "slot_" + std::to_string(i));
    }
    // The state is asked for at the start time of the clock, whatever the clock says later in a
    // test.
    Framework::Article::IState& State() { return *Of<Framework::Article::IState::IManager>().GetState(kStart); }
    // The class value alone is not enough for the tests: Refresh follows so that the character
    // takes up the change.
    void SetClass(std::uint8_t number)
    {
        Of<Framework::Article::IClass::IManager>().GetValue()->SetClass(number);
        pc->Refresh();
    }
};

TEST_F(MainToolBarTest, TheTickShowsHitPointsManaAndExperienceAndIsNeverTaken)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    State().SetMaxHP(200.0f);
    // The fraction shows how the text is made: 50.9 is cut to 50 and not rounded to 51.
    State().SetHP(50.9f);
    State().SetMaxMP(0.0f);
    State().SetMP(0.0f);
    // The row says that level 150 needs 200 points, so the 150 points set below are 150 * 100 /
    // 200 = 75 per cent.
    levels.Insert({150, 200, {}});
    Of<Framework::Article::ILevel::IManager>().GetValue()->SetLevel(150);
    Of<Framework::Article::ILevel::IManager>().SetExp(150);
    // The width is kept from before the tick to compare with, as a maximum of 0 must not change
    // the bar.
    const std::int32_t manaWidth = Width(*wnd, "mp");
    EXPECT_FALSE(Tick(*wnd));
    EXPECT_EQ(LabelText(*wnd, "lbl_hp"), "50 / 200");
    // 50.9 of 200 hit points on a bar with a full width of 200 gives 50.
    EXPECT_EQ(Width(*wnd, "hp"), 50);
    // A maximum of 0 leaves the bar as it was.
    EXPECT_EQ(LabelText(*wnd, "lbl_mp"), "0 / 0");
    EXPECT_EQ(Width(*wnd, "mp"), manaWidth);
    EXPECT_EQ(LabelText(*wnd, "lbl_exp"), "EXP 75%");
    EXPECT_EQ(Width(*wnd, "exp"), 150);
    EXPECT_EQ(PanelText(*wnd, "pan_pclevel"), "Lv.150");
}

TEST_F(MainToolBarTest, ExperienceIsAPercentageInSixtyFourBitsAndZeroWithoutANeed)
{
    EXPECT_EQ(ExperiencePercent(150, 200), 75u);
    EXPECT_EQ(ExperiencePercent(4000000000u, 4000000000u), 100u); // the product passes 2^32
    // A need of 0 must give 0 and never reach the division.
    EXPECT_EQ(ExperiencePercent(7, 0), 0u);

    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // A level whose row needs 0 points leads the toolbar into the same case: the label says 0% and
    // the bar keeps its width.
    levels.Insert({150, 0, {}});
    Of<Framework::Article::ILevel::IManager>().GetValue()->SetLevel(150);
    Of<Framework::Article::ILevel::IManager>().SetExp(30);
    const std::int32_t width = Width(*wnd, "exp");
    Tick(*wnd);
    EXPECT_EQ(LabelText(*wnd, "lbl_exp"), "EXP 0%");
    EXPECT_EQ(Width(*wnd, "exp"), width);
}

TEST_F(MainToolBarTest, NameAndClassPictureComeWithUpdateAllAndClassFourKeepsThePicture)
{
    pc->SetName("Hero");
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    auto* picture = FindControl<Framework::UI::Control::Panel>(*wnd, "pan_class");
    for (std::uint8_t number : {0, 1, 2, 3}) {
        SetClass(number);
        EXPECT_TRUE(Send<TM::UpdateAll>(*wnd));
        // Classes 0 to 3 have the pictures 80 to 83, that is 80 plus the number.
        EXPECT_EQ(picture->GetImage().index, 80 + number);
        EXPECT_EQ(picture->GetImage().color, 0xff00ff00u);
    }
    // There is no picture 84: class 4 leaves the panel as it was, which is 83 from the last round
    // of the loop.
    SetClass(4);
    Send<TM::UpdateAll>(*wnd);
    EXPECT_EQ(picture->GetImage().index, 83);
    EXPECT_EQ(PanelText(*wnd, "pan_pcname"), "Hero");
    // The name is text: escaped for the panel's markup.
    pc->SetName("<Hero>");
    Send<TM::UpdateAll>(*wnd);
    EXPECT_NE(PanelText(*wnd, "pan_pcname"), "<Hero>");
    EXPECT_NE(PanelText(*wnd, "pan_pcname").find("Hero"), std::string::npos);
}

TEST_F(MainToolBarTest, BeltCellsShowTheirItemsAndCountsAndAnEmptyPlaceShowsNothing)
{
    // The stack holds 3 while the bar reports 7. The two differ, so the label's 7 can be traced to
    // CountBeltItem and not to the item.
    IItem* tonic = Make(Gear::kTonic, 3);
    // Entry 1 of the belt is place 16 to the toolbar, and it is shown in the cell item1.
    bar.belt[1] = tonic;
    bar.counts[1] = 7;
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    Tick(*wnd);
    EXPECT_EQ(Cell(*wnd, 1).GetItem(), tonic);
    EXPECT_EQ(Cell(*wnd, 1).GetItemIndex(), Gear::kTonic);
    EXPECT_EQ(LabelText(*wnd, "lbl_item1"), "7");
    EXPECT_EQ(Cell(*wnd, 0).GetItem(), nullptr);
    EXPECT_EQ(Cell(*wnd, 0).GetItemIndex(), 0);
    EXPECT_EQ(LabelText(*wnd, "lbl_item0"), "");
    // The sweep panel is there in all three cells, the two empty ones included.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Cell(*wnd, i).HasCoolTimePanel()) << i;
}

TEST_F(MainToolBarTest, ARunningBeltCoolTimeSweepsTheHeldCellsAndItsEndSwitchesThemOffOnce)
{
    bar.belt[0] = Make(Gear::kTonic, 3);
    bar.belt[2] = Make(Gear::kTonic, 1);
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // The cool time runs from 500 before the clock's start to 1500 after it, so a quarter of it is
    // over at the first tick.
    Of<Framework::Article::ICoolTime::IManager>().Get(0)->Start(kStart - 500, kStart + 1500);
    Tick(*wnd);
    EXPECT_TRUE(Cell(*wnd, 0).IsCoolTimeEffectStarted());
    // Cell 1 holds no item and gets no sweep, though the same cool time is running.
    EXPECT_FALSE(Cell(*wnd, 1).IsCoolTimeEffectStarted());
    EXPECT_TRUE(Cell(*wnd, 2).IsCoolTimeEffectStarted());

    // 2000 is past the end at 1500, so this tick is the one that sees the cool time finish.
    clock.SetServer(kStart + 2000);
    Tick(*wnd);
    EXPECT_FALSE(Cell(*wnd, 0).IsCoolTimeEffectStarted());
    EXPECT_FALSE(Cell(*wnd, 2).IsCoolTimeEffectStarted());
    // Once off, the cells are left alone.
    Cell(*wnd, 0).SetCoolTimeEffectStarted(true);
    clock.SetServer(kStart + 3000);
    Tick(*wnd);
    // The effect was switched on by hand and survives a tick with no cool time running. The
    // toolbar switches the cells off when a cool time ends, not on every idle tick.
    EXPECT_TRUE(Cell(*wnd, 0).IsCoolTimeEffectStarted());
}

TEST_F(MainToolBarTest, WithoutALocalPlayerATickChangesNothing)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    const std::string shown = LabelText(*wnd, "lbl_hp");
    // The new maximum would change the label if the tick still reached the character.
    State().SetMaxHP(90.0f);
    // Destroying the stub takes the local player away while the toolbar stays open.
    player.reset();
    EXPECT_FALSE(Tick(*wnd));
    EXPECT_EQ(LabelText(*wnd, "lbl_hp"), shown);
}

TEST_F(MainToolBarTest, TheCharacterButtonFollowsTheOpenWindows)
{
    struct Row {
        bool state, skill, emotion;
        const char* action;
    };
    // With one of the three windows open the button closes that one, and with none open it shows
    // the state window. With two open it does nothing.
    for (const Row& row : {Row{true, false, false, "hide state"}, Row{false, false, false, "show state"},
                           Row{false, true, false, "hide skill"}, Row{false, false, true, "hide emotion"},
                           Row{true, true, false, ""}, Row{true, false, true, ""}, Row{false, true, true, ""}}) {
        Provider* wnd = Open();
        ASSERT_NE(wnd, nullptr);
        state.shown = row.state;
        skills.shown = row.skill;
        emotion.shown = row.emotion;
        log.clear();
        // The click is taken even in the rows where no window is shown or hidden.
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_char", 1, 0));
        EXPECT_EQ(log.empty() ? "" : log.front(), std::string(row.action)) << row.state << row.skill << row.emotion;
        EXPECT_LE(log.size(), 1u);
    }
}

TEST_F(MainToolBarTest, ButtonsToggleWindowsTurnPagesResetTheCameraAndRefuseAStoreWhereNoneIsAllowed)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // The quest window counts as open and the party window as closed, so the same kind of click
    // hides the first and shows the second.
    quest.shown = true;
    for (const char* button : {"btn_quest", "btn_party", "btn_slot_up", "btn_slot_down", "btn_pcstore"})
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, button, 1, 0)) << button;
    // The click on btn_pcstore leaves no entry here, because stores are not allowed yet; it
    // answers with the two chat lines checked next.
    EXPECT_THAT(log, ElementsAre("hide quest", "show party", "next page", "previous page"));
    EXPECT_THAT(chat.lines, ElementsAre(std::pair<std::uint32_t, std::string>{6, "0:40:15"},
                                        std::pair<std::uint32_t, std::string>{6, "0:110:108"}));
    store.allowed = 1;
    wnd->OnEvent(IControl::kButton, "btn_pcstore", 1, 0);
    EXPECT_EQ(log.back(), "set up store");
    // The count is still 2: an allowed store is set up without a chat line.
    EXPECT_EQ(chat.lines.size(), 2u);

    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_cam", 1, 0));
    // One click makes three calls on the camera, the distance first and then the two angles.
    EXPECT_THAT(environment.camera.log, ElementsAre("SetDistance 18", "SetHorizontalAngle 4.72", "SetVerticalAngle 0.55"));
    // A press is not a click; an unknown button is not taken.
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_quest", 0, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
}

TEST_F(MainToolBarTest, TheToolTipsOfTheButtonsComeFromTheTextTable)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(FindControl<Framework::UI::Control::Button>(*wnd, "btn_char")->GetTooltip(), "<font=3>0:40:7</font>");
    EXPECT_EQ(FindControl<Framework::UI::Control::Button>(*wnd, "btn_run")->GetTooltip(), "<font=3>0:40:14</font>");
}

TEST_F(MainToolBarTest, RunningFlipsByTheButtonAndByTheRunKey)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    auto* run = FindControl<Framework::UI::Control::Button>(*wnd, "btn_run");
    // The bar starts with a run mode of 1, and the button shows it as checked right after opening.
    EXPECT_TRUE(run->IsChecked());
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_run", 1, 0));
    EXPECT_FALSE(run->IsChecked());
    EXPECT_TRUE(Send<TM::PressRun>(*wnd));
    EXPECT_TRUE(run->IsChecked());
    // The button and the key both end in SetRun with the flipped value: 1 becomes 0 on the click
    // and 1 again on the key.
    EXPECT_THAT(log, ElementsAre("run 0", "run 1"));
}

TEST_F(MainToolBarTest, TheHelpButtonBlinksEverySecondUntilItIsClickedAndNeverAgain)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    auto* button = FindControl<Framework::UI::Control::Button>(*wnd, "btn_help");
    // The first tick leaves the picture off; the first change comes a full second later.
    Tick(*wnd);
    EXPECT_FALSE(wnd->IsBlinkOn());
    clock.SetServer(kStart + 1000);
    Tick(*wnd);
    EXPECT_TRUE(wnd->IsBlinkOn());
    EXPECT_EQ(button->GetImageState(), 1);
    // At 1999 only 999 have passed since the change at 1000, so the picture stays on; at 2000 it
    // goes off.
    clock.SetServer(kStart + 1999);
    Tick(*wnd);
    EXPECT_TRUE(wnd->IsBlinkOn());
    clock.SetServer(kStart + 2000);
    Tick(*wnd);
    EXPECT_EQ(button->GetImageState(), 0);

    // The tick at 3000 turns the picture on again, and the click comes in that state.
    clock.SetServer(kStart + 3000);
    Tick(*wnd);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_help", 1, 0));
    EXPECT_THAT(log, ElementsAre("show help"));
    EXPECT_TRUE(wnd->IsBlinkFinished());
    // These are five ticks a second apart, an odd number. If the button still blinked it would end
    // on state 0, so the 1 checked below shows that it stands still.
    for (std::uint32_t t = 4000; t <= 8000; t += 1000) {
        clock.SetServer(kStart + t);
        Tick(*wnd);
    }
    EXPECT_EQ(button->GetImageState(), 1);
}

TEST_F(MainToolBarTest, BeltCellEventsPickAndUseTheirPlaces)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->OnEvent(IControl::kItem, "item0", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kItem, "item2", 2, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kItem, "item1", 4, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kItem, "item3", 1, 0));
    // The place is 15 plus the number of the cell. Subtype 1 picks the place and 2 uses it;
    // subtype 4 and the unknown cell item3 are refused and leave no entry.
    EXPECT_THAT(log, ElementsAre("pick belt 15", "use belt 17"));
}

TEST_F(MainToolBarTest, ChangeModeSetsTheStyle)
{
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(Send<TM::ChangeMode>(*wnd, 7u));
    // The mode sent is compared with the low byte of the style code, as the higher bits may hold
    // something else.
    EXPECT_EQ(Of<Framework::Article::IStyle::IManager>().GetValue()->GetStyle()->dwCode & 0xFF, 7u);
}

// The quick slots.

TEST_F(MainToolBarTest, SlotsShowTheirSkillsWithAnotherIconForAStyleTheSkillDoesNotAllow)
{
    ISkill* slash = Learn(40, 12);
    ISkill* shot = Learn(41, 13);
    bar.slots[0] = slash;
    bar.slots[2] = shot;
    bar.current = shot;
    Of<Framework::Article::IStyle::IManager>().GetValue()->SetStyleCode(Framework::Article::IStyle::BOW);
    // The row in the table is changed directly, so that slash allows the sword alone while the
    // character holds the bow. This comes before Open, because the slots are checked without a
    // tick.
    auto* row = const_cast<ISkill::IFlyweight::Stock*>(slash->GetFlyweight()->Get());
    row->vStyles.SetSize(1);
    row->vStyles[0] = Framework::Article::IStyle::SWORD;
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // For the style that does not fit, 1000 is added to the icon index: 12 becomes 1012. The skill
    // in slot 2 keeps its plain 13.
    EXPECT_EQ(Slot(*wnd, 0).GetIconImage().index, 1012);
    EXPECT_EQ(Slot(*wnd, 2).GetIconImage().index, 13);
    EXPECT_EQ(Slot(*wnd, 2).GetIconImage().color, 0xFFFFFFFFu);
    // The slot that holds the current skill is the toggled one.
    EXPECT_TRUE(Slot(*wnd, 2).IsToggled());
    EXPECT_FALSE(Slot(*wnd, 0).IsToggled());
    EXPECT_FALSE(Slot(*wnd, 1).HasIcon());
    EXPECT_EQ(Slot(*wnd, 1).GetTooltip(), "");
    EXPECT_EQ(Slot(*wnd, 0).GetTooltip(), SkillTooltip(*slash));
}

TEST_F(MainToolBarTest, ASkillToolTipNamesItsLevelCostsAndCoolTimeInTenthsOfASecond)
{
    // Texts that show where their value goes.
    class ValueTexts final : public Framework::DriverKernel::Table::IStringRep {
    public:
        ValueTexts() { Register(this); }
        ~ValueTexts() override { Unregister(); }
        std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
        std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId,
                                    const Replacements&) override
        {
            return {};
        }
        // The text is returned by reference to a single member, so each call overwrites the text
        // of the one before.
        const std::string& GetText(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId id) override
        {
            m_text = Util::Format("[%u <VALUE>]", id & 0xFFFF);
            return m_text;
        }
        void Reload() override {}

    private:
        std::string m_text;
    } values;
    // The skill costs 5 hit points and no mana and has a cool time of 2500. The mana cost of 0
    // gets no part in the tool-tip, and 2500 is written as 2.5.
    ISkill* skill = Learn(42, 1, 5, 0, 2500);
    EXPECT_EQ(SkillTooltip(*skill), "<font=3>Skill42 Lv1</font>\\\\<font=2>[112 5\\][114  2.5\\]<color=FDDE5C>Cuts</color></font>");
}

TEST_F(MainToolBarTest, APressPlacesTheCursorSkillOrUsesTheSlotsSkill)
{
    ISkill* slash = Learn(40, 12);
    ISkill* shot = Learn(41, 13);
    bar.slots[3] = slash;
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // A skill on the cursor decides what the first press does: it is placed into the slot, not
    // used.
    skills.held = shot->GetFlyweight();
    EXPECT_TRUE(wnd->OnEvent(IControl::kQuickSlotCtrl, "slot_3", 1, 0));
    // The first press has cleared the cursor, so the same press now uses the slot. The recorder
    // does not store the placed skill, so slot 3 still holds slash.
    EXPECT_TRUE(wnd->OnEvent(IControl::kQuickSlotCtrl, "slot_3", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kQuickSlotCtrl, "slot_4", 1, 0)); // empty: nothing
    // Subtype 2 empties the slot by placing a null skill, which the recorder writes as index 0.
    EXPECT_TRUE(wnd->OnEvent(IControl::kQuickSlotCtrl, "slot_5", 2, 0));
    EXPECT_THAT(log, ElementsAre("place 41 at 3", "clear cursor", "place 0 at 5"));
    // The use goes to the player and not to SelectSlot of the bar, whose entry would have appeared
    // in the log above.
    EXPECT_THAT(player->usedSlots, ElementsAre(3u)) << "the slot's skill used as its key uses it in the player's input mode";
    EXPECT_EQ(wnd->GetQuickSlot().GetLastUsed(), "slot_3");
    log.clear();
    // These four subtypes are taken without any effect, while subtype 3 below is not taken at all.
    for (std::int32_t subtype : {4, 5, 10, 11})
        EXPECT_TRUE(wnd->OnEvent(IControl::kQuickSlotCtrl, "slot_3", subtype, 0)) << subtype;
    EXPECT_FALSE(wnd->OnEvent(IControl::kQuickSlotCtrl, "slot_3", 3, 0));
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(MainToolBarTest, CoolingSkillsSweepTheirSlotsAndAZeroLengthCoolTimeEndsThePass)
{
    ISkill* first = Learn(40, 12);
    ISkill* empty = Learn(41, 13);
    ISkill* last = Learn(42, 14);
    bar.slots[0] = first;
    bar.slots[1] = empty;
    bar.slots[2] = last;
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // All three skills are 100 into a cool time of 1000.
    for (ISkill* skill : {first, empty, last}) {
        skill->GetMemento()->SetState(ISkill::COOLING);
        skill->GetMemento()->SetStageStart(kStart - 100);
        skill->GetMemento()->SetCoolEnd(kStart + 900);
    }
    // The end is moved onto the start, so the middle skill has a cool time of length 0.
    empty->GetMemento()->SetCoolEnd(kStart - 100);
    // Earlier output is dropped, so that the check sees what this one tick writes.
    debugOutput.clear();
    Tick(*wnd);
    EXPECT_EQ(Slot(*wnd, 0).GetCoolState(), Framework::UI::Control::QuickSlotCtrl::kCooling);
    // The pass over the slots stops at the middle one, so slot 2 is still idle although its skill
    // is cooling.
    EXPECT_EQ(Slot(*wnd, 2).GetCoolState(), Framework::UI::Control::QuickSlotCtrl::kIdle);
    EXPECT_THAT(debugOutput, ElementsAre("시간이 0이네"));

    // With the middle skill idle nothing stops the pass any more. The same tick takes slot 0 from
    // cooling to ready and reaches slot 2 at last.
    first->GetMemento()->SetState(ISkill::IDLE);
    empty->GetMemento()->SetState(ISkill::IDLE);
    Tick(*wnd);
    EXPECT_EQ(Slot(*wnd, 0).GetCoolState(), Framework::UI::Control::QuickSlotCtrl::kReady);
    EXPECT_EQ(Slot(*wnd, 2).GetCoolState(), Framework::UI::Control::QuickSlotCtrl::kCooling);
}

TEST_F(MainToolBarTest, AMissingControlIsReportedOnceAndItsStepSkipped)
{
    // The layout is built without the label of the hit points and put in place before the toolbar
    // opens.
    shelf.PutScript("UI/Game2/ui_maintoolbar.txt", ToolBarLayout("lbl_hp"));
    Provider* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    State().SetMaxHP(10.0f);
    State().SetHP(10.0f);
    Tick(*wnd);
    // The second tick misses the label again, and the list of traps must still hold its name once.
    Tick(*wnd);
    EXPECT_THAT(traps, ElementsAre("lbl_hp"));
    EXPECT_EQ(Width(*wnd, "hp"), 200);
}

} // namespace
} // namespace ToolBarWindows
