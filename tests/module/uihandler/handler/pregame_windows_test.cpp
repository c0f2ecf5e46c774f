// The mode menu, the waiting window, the character select, create and start windows and the
// channel selection window.

#include <gmock/gmock.h>

#include <memory>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "module/uihandler/handler/common/testmanagewnd.h"
#include "pregame_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using namespace Framework::UIHandler::Handler::Common;
using testing::ElementsAre;

class PregameWindowsTest : public PregameTest {
protected:
    // Reduces the posted messages of one type to pairs of numbers in posting order, so a test can
    // compare a whole series at once, including that nothing extra was posted.
    template <typename Message>
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Pairs() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (const auto& message : kernel.posted) {
            // The type number is compared first because the static_casts below are valid only for
            // a message of exactly this type.
            if (message->GetType() != Message::kType)
                continue;
            // The three messages name their fields differently. With if constexpr the branches not
            // chosen are not instantiated, so a message needs just the fields of its own branch. A
            // type that is neither of the first two falls to the last branch and must have
            // m_dwZero and m_dwChannel, or it will not compile.
            if constexpr (std::is_same_v<Message, CSelectCharMsg>)
                pairs.emplace_back(static_cast<const Message*>(message.get())->m_dwAction,
                                   static_cast<const Message*>(message.get())->m_dwSlot);
            else if constexpr (std::is_same_v<Message, CCreateCharMsg>)
                pairs.emplace_back(static_cast<const Message*>(message.get())->m_dwAction,
                                   static_cast<const Message*>(message.get())->m_dwValue);
            else
                pairs.emplace_back(static_cast<const Message*>(message.get())->m_dwZero,
                                   static_cast<const Message*>(message.get())->m_dwChannel);
        }
        return pairs;
    }
};

TEST_F(PregameWindowsTest, TheModeMenuButtonsPostTheirModes)
{
    ASSERT_NE(Factory().Create(ModeMenuWnd::kId), nullptr) << "the factory makes the mode menu";
    // Taken as a reference after the assertion above, since a failed creation would leave nothing
    // to refer to.
    Framework::UI::IUIHandler& menu = *Registry().Find(ModeMenuWnd::kId);
    for (const char* button : {"btn_game", "btn_demo", "btn_maptool", "btn_ceviewer", "btn_actionscr", "btn_exit"})
        EXPECT_TRUE(Click(menu, button)) << button;
    EXPECT_FALSE(Click(menu, "btn_other"));
    EXPECT_FALSE(menu.OnEvent(Framework::UI::IControl::kButton, "btn_game", 0, 0)) << "a press is no click";
    std::vector<std::int32_t> modes;
    for (const auto* message : kernel.PostedOf<CModeMenuMsg>())
        modes.push_back(message->m_nMode);
    // Six values for eight clicks: the unknown name and the event with subtype 0 posted nothing.
    // The modes are not consecutive; btn_ceviewer gives 4 and btn_exit gives 14.
    EXPECT_THAT(modes, ElementsAre(0, 1, 2, 4, 8, 14));

    const bool visible = menu.GetWindow()->GetComposite()->GetDesc().visible;
    // Asks for the opposite of the present visibility, so a Show that did change the composite
    // would be noticed whatever the layout's initial state is.
    menu.Show(!visible);
    EXPECT_EQ(menu.GetWindow()->GetComposite()->GetDesc().visible, visible) << "Show leaves the visibility alone";
    // The request is kept in the menu's own flag instead, which follows the argument.
    EXPECT_EQ(dynamic_cast<ModeMenuWnd&>(menu).IsMenuShown(), !visible);
}

// Follows the word through its whole route: the console turns it into a posted command message,
// the test hands that message to the menu, and the menu posts the request to show the options.
TEST_F(PregameWindowsTest, ShowOptionOpensTheOptionsWhileTheMenuLives)
{
    // The console has to exist before the menu is made, because the menu's life decides whether
    // the word is known: it works after Create and is refused after Destroy.
    Framework::System::Support::Console::Provider console;
    Factory().Create(ModeMenuWnd::kId);
    console.Execute("show_option");
    const auto commands = kernel.PostedOf<CConsoleCommandMsg>();
    ASSERT_EQ(commands.size(), 1u);
    // PostedOf gives pointers to const while OnMessage takes a mutable message, hence the cast.
    // The message stays in kernel.posted.
    EXPECT_TRUE(Registry().Find(ModeMenuWnd::kId)->OnMessage(const_cast<CConsoleCommandMsg*>(commands[0])));
    EXPECT_EQ(kernel.PostedOf<GM::Option::ShowUI>().size(), 1u);
    // Same message type with another word, so the menu must decide by the word and not by the
    // type.
    CConsoleCommandMsg other("cancel_wait", {}, "cancel_wait");
    EXPECT_FALSE(Registry().Find(ModeMenuWnd::kId)->OnMessage(&other));

    Factory().Destroy(ModeMenuWnd::kId);
    console.Execute("show_option");
    // The first command is still in the list, so a count of 1 means that the second Execute added
    // none.
    EXPECT_EQ(kernel.PostedOf<CConsoleCommandMsg>().size(), 1u) << "no command for an unregistered word";
    auto* display = console.GetDisplay();
    // The count is unsigned: with no lines, count - 1 would wrap to a huge index, so the test
    // stops here first.
    ASSERT_GT(display->GetLineCount(), 0u);
    EXPECT_EQ(display->GetLine(display->GetLineCount() - 1), "Invalid Command( Not Registered or Unregistered )");
}

TEST_F(PregameWindowsTest, TheWaitingWindowsCancelPostsOnceAndTheWindowStays)
{
    // Made on the stack, so the test itself is the owner and the window must survive its own
    // cancel button.
    TestManageWnd wait;
    wait.SetText("Queue 5");
    EXPECT_EQ(ControlOf<Framework::UI::Control::Label>(wait, "lbl_text")->GetTitle().text, "Queue 5");
    EXPECT_TRUE(Click(wait, "btn_cancel"));
    EXPECT_EQ(kernel.PostedOf<GM::TestManage::HideUI>().size(), 1u);
    EXPECT_TRUE(Click(wait, "btn_exit"));
    EXPECT_FALSE(Click(wait, "btn_other"));
    // The count covers the whole test: one from btn_cancel and one from btn_exit, which post the
    // same message. The unknown button adds none.
    EXPECT_EQ(kernel.PostedOf<GM::TestManage::HideUI>().size(), 2u);
    EXPECT_NE(wait.GetWindow(), nullptr) << "only its owner deletes it";
    EXPECT_NE(Factory().Create(TestManageWnd::kId), nullptr) << "the factory makes it too";
}

TEST_F(PregameWindowsTest, TheCharacterSelectionButtonsPostTheirActions)
{
    CharSelectWnd select;
    for (const char* button : {"btn_create_char", "btn_logout", "btn_connect", "btn_delete_char", "character_list_btn_0",
                               "character_list_btn_5"})
        EXPECT_TRUE(Click(select, button)) << button;
    // The slot number must be read whole and lie in 0 to 5: 6 is just past the end, the second
    // name has no digits, and 10 would pass as slot 1 if only its first digit were read.
    for (const char* button : {"character_list_btn_6", "character_list_btn_", "character_list_btn_10", "btn_other"})
        EXPECT_FALSE(Click(select, button)) << button;
    // The four fixed buttons give actions 0 to 3 with slot 0. A list button gives action 4 with
    // its number as the slot, so character_list_btn_5 becomes {4, 5}.
    EXPECT_THAT(Pairs<CSelectCharMsg>(), ElementsAre(std::pair{0u, 0u}, std::pair{1u, 0u}, std::pair{2u, 0u},
                                                     std::pair{3u, 0u}, std::pair{4u, 0u}, std::pair{4u, 5u}));
}

// Confirms the pending question by recording its answers.
class RecordingSend final : public Framework::GameHandler::IModal::ISend {
public:
    // Keeps a reference, so the vector must outlive every answer given through this object.
    explicit RecordingSend(std::vector<std::int32_t>& answers) : m_Answers(answers) {}
    void OnAnswer(std::int32_t answer) override { m_Answers.push_back(answer); }

private:
    std::vector<std::int32_t>& m_Answers;
};

TEST_F(PregameWindowsTest, ADeletionIsConfirmedOnlyWithTheWordTyped)
{
    CharSelectWnd select;
    std::vector<std::int32_t> answers;
    // Puts the recorder in the place of the question's sender, so a confirmed deletion shows up as
    // an entry in answers.
    modals.GetModal()->SetSend(new RecordingSend(answers));
    struct Case {
        std::int32_t owner;
        std::uint8_t subCode;
        std::int32_t result;
        std::string text;
        // The expected return value: whether the window claims the box as its own. It says nothing
        // about a deletion, as four cases are taken and one is confirmed.
        bool taken;
    } cases[] = {
        {5, 1, 1, "0:30:27", false}, // another owner's box
        {17, 1, 0, "0:30:27", true}, // no
        {17, 1, 1, "wrong", true},   // another word
        {17, 2, 1, "0:30:27", true}, // another box
        {17, 1, 1, "0:30:27", true}, // confirmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(select.OnModalResult(c.owner, c.subCode, c.result, c.text), c.taken) << c.text;
    // One entry for five cases. A refusal is not passed on as 0, and a wrong word or another box
    // sends nothing either.
    EXPECT_THAT(answers, ElementsAre(1));
}

TEST_F(PregameWindowsTest, WithoutTheConfirmationWordNoBoxConfirmsADeletion)
{
    CharSelectWnd select;
    std::vector<std::int32_t> answers;
    modals.GetModal()->SetSend(new RecordingSend(answers));
    // The table is a global pointer, so it is kept here and put back right after the call. The
    // check between is an EXPECT, which carries on after a failure; an ASSERT would leave the
    // function with the pointer still null.
    auto* table = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
    Framework::DriverKernel::Table::IStringRep::ms_pInstance = nullptr; // no text table: the word is empty
    // The typed text and the word are both empty and therefore equal, so comparing them is not
    // enough: an empty word must be refused on its own account.
    EXPECT_TRUE(select.OnModalResult(17, 1, 1, ""));
    Framework::DriverKernel::Table::IStringRep::ms_pInstance = table;
    EXPECT_TRUE(answers.empty()) << "an empty box never deletes";
}

TEST_F(PregameWindowsTest, TurningPostsOnceAtThePressAndOnceAfterTheRelease)
{
    CharCreateWnd create;
    Mouse(create, "btn_turn_left", CMouseEventMsgInDS::kLeftDown);
    EXPECT_EQ(create.GetTurning(), 1);
    // The 16 comes back as the value of the pair {13, 16}, so the turn follows the time passed in
    // the tick.
    CTimeMsg tick(16, 100, 100);
    // False although the tick was used: the window looks at it without claiming it.
    EXPECT_FALSE(create.OnMessage(&tick));
    EXPECT_EQ(create.GetTurning(), 1) << "held: still turning";
    // Here the turn ends by the pointer leaving the button; no button-up event is sent.
    Mouse(create, "btn_turn_left", CMouseEventMsg::kLeave);
    GM::Option::ShowUI any;
    // An unrelated message sent twice after the turn has ended. The list below holds a single {12,
    // 0}, so the end of the turn is not posted again with each further message.
    EXPECT_FALSE(create.OnMessage(&any));
    EXPECT_FALSE(create.OnMessage(&any));
    EXPECT_EQ(create.GetTurning(), 0);
    EXPECT_THAT(Pairs<CCreateCharMsg>(), ElementsAre(std::pair{2u, 0u}, std::pair{13u, 16u}, std::pair{12u, 0u}));
}

TEST_F(PregameWindowsTest, TheCreationButtonsPostTheirActionsAndOpenTheStartMap)
{
    CharCreateWnd create;
    for (const char* button : {"btn_back", "btn_list_1", "btn_list_4", "btn_list_5", "btn_list_6"})
        EXPECT_TRUE(Click(create, button)) << button;
    EXPECT_FALSE(Click(create, "btn_list_7"));
    EXPECT_FALSE(Click(create, "btn_turn_left")) << "a click of a turning button is not taken";
    // Five clicks were taken but three messages came out, so a true result does not promise a
    // post.
    EXPECT_THAT(Pairs<CCreateCharMsg>(), ElementsAre(std::pair{0u, 0u}, std::pair{4u, 0u}, std::pair{7u, 0u}));
    // Clicked after the list was checked, because the point here is the window it opens and not
    // what it posts.
    EXPECT_TRUE(Click(create, "btn_ok"));
    EXPECT_NE(Registry().Find(CharStartWnd::kId), nullptr);
}

TEST_F(PregameWindowsTest, AStartMapPostsItsMapTheCloseAndTheCreation)
{
    ASSERT_NE(Factory().Create(CharStartWnd::kId), nullptr);
    Framework::UI::IUIHandler& start = *Registry().Find(CharStartWnd::kId);
    EXPECT_TRUE(Click(start, "btn_briken"));
    // Pairs skips the close message, so the type list is needed to show that the close comes
    // between the map choice and the creation.
    EXPECT_THAT(PostedTypes(), ElementsAre(CCreateCharMsg::kType, GM::SelectCreate::HideStartMap::kType, CCreateCharMsg::kType));
    EXPECT_THAT(Pairs<CCreateCharMsg>(), ElementsAre(std::pair{10u, 0u}, std::pair{1u, 0u}));
    // Emptied so that the next list holds the next button's messages alone.
    kernel.posted.clear();
    EXPECT_TRUE(Click(start, "btn_loa"));
    // The maps differ in the first action, 10 or 11; the creation {1, 0} that follows is the same
    // for both.
    EXPECT_THAT(Pairs<CCreateCharMsg>(), ElementsAre(std::pair{11u, 0u}, std::pair{1u, 0u}));
    kernel.posted.clear();
    EXPECT_TRUE(Click(start, "btn_exit"));
    // Leaving closes the map without choosing one or creating a character.
    EXPECT_THAT(PostedTypes(), ElementsAre(GM::SelectCreate::HideStartMap::kType));
    EXPECT_FALSE(Click(start, "btn_other"));
}

TEST_F(PregameWindowsTest, TheChannelButtonsShowTheGroupsChannels)
{
    // The property's key is the plain channel name, brackets included, not its escaped form. It is
    // set before the window is made, since the test asks for no refresh afterwards.
    kernel.GetPropertyManager()->SetValue("Full<1>", "1");
    ASSERT_NE(Factory().Create(ChannelSelectWnd::kId), nullptr);
    Framework::UI::IUIHandler& channels = *Registry().Find(ChannelSelectWnd::kId);
    for (int i = 0; i < 20; ++i) {
        // Follows from the three rows of list group 3. The other group's row has channel 5, so
        // button 5 staying hidden shows that the row was left out.
        const bool listed = i < 3;
        EXPECT_EQ(Visible(channels, Util::Format("btn_channel_%d", i)), listed) << i;
        EXPECT_EQ(Visible(channels, Util::Format("process_channel_%d", i)), listed) << i;
    }
    using Framework::UI::Control::Button;
    EXPECT_EQ(ControlOf<Button>(channels, "btn_channel_0")->GetTitle().text, "<center>Dawn");
    EXPECT_TRUE(ControlOf<Button>(channels, "btn_channel_0")->GetTitle().multiline);
    // Built in three parts: the centre tag, the name "Full<1>" with its brackets replaced to give
    // "Full[:GT:]1[:LT:]", and the text 0:30:26. The tag is added after escaping, or it would be
    // replaced too.
    EXPECT_EQ(ControlOf<Button>(channels, "btn_channel_1")->GetTitle().text, "<center>Full[:GT:]1[:LT:]0:30:26")
        << "the name is escaped for markup; a full channel gets the extra text";
    EXPECT_FALSE(Composite(channels, "btn_channel_1")->IsEnabled());
    EXPECT_TRUE(Composite(channels, "btn_channel_2")->IsEnabled());
}

TEST_F(PregameWindowsTest, AChannelClickPostsItAndChecksItsButtonAlone)
{
    ChannelSelectWnd channels;
    EXPECT_TRUE(Click(channels, "btn_channel_2"));
    // Channel 19 is not in the table, yet its click is taken: the handler checks the number
    // against the twenty buttons, not against the listed channels. Number 20 is the first one
    // refused.
    EXPECT_TRUE(Click(channels, "btn_channel_19"));
    EXPECT_FALSE(Click(channels, "btn_channel_20"));
    EXPECT_FALSE(Click(channels, "btn_other"));
    EXPECT_THAT(Pairs<CSelectChannelMsg>(), ElementsAre(std::pair{0u, 2u}, std::pair{0u, 19u}));
    // Channel 2 was clicked first and must have lost its check when 19 was clicked; the refused
    // clicks must not have changed it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ControlOf<Framework::UI::Control::Button>(channels, Util::Format("btn_channel_%d", i))->IsChecked(), i == 19)
            << i;
    EXPECT_TRUE(traps.empty());
}

} // namespace
} // namespace WindowHandlers
