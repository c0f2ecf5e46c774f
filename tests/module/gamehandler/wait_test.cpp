// The waits, the server's failure notice, the request convention and the interaction state.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game_handler_kit.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "share/packet/catalogue.h"

namespace {

namespace GameHandler = Framework::GameHandler;
using GameHandler::E_TYPE;

// The local player, counting how often he is told to stop.
class StoppingPlayer final : public Framework::ModelCenter::Model2::IGameUser {
public:
    // Registration lasts as long as the object, so a test has a player from the line that declares
    // one to the end of its scope.
    StoppingPlayer() { Register(this); }
    ~StoppingPlayer() override { Unregister(); }
    void Stop() override { ++stops; }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return nullptr; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return nullptr; }

    int stops = 0;
};

class WaitTest : public AllGameHandlersTest {
protected:
    GameHandler::IWait& Waits() { return *GameHandler::IWait::ms_pInstance; }
    // Reads the flags of all kinds in one list indexed by type, so that comparing it also shows
    // that no other kind changed. It asks for in-range types alone and so adds no trap of its own.
    std::vector<bool> Blocked()
    {
        std::vector<bool> blocked;
        for (std::uint32_t type = 0; type < E_TYPE::__MAX__; ++type)
            blocked.push_back(Waits().IsBlocked(type));
        return blocked;
    }
    // Offers a header-only packet of the header length to the chain.
    bool OfferPacket(std::uint32_t opcode, std::uint16_t length)
    {
        return Offer(*GameHandler::IProcess::ms_pInstance, PacketBuilder(opcode).Length(length));
    }
    // A guarded header-only request of the opcode.
    static bool SendGuarded(std::uint32_t type, std::uint32_t opcode)
    {
        // The opcode is captured by value, and the request is built inside the callback with a
        // payload of 0 bytes.
        return GameHandler::Request::SendGuarded(type, [opcode] { return GameHandler::Request::Begin(opcode, 0); });
    }
};

TEST_F(WaitTest, EachKindIsBlockedAndReleasedOnItsOwnAndTwiceOnlyLogs)
{
    for (std::uint32_t type = 0; type < E_TYPE::__MAX__; ++type) {
        // The expected log further down is that of a single kind, so what the previous turn wrote
        // has to go first.
        diagnostics.clear();
        Waits().Block(type);
        Waits().Block(type);
        // With type 2, for example, the list expected is false, false, true, false, false, false.
        std::vector<bool> expected(E_TYPE::__MAX__, false);
        expected[type] = true;
        EXPECT_EQ(Blocked(), expected) << type;
        Waits().Release(type);
        Waits().Release(type);
        EXPECT_EQ(Blocked(), std::vector<bool>(E_TYPE::__MAX__, false)) << type;
        // Four calls leave two lines: the first Block and the first Release are silent, and each
        // repeat logs once.
        EXPECT_EQ(diagnostics, (std::vector<std::string>{"IWait::Block 시에 잘못된 타입", "IWait::Release 시에 잘못된 타입"}))
            << type;
    }
    // Repeating a call is logged but does not trap. Traps are for types outside the enumeration,
    // as the next test shows.
    EXPECT_TRUE(traps.empty());
}

TEST_F(WaitTest, AKindOutsideTheEnumerationTrapsTouchesNoFlagAndCountsAsBlocked)
{
    // GUILD has the last valid index, 5, so a stray write by the out-of-range calls next to it
    // would show up in the list compared below.
    Waits().Block(E_TYPE::GUILD);
    Waits().Block(E_TYPE::__MAX__);
    Waits().Release(7);
    EXPECT_TRUE(Waits().IsBlocked(6));
    // One trap each for Block(6), Release(7) and IsBlocked(6). The list is compared before the
    // guarded send below, so whatever that call adds is not counted.
    EXPECT_EQ(traps, std::vector<std::string>(3, "type < E_TYPE::TYPE::__MAX__"));
    EXPECT_EQ(Blocked(), (std::vector<bool>{false, false, false, false, false, true}));
    // A kind out of range reads as blocked, so the guarded send refuses it and no packet leaves.
    EXPECT_FALSE(SendGuarded(6, TRADEPACKETS::CQ_Ok));
    EXPECT_EQ(sent.Count(), 0u);
}

TEST_F(WaitTest, TheFailureNoticeReleasesEveryKindAndIsTaken)
{
    for (const std::uint32_t type : {E_TYPE::ITEM, E_TYPE::TELEPORT, E_TYPE::GUILD})
        Waits().Block(type);
    // Keeps the expected log down to what the notice itself writes.
    diagnostics.clear();

    // 16 is the length of a packet that is all header, the smallest the notice can have.
    EXPECT_TRUE(OfferPacket(CHARACTERPACKETS::SN_FailNotify, 16));
    EXPECT_EQ(Blocked(), std::vector<bool>(E_TYPE::__MAX__, false));
    const std::string dashes(69, '-');
    EXPECT_EQ(diagnostics, (std::vector<std::string>{dashes, ">>>  SN_FailNotify Received!! All Block Released.", dashes}));

    // Any other packet passes the whole chain untaken.
    EXPECT_FALSE(OfferPacket(0x05ff0001, 16));
}

TEST_F(WaitTest, AMalformedFailureNoticeIsReportedTakenAndReleasesNothing)
{
    // Two lengths below the 16 byte header and one of 1025 bytes, with the report each must give.
    // The report shows the opcode as eight hex digits and the length as received.
    struct Case {
        std::uint16_t length;
        const char* report;
    };
    for (const Case& c : {Case{8, "Malformed packet 05060009 (8 bytes)"}, Case{0, "Malformed packet 05060009 (0 bytes)"},
                          Case{1025, "Malformed packet 05060009 (1025 bytes)"}}) {
        Waits().Block(E_TYPE::STAT_POINT);
        kernel.logs.clear();
        // The malformed notice still counts as taken, so a true result does not by itself mean
        // that the kinds were released.
        EXPECT_TRUE(OfferPacket(CHARACTERPACKETS::SN_FailNotify, c.length)) << c.length;
        EXPECT_TRUE(Waits().IsBlocked(E_TYPE::STAT_POINT)) << c.length;
        // The report goes to the kernel log at level 2, not to the diagnostics that the other
        // tests read.
        EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, c.report}})) << c.length;
        // Clears the flag by hand, since the notice did not; otherwise the Block of the next case
        // would be a repeat.
        Waits().Release(E_TYPE::STAT_POINT);
    }
}

TEST_F(WaitTest, ARequestCarriesItsHeaderAndZeroesEverythingItDoesNotName)
{
    // Four different bytes, so that the byte order of the time shows in the packet.
    clock.SetServer(0x12345678);
    Network::PacketBuffer* request = GameHandler::Request::Begin(TRADEPACKETS::CQ_Ok, 6);
    Network::PutU16(*request, GameHandler::Request::kPayloadAt, 0xBEEF);
    GameHandler::Request::Send(request);
    // The character deletion, built before the game scene, carries no time.
    GameHandler::Request::Send(GameHandler::Request::Begin(0x03020002, 0, GameHandler::Request::Stamp::None));

    ASSERT_EQ(sent.Count(), 2u);
    // Bytes 6 and 7 hold the length, 16 + 6 = 22, bytes 8 to 11 the server time and bytes 12 to 15
    // the opcode, each low byte first. The payload starts at 16 with EF BE, and its other four
    // bytes stay zero.
    EXPECT_EQ(sent.Bytes(0), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 22, 0, 0x78, 0x56, 0x34, 0x12, 0x0c, 0x00,
                                                        0x0e, 0x05, 0xEF, 0xBE, 0, 0, 0, 0}));
    // The time field is zero although the clock is set, because of Stamp::None. The length is the
    // bare header, 16.
    EXPECT_EQ(sent.Bytes(1), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0x02, 0x00, 0x02, 0x03}));
    // The bytes past the length are zero too.
    const Network::PacketBuffer& first = sent.Packet(0);
    EXPECT_TRUE(std::all_of(first.bytes + 22, first.bytes + Network::kPacketSize, [](std::uint8_t b) { return b == 0; }));
}

TEST_F(WaitTest, AGuardedRequestGoesOutOnceUntilItsAnswer)
{
    // The first send blocks ITEM, so the second is refused, while GUILD has its own flag and goes
    // out.
    EXPECT_TRUE(SendGuarded(E_TYPE::ITEM, TRADEPACKETS::CQ_Ok));
    EXPECT_FALSE(SendGuarded(E_TYPE::ITEM, TRADEPACKETS::CQ_Ok));
    EXPECT_TRUE(SendGuarded(E_TYPE::GUILD, GUILDORGPACKETS::CQ_Disband));
    EXPECT_EQ(sent.Opcodes(), (std::vector<std::uint32_t>{TRADEPACKETS::CQ_Ok, GUILDORGPACKETS::CQ_Disband}));

    // The answer releases the kind: the next request goes out.
    Waits().Release(E_TYPE::ITEM);
    // Opcodes are not what the guard compares: the same opcode passes again once its kind is free.
    EXPECT_TRUE(SendGuarded(E_TYPE::ITEM, TRADEPACKETS::CQ_Ok));
    EXPECT_EQ(sent.Count(), 3u);
}

TEST_F(WaitTest, WithNoSenderSelectedTheRequestIsLostAndItsKindStaysBlocked)
{
    SelectNoSender();
    // A true result means that the kind was free and is now taken, not that a packet left.
    EXPECT_TRUE(SendGuarded(E_TYPE::SKILL_SLOT, SKILLPACKETS::CQ_SetSlot));
    EXPECT_EQ(sent.Count(), 0u);
    // Matches the start of the line alone, so the rest of the message may vary.
    EXPECT_TRUE(std::any_of(diagnostics.begin(), diagnostics.end(),
                            [](const std::string& line) { return line.rfind("Empty PacketSender", 0) == 0; }));
    EXPECT_TRUE(Waits().IsBlocked(E_TYPE::SKILL_SLOT));
}

TEST_F(WaitTest, EveryStateChangeIsLoggedAndAnyStateButPlayStopsThePlayer)
{
    GameHandler::IGameState& state = *GameHandler::IGameState::ms_pInstance;
    diagnostics.clear(); // what the construction reported (the word files it found missing)
    // Before the player exists the state is stored and nobody is stopped.
    state.SetState(GameHandler::IGameState::kGuild);
    // Goes back to Play, which is the state the first row of the table below starts from.
    state.SetState(GameHandler::IGameState::kPlay);
    EXPECT_EQ(diagnostics, (std::vector<std::string>{"State 변환 Play State -> Guild State",
                                                     "State 변환 Guild State -> Play State"}));

    // From here on a player is registered, and the changes made above are not counted for him.
    StoppingPlayer player;
    struct Case {
        std::int32_t state;
        const char* log;
        int stops;
    };
    // The stops add up over the rows: Talk set twice stops him twice (1, then 2), and Play leaves
    // the count at 2. Setting the current state again is still logged.
    const Case cases[] = {
        {3, "State 변환 Play State -> Talk State", 1},
        {3, "State 변환 Talk State -> Talk State", 2},
        {0, "State 변환 Talk State -> Play State", 2},
        {0, "State 변환 Play State -> Play State", 2},
        {2, "State 변환 Play State -> Shop State", 3},
        {1, "State 변환 Shop State -> Trade State", 4},
        {4, "State 변환 Trade State -> Storage State", 5},
        {5, "State 변환 Storage State -> Store State", 6},
        {7, "State 변환 Store State -> Upgrade State", 7},
        {8, "State 변환 Upgrade State -> Unhandled State", 8},
        {-1, "State 변환 Unhandled State -> Unhandled State", 9},
    };
    for (const Case& c : cases) {
        diagnostics.clear();
        state.SetState(c.state);
        // The number is stored as given, even 8 and -1, which have no name of their own in the
        // log.
        EXPECT_EQ(state.GetState(), c.state);
        EXPECT_EQ(diagnostics, std::vector<std::string>{c.log}) << c.state;
        EXPECT_EQ(player.stops, c.stops) << c.state;
    }
}

} // namespace
