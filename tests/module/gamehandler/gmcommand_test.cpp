// The game-master and developer commands: the "/gm" and "/dev" words typed into the chat, the
// requests they send, the dummy actors made up on the client, the answers, and the providers'
// lives.

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "game_handler_kit.h"
#include "given_texts.h"
#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/developer.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minimap.h"
#include "module/modelcenter/message/systemmsg.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/network/packet.h"
#include "module/system/message/message.h"
#include "player_stub.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "share/logicobject/creature/servant/flyweight/container.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace {

namespace GameHandler = Framework::GameHandler;
using GameHandler::IChat;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The map id that the stub field reports, and so the one expected in each summon request.
constexpr std::uint16_t kMap = 9;

// Registers itself as the game field while it lives.
class Field final : public Framework::ModelCenter::Model2::IGameField {
public:
    void Open() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void GetName(std::string& name) const override { name.clear(); }
    void GetText(std::string& text) const override { text.clear(); }
    void GetSize(std::int32_t& width, std::int32_t& height) const override { width = height = 0; }
    // The one answer of this stub that the tests check; the other overrides only satisfy the
    // interface.
    std::uint16_t GetMapId() const override { return kMap; }
};

// Commands are typed through the real chat handler, and the tests then look at three outlets:
// requests in sent, messages in kernel.posted and the system lines of the chat.
class CommandTest : public AllGameHandlersTest {
protected:
    void SetUp() override
    {
        AllGameHandlersTest::SetUp();
        // The fractions matter: summon must send 18 and 20, so 18.7 tells cutting off from
        // rounding, which would give 19.
        actor.state.position = {18.7f, 20.2f};
        player.actor = &actor;
        Framework::Creature::Monster::Stock monster;
        // Monster 7, NPC 8 and servant 9 are the only rows. As the indices differ, an index that
        // is valid for one kind is a missing row for the others.
        monster.wIndex = 7;
        monsters.Insert(monster);
        Framework::Creature::NPC::Stock npc;
        npc.wIndex = 8;
        npcs.Insert(npc);
        Framework::Creature::Servant::Stock servant;
        servant.wIndex = 9;
        servants.Insert(servant);
        GameHandler::GameMaster::Create();
        GameHandler::Developer::Create();
    }
    void TearDown() override
    {
        // The providers go before the base is torn down, since destroying the developer provider
        // with a live dummy still posts a leave packet. Some tests have already destroyed them, so
        // Destroy must bear a second call.
        GameHandler::GameMaster::Destroy();
        GameHandler::Developer::Destroy();
        AllGameHandlersTest::TearDown();
        // The pool is a member of this fixture and is destroyed before anything the base class
        // holds, so messages left in the kernel would outlive it.
        kernel.posted.clear();  // while their pool lives
    }

    // Text goes in as an ordinary nearby line. A command is recognised on the way; whatever is not
    // one leaves as a NearChat packet.
    static void Type(const std::string& text) { IChat::IUIHandler::ms_pInstance->SendChat({IChat::kNearbyLine, 0, text}); }
    // The texts of the system lines, oldest first.
    static std::vector<std::string> SystemLines()
    {
        IChat* chat = IChat::IReference::ms_pInstance->GetChat();
        // The iterator belongs to the chat and has to be handed back through DestroyIterator, so
        // the texts are copied out first.
        IChat::IIterator* iterator = chat->CreateIterator(IChat::kSystemLine);
        std::vector<std::string> lines;
        for (std::uint32_t i = 0, count = iterator->Count(); i < count; ++i, iterator->Next())
            lines.push_back(iterator->Get().text);
        chat->DestroyIterator(iterator);
        return lines;
    }
    // The request as it must go out.
    static PacketBuilder Expected(std::uint32_t opcode) { return std::move(PacketBuilder(opcode).Time(kServerTime)); }
    // The made-up received packets posted, in order.
    std::vector<const CReceivePacketMsg*> Received() const { return kernel.PostedOf<CReceivePacketMsg>(); }
    // Copies just the length given in the packet's own header, so a comparison also checks that
    // length and ignores whatever follows in the buffer.
    static std::vector<std::uint8_t> Bytes(const CReceivePacketMsg& message)
    {
        const std::uint16_t length = Network::PacketHeader::GetLength(*message.m_pPacket);
        return std::vector<std::uint8_t>(message.m_pPacket->bytes, message.m_pPacket->bytes + length);
    }
    // The position as it stands in a packet, made with the shared encoder so that the expected
    // bytes carry the same rounding as the sent ones.
    static std::vector<std::uint8_t> Position(float x, float y)
    {
        std::vector<std::uint8_t> bytes(Packet::WirePosition::kSize);
        Packet::EncodePosition(x, y, 0.0f).Write(bytes.data());
        return bytes;
    }

    Framework::System::Message::Allocator pool;
    // The texts the commands look up by id. Distinct wording for each id lets a test see from a
    // system line which text was chosen.
    GivenTexts wording{{
        {0x640001, "finish usage"}, {0x640002, "maxpc usage"},   {0x640003, "maxplayer usage"},
        {0x640004, "regen usage"},  {0x640005, "notice usage"},  {0x640006, "expratio usage"},
        {0x280010, "done"},         {0x280011, "not done"},      {0x280012, "regen failed"},
        {0x280013, "%d players"},
    }};
    Field field;
    StubActor actor{Framework::ModelCenter::Model2::AT_PC, 1};
    StubPlayer player;
    Framework::Creature::Monster::Flyweight::Container monsters;
    Framework::Creature::NPC::Flyweight::Container npcs;
    Framework::Creature::Servant::Flyweight::Container servants;
};

// ---- "/gm" ----

TEST_F(CommandTest, GameMasterWordsSendTheirRequests)
{
    // Each line must give exactly one request, compared byte for byte with the expected packet,
    // header and server time included.
    struct Case {
        std::string line;
        PacketBuilder request;
    };
    // Both texts are too long for their fields. They are not cut short: the request still goes
    // out, with an empty text, and the notice length is then 1 because it counts the terminator
    // ("hello" gives 6).
    const std::string longNotice(256, 'n');
    const std::string longName(25, 'p');
    // The numbers show the parsing rules. Finish keeps the low byte, so 259 becomes 3 and -1
    // becomes 255, and its middle byte tells whether a second number was typed. Too large a number
    // stops at 0x7FFFFFFF, "7x" reads as 7 and "abc" as 0. Quotes hold a notice together; without
    // them only its first word is sent.
    const Case cases[] = {
        {"/gm finish 3", Expected(GAMEMASTERPACKETS::CQ_Finish).U8(3).U8(0).U8(0).Skip(1)},
        {"/GM FINISH 3 4", Expected(GAMEMASTERPACKETS::CQ_Finish).U8(3).U8(1).U8(4).Skip(1)},
        {"/Gm finish 259 -1", Expected(GAMEMASTERPACKETS::CQ_Finish).U8(3).U8(1).U8(255).Skip(1)},
        {"/gm maxpc 50", Expected(GAMEMASTERPACKETS::CQ_MaxPC).U32(50)},
        {"/gm maxpc 99999999999", Expected(GAMEMASTERPACKETS::CQ_MaxPC).U32(0x7FFFFFFF)},
        {"/gm maxplayer 7x", Expected(GAMEMASTERPACKETS::CQ_MaxPlayer).U32(7)},
        {"/gm regen abc", Expected(GAMEMASTERPACKETS::CQ_Regen).U32(0)},
        {"/gm playercount", Expected(GAMEMASTERPACKETS::CQ_PlayerCount)},
        {"/gm notice \"hello big world\"", Expected(GAMEMASTERPACKETS::CQ_Notice).U16(16).Skip(2).Text("hello big world")},
        {"/gm notice hello big world", Expected(GAMEMASTERPACKETS::CQ_Notice).U16(6).Skip(2).Text("hello")},
        {"/gm notice " + longNotice, Expected(GAMEMASTERPACKETS::CQ_Notice).U16(1).Skip(2).Text("")},
        {"/gm summon Bob", Expected(GAMEMASTERPACKETS::CQ_Summon).U16(kMap).U16(18).U16(20).Skip(2).Text("Bob")},
        {"/gm summon " + longName, Expected(GAMEMASTERPACKETS::CQ_Summon).U16(kMap).U16(18).U16(20).Skip(2).Text("")},
        {"/gm return Bob", Expected(GAMEMASTERPACKETS::CQ_Return).Text("Bob")},
        {"/gm return " + longName, Expected(GAMEMASTERPACKETS::CQ_Return).Text("")},
        {"/gm expratio 1.5", Expected(GAMEMASTERPACKETS::CQ_ExpRatio).F32(1.5f)},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so index 0 is the request of this line and not of an earlier one.
        sent.Clear();
        Type(c.line);
        ASSERT_EQ(sent.Count(), 1u) << c.line;
        EXPECT_EQ(sent.Bytes(0), c.request.Wire()) << c.line;
    }
    // No accepted command may write a usage line.
    EXPECT_THAT(SystemLines(), IsEmpty());
}

TEST_F(CommandTest, SummonKeepsAPositionOutsideTheWireRangeWithinIt)
{
    // One coordinate lies below and one above what 16 bits hold: -3 goes out as 0 and 1.0e9 as
    // 65535. The limit has to be applied before the conversion, since converting an out-of-range
    // float to an integer is undefined in C++.
    actor.state.position = {-3.0f, 1.0e9f};
    Type("/gm summon Bob");
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(GAMEMASTERPACKETS::CQ_Summon).U16(kMap).U16(0).U16(65535).Skip(2).Text("Bob").Wire());
}

// After two units were added the request carries 2, and both counters read 0 once the command is
// done.
TEST_F(CommandTest, DistributeClearsTheMinimapCounters)
{
    GameHandler::IMinimap::IUIHandler& map = *GameHandler::IMinimap::IUIHandler::ms_pInstance;
    map.AddBigmapUnit(0, 1, 1);
    map.AddBigmapUnit(1, 2, 2);
    Type("/gm distribute");
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(GAMEMASTERPACKETS::CQ_Distribute).U32(2).Wire());
    EXPECT_EQ(map.GetPCUnitCount(), 0);
    EXPECT_EQ(map.GetMonsterUnitCount(), 0);
}

TEST_F(CommandTest, GameMasterHelpAndRefusalsSendNothing)
{
    // The help is sorted by command word. Lower-case entries come from the fixture's texts, while
    // the upper-case ones are not in that table.
    const std::vector<std::string> help = {"/GM DISTRIBUTE", "expratio usage", "finish usage", "maxpc usage",
                                           "maxplayer usage", "notice usage", "/GM PLAYERCOUNT", "regen usage",
                                           "/GM RETURN [PC ID]", "/GM SUMMON [PC ID]"};
    Type("/gm");
    EXPECT_THAT(SystemLines(), ElementsAreArray(help));
    // An unknown word prints the whole help again, and the lines add up in the chat, hence twice
    // the size.
    Type("/gm dance");
    EXPECT_EQ(SystemLines().size(), 2 * help.size());
    const std::size_t before = SystemLines().size();
    // Missing arguments bring only the usage line of that command. An empty quoted notice is
    // dropped silently, which is why three commands leave two lines.
    Type("/gm finish");
    Type("/gm summon");
    Type("/gm notice \"\"");
    const std::vector<std::string> lines = SystemLines();
    EXPECT_THAT(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
                ElementsAre("finish usage", "/GM SUMMON [PC ID]"));
    EXPECT_EQ(sent.Count(), 0u);
}

// The prefix counts only as a whole word: one more letter and the line is sent to the other
// players as chat.
TEST_F(CommandTest, APrefixWithMoreLettersIsChat)
{
    Type("/gmx hi");
    Type("/devx hi");
    EXPECT_THAT(sent.Opcodes(), ElementsAre(ACTIONPACKETS::NearChat, ACTIONPACKETS::NearChat));
    EXPECT_THAT(SystemLines(), IsEmpty());
}

TEST_F(CommandTest, GameMasterAnswersWriteSystemLines)
{
    // An empty list of lines means that the answer is taken from the chain without a word to the
    // player.
    struct Case {
        PacketBuilder answer;
        std::vector<std::string> lines;
    };
    // The result codes do not read alike: for summon and return 0 is success and 1 is failure,
    // while for regen 0 is failure and 3 a success. A summon result of 2 is outside both and
    // writes nothing.
    const Case cases[] = {
        {PacketBuilder(GAMEMASTERPACKETS::SA_Summon).U8(0), {"done"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_Summon).U8(1), {"not done"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_Summon).U8(2), {}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_Return).U8(0), {"done"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_Return).U8(1), {"not done"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_Regen).U8(3), {"done"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_Regen).U8(0), {"regen failed"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_MaxPlayer).U16(3).U16(40), {"3 / 40"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_PlayerCount).U16(12), {"12 players"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_MaxPC), {"Reset MaxPC OK"}},
        {PacketBuilder(GAMEMASTERPACKETS::SA_ExpRatio), {"Reset Exp Ratio OK"}},
        // Too short for what it reads: dropped, and still taken.
        {PacketBuilder(GAMEMASTERPACKETS::SA_MaxPlayer).U16(3), {}},
    };
    for (const Case& c : cases) {
        // System lines pile up over the cases, so only those after this count belong to the
        // current answer.
        const std::size_t before = SystemLines().size();
        EXPECT_TRUE(OfferToChain(c.answer)) << std::hex << c.answer.GetOpcode();
        const std::vector<std::string> lines = SystemLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()), c.lines)
            << std::hex << c.answer.GetOpcode();
    }
}

TEST_F(CommandTest, ThePlayerCountTextIsAFormatOnlyWithOneIntegerConversion)
{
    // Given to a printf-style call with one integer, "%s" would read the number as a pointer and
    // "%n" would write through one. Such a text is therefore shown as it is, with the number put
    // after it. The change is made after set-up and still takes effect, so the text is looked up
    // when the answer arrives.
    wording.texts[0x280013] = "%s players %n";
    EXPECT_TRUE(OfferToChain(PacketBuilder(GAMEMASTERPACKETS::SA_PlayerCount).U16(12)));
    EXPECT_THAT(SystemLines(), ElementsAre("%s players %n 12"));
}

TEST_F(CommandTest, WithoutTheProvidersTheirAnswersPassTheChain)
{
    // TearDown destroys both providers again afterwards.
    GameHandler::GameMaster::Destroy();
    GameHandler::Developer::Destroy();
    // With no provider in the chain nobody takes the packet, so the offer comes back false.
    EXPECT_FALSE(OfferToChain(PacketBuilder(GAMEMASTERPACKETS::SA_MaxPC)));
    EXPECT_FALSE(OfferToChain(PacketBuilder(DEVELOPERPACKETS::SA_LevelUp).U32(3)));
    // And the words are chat again.
    Type("/gm playercount");
    EXPECT_THAT(sent.Opcodes(), ElementsAre(ACTIONPACKETS::NearChat));
    EXPECT_THAT(SystemLines(), IsEmpty());
}

// ---- "/dev" ----

TEST_F(CommandTest, TheLevelUpAnswerPostsTheLevelUpBeforeItsLine)
{
    // Drops what was posted so far, so that index 0 is the first message caused by the answer.
    kernel.posted.clear();
    EXPECT_TRUE(OfferToChain(PacketBuilder(DEVELOPERPACKETS::SA_LevelUp).U32(12)));
    ASSERT_GE(kernel.posted.size(), 2u);
    EXPECT_EQ(kernel.posted[0]->GetType(), 0x50030001u);
    EXPECT_EQ(static_cast<const Model::Message::User::LevelUp&>(*kernel.posted[0]).m_byAmount, 12);
    // The refresh comes from writing the system line, so its place after the level-up shows the
    // order of the two steps.
    EXPECT_EQ(kernel.posted[1]->GetType(), GameHandler::Message::Chat::Refresh::kType);
    EXPECT_THAT(SystemLines(), ElementsAre("Debug LevelUp 12 OK"));
}

TEST_F(CommandTest, DeveloperHelpAndOpenConsole)
{
    Type("/DEV");
    EXPECT_THAT(SystemLines(), ElementsAre("/DEV DUMMYMON [Monster Index]", "/DEV DUMMYNPC [NPC Index]",
                                           "/DEV DUMMYSRV [Servant Index]", "/DEV OPENCONSOLE"));
    kernel.posted.clear();
    Type("/dev openconsole");
    EXPECT_EQ(kernel.PostedOf<Framework::Model::Message::System::OpenConsole>().size(), 1u);
    // Still the four help lines: opening the console writes none of its own.
    EXPECT_EQ(SystemLines().size(), 4u);
}

TEST_F(CommandTest, ADummyMonsterAppearsAndTheNextReplacesItWhereItStood)
{
    // Clears earlier messages so that Received() counts only what this command posts.
    kernel.posted.clear();
    Type("/dev dummymon 7");
    ASSERT_EQ(Received().size(), 1u);
    const CReceivePacketMsg& first = *Received()[0];
    EXPECT_EQ(first.m_dwOpcode, MONSTERPACKETS::SN_Enter);
    const std::vector<std::uint8_t> firstBytes = Bytes(first);
    ASSERT_EQ(firstBytes.size(), 68u);
    // The id is generated, so it is read from the packet at offset 16 and then put into the
    // expected bytes.
    const std::uint32_t firstId = Network::GetU32(*first.m_pPacket, 16);
    EXPECT_NE(firstId, 0u);
    const std::vector<std::uint8_t> at = Position(18.7f, 20.2f);
    PacketBuilder expected(MONSTERPACKETS::SN_Enter);
    // The id at 16 is followed by the index at 20, three 32-bit values from 24 and the 6-byte
    // position at 36, which ends at 42. The two single bytes fill 42 and 43, and the last value at
    // 64 brings the packet to 68 bytes.
    expected.Time(kServerTime).U32(firstId).U16(7).Skip(2).U32(1).U32(0).U32(kServerTime).Bytes(at.data(), at.size()).U8(0).U8(1);
    expected.At(64).U32(0);
    EXPECT_EQ(firstBytes, expected.Wire());

    // The player walks on; the next dummy takes the first one's place.
    actor.state.position = {100.0f, 100.0f};
    kernel.posted.clear();
    Type("/dev dummymon 7");
    // The old dummy has to leave before the new one enters, and the new one gets an id of its own.
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Bytes(*Received()[0]), Expected(ACTIONPACKETS::SN_Leave).U32(firstId).Wire());
    const CReceivePacketMsg& second = *Received()[1];
    EXPECT_NE(Network::GetU32(*second.m_pPacket, 16), firstId);
    // Bytes 36 to 41 are the position: still the first dummy's place, although the player now
    // stands at 100, 100.
    EXPECT_EQ(std::vector<std::uint8_t>(second.m_pPacket->bytes + 36, second.m_pPacket->bytes + 42), at);
    EXPECT_THAT(SystemLines(), IsEmpty());
}

TEST_F(CommandTest, DummyNPCAndServantPacketsAndTheirRefusals)
{
    const std::vector<std::uint8_t> at = Position(18.7f, 20.2f);
    kernel.posted.clear();
    Type("/dev dummynpc 8");
    ASSERT_EQ(Received().size(), 1u);
    const std::uint32_t npcId = Network::GetU32(*Received()[0]->m_pPacket, 16);
    EXPECT_EQ(Bytes(*Received()[0]), Expected(NPCPACKETS::SN_Enter).U32(npcId).U16(8).Bytes(at.data(), at.size()).Wire());

    kernel.posted.clear();
    Type("/dev dummysrv 9");
    // There is one live dummy across all kinds, so the servant first sends away the NPC made
    // above.
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Received()[0]->m_dwOpcode, ACTIONPACKETS::SN_Leave);
    const CReceivePacketMsg& servant = *Received()[1];
    // A servant packet has an extra 32-bit value, 0xFFFFFFFF, at offset 16, which moves the id to
    // 20 and every later field by four bytes.
    const std::uint32_t servantId = Network::GetU32(*servant.m_pPacket, 20);
    PacketBuilder expected(SERVANTPACKETS::SN_Enter);
    expected.Time(kServerTime).U32(0xFFFFFFFF).U32(servantId).U16(9).Skip(2).U32(1).U32(0).U32(kServerTime);
    expected.Bytes(at.data(), at.size()).U8(0).U8(1).At(68).U32(0);
    EXPECT_EQ(Bytes(servant), expected.Wire());

    // An index without a row, a missing one or one past the index range: the usage, nothing posted.
    kernel.posted.clear();
    // Row 8 exists only for NPCs. 65545 is 65536 + 9, so cut to 16 bits it would pass for the
    // valid servant 9; the range has to be checked before the index is narrowed. A refusal also
    // leaves the live dummy alone, as no leave packet is posted.
    Type("/dev dummymon 8");
    Type("/dev dummynpc");
    Type("/dev dummysrv 65545");
    EXPECT_THAT(Received(), IsEmpty());
    EXPECT_THAT(SystemLines(), ElementsAre("/DEV DUMMYMON [Monster Index]", "/DEV DUMMYNPC [NPC Index]",
                                           "/DEV DUMMYSRV [Servant Index]"));
}

TEST_F(CommandTest, LeavingRemovesTheLiveDummyAndKeepsItsId)
{
    Type("/dev dummymon 7");
    // The id is copied out before posted is cleared, because the packet goes with its message.
    const std::uint32_t id = Network::GetU32(*Received()[0]->m_pPacket, 16);
    kernel.posted.clear();
    // Destroying the provider takes its dummy off the field, so no made-up actor stays behind
    // without an owner.
    GameHandler::Developer::Destroy();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Bytes(*Received()[0]), Expected(ACTIONPACKETS::SN_Leave).U32(id).Wire());
    // The id was not given back, so the pass's end does not hand it out again.
    kernel.GetIDFactory()->EndFrame();
    // Had the id been released, the factory could hand it to another actor after the end of the
    // frame.
    EXPECT_NE(kernel.GetIDFactory()->Generate(0, __FILE__, __LINE__), id);
}

TEST_F(CommandTest, TheDeveloperRequestsCarryTheirPositions)
{
    GameHandler::IDeveloper& developer = *GameHandler::IDeveloper::ms_pInstance;
    // Only the first and the last byte are marked, so a block that is shifted or cut short shows
    // up in the comparison.
    std::array<std::uint8_t, 40> block{};
    block[0] = 0xAB;
    block[39] = 0xCD;
    // These calls have no chat word in the "/dev" help and are made directly on the interface.
    developer.DropItem(1.0f, 2.0f, block);
    developer.DropMoney(1.0f, 2.0f, 500);
    developer.PlaceValue(1.0f, 2.0f, 7);
    developer.LevelUp(3);
    const std::vector<std::uint8_t> at = Position(1.0f, 2.0f);
    ASSERT_EQ(sent.Count(), 4u);
    // The two skipped bytes fill the 6-byte position up to 8, so what follows starts on a 4-byte
    // step. PlaceValue needs no gap, as its 16-bit value comes before the position.
    EXPECT_EQ(sent.Bytes(0), Expected(DEVELOPERPACKETS::CQ_DropItem).Bytes(at.data(), at.size()).Skip(2).Bytes(block.data(), block.size()).Wire());
    EXPECT_EQ(sent.Bytes(1), Expected(DEVELOPERPACKETS::CQ_DropMoney).Bytes(at.data(), at.size()).Skip(2).U32(500).Wire());
    EXPECT_EQ(sent.Bytes(2), Expected(DEVELOPERPACKETS::CQ_PlaceValue).U16(7).Bytes(at.data(), at.size()).Wire());
    EXPECT_EQ(sent.Bytes(3), Expected(DEVELOPERPACKETS::CQ_LevelUp).U32(3).Wire());
}

} // namespace
