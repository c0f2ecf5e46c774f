// The window manager: the show and hide rows with their remembered positions, the message boxes
// and the modal feature's boxes.

#include <gmock/gmock.h>

#include "module/gamehandler/message.h"
#include "module/ui/message.h"
#include "module/ui/control/label.h"
#include "module/ui/window.h"
#include "module/uihandler/handler.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/common/skillresetwnd.h"
#include "module/uihandler/handler/guild/markconfirmwnd.h"
#include "module/uihandler/handler/guild/memberinfownd.h"
#include "module/uihandler/handler/wndmanager.h"
#include "recording_guild.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using testing::ElementsAre;
using testing::IsEmpty;

// Drives the window manager with messages and checks which windows open, where they stand and what
// is posted. Most tests replace the real windows with recording ones, hand a show or hide message
// to Offer and read the registry, the log or the kernel's queue. A modal question takes a longer
// path: Ask sets it, the modal show posts a box show, Deliver hands that on so the box opens, a
// pressed button posts a box hide, and a second Deliver brings the answer home. What was posted
// must be read before Deliver, which empties the queue.
class WndManagerTest : public WindowHandlersTest {
protected:
    WndManagerTest()
    {
        // One layout serves all six boxes. It carries the edit field that the focus test looks up
        // by name, and its 200 x 100 size is what the centring test counts on.
        for (const char* box : {"ui_tradeinvitation.txt", "ui_chardelete.txt", "ui_errorbox.txt", "ui_joinguild.txt",
                                "ui_partyinvitation.txt", "ui_disbandguild.txt"})
            shelf.PutScript(std::string("UI/Game2/MsgBox/") + box,
                            {"<window> name box rect 0 0 200 100 </window>", "<panel> id pan_text rect 0 0 200 50 </panel>",
                             "<button> id btn_yes rect 0 60 50 20 </button>", "<button> id btn_no rect 60 60 50 20 </button>",
                             "<edit> id edit_text rect 0 80 100 20 </edit>"});
    }

    Framework::UIHandler::Handler::WndManager& Manager()
    {
        return static_cast<Framework::UIHandler::Handler::WndManager&>(Windows());
    }
    Framework::UIHandler::Handler::Common::MsgBoxWnd* Box()
    {
        // Null while no box is open, which is how the tests check that one has closed.
        return dynamic_cast<Framework::UIHandler::Handler::Common::MsgBoxWnd*>(Registry().Find(5));
    }
    // The layout, code and owner of each box show posted so far, as "LAYOUT CODE OWNER TEXT".
    std::vector<std::string> Shows() const
    {
        // Sees only the shows still queued in the kernel. Deliver moves them to `delivered`, so a
        // call after it no longer finds them.
        std::vector<std::string> shows;
        for (const auto* show : kernel.PostedOf<GM::MsgBox::ShowUI>())
            shows.push_back(show->m_strLayout + " " + std::to_string(show->m_wCode) + " " + std::to_string(show->m_nOwner) +
                            " " + show->m_strText);
        return shows;
    }
    GM::MsgBox::HideUI* Hide(std::uint16_t code, std::int32_t owner, std::int32_t result)
    {
        // The caller has to pass the result to Offer, which deletes it. The text "typed" is there
        // to be recognised in the owner's log line.
        auto* hide = new GM::MsgBox::HideUI();
        hide->m_wCode = code;
        hide->m_nOwner = owner;
        hide->m_nResult = result;
        hide->m_strText = "typed";
        return hide;
    }
    // Asks the modal question as its setters do.
    void Ask(std::int32_t kind, const std::string& text, Framework::GameHandler::IModal::ISend* send = nullptr)
    {
        modals.GetModal()->Set(kind, text);
        modals.GetModal()->SetSend(send);
    }

    // An action that writes down every answer it gets.
    struct Answers final : Framework::GameHandler::IModal::ISend {
        // The vector belongs to the test, so the answers stay readable whatever becomes of the
        // action itself.
        explicit Answers(std::vector<std::int32_t>& out) : m_Out(out) {}
        void OnAnswer(std::int32_t answer) override { m_Out.push_back(answer); }
        std::vector<std::int32_t>& m_Out;
    };

    // As a member of the derived fixture it is made after the base has created the handlers and is
    // gone before the base destroys them.
    RecordingGuild guild;
    std::vector<std::int32_t> answers;
};

TEST_F(WndManagerTest, TheInventoryOpensAtItsDefaultThenWhereItWasClosed)
{
    Record({8});
    // Opens at the default because no position has been saved yet. The later show at (10, 20)
    // proves that the hide stored the place the window was moved to.
    EXPECT_TRUE(Offer(new GM::Inven::ShowUI()));
    EXPECT_EQ(At(Open(8)), std::make_pair(692, 165));
    Framework::UIHandler::Handler::MoveTo(Open(8), 10, 20);
    EXPECT_TRUE(Offer(new GM::Inven::ShowUI())) << "open already: nothing moves";
    EXPECT_EQ(At(Open(8)), std::make_pair(10, 20));
    EXPECT_TRUE(Offer(new GM::Inven::HideUI()));
    EXPECT_EQ(Open(8), nullptr);
    // The message still counts as taken. Had this hide stored anything, the next show would not
    // come back at (10, 20).
    EXPECT_TRUE(Offer(new GM::Inven::HideUI())) << "closed: nothing is saved";
    EXPECT_TRUE(Offer(new GM::Inven::ShowUI()));
    EXPECT_EQ(At(Open(8)), std::make_pair(10, 20));
}

TEST_F(WndManagerTest, TheCharacterWindowsShareOnePlaceAndThePartyAndGuildAnother)
{
    // 14 and 24 are the pair sharing the first place, 3 and 46 the pair sharing the second. Each
    // half of the test closes one window of a pair and opens the other where it stood.
    Record({14, 24, 3, 46});
    Offer(new GM::Skill::ShowUI());
    EXPECT_EQ(At(Open(14)), std::make_pair(0, 165));
    Framework::UIHandler::Handler::MoveTo(Open(14), 33, 44);
    Offer(new GM::Skill::HideUI());
    Offer(new GM::EmotiMotion::ShowUI());
    EXPECT_EQ(At(Open(24)), std::make_pair(33, 44));
    // Has to close before the party window opens: at (33, 44) and 201 x 101 in size it would cover
    // part of the window wanted at (0, 0), which would then be moved clear of it.
    Offer(new GM::EmotiMotion::HideUI());

    Offer(new GM::Party::ShowUI());
    EXPECT_EQ(At(Open(3)), std::make_pair(0, 0));
    Offer(new GM::Party::HideUI());
    Offer(new GM::Guild::ShowUI());
    EXPECT_EQ(At(Open(46)), std::make_pair(0, 0)) << "the party window's place";
    Framework::UIHandler::Handler::MoveTo(Open(46), 5, 6);
    Offer(new GM::Guild::HideUI());
    Offer(new GM::Party::ShowUI());
    EXPECT_EQ(At(Open(3)), std::make_pair(5, 6));
}

// A window opened at its remembered place that would share pixels with a window shown moves to the
// nearest place on the screen clear of every shown window; where the screen has none, it stays.
TEST(WndManagerClearPlaceTest, AWindowInTheWayMovesTheOpenedOneToTheNearestClearPlace)
{
    using Manager = Framework::UIHandler::Handler::WndManager;
    // Areas are left, top, right, bottom. Touching edges do not count as sharing pixels: a window
    // placed at y 240 is clear of a minimap that ends at 240.
    const Manager::Area screen{0, 0, 1024, 768};
    const Manager::Area minimap{840, 4, 1020, 240}, bar{112, 676, 912, 768}, chat{0, 468, 360, 672}, status{4, 4, 472, 20};
    // In the second case the window would span y 165 to 595 and hit the minimap. Moving it down 75
    // to y 240 ends it at 670, above the bar at 676, while going left of the minimap would take
    // 184. In the third, y 12 ends the window at 468, the chat's top. The status strip down to y
    // 20 blocks that place in the fourth, so the window goes right of the chat at x 360. In the
    // last, a 1000 x 700 window can shift by only 24 and 68, which never clears the minimap.
    const struct {
        const char* what;
        Manager::Point wanted;
        std::int32_t width, height;
        std::vector<Manager::Area> taken;
        Manager::Point place;
    } cases[] = {
        {"nothing in the way", {692, 165}, 332, 430, {bar, chat}, {692, 165}},
        {"below the minimap, above the bar", {692, 165}, 332, 430, {minimap, bar, chat}, {692, 240}},
        {"above the chat", {0, 165}, 304, 456, {minimap, bar, chat}, {0, 12}},
        {"right of the chat", {0, 165}, 304, 456, {minimap, bar, chat, status}, {360, 164}},
        {"off the screen's edge, nothing in the way", {900, 100}, 332, 430, {}, {900, 100}},
        {"no room", {0, 0}, 1000, 700, {minimap, bar}, {0, 0}},
    };
    for (const auto& c : cases) {
        // A pure calculation on its arguments, so this test needs neither the fixture nor open
        // windows.
        const Manager::Point place = Manager::ClearPlace(screen, c.wanted, c.width, c.height, c.taken);
        EXPECT_EQ(place, c.place) << c.what << ": (" << place.x << ", " << place.y << ")";
    }
}

TEST_F(WndManagerTest, AWindowOpenedOverAnotherMovesClearOfIt)
{
    Record({8, 4});
    Offer(new GM::Quest::ShowUI());
    // Puts the quest window exactly on the inventory's default place, so that the inventory cannot
    // open there.
    Framework::UIHandler::Handler::MoveTo(Open(4), 692, 165);
    Offer(new GM::Inven::ShowUI());
    const auto quest = At(Open(4)), inventory = At(Open(8));
    EXPECT_EQ(quest, std::make_pair(692, 165));
    // Only the move itself is checked here; the choice of the new place is covered by the
    // ClearPlace cases.
    EXPECT_NE(inventory, quest) << "the inventory does not open over the quest window";
}

TEST_F(WndManagerTest, GuildChildrenOpenBelowTheGuildWindowsPlace)
{
    Record({47, 48, 49, 52});
    // That is (370, 226). The guild window itself is not open in this test, so the place does not
    // depend on it.
    const std::pair<std::int32_t, std::int32_t> below{350 + 20, 146 + 80};
    Offer(new GM::Guild::NoticeShowUI());
    Offer(new GM::Guild::ChangeGradeShowUI());
    Offer(new GM::Guild::MemberInfoShowUI());
    Offer(new GM::Guild::GradeManageShowUI());
    // All four are open at once on the same spot, so these windows are not moved clear of one
    // another. A window that failed to open would give (-1, -1).
    for (std::int32_t id : {47, 48, 49, 52})
        EXPECT_EQ(At(Open(id)), below) << id;
    Offer(new GM::Guild::NoticeHideUI());
    EXPECT_EQ(Open(47), nullptr);
}

// The skill reset, member information and mark confirmation windows get their message's data once,
// when the message opens them.
TEST_F(WndManagerTest, AWindowThatAShowMessageOpensGetsTheMessagesData)
{
    namespace Handlers = Framework::UIHandler::Handler;
    std::string info = "<window> name info rect 0 0 200 100 </window>";
    std::vector<std::string> lines{info};
    // The layout needs every one of these labels, because the check further down uses the result
    // of FindByName without testing it for null.
    for (const char* label : Handlers::Guild::MemberInfoWnd::kLabels)
        lines.push_back(std::string("<label> id ") + label + " rect 0 0 100 20 </label>");
    shelf.PutScript("UI/Game2/Guild/ui_memberInfownd.txt", lines);
    // The real window classes are needed here, since a recording window has no place to keep the
    // message's data.
    Factory().SetMaker(44, [] { return new Handlers::Common::SkillResetWnd(); });
    Factory().SetMaker(49, [] { return new Handlers::Guild::MemberInfoWnd(); });
    Factory().SetMaker(51, [] { return new Handlers::Guild::MarkConfirmWnd(); });

    EXPECT_TRUE(Offer(new GM::Skill::ResetShowUI(9, 4, 2, 1500)));
    auto* reset = dynamic_cast<Handlers::Common::SkillResetWnd*>(Registry().Find(44));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->GetValues(), (std::array<std::uint32_t, 4>{9, 4, 2, 1500}));
    // Taken although the window is open, but the values 9, 4, 2, 1500 from the first show must
    // survive it.
    EXPECT_TRUE(Offer(new GM::Skill::ResetShowUI(1, 1, 1, 1)));
    EXPECT_EQ(reset->GetValues(), (std::array<std::uint32_t, 4>{9, 4, 2, 1500})) << "open already: nothing is handed over";

    auto* show = new GM::Guild::MemberInfoShowUI();
    const std::string texts[5] = {"Ayla", "Knight", "Officer", "", "0"};
    // The texts must be in the message before Offer, which hands it over and then deletes it. The
    // labels are read after that, so they cannot depend on the message still existing.
    std::copy(std::begin(texts), std::end(texts), show->m_strTexts);
    EXPECT_TRUE(Offer(show));
    ASSERT_NE(Registry().Find(49), nullptr);
    Framework::UI::IWindow* window = Registry().Find(49)->GetWindow();
    ASSERT_NE(window, nullptr);
    // Text i belongs in label i. The empty text and "0" are included to show that both arrive
    // unchanged.
    for (std::size_t i = 0; i < 5; ++i) {
        auto* label = dynamic_cast<Framework::UI::Control::Label*>(
            window->FindByName(Handlers::Guild::MemberInfoWnd::kLabels[i])->GetControl());
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->GetTitle().text, texts[i]) << i;
    }

    EXPECT_TRUE(Offer(new GM::Guild::MarkConfirmShowUI(12, 3)));
    auto* confirm = dynamic_cast<Handlers::Guild::MarkConfirmWnd*>(Registry().Find(51));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetIcon(), 12u);
    EXPECT_EQ(confirm->GetBackground(), 3u);
}

TEST_F(WndManagerTest, AMessageWithoutARowGoesToBroadcastWhoseAnswerIsReturned)
{
    constexpr std::uint32_t kUpdate = 0x70080002;
    // The recording window takes only kUpdate, so the two broadcasts below differ in their answer
    // and not in whether they reach the window.
    Record({8}, {kUpdate});
    Offer(new GM::Inven::ShowUI());
    EXPECT_TRUE(Offer(new Framework::System::Message::Heap<kUpdate>()));
    EXPECT_FALSE(Offer(new GM::Skill::RefreshAll()));
    // The inventory's show message is absent from the log: it has a row of its own and is not
    // broadcast. The refused refresh is logged too, as the window writes before it answers.
    EXPECT_THAT(log, ElementsAre("8 message 70080002", "8 message 70140002"));
}

TEST_F(WndManagerTest, TheChatBubblesAddThePlayersBubbleOnlyWhenTheyOpen)
{
    Record({32});
    EXPECT_TRUE(Offer(new GM::Chat::ShowBubbleUI()));
    EXPECT_TRUE(Offer(new GM::Chat::ShowBubbleUI()));
    // One line for two shows: the second finds the window open and does not call Create again.
    EXPECT_THAT(log, ElementsAre("32 create"));
    EXPECT_TRUE(Offer(new GM::Chat::HideBubbleUI()));
    EXPECT_EQ(Open(32), nullptr);
}

TEST_F(WndManagerTest, HidingAQuestionPostsTheHideCodeOfItsKind)
{
    // The high byte is the same as in the show code of the same kind. Kind 6, for example, is
    // shown with 2561, which is 0x0A01, and hidden with 0x0A00.
    const std::pair<std::int32_t, std::uint16_t> cases[] = {{0, 0x0100}, {1, 0x0F00}, {2, 0x0F01}, {6, 0x0A00}, {10, 0x1102}};
    for (const auto& [kind, code] : cases) {
        kernel.posted.clear();
        Ask(kind, "");
        EXPECT_TRUE(Offer(new GM::Modal::HideUI()));
        const auto hides = kernel.PostedOf<GM::MsgBox::HideUI>();
        ASSERT_EQ(hides.size(), 1u) << kind;
        EXPECT_EQ(hides[0]->m_wCode, code) << kind;
        EXPECT_EQ(hides[0]->m_nResult, 0) << kind;
        EXPECT_EQ(hides[0]->m_nOwner, 0) << kind;
    }
}

TEST_F(WndManagerTest, ResetPositionsMovesOpenWindowsToTheirDefaults)
{
    Record({8, 3});
    Offer(new GM::Inven::ShowUI());
    Offer(new GM::Party::ShowUI());
    Framework::UIHandler::Handler::MoveTo(Open(8), 1, 2);
    Framework::UIHandler::Handler::MoveTo(Open(3), 1, 2);
    Windows().ResetPositions();
    EXPECT_EQ(At(Open(8)), std::make_pair(692, 165));
    // The party window's default is (0, 0), which the reset treats as having no place to go to, so
    // the window stays where it was moved.
    EXPECT_EQ(At(Open(3)), std::make_pair(1, 2)) << "(0, 0) moves nothing";
}

TEST_F(WndManagerTest, TheToolTipIsMadeAfreshAtThePointWithItsText)
{
    shelf.PutScript("UI/Game2/ui_tooltip.txt", {"<window> name tip rect 0 0 50 20 </window>"});
    // A point in the upper left quarter puts the box 20 right of and 30 below it.
    EXPECT_TRUE(Offer(new GM::ToolTip::ShowUI(30, 40, "first")));
    Framework::UI::IUIHandler* first = Registry().Find(11);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(At(first), std::make_pair(50, 70));
    // Unlike the inventory, an open tool tip does not make the show a no-op: the tip moves to the
    // new point, (60 + 20, 70 + 30). It is looked up again because the earlier pointer may no
    // longer be valid.
    EXPECT_TRUE(Offer(new GM::ToolTip::ShowUI(60, 70, "second")));
    EXPECT_EQ(At(Registry().Find(11)), std::make_pair(80, 100));
    EXPECT_TRUE(Offer(new GM::ToolTip::HideUI()));
    EXPECT_EQ(Registry().Find(11), nullptr);
}

TEST_F(WndManagerTest, ShowModalPostsTheBoxOfThePendingKind)
{
    struct Case {
        std::int32_t kind;
        std::string show;
    };
    // Codes are in decimal: 513 is 0x0201 and 3841 is 0x0F01. Kinds 6, 2 and 9 leave the text
    // empty although the question holds "Ann", and kinds 6 and 9 name an owner window, 17 and 35.
    // Nothing is delivered, so kind 9 needs no layout on the shelf.
    const Case cases[] = {
        {4, "ui_tradeinvitation.txt 513 0 Ann"}, {6, "ui_chardelete.txt 2561 17 "}, {7, "ui_errorbox.txt 0 0 Ann"},
        {0, "ui_partyinvitation.txt 261 0 Ann"}, {2, "ui_disbandguild.txt 3841 0 "}, {9, "ui_exitwaittime.txt 4353 35 "},
    };
    for (const Case& c : cases) {
        // Without this, the shows of earlier kinds would still be queued and ElementsAre would
        // find more than one.
        kernel.posted.clear();
        Ask(c.kind, "Ann");
        EXPECT_TRUE(Offer(new GM::Modal::ShowUI()));
        EXPECT_THAT(Shows(), ElementsAre(c.show)) << c.kind;
    }
    kernel.posted.clear();
    Ask(5, "Ann");
    Offer(new GM::Modal::ShowUI());
    EXPECT_THAT(kernel.posted, IsEmpty()) << "kind 5 posts nothing";
    EXPECT_THAT(traps, IsEmpty());
}

TEST_F(WndManagerTest, ABoxCentresOnTheScreenAndFocusesItsEditFieldAndASecondShowKeepsItsContent)
{
    Ask(4, "Ann");
    Offer(new GM::Modal::ShowUI());
    Deliver();
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(modals.IsBoxOpen());
    EXPECT_EQ(At(Box()), std::make_pair(400 - 100, 300 - 50));
    // Opening the box posts the focus message while Deliver is running. Its loop goes on until the
    // queue is empty, so that message ends up in `delivered` as well.
    const auto focus = DeliveredOf<Framework::UI::Message::Focus::Force>();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0]->m_nCompositeId, Box()->GetWindow()->FindByName("edit_text")->GetId());

    Framework::UIHandler::Handler::MoveTo(Box(), 0, 0);
    auto* second = new GM::MsgBox::ShowUI();
    second->m_strLayout = "ui_errorbox.txt";
    second->m_wCode = 0;
    EXPECT_TRUE(Offer(second));
    EXPECT_EQ(At(Box()), std::make_pair(300, 250)) << "re-centred";
    // The content stays the trade invitation's: its answer routes to the modal feature.
    Box()->OnEvent(Framework::UI::IControl::kButton, "btn_no", 1, 0);
    const auto hides = kernel.PostedOf<GM::MsgBox::HideUI>();
    ASSERT_EQ(hides.size(), 1u);
    // 513 is the trade invitation's code. Had the second show replaced the content, the answer
    // would carry the error box's code 0.
    EXPECT_EQ(hides[0]->m_wCode, 513);
}

TEST_F(WndManagerTest, ABoxAnswerGoesToTheModalOrElseToItsOwner)
{
    Record({17});
    Offer(new GM::Chat::ShowUI());  // no window 6 is built: nothing opens
    // Built straight from the factory, so the owner window exists without any show message.
    ASSERT_NE(Factory().Create(17), nullptr);
    Ask(0, "Ann", new Answers(answers));

    // 261 is the code the party invitation is shown with, so the answer goes to the question's
    // action even though the message names window 17 as owner.
    EXPECT_TRUE(Offer(Hide(261, 17, 1)));
    EXPECT_THAT(answers, ElementsAre(1));
    EXPECT_THAT(log, IsEmpty()) << "never the owner";

    // 2561 is 0x0A01, and its low byte 1 reaches the owner as the sub code. The pending question
    // gets nothing.
    EXPECT_TRUE(Offer(Hide(2561, 17, 1)));
    EXPECT_THAT(log, ElementsAre("17 result 17 1 1 typed"));
    EXPECT_THAT(answers, ElementsAre(1));

    log.clear();
    EXPECT_TRUE(Offer(Hide(0x0A00, 17, 0)));  // the deletion question's hide: routed to the modal
    // The code decides the route, not the pending kind: the question is still kind 0, yet 0x0A00
    // reaches it. The same action receives both answers, 1 and then 0.
    EXPECT_THAT(answers, ElementsAre(1, 0));
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(WndManagerTest, HidingATradeQuestionAnswersTwoAtOnceAndClosesTheBoxWithoutPosting)
{
    Ask(4, "Ann", new Answers(answers));
    Offer(new GM::Modal::ShowUI());
    Deliver();
    ASSERT_NE(Box(), nullptr);
    kernel.posted.clear();

    EXPECT_TRUE(Offer(new GM::Modal::HideUI()));
    // The answer is there before any Deliver, so it did not travel through a posted message.
    EXPECT_THAT(answers, ElementsAre(2));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(modals.IsBoxOpen());
    EXPECT_THAT(kernel.posted, IsEmpty());

    // The error box has no hide: it stays open.
    Ask(7, "oops");
    Offer(new GM::Modal::ShowUI());
    Deliver();
    ASSERT_NE(Box(), nullptr);
    Offer(new GM::Modal::HideUI());
    Deliver();
    EXPECT_NE(Box(), nullptr);

    // A question with a posted hide closes its box when the hide arrives.
    Offer(new GM::MsgBox::HideUI());
    // The box must be closed before this question is shown, because a show over an open box keeps
    // the old content.
    Ask(6, "Bob");
    Offer(new GM::Modal::ShowUI());
    Deliver();
    ASSERT_NE(Box(), nullptr);
    Offer(new GM::Modal::HideUI());
    Deliver();
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(WndManagerTest, AGuildInvitationOpensItsBoxAndStillBroadcasts)
{
    Record({46});
    Offer(new GM::Guild::ShowUI());
    // False because the recording guild window declines the broadcast. The box show is posted all
    // the same.
    EXPECT_FALSE(Offer(new GM::Guild::RequestedGuildJoin("<Lions>", "Ann")));
    EXPECT_THAT(log, ElementsAre("46 message 70320008"));
    EXPECT_THAT(Shows(), ElementsAre("ui_joinguild.txt 3840 0 [:GT:]Lions[:LT:]")) << "the name escaped once";
    Deliver();
    Box()->OnEvent(Framework::UI::IControl::kButton, "btn_yes", 1, 0);
    Deliver();
    // The escaping is for display only: the reply carries the name as it came, with its angle
    // brackets, and 1 for yes.
    EXPECT_THAT(guild.calls, ElementsAre("reply <Lions> Ann 1"));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(modals.IsBoxOpen());

    Offer(new GM::Guild::DisbandShowUI());
    Deliver();
    Box()->OnEvent(Framework::UI::IControl::kButton, "btn_yes", 1, 0);
    Deliver();
    EXPECT_THAT(guild.calls, ElementsAre("reply <Lions> Ann 1", "disband", "hide disband"));
}

TEST_F(WndManagerTest, WithoutAPendingQuestionTheModalRowsReportAndDoNothing)
{
    std::vector<std::string> reports;
    Platform::SetDebugOutputHook([&reports](const char* text) { reports.emplace_back(text); });
    Record({46});
    Offer(new GM::Guild::ShowUI());
    // The pointer is global, so it is put back at the end of the test. The checks in between are
    // all EXPECT, which do not leave the test early, so the restoring lines are reached even after
    // a failed check.
    Framework::GameHandler::IModal::IUIHandler::ms_pInstance = nullptr;  // no question can be read
    const struct {
        Framework::System::IMessage* message;
        bool taken;
    } cases[] = {
        {new GM::Modal::ShowUI(), true},
        {new GM::Modal::HideUI(), true},
        {new GM::Guild::RequestedGuildJoin("Lions", "Ann"), false},  // still offered to the open windows
        {new GM::Guild::DisbandShowUI(), false},
    };
    for (const auto& c : cases) {
        // Read first because Offer deletes the message, while the type is still needed for the
        // failure texts.
        const std::uint32_t type = c.message->GetType();
        reports.clear();
        EXPECT_EQ(Offer(c.message), c.taken) << std::hex << type;
        EXPECT_THAT(reports, ElementsAre(testing::HasSubstr("no pending modal question"))) << std::hex << type;
    }
    EXPECT_THAT(traps, IsEmpty());
    EXPECT_THAT(kernel.posted, IsEmpty());
    // Only the two guild messages reach the open window. The modal show and hide end at their
    // rows, which take them even when there is no question to act on.
    EXPECT_THAT(log, ElementsAre("46 message 70320008", "46 message 70320021"));
    EXPECT_EQ(Box(), nullptr);
    Framework::GameHandler::IModal::IUIHandler::ms_pInstance = &modalUI;
    // The hook refers to the local `reports`, so it must be removed before that vector goes out of
    // scope.
    Platform::SetDebugOutputHook(nullptr);
}

} // namespace
} // namespace WindowHandlers
