// The local player: its start, its modes, its timer, its console words, its experience and level
// lines, interruptions, death, cursor drops and its own actor.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/gamestate/provider.h"
#include "player_fixture.h"

namespace {

TEST_F(GameUserTest, InitBuildsThePartsAndEntersTheOwnActor)
{
    // The own id is 0x00010001, which is 65537 in decimal. The log line prints it in hexadecimal
    // ("10001"), while the camera and light stubs note it in decimal.
    CGameUser& user = Start();
    EXPECT_EQ(Model2::IGameUser::ms_pInstance, &user);
    EXPECT_EQ(user.GetId(), kOwnId);
    EXPECT_EQ(user.GetPC(), pc);
    EXPECT_NE(user.GetTradePC(), nullptr);
    ASSERT_NE(user.GetDirector(), nullptr);
    EXPECT_NE(user.GetDirector()->GetPacketSender(), nullptr);
    ASSERT_EQ(factory.made.size(), 1u);
    EXPECT_EQ(factory.made[0].first, kOwnId);
    ASSERT_NE(user.GetActor(), nullptr);
    EXPECT_EQ(user.GetActor()->GetInfo()->GetId(), kOwnId);
    EXPECT_EQ(factory.made[0].second->GetObjectId(), kOwnId);
    EXPECT_EQ(std::string(factory.made[0].second->GetRecord(kStart)->szName), "Hero");
    EXPECT_EQ(kernel.logs.front(), (RecordingKernel::LogLine{0, "INIT USER 10001"}));
    EXPECT_EQ(environment.camera.log.front(), "SetOwner 65537");
    EXPECT_EQ(environment.light.log, (std::vector<std::string>{"light SetOwner 65537"}));

    // Destroying the player has to undo what Init set up: the global instance pointer, the
    // camera's owner, the message window and the trade pool entries are all checked afterwards.
    player.reset();
    EXPECT_EQ(Model2::IGameUser::ms_pInstance, nullptr);
    EXPECT_EQ(environment.camera.log.back(), "ReleaseOwner");
    EXPECT_EQ(tools.removed, (std::vector<std::string>{"messagewnd"}));
    EXPECT_EQ(tradePool.Count(), 0u);
}

TEST_F(GameUserTest, AnActorUnderTheOwnIdIsNotReplaced)
{
    auto* held = new StubActor(Model2::AT_PC, kOwnId);
    // The actor has to be registered before Start, because Init looks the own id up and asks the
    // factory only when nothing is found.
    ASSERT_TRUE(actors.Add(kOwnId, held));
    Start();
    EXPECT_TRUE(factory.made.empty());
    EXPECT_EQ(player->GetActor(), held);
    EXPECT_EQ(kernel.logs.back(), (RecordingKernel::LogLine{2, "New Enter : PC( 00010001 )"}));
}

TEST_F(GameUserTest, InputModesFallBackToTheSmallestNumber)
{
    // The control type picks the mode; one the table does not hold picks the Active mode (0).
    const std::pair<std::uint8_t, int> controls[] = {
        {0, IEventHandler::kActive}, {1, IEventHandler::kPassive}, {7, IEventHandler::kActive}};
    // Each round starts the player anew, since the control type is read at the start. Type 7 has
    // no entry and ends up in mode 0, the same as type 0.
    for (const auto& [control, mode] : controls) {
        options.record.controltype = control;
        Start();
        EXPECT_EQ(player->GetModeNumber(), mode) << int(control);
    }
    // The argument's low byte counts.
    player->SetInputMode(0x102);
    // 0x102 leaves 0x02 and 0x101 leaves 0x01; the higher byte is ignored.
    EXPECT_EQ(player->GetModeNumber(), IEventHandler::kNone);
    player->SetInputMode(0x101);
    EXPECT_EQ(player->GetModeNumber(), IEventHandler::kPassive);
}

TEST_F(GameUserTest, FlushOnlyMoreThanFiveMinutesAfterTheLast)
{
    Start();
    // The limit is strict: exactly 300000 ms after the start sends nothing, one millisecond more
    // does. The next interval then counts from the flush at 300001, so 600001 is again exactly
    // 300000 ms later and silent, and 600002 sends the second one.
    EXPECT_FALSE(Tick(kStart + 300000));
    EXPECT_TRUE(SentPackets::Of(kernel, 0x04000004).empty());
    EXPECT_FALSE(Tick(kStart + 300001));
    const std::vector<Bytes> flushes = SentPackets::Of(kernel, 0x04000004);
    ASSERT_EQ(flushes.size(), 1u);
    // A flush is a bare 16-byte packet. Its length stands at offset 6 and its id 0x04000004 in the
    // last four bytes, lowest byte first. The four bytes at offset 8, where the levelup request
    // below carries the time, stay zero here.
    EXPECT_EQ(flushes[0], (Bytes{0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 4, 0, 0, 4}));
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"                  >>> Flush Data"}));
    Tick(kStart + 600001);
    EXPECT_EQ(SentPackets::Of(kernel, 0x04000004).size(), 1u);
    Tick(kStart + 600002);
    EXPECT_EQ(SentPackets::Of(kernel, 0x04000004).size(), 2u);
}

TEST_F(GameUserTest, PartyNoticeRunsForTicksMoreThanASecondApart)
{
    Start();
    Tick(kStart);
    // A gap of exactly 1000 ms runs nothing. The next two ticks each come 1001 ms after the one
    // before them, and each runs the notice once.
    Tick(kStart + 1000);
    EXPECT_EQ(party.runs, 0);
    Tick(kStart + 2001);
    EXPECT_EQ(party.runs, 1);
    Tick(kStart + 3002);
    EXPECT_EQ(party.runs, 2);
}

TEST_F(GameUserTest, DeveloperWordsSendTheirRequests)
{
    Start();
    // 258 is 0x102 and only its low byte is used, so both the posted message and byte 16 of the
    // packet carry 2.
    EXPECT_TRUE(Word("changelogicmode 258"));
    const auto modes = kernel.PostedOf<Framework::GameHandler::Message::MainToolBar::ChangeMode>();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->m_dwMode, 2u);
    std::vector<Bytes> sent = SentPackets::Of(kernel, 0x0506000B);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 20u);
    EXPECT_EQ(sent[0][16], 2);

    // 300 is 0x12C; the packet has one byte for the value, so 0x2C = 44 is sent.
    EXPECT_TRUE(Word("levelup 300"));
    sent = SentPackets::Of(kernel, 0x08000005);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 44);
    EXPECT_EQ(SentPackets::U32(sent[0], 8), kStart);

    EXPECT_TRUE(Word("userrevive"));
    EXPECT_TRUE(Word("userrespawn"));
    sent = SentPackets::Of(kernel, 0x05060004);
    ASSERT_EQ(sent.size(), 2u);
    // Both words send the same request, byte for byte. It is 16 bytes long, so it carries nothing
    // beyond the header.
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0].size(), 16u);

    EXPECT_FALSE(Word("testeffect file"));
    EXPECT_FALSE(Word("testskill 1 2 3"));
}

TEST_F(GameUserTest, WithoutThePrivilegeTheDeveloperWordsAreUnknown)
{
    // Set before Start, because the words are registered while the player is being initialised.
    connect->privilege = Model::IConnect::kOrdinary;
    Start();
    for (const char* word : {"levelup", "userrevive", "userrespawn", "changelogicmode", "testskill"})
        EXPECT_EQ(words.Find(word), nullptr) << word;
    // This word is registered without the privilege too, which makes it the one that can show that
    // destroying the player takes its words away again.
    EXPECT_NE(words.Find("testeffect"), nullptr);
    player.reset();
    EXPECT_EQ(words.Find("testeffect"), nullptr);
    EXPECT_TRUE(kernel.printed.empty());
}

TEST_F(GameUserTest, ExperienceAcrossALevelShowsTwoLinesAndLevelsUpOnce)
{
    Start();
    auto& level = Of<Framework::Article::ILevel::IManager>();
    const std::uint16_t before = level.GetValue()->GetLevel();
    // 120 points are enough to cross one level boundary from the starting state, which adds the
    // second chat line. The 10 points further down stay within the new level and give one line
    // only.
    Model::Message::User::ExpUp gain(120);
    EXPECT_TRUE(player->OnMessage(&gain));
    ASSERT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.lines[0], (std::pair<std::uint32_t, std::string>{6, "120 Exp]"}));
    EXPECT_EQ(chat.lines[1].first, 6u);
    EXPECT_EQ(level.GetValue()->GetLevel(), before + 1);

    chat.lines.clear();
    Model::Message::User::ExpUp small(10);
    EXPECT_TRUE(player->OnMessage(&small));
    EXPECT_EQ(chat.lines.size(), 1u);
}

TEST_F(GameUserTest, PointUpdatesSetHpAndMpAndExplainTheFirstTwoReasons)
{
    Start();
    // Each pair is a reason and the number of chat lines it gives. Only reasons 1 and 2 are
    // explained, but HP and MP must be set for all four, including the silent 0 and 3.
    const std::pair<std::uint32_t, std::size_t> reasons[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& [reason, lines] : reasons) {
        chat.lines.clear();
        CUpdateUserPCPointMsg points(77, 22, reason);
        EXPECT_TRUE(player->OnMessage(&points));
        EXPECT_EQ(chat.lines.size(), lines) << reason;
        const Framework::Article::PointRecord& now = *Of<Framework::Article::IPoint::IManager>().GetValue()->GetPoints();
        EXPECT_FLOAT_EQ(now.fHP, 77.0f);
        EXPECT_FLOAT_EQ(now.fMP, 22.0f);
    }
}

TEST_F(GameUserTest, AnInterruptionBecomesTheActionAndDropsThePendingHit)
{
    Start();
    // The hit is handed over to the player, so it must come from the heap and the test must not
    // delete it.
    player->SetPendingHit(new Model2::GameUser::PendingHit());
    ASSERT_NE(player->GetPendingHit(), nullptr);
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, kStart, 0);
    // The position differs from where the player stands, so finding 12 in the current action shows
    // that the interrupting record itself was taken over.
    stand.SetPosition(Packet::EncodePosition(12.0f, 13.0f, 0.0f));
    Model::Message::User::Interrupt interrupt(stand);
    EXPECT_TRUE(player->OnMessage(&interrupt));
    EXPECT_EQ(player->GetPendingHit(), nullptr);
    const Packet::ActionRecord& now = Of<Framework::Article::IAction::IManager>().GetAction()->GetActionRecord();
    EXPECT_EQ(now.GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(now.GetPosition().wX, Packet::EncodeCoordinate(12.0f));
}

TEST_F(GameUserTest, DeathOpensTheDeathWindowAndMoveKeysAreKept)
{
    Start();
    CUserPCDeadMsg dead(kOwnId);
    EXPECT_TRUE(player->OnMessage(&dead));
    EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::DeathWnd::ShowUI>().size(), 1u);

    Model::Message::User::Move keys(CGameUser::kStopKey);
    EXPECT_TRUE(player->OnMessage(&keys));
    EXPECT_EQ(player->GetDirectionKey(), CGameUser::kStopKey);
    // The stop key lasts for one tick: the tick uses it up and resets the key to kNoKey. A
    // movement key stays set until another message replaces it.
    Tick(kStart + 16);
    EXPECT_EQ(player->GetDirectionKey(), CGameUser::kNoKey);
}

TEST_F(GameUserTest, ServantAndPendingHitBookkeeping)
{
    Start();
    player->SetServant(0x00300001);
    player->SetServantTargeting(true);
    EXPECT_EQ(player->GetServant(), 0x00300001u);
    // Clearing the servant also resets the targeting flag, so no targeting mode is left without a
    // servant.
    player->ClearServant();
    EXPECT_EQ(player->GetServant(), 0u);
    EXPECT_FALSE(player->IsServantTargeting());
    // Without an item on the cursor nothing is dropped.
    EXPECT_FALSE(player->TryDropCursorItem({1.0f, 1.0f}));
    EXPECT_FALSE(player->DropCursorItem({1.0f, 1.0f}));
    EXPECT_TRUE(kernel.PostedOf<CForceDragCancelMsgInDS>().empty());
}

// A player at (100, 100) whose attacks face −z (direction byte 0), among attack targets made of
// stub actors.
class PlayerHitTest : public GameUserTest {
protected:
    static constexpr std::uint32_t kHitTime = 5000;
    static constexpr std::uint32_t kOwnTarget = 0x00200001;

    void SetUp() override
    {
        GameUserTest::SetUp();
        // The own actor is added before Start. Init keeps an actor already registered under the
        // own id, so the position set here is the one the hit tests measure from.
        auto* own = new StubActor(Model2::AT_PC, kOwnId);
        own->state.position = {100.0f, 100.0f};
        ASSERT_TRUE(actors.Add(kOwnId, own));
        Start();
    }
    void TearDown() override
    {
        // The order matters: each target provider holds a pointer to its stub actor, so the
        // repository goes first, then the stubs, and only then the base fixture.
        targets.reset();
        stubs.clear();
        GameUserTest::TearDown();
    }

    StubActor& Target(std::uint32_t id, int kind, float x, float z)
    {
        // The stubs are held through unique_ptr, so the returned reference stays valid when the
        // vector grows with later targets.
        auto& actor = *stubs.emplace_back(std::make_unique<StubActor>(kind, id));
        actor.state.position = {x, z};
        actor.state.tableValue = 0.5f;
        targets->Add(new Model2::Actor::Attack::Target::Provider(&actor));
        return actor;
    }

    Model2::GameUser::PendingHit& Hit(std::uint8_t melee, std::uint32_t target)
    {
        // The player keeps this very object, so a test can still change the hit through the
        // returned reference before the next update. Each call replaces the previous hit and
        // starts with a fresh, unsent one.
        auto* hit = new Model2::GameUser::PendingHit();
        hit->hit = kHitTime;
        hit->target = target;
        hit->point[0] = 3.0f;
        hit->point[1] = 4.0f;
        hit->melee = melee;
        hit->rowA = 0xA1;
        hit->rowB = 0xB2;
        hit->style = 2;
        hit->combo = 1;
        hit->reach = 1.2f;
        player->SetPendingHit(hit);
        return *hit;
    }

    // The victim of each melee hit report sent so far.
    std::vector<std::uint32_t> Victims() const
    {
        std::vector<std::uint32_t> victims;
        // The victim's id stands at offset 20 of the melee report.
        for (const Bytes& sent : SentPackets::Of(kernel, 0x06000000))
            victims.push_back(SentPackets::U32(sent, 20));
        return victims;
    }

    std::unique_ptr<Model2::Actor::Attack::Target::Repository> targets =
        std::make_unique<Model2::Actor::Attack::Target::Repository>();
    std::vector<std::unique_ptr<StubActor>> stubs;
    RecordingEventEffect events;
};

TEST_F(PlayerHitTest, AHitIsReportedOnceFromThreeHundredMillisecondsBeforeItLands)
{
    // Without a pending hit the update has nothing to do and answers false.
    EXPECT_FALSE(player->UpdatePendingHit(kHitTime));
    Target(kOwnTarget, Model2::AT_MONSTER, 100.0f, 99.0f);
    Hit(1, kOwnTarget);
    // The report is due from 5000 − 300 = 4700 on. At 4699 neither the direct call nor the whole
    // tick may send it.
    EXPECT_FALSE(player->UpdatePendingHit(4699));
    EXPECT_FALSE(Tick(4699));
    EXPECT_TRUE(Victims().empty());
    // The tick reports it.
    Tick(4700);
    EXPECT_EQ(Victims(), (std::vector<std::uint32_t>{kOwnTarget}));
    EXPECT_TRUE(player->GetPendingHit()->sent);
    // The answer stays true once the hit has been reported, but the sent flag keeps a second
    // packet from going out.
    EXPECT_TRUE(player->UpdatePendingHit(4800));
    EXPECT_EQ(Victims().size(), 1u);

    const Bytes report = SentPackets::Of(kernel, 0x06000000)[0];
    ASSERT_EQ(report.size(), 32u);
    // The report carries the time the hit lands, 5000, not the time 4700 at which it was sent.
    EXPECT_EQ(SentPackets::U32(report, 8), kHitTime);
    EXPECT_EQ(SentPackets::U32(report, 16), kOwnId);
    EXPECT_EQ(report[24], 0xA1);
    EXPECT_EQ(report[25], 0xB2);
    EXPECT_EQ(report[26], 2);
    EXPECT_EQ(report[27], 1);
    EXPECT_EQ(report[29], 0);  // straight ahead
    EXPECT_EQ(report[30], 0);
}

TEST_F(PlayerHitTest, TheMeleeVictimIsTheOwnTargetInTheSectorElseTheSmallestDeviation)
{
    // Straight ahead, 20° off, and the own target 26.6° off; one behind, one dead, one out of
    // reach, one of the wrong kind, and the player himself.
    Target(0x00200002, Model2::AT_MONSTER, 100.0f, 99.0f);
    Target(0x00200003, Model2::AT_MONSTER, 100.0f - 0.364f, 99.0f);
    // At (0.5, −1.0) from the player this target is about 1.12 away, within the reach of 1.2. The
    // target at z = 97.5 is 2.5 away and drops out.
    StubActor& own = Target(kOwnTarget, Model2::AT_MONSTER, 100.5f, 99.0f);
    Target(0x00200004, Model2::AT_MONSTER, 100.0f, 101.0f);
    // Straight ahead and closer than the other monsters, so nothing but its being dead keeps it
    // from being chosen.
    Target(0x00200005, Model2::AT_MONSTER, 100.0f, 99.5f).alive = false;
    Target(0x00200006, Model2::AT_MONSTER, 100.0f, 97.5f);
    Target(0x00200007, Model2::AT_PC, 100.0f, 99.2f);
    Target(kOwnId, Model2::AT_PC, 100.0f, 100.0f);

    Hit(1, kOwnTarget);
    // The own target is struck although 0x00200002 deviates less: being the chosen target comes
    // first as long as it lies in the sector.
    EXPECT_TRUE(player->UpdatePendingHit(kHitTime));
    // The own target, outside the sector, loses to the one straight ahead.
    own.state.position = {101.0f, 100.0f};
    Hit(1, kOwnTarget);
    player->UpdatePendingHit(kHitTime);
    EXPECT_EQ(Victims(), (std::vector<std::uint32_t>{kOwnTarget, 0x00200002}));
    // Byte 29 holds the encoded direction from the player to the victim: (100.5, 99) minus (100,
    // 100) gives (0.5, −1.0).
    EXPECT_EQ(SentPackets::Of(kernel, 0x06000000)[0][29], Packet::EncodeDirection(Packet::NormalizeAngle(
                                                              Math::YawFromDirection({0.5f, -1.0f}))));

    // Argument 1 strikes player characters and servants: the other player, never the player himself.
    Hit(1, PendingHit::kNoTarget).argument = 1;
    player->UpdatePendingHit(kHitTime);
    // With argument 1 the monsters no longer count, not even the one straight ahead. That leaves
    // the two player characters, and the player's own id is skipped although he is at distance 0.
    EXPECT_EQ(Victims().back(), 0x00200007u);
}

TEST_F(PlayerHitTest, AMeleeHitWithoutAVictimIsDroppedAsSent)
{
    // The target stands at +z while the player faces −z, so it is directly behind him; naming it
    // as the hit's target does not help.
    Target(0x00200004, Model2::AT_MONSTER, 100.0f, 101.0f);
    Hit(1, 0x00200004);
    EXPECT_TRUE(player->UpdatePendingHit(kHitTime));
    // Marking the hit as sent although no packet went out keeps later ticks from searching for a
    // victim again.
    EXPECT_TRUE(player->GetPendingHit()->sent);
    EXPECT_TRUE(Victims().empty());
}

TEST_F(PlayerHitTest, ARangedHitWithoutAmmunitionShowsItAndStillReports)
{
    // Unlike a melee hit, a ranged one needs no victim in the repository: no target has been added
    // here, and the named id is reported as it is.
    Hit(0, kOwnTarget);
    EXPECT_TRUE(player->UpdatePendingHit(kHitTime));
    Hit(0, PendingHit::kNoTarget);
    EXPECT_TRUE(player->UpdatePendingHit(kHitTime));
    const std::vector<Bytes> sent = SentPackets::Of(kernel, 0x06020001);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(SentPackets::U32(sent[0], 16), kOwnId);
    EXPECT_EQ(SentPackets::U32(sent[0], 24), kOwnTarget);
    // Without a target the report carries the hit's point instead. Its encoded x coordinate, 3.0,
    // is in bytes 22 and 23, lowest byte first.
    EXPECT_EQ(sent[1][22] | sent[1][23] << 8, Packet::EncodeCoordinate(3.0f));
    // Each of the two hits fires two events, first 22 and then 6. The fourth argument of event 6
    // may be anything from 1 to 3, so only its range is checked.
    ASSERT_EQ(events.calls.size(), 4u);
    EXPECT_EQ(events.calls[0], (EffectCall{"FireEvent", {22, 0, 0, 0, 0}}));
    EXPECT_EQ(events.calls[1].op, "FireEvent");
    ASSERT_EQ(events.calls[1].args.size(), 5u);
    EXPECT_EQ(events.calls[1].args[0], 6u);
    EXPECT_EQ(events.calls[1].args[2], 1u);
    EXPECT_GE(events.calls[1].args[3], 1u);
    EXPECT_LE(events.calls[1].args[3], 3u);
}


TEST_F(PlayerCommandTest, TheStopKeyStandsOnceAndAStandWhileStandingQueuesItselfAgain)
{
    // Walking: the stop key executes one stand and is used up.
    Packet::ActionRecord move;
    // The player has to be moving first: a stand requested while he already stands would only
    // wait, as the second half shows.
    Packet::ActionRecord::InitMove(move, kStart, 0);
    ASSERT_TRUE(Action().SetAction(move));
    Model::Message::User::Move keys(CGameUser::kStopKey);
    player->OnMessage(&keys);
    Tick(kStart + 16);
    EXPECT_EQ(player->GetDirectionKey(), CGameUser::kNoKey);
    // The second tick also shows that the used-up key does not ask for another stand: the count
    // stays at one.
    Tick(kStart + 32);
    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_EQ(Actions()[0]->m_dwActor, kOwnId);
    EXPECT_EQ(Actions()[0]->m_Record.GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(Action().GetType(), Packet::ActionType::STAND);

    // Standing already: the stand waits in the queue tick after tick without acting.
    player->Execute(Model2::GameUser::Command::Stand::Create(player->GetDirector()));
    // The queue must hold exactly one command after every tick. None would mean that the waiting
    // stand was lost, two that it piled up by queuing itself again.
    for (std::uint32_t tick = 1; tick <= 3; ++tick) {
        Tick(kStart + 32 + 16 * tick);
        EXPECT_EQ(static_cast<Model2::GameUser::CActionController&>(Controller()).GetQueued(), 1u);
    }
    EXPECT_EQ(Actions().size(), 1u);
}

TEST_F(PlayerCommandTest, AHeldMoveKeyMovesAlongTheCameraAngleEveryTick)
{
    // Key code 7 adds no turn of its own, so the move's direction is the camera angle itself.
    environment.camera.horizontalAngle = 1.0f;
    Model::Message::User::Move keys(7);
    player->OnMessage(&keys);
    Tick(kStart + 16);
    Tick(kStart + 32);
    // Unlike the stop key, a movement key is still set after the ticks and goes on producing
    // moves.
    EXPECT_EQ(player->GetDirectionKey(), 7);
    ASSERT_EQ(Actions().size(), 1u);
    const Packet::ActionRecord& move = Actions()[0]->m_Record;
    EXPECT_EQ(move.GetType(), Packet::ActionType::MOVE);
    EXPECT_EQ(move.U8<Packet::ActionRecord::kMoveDirectionAt>(), Packet::EncodeDirection(1.0f));
    EXPECT_EQ(move.GetPosition().wX, Packet::EncodeCoordinate(100.0f));
    // Code 0 turns three eighths further.
    keys.m_nKeys = 0;
    player->OnMessage(&keys);
    Tick(kStart + 48);
    Tick(kStart + 64);
    // Three eighths of a full turn are 3π/4, so the direction becomes 1.0 + 2.356 = 3.356 radians
    // before it is encoded. The last action is read because moves from key 7 come before it.
    EXPECT_EQ(Actions().back()->m_Record.U8<Packet::ActionRecord::kMoveDirectionAt>(),
              Packet::EncodeDirection(1.0f + 3.0f * std::numbers::pi_v<float> / 4.0f));
}

TEST_F(PlayerCommandTest, AWalkToAPointTellsTheOwnActorAndARefusedOneRetriesOnlyWhenAsked)
{
    using Model2::GameUser::Command::CMovePosition;
    // The last argument comes back as m_byPassOn in the posted walk. The walk starts at the
    // player's current position, (100, 100), and at the time of the tick that ran it.
    player->Execute(CMovePosition::Create(player->GetDirector(), {103.0f, 104.0f}, 0, 1));
    Tick(kStart + 16);
    auto walks = kernel.PostedOf<CActorMoveDestMsg>();
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0]->m_dwActor, kOwnId);
    EXPECT_FLOAT_EQ(walks[0]->m_From.x, 100.0f);
    EXPECT_FLOAT_EQ(walks[0]->m_To.y, 104.0f);
    EXPECT_FLOAT_EQ(walks[0]->m_fSpeed, 2.0f);
    EXPECT_EQ(walks[0]->m_dwStart, kStart + 16);
    EXPECT_EQ(walks[0]->m_byPassOn, 1);
    EXPECT_EQ(Action().GetType(), Packet::ActionType::MOVE);

    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, kStart + 16, 0);
    // With the death action set, further walks are refused. The one created with both flags 0 is
    // dropped, the one with both flags 1 stays queued, and neither posts a walk message, so the
    // count remains at one.
    ASSERT_TRUE(Action().SetAction(dead));
    auto& controller = static_cast<Model2::GameUser::CActionController&>(Controller());
    player->Execute(CMovePosition::Create(player->GetDirector(), {90.0f, 90.0f}, 0, 0));
    Tick(kStart + 32);
    EXPECT_EQ(controller.GetQueued(), 0u);
    player->Execute(CMovePosition::Create(player->GetDirector(), {90.0f, 90.0f}, 1, 1));
    Tick(kStart + 48);
    EXPECT_EQ(controller.GetQueued(), 1u);
    EXPECT_EQ(kernel.PostedOf<CActorMoveDestMsg>().size(), 1u);
}

TEST_F(PlayerCommandTest, ADialogTakingHoldOfThePlayerStopsHisCommands)
{
    Framework::GameHandler::GameState::Provider state;
    player->Execute(Model2::GameUser::Command::CMovePosition::Create(player->GetDirector(), {103.0f, 104.0f}, 0, 1));
    Tick(kStart + 16);
    auto& controller = static_cast<Model2::GameUser::CActionController&>(Controller());
    // Taken as a baseline, so that the checks do not depend on what the running walk itself keeps
    // in the queue.
    const std::size_t queued = controller.GetQueued();

    // Back to play stops nothing; a dialog queues the command that ends the walk.
    state.SetState(Framework::GameHandler::IGameState::kPlay);
    EXPECT_EQ(controller.GetQueued(), queued);
    // The stop is only queued here; as no tick follows, the walk has not ended yet when the count
    // is checked.
    state.SetState(Framework::GameHandler::IGameState::kTalk);
    EXPECT_EQ(controller.GetQueued(), queued + 1);
}

TEST_F(PlayerCommandTest, AFollowRequestKeepsTheTargetNearAndEndsWhenItLeaves)
{
    auto* leader = new StubActor(Model2::AT_PC, 0x00010002);
    // Only 0.5 away from the player at x = 100, hence within the follow distance.
    leader->state.position = {100.5f, 100.0f};
    ASSERT_TRUE(actors.Add(0x00010002, leader));
    Model::Message::User::Follow follow(0x00010002);
    EXPECT_TRUE(player->OnMessage(&follow));
    auto& controller = static_cast<Model2::GameUser::CActionController&>(Controller());
    // Within 1.0 the follow is not ready: it starts at once (one walk) and is gone.
    EXPECT_EQ(controller.GetQueued(), 0u);
    EXPECT_EQ(kernel.PostedOf<CActorMoveDestMsg>().size(), 1u);

    leader->state.position = {103.0f, 100.0f};
    EXPECT_TRUE(player->OnMessage(&follow));
    // Three walks in all: one from the first request, then one from the start and one from the
    // first update of this follow, both within the same tick.
    Tick(kStart + 16);
    // Farther away it waits for the tick, then walks on its start and on each update.
    ASSERT_EQ(kernel.PostedOf<CActorMoveDestMsg>().size(), 3u);
    EXPECT_FLOAT_EQ(kernel.PostedOf<CActorMoveDestMsg>().back()->m_To.x, 103.0f);
    // The follow looks its target up by id on each update, so removing the actor ends the command
    // on the next tick.
    ASSERT_TRUE(actors.Remove(0x00010002));
    Tick(kStart + 32);
    EXPECT_EQ(controller.GetCurrent(), nullptr);

    // The walk of the input modes retries a refused walk.
    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, kStart + 32, 0);
    ASSERT_TRUE(Action().SetAction(dead));
    // As the player counts as dead, this walk is refused on both ticks. It stays queued each time
    // and posts no walk, so the total is still three.
    player->MoveToPosition({90.0f, 90.0f}, 1);
    for (std::uint32_t tick = 1; tick <= 2; ++tick) {
        Tick(kStart + 32 + 16 * tick);
        EXPECT_EQ(controller.GetQueued(), 1u);
    }
    EXPECT_EQ(kernel.PostedOf<CActorMoveDestMsg>().size(), 3u);
}

TEST_F(PlayerCommandTest, AChaseFollowsItsTargetUntilItDies)
{
    auto* prey = new StubActor(Model2::AT_MONSTER, 0x00200001);
    prey->state.position = {110.0f, 100.0f};
    ASSERT_TRUE(actors.Add(0x00200001, prey));
    player->Execute(Model2::GameUser::Command::CChaseTarget::Create(player->GetDirector(), 0x00200001));
    Tick(kStart + 16);
    prey->state.position = {112.0f, 100.0f};
    Tick(kStart + 32);
    auto walks = kernel.PostedOf<CActorMoveDestMsg>();
    ASSERT_EQ(walks.size(), 3u);  // start, then an update on each tick
    // The chase reads the target's position anew on each update, so the last walk leads to 112 and
    // not to the 110 where the chase began.
    EXPECT_FLOAT_EQ(walks.back()->m_To.x, 112.0f);
    // The prey stays registered under its id; its death alone has to end the chase.
    prey->alive = false;
    Tick(kStart + 48);
    EXPECT_EQ(static_cast<Model2::GameUser::CActionController&>(Controller()).GetCurrent(), nullptr);
}


class SkillCastTest : public PlayerCommandTest {
protected:
    StubActor& Other(std::uint32_t id, int kind, float x)
    {
        auto* actor = new StubActor(kind, id);
        actor->state.position = {x, 100.0f};
        EXPECT_TRUE(actors.Add(id, actor));
        return *actor;
    }
    // Two ticks: the first starts what was executed, the second what that queued.
    void Run()
    {
        // The time is advanced before the tick, so it keeps rising through repeated runs and the
        // first tick comes at kStart + 32.
        Tick(now += 16);
        Tick(now += 16);
    }

    SkillDesk skills;
    std::uint32_t now = kStart + 16;
};

TEST_F(SkillCastTest, AnActorSkillAcceptsMonstersWithArgumentZeroAndPlayersOnlyWithOne)
{
    constexpr std::uint32_t kMonster = 0x00200001, kPlayer = 0x00010002, kServant = 0x00300001, kNpc = 0x00400001;
    Other(kMonster, Model2::AT_MONSTER, 102.0f);
    Other(kPlayer, Model2::AT_PC, 102.0f);
    Other(kServant, Model2::AT_SERVANT, 102.0f);
    Other(kNpc, Model2::AT_NPC, 102.0f);
    const struct {
        std::uint32_t actor;
        std::uint8_t argument;
        bool cast;
    } cases[] = {
        {kMonster, 0, true}, {kPlayer, 0, false}, {kPlayer, 1, true},  {kServant, 1, true},
        {kMonster, 1, false}, {kNpc, 0, false},   {0x00999999, 0, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a refused cast has to show an empty list and not the use
        // left by the case before.
        skills.uses.clear();
        EXPECT_EQ(player->CastSkillOnTarget(c.actor, c.argument), c.cast) << std::hex << c.actor << " " << int(c.argument);
        Run();
        ASSERT_EQ(skills.uses.size(), c.cast ? 1u : 0u) << std::hex << c.actor;
        if (c.cast) {
            EXPECT_EQ(skills.uses[0].targetKind, SkillDesk::kAtActor);
            EXPECT_EQ(skills.uses[0].target, c.actor);
            EXPECT_EQ(skills.uses[0].argument, c.argument);
            // The target is at x = 102 and the player at x = 100 on the same z, so the unit
            // direction is 1 along x.
            EXPECT_FLOAT_EQ(skills.uses[0].direction[0], 1.0f);
        }
    }
    // A refused use state casts nothing.
    skills.state = 1;
    EXPECT_FALSE(player->CastSkillOnTarget(kMonster, 0));
}

TEST_F(SkillCastTest, ASkillOnOneselfGoesToTheOwnIdWithArgumentZero)
{
    // With neither the actor nor the point flag set, the skill applies to the caster. The given
    // id, point and argument 1 are ignored, and the id need not belong to a registered actor.
    skills.selected.targets = 0;
    EXPECT_TRUE(player->CastSkillOnTarget(0x00200001, 1));
    // Each cast gets its own run; queued together, the newer one would delete the older and only
    // one use would remain.
    Run();
    EXPECT_TRUE(player->CastSkillAtPosition({1.0f, 1.0f}, 1));
    Run();
    ASSERT_EQ(skills.uses.size(), 2u);
    for (const auto& use : skills.uses) {
        EXPECT_EQ(use.target, kOwnId);
        EXPECT_EQ(use.argument, 0);
    }
}

TEST_F(SkillCastTest, OutOfRangeTheCastChasesFirstAndAWaitingSkillStaysQueued)
{
    StubActor& far = Other(0x00200001, Model2::AT_MONSTER, 110.0f);
    // The cast is accepted although the target is 10 away. Instead of using the skill, the player
    // first walks towards the target.
    EXPECT_TRUE(player->CastSkillOnTarget(0x00200001, 0));
    Run();
    EXPECT_TRUE(skills.uses.empty());
    ASSERT_FALSE(kernel.PostedOf<CActorMoveDestMsg>().empty());
    EXPECT_FLOAT_EQ(kernel.PostedOf<CActorMoveDestMsg>().back()->m_To.x, 110.0f);
    // In range once the player came near: the queued cast wins over the chase.
    own->state.position = {106.0f, 100.0f};
    // The distance is now 4. The cast had stayed in the queue during the chase, becomes ready on
    // this tick and replaces the chase as the current command.
    Tick(now += 16);
    ASSERT_EQ(skills.uses.size(), 1u);
    auto& controller = static_cast<Model2::GameUser::CActionController&>(Controller());
    EXPECT_EQ(controller.GetCurrent()->GetKind(), Model2::GameUser::ICommand::kSkillCast);

    // Not usable yet: the cast waits until the skill handler allows it.
    skills.uses.clear();
    // Not a refusal: the cast is still accepted and queued, whereas a state of 1 makes it answer
    // false at once.
    skills.state = SkillDesk::kNotYet;
    // From the player at 106 this is a distance of 3, so only the skill's state can hold the cast
    // back, not the range.
    far.state.position = {103.0f, 100.0f};
    EXPECT_TRUE(player->CastSkillOnTarget(0x00200001, 0));
    Run();
    EXPECT_TRUE(skills.uses.empty());
    EXPECT_EQ(controller.GetQueued(), 1u);
    skills.state = SkillDesk::kUsable;
    Tick(now += 16);
    EXPECT_EQ(skills.uses.size(), 1u);
}

TEST_F(SkillCastTest, APointSkillIsCastAtThePointOrAtTheActorsPlace)
{
    skills.selected.targets = SkillDesk::Selected::kPointTarget;
    EXPECT_TRUE(player->CastSkillAtPosition({103.0f, 100.0f}, 0));
    Other(0x00200001, Model2::AT_MONSTER, 101.0f);
    // The skill takes a point, so the actor's position is used as that point and the use is
    // recorded as kAtPoint. The two casts aim at x = 103 and x = 101, which shows which of them
    // ran.
    EXPECT_TRUE(player->CastSkillOnTarget(0x00200001, 0));
    Run();
    ASSERT_EQ(skills.uses.size(), 1u);  // the newer cast wins
    EXPECT_EQ(skills.uses[0].targetKind, SkillDesk::kAtPoint);
    EXPECT_FLOAT_EQ(skills.uses[0].point[0], 101.0f);
    EXPECT_FLOAT_EQ(skills.uses[0].point[1], 100.0f);
    // An actor skill takes no point.
    skills.selected.targets = SkillDesk::Selected::kActorTarget;
    EXPECT_FALSE(player->CastSkillAtPosition({103.0f, 100.0f}, 0));
}

} // namespace
