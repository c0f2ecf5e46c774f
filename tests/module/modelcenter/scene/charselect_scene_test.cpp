// The character selection scene: the pre-load, the list request and the list it fills in window
// 17, the window's commands with their fade-out, the channel choice and the deletion answers.

#include <gmock/gmock.h>

#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/ui/control/button.h"
#include "module/ui/window.h"
#include "item_sheets.h"
#include "sheet_writer.h"
#include "scene_fixture.h"
#include "tools/demo/record_part.h"

namespace {

using Demo::RecordPart;
using namespace SceneTesting;

// SetUp makes the scene but does not enter it, because the pre-load tests must put their own
// pre-loader in place first. The other tests begin with EnterAndLoad, which leaves the scene
// waiting for the list it asked for.
class CharSelectSceneTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        scene = std::make_unique<CCharSelectScene2>();
    }
    void TearDown() override
    {
        // The scene goes first, while the windows and the recorders of the base fixture are still
        // there for it.
        scene.reset();
        SceneTest::TearDown();
    }

    bool Offer(Framework::System::IMessage& message) { return scene->OnMessage(&message); }
    bool Offer(const std::unique_ptr<CReceivePacketMsg>& message) { return scene->OnMessage(message.get()); }
    // Enters the scene and runs the first tick: the pre-load ends and the list is asked for.
    void EnterAndLoad()
    {
        scene->Enter();
        CTimeMsg tick = Tick(16);
        Offer(tick);
    }
    // Hands the list of (name, class, level) records and its end.
    struct Listed {
        std::string name;
        std::uint8_t classId;
        std::uint16_t level;
    };
    // Plays the server's side in the order the scene relies on: a start part, then for each
    // character its info followed by its name, then the end part. The info opens a character and
    // the name completes it. Each part must be reported as taken, also one that is then ignored.
    void List(const std::vector<Listed>& characters)
    {
        EXPECT_TRUE(Offer(Part(0x02060001, {})));
        for (const Listed& character : characters) {
            EXPECT_TRUE(Offer(Part(0x02040000, InfoPart(character.classId, character.level, 7))));
            EXPECT_TRUE(Offer(Part(0x02060002, NamePart(character.name))));
        }
        EXPECT_TRUE(Offer(Part(0x02060003, {})));
    }
    // Looks the window up anew on each call, since entering registers it and leaving removes it.
    // Gives null when the window is not there, so a test that uses the result unchecked must have
    // entered the scene.
    Framework::UI::IControl::IComposite* Control(const std::string& name)
    {
        Framework::UI::IUIHandler* handler = windows->Registry().Find(17);
        return handler != nullptr && handler->GetWindow() != nullptr ? handler->GetWindow()->FindByName(name) : nullptr;
    }
    // The buttons are numbered from 0, like the slots. Gives null if the control is missing or is
    // no button.
    Framework::UI::Control::Button* ListButton(int i)
    {
        Framework::UI::IControl::IComposite* composite = Control("character_list_btn_" + std::to_string(i));
        return composite != nullptr ? dynamic_cast<Framework::UI::Control::Button*>(composite->GetControl()) : nullptr;
    }
    // Steps the fade by ticks of 100 ms until it has run out.
    void RunFade()
    {
        // Two seconds in all. The ticks are kept short because one of over 300 ms does not move
        // the fade.
        for (int i = 0; i < 20; ++i) {
            CTimeMsg tick = Tick(100);
            Offer(tick);
        }
    }
    std::vector<std::uint32_t> SentOpcodes() const
    {
        std::vector<std::uint32_t> opcodes;
        for (std::size_t i = 0; i < sender->Count(); ++i)
            opcodes.push_back(Network::PacketHeader::GetOpcode(sender->Packet(i)));
        return opcodes;
    }
    // Counts from the start of the test, as nothing empties the record in between; a later check
    // therefore includes earlier messages.
    template <typename Message>
    std::size_t Posted() const
    {
        return windows->kernel.PostedOf<Message>().size();
    }

    std::unique_ptr<CCharSelectScene2> scene;
};

TEST_F(CharSelectSceneTest, ThePreloadEndsBeforeTheListRequestWhichCarriesTheSerialKey)
{
    // Must exist before Enter. It shares the fixture's clock, so its steps can use up time that
    // the scene measures.
    SteppingPreLoader preloader(clock);
    preloader.left = 3;
    scene->Enter();
    EXPECT_TRUE(scene->IsWaitingForPreload());
    ASSERT_NE(windows->Registry().Find(17), nullptr) << "the window opens";
    CTimeMsg tick = Tick(16);
    EXPECT_FALSE(Offer(tick)) << "the tick is never taken";
    EXPECT_FALSE(scene->IsWaitingForPreload());
    // Three pieces left take four calls, one more than there are pieces.
    EXPECT_EQ(preloader.stepped, 4u);
    ASSERT_EQ(sender->Count(), 1u);
    const std::vector<std::uint8_t> bytes = sender->Bytes(0);
    // A header of 16 bytes, the serial key at offset 16 and a zero word at offset 20: 24 bytes.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(Network::PacketHeader::GetOpcode(sender->Packet(0)), 0x02060000u);
    EXPECT_EQ(Network::GetU32(sender->Packet(0), 16), connect.serialKey);
    EXPECT_EQ(Network::GetU32(sender->Packet(0), 20), 0u);
    // Matches the complete list in order, so a further console command, or the same two swapped,
    // would fail.
    EXPECT_THAT(windows->kernel.executed, testing::ElementsAre("rc_mipmap -10", "ds_zfar 1000"));
}

TEST_F(CharSelectSceneTest, APreloadThatRunsLongStopsAfterItsBudgetAndGoesOnNextTick)
{
    SteppingPreLoader preloader(clock);
    preloader.left = 100;
    // Each step moves the clock by 50 ms, so the budget of 200 ms is used up after four steps,
    // although the tick itself speaks of 16 ms.
    preloader.stepTime = 50;
    scene->Enter();
    CTimeMsg tick = Tick(16);
    Offer(tick);
    EXPECT_TRUE(scene->IsWaitingForPreload());
    EXPECT_EQ(preloader.stepped, 4u) << "200 ms of 50 ms steps";
    // The list is not asked for while the pre-load is unfinished, so its answer cannot come in too
    // early.
    EXPECT_EQ(sender->Count(), 0u);
    // Pretends that the rest is loaded. The next tick finds nothing left, ends the wait and sends
    // the one request.
    preloader.left = 0;
    Offer(tick);
    EXPECT_FALSE(scene->IsWaitingForPreload());
    EXPECT_EQ(sender->Count(), 1u);
}

TEST_F(CharSelectSceneTest, TheListFillsTheButtonsAndSelectsTheLastCharacter)
{
    EnterAndLoad();
    List({{"Keeper", 1, 5}, {"A<b>\\c", 2, 12}});
    ASSERT_EQ(scene->GetCharacterCount(), 2u);
    // Slots count from 0, so the last of two characters is slot 1. The selection is made without a
    // click, when the list has arrived.
    EXPECT_EQ(scene->GetSelectedSlot(), 1);
    ASSERT_NE(ListButton(1), nullptr);
    EXPECT_TRUE(Control("character_list_btn_1")->GetDesc().visible);
    EXPECT_FALSE(Control("character_list_btn_2")->GetDesc().visible);
    EXPECT_TRUE(ListButton(1)->IsChecked());
    EXPECT_FALSE(ListButton(0)->IsChecked());
    // The title: escaped name, line break, level, class text (class 2: 0x1E000E), map name.
    const Framework::UI::TitleInfo& title = ListButton(1)->GetTitle();
    EXPECT_EQ(title.x, 10);
    EXPECT_EQ(title.y, 5);
    // A single backslash breaks the line in a title, so one inside a name has to be escaped or it
    // would split the name. Searching backwards from position 0 matches at the start alone, which
    // leaves the class text and the map name after it unchecked.
    EXPECT_EQ(title.text.rfind("A[:GT:]b[:LT:][:BS:]c\\LV 12  ", 0), 0u) << title.text;
    EXPECT_EQ(title.color, 0xffe0d0c0u) << "the slot's own colour, so that the text shows";
    EXPECT_EQ(title.font, 2);
    EXPECT_GE(title.lineHeight, 16) << "the second line below the first, not on it";
    EXPECT_TRUE(Control("btn_create_char")->IsEnabled());
    // The console line shows the name unescaped. It is searched for anywhere in the output, as it
    // need not be the last line printed.
    EXPECT_NE(std::find(windows->kernel.printed.begin(), windows->kernel.printed.end(), "1 A<b>\\c"),
              windows->kernel.printed.end());
}

TEST_F(CharSelectSceneTest, SixCharactersDisableCreationAndASeventhOrAnOrphanNameIsIgnored)
{
    EnterAndLoad();
    EXPECT_TRUE(Offer(Part(0x02060002, NamePart("Nobody")))) << "a name before any character is ignored";
    // The seventh character's parts are taken like the others but leave no trace, so the count
    // stops at six.
    List({{"a", 1, 1}, {"b", 1, 1}, {"c", 1, 1}, {"d", 1, 1}, {"e", 1, 1}, {"f", 1, 1}, {"g", 1, 1}});
    EXPECT_EQ(scene->GetCharacterCount(), 6u);
    EXPECT_FALSE(Control("btn_create_char")->IsEnabled());
    // Had the orphan name been stored, slot 0 would be called "Nobody" and each later name would
    // sit one slot too far.
    EXPECT_STREQ(scene->GetCharacter(0)->GetInfo()->szName, "a") << "the orphan name did not shift the names";
    // The message does not pass through the disabled button, so the scene has to check the number
    // of characters itself. It takes the command, yet leaves nothing pending.
    CSelectCharMsg create(0, 0);
    EXPECT_TRUE(Offer(create));
    EXPECT_EQ(scene->GetPending(), -1) << "no creation with six characters";
}

TEST_F(CharSelectSceneTest, StartNeedsAChannelAndTwoQuickStartsCheckOutOnce)
{
    EnterAndLoad();
    // Runs the fade-in to its end, so that the fades below belong to the commands alone.
    RunFade();
    List({{"Keeper", 1, 5}});
    CSelectCharMsg start(2, 0);
    EXPECT_TRUE(Offer(start));
    EXPECT_EQ(scene->GetPending(), -1) << "no channel yet";
    // The first number must be 0 for a channel choice. With 1 the message is not taken and the
    // channel stays unset.
    CSelectChannelMsg other(1, 4);
    EXPECT_FALSE(Offer(other));
    CSelectChannelMsg channel(0, 4);
    EXPECT_TRUE(Offer(channel));
    EXPECT_EQ(scene->GetChannel(), 4);
    EXPECT_TRUE(Control("btn_connect")->IsEnabled());
    // The first start sets the pending command, 2, and begins the fade-out; the second is taken
    // without starting another.
    EXPECT_TRUE(Offer(start));
    EXPECT_TRUE(Offer(start));
    EXPECT_EQ(scene->GetPending(), 2);
    // A tick over 300 ms steps no fade.
    CTimeMsg longTick = Tick(301);
    Offer(longTick);
    EXPECT_EQ(Posted<Model::Message::State::Checkout>(), 0u);
    RunFade();
    // The checkout has been posted by now, yet a further start and a whole fade must not post a
    // second one.
    EXPECT_TRUE(Offer(start));
    RunFade();
    ASSERT_EQ(Posted<Model::Message::State::Checkout>(), 1u);
    const auto* checkout = windows->kernel.PostedOf<Model::Message::State::Checkout>()[0];
    // The message carries the chosen channel and the name of the selected character, so both have
    // to be known before the fade-out ends.
    EXPECT_EQ(checkout->m_byChannel, 4);
    EXPECT_EQ(checkout->m_strName, "Keeper");
}

TEST_F(CharSelectSceneTest, CreateAndLogoutPostTheirSceneChangeOnceAtTheFadeOutsEnd)
{
    EnterAndLoad();
    RunFade();
    List({{"Keeper", 1, 5}});
    CSelectCharMsg create(0, 0);
    EXPECT_TRUE(Offer(create));
    EXPECT_EQ(Posted<Model::Message::Scene::CharCreate>(), 0u) << "not before the fade-out ends";
    RunFade();
    EXPECT_EQ(Posted<Model::Message::Scene::CharCreate>(), 1u);
    // The finished creation no longer blocks the scene: a new command gets its own fade-out and
    // its own message.
    CSelectCharMsg logout(1, 0);
    EXPECT_TRUE(Offer(logout));
    RunFade();
    EXPECT_EQ(Posted<Model::Message::State::Logout>(), 1u);
    // A number that is no command is reported as not taken, unlike a known command that is
    // refused.
    CSelectCharMsg unknown(9, 0);
    EXPECT_FALSE(Offer(unknown));
}

TEST_F(CharSelectSceneTest, DeletionAnswersReloadTheListOrReportTheFailure)
{
    EnterAndLoad();
    List({{"Keeper", 1, 5}, {"Other", 1, 6}});
    // Action 3 just opens the question box and shows it; the scene sends no packet for it.
    CSelectCharMsg erase(3, 0);
    EXPECT_TRUE(Offer(erase));
    EXPECT_EQ(windows->modals.GetModal()->GetKind(), Framework::GameHandler::IModal::kDeleteChar);
    EXPECT_EQ(Posted<Framework::GameHandler::Message::Modal::ShowUI>(), 1u);

    EXPECT_TRUE(Offer(Result(0x03020003, -20)));
    EXPECT_EQ(windows->modals.GetModal()->GetKind(), Framework::GameHandler::IModal::kError);
    EXPECT_EQ(windows->modals.GetModal()->GetText(), "캐릭터를 지우시려면 먼저 길드에서 탈퇴해주십시오.");
    EXPECT_EQ(windows->kernel.printed.back(), "Destroy Character Fail(-20)!!");
    // The one packet is the list request from entering, so a failed deletion does not reload the
    // list.
    EXPECT_EQ(sender->Count(), 1u);

    EXPECT_TRUE(Offer(Result(0x03020003, 0)));
    EXPECT_EQ(windows->kernel.printed.back(), "Destroy Character OK!!");
    EXPECT_EQ(scene->GetCharacterCount(), 0u) << "the old list goes back";
    // Success empties the list and asks for it again. These are the only two packets of the test,
    // and the scene stays without characters until the new list arrives.
    EXPECT_THAT(SentOpcodes(), testing::ElementsAre(0x02060000u, 0x02060000u));
    List({{"Keeper", 1, 5}});
    EXPECT_EQ(scene->GetSelectedSlot(), 0);
}

// The count starts at 0, where the special stand plays. The ends two to six play the normal stand,
// the sixth sets the count back to 0, and the seventh end plays the special stand again and leaves
// the count at 1.
TEST_F(CharSelectSceneTest, TheIdlePlaysTheSpecialStandFirstAfterAResetAndCountsBackAfterTheSixth)
{
    EnterAndLoad();
    List({{"Keeper", 1, 5}});
    std::vector<std::uint32_t> played;
    std::vector<TDoll::AnimationKey> keys;
    for (int end = 0; end < 7; ++end) {
        CNotifyDollEventMsg ended(0, 0, CNotifyDollEventMsg::kAnimationEnd);
        EXPECT_FALSE(Offer(ended));
        played.push_back(scene->GetStage().GetLastAnimation());
        // Fetched again after each end, so that the last batch is the one this end has caused.
        const std::vector<const CDollCommandMsg*> batches = windows->kernel.PostedOf<CDollCommandMsg>();
        ASSERT_FALSE(batches.empty());
        for (const auto& command : batches.back()->GetCommands())
            if (command->GetType() == TDoll::kAnimation)
                keys.push_back(static_cast<const TDoll::CAnimationCmd&>(*command).key);
    }
    EXPECT_THAT(played, testing::ElementsAre(3u, 2u, 2u, 2u, 2u, 2u, 3u));
    // The doll plays the STAND entry (action type 1) of the stand (2) or the special stand (3).
    const TDoll::AnimationKey stand{0, 1, 2}, special{0, 1, 3};
    EXPECT_THAT(keys, testing::ElementsAre(special, stand, stand, stand, stand, stand, special));
    EXPECT_EQ(scene->GetIdleCount(), 1u);
}

TEST_F(CharSelectSceneTest, AnEmptyListSelectsNothingAndLeavingGivesEverythingBack)
{
    EnterAndLoad();
    List({});
    // -1 means that no slot is selected, and there is no doll then. The next list on the same
    // scene fills it as usual.
    EXPECT_EQ(scene->GetSelectedSlot(), -1);
    EXPECT_EQ(scene->GetStage().GetDoll(), nullptr);
    List({{"Keeper", 1, 5}});
    EXPECT_NE(scene->GetStage().GetDoll(), nullptr);
    const std::uint32_t doll = scene->GetStage().GetDollId();
    // Action 4 selects slot 0, which is already selected. The command is taken, but the doll keeps
    // its id and is not built anew.
    CSelectCharMsg same(4, 0);
    EXPECT_TRUE(Offer(same));
    EXPECT_EQ(scene->GetStage().GetDollId(), doll) << "the selected slot keeps its doll";
    scene->Leave();
    EXPECT_EQ(scene->GetCharacterCount(), 0u);
    EXPECT_EQ(scene->GetStage().GetDoll(), nullptr);
    EXPECT_EQ(windows->Registry().Find(17), nullptr);
    // The scene waits for a pre-load again, so entering it once more starts from the beginning.
    EXPECT_TRUE(scene->IsWaitingForPreload());
    EXPECT_FALSE(scene->OnWindowEvent(0, 0, 0));
}

TEST_F(CharSelectSceneTest, MalformedListPacketsAreRefusedWithoutACharacter)
{
    EnterAndLoad();
    // 20 bytes are the 16 byte header and 4 more, too few for a character's info. The packet is
    // taken because the opcode is the scene's own, but no character comes of it.
    auto shortInfo = std::make_unique<CReceivePacketMsg>(0x02040000u, Network::PacketHeader::Make(0x02040000, 20));
    EXPECT_TRUE(Offer(shortInfo));
    EXPECT_TRUE(Offer(Part(0x02040000, {1, 2, 3})));
    EXPECT_EQ(scene->GetCharacterCount(), 0u);
    EXPECT_TRUE(Offer(Part(0x02040001, {1, 2, 3}))) << "a suit without its character";
    // An opcode outside the scene's list packets is left to others, so the result is false,
    // whatever the contents.
    auto other = Part(0x02070000, {});
    EXPECT_FALSE(Offer(other));
}

TEST_F(CharSelectSceneTest, AGradedPieceOfArmourStartsTheGradeEffectOncePerShownCharacter)
{
    // Builds the contents of a suit part with one worn item at the given place; the serial number
    // keeps the two items of the test apart.
    auto worn = [](std::uint8_t place, std::uint16_t item, std::uint32_t serial) {
        Framework::Article::ItemRecord record;
        record.wIndex = item;
        record.dwSerialNumber = serial;
        return RecordPart().Item(place, record).Part();
    };
    // Boots of upgrade step 7 beside the sheets' boots.
    constexpr std::uint16_t kUpgradedBoots = 125;
    SheetWriter sheet;
    // The sheet begins with a row of titles as wide as an item row, and the item's own row
    // follows.
    sheet.Row(std::vector<std::string>(ItemRow::kColumns, "Title"));
    sheet.Row(ItemRow(kUpgradedBoots, 5, 3).Size(2, 2).Set(60, 7).Cells());
    // The item table has to be loaded before the suit parts arrive, since the upgrade step comes
    // from the sheet and not from the packet.
    Load(Index::Item, sheet.Text());
    EnterAndLoad();
    // Sent by hand because List has no suit part. A suit belongs to the character whose info came
    // last, so it goes between the info and the name.
    EXPECT_TRUE(Offer(Part(0x02060001, {})));
    EXPECT_TRUE(Offer(Part(0x02040000, InfoPart(1, 5, 7))));
    EXPECT_TRUE(Offer(Part(0x02040001, worn(8, Items::kHelmet, 1))));
    EXPECT_TRUE(Offer(Part(0x02060002, NamePart("Plain"))));
    EXPECT_TRUE(Offer(Part(0x02040000, InfoPart(1, 5, 7))));
    EXPECT_TRUE(Offer(Part(0x02040001, worn(12, kUpgradedBoots, 2))));
    EXPECT_TRUE(Offer(Part(0x02060002, NamePart("Shiny"))));
    EXPECT_TRUE(Offer(Part(0x02060003, {})));
    // The booted character came last and is selected by itself, so the effect shows without a
    // command.
    ASSERT_EQ(scene->GetSelectedSlot(), 1);
    EXPECT_TRUE(scene->IsGradeShown()) << "boots of upgrade step 7";
    // Slot 0 wears just the helmet. Changing to it must switch off the effect of the character
    // shown before.
    CSelectCharMsg plain(4, 0);
    EXPECT_TRUE(Offer(plain));
    EXPECT_FALSE(scene->IsGradeShown()) << "a helmet without a grade";
}

} // namespace
