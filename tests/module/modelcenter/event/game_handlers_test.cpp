// The game scene's model event handlers: the console word "respawn" and its request, and the
// respawn answer that brings the current character back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character_connect.h"
#include "character_world.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/event/handler/game.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/support/map/list/flyweight/container.h"

namespace {

namespace Game = Framework::Model::Event::Handler::Game;
namespace Article = Framework::Article;

class GameHandlersTest : public CharacterWorldTest {
protected:
    // The base goes first, since it prepares the character that the record is loaded into. The
    // sender must be installed before a handler sends, and the map list gets its one row so that
    // an answer for kMap is accepted.
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        ASSERT_TRUE(pc->LoadInfoRecord(Record()));
        clock.SetServer(90000);
        selector.InstallSender();
        Framework::Support::Map::List::Stock row;
        row.wIndex = kMap;
        maps.Insert(row);
    }

    // The packets sent so far.
    std::vector<const Network::PacketBuffer*> Sent() const
    {
        // Gives pointers to the packets of the posted messages, not copies, so they are usable
        // only as long as those messages keep their packets.
        std::vector<const Network::PacketBuffer*> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>())
            sent.push_back(message->m_pPacket);
        return sent;
    }
    // The one map of the map list.
    static constexpr std::uint16_t kMap = 12;
    // A respawn answer of the length: position (1000, 2000), points 321 and -5, the map at (40, 50).
    static std::unique_ptr<CReceivePacketMsg> Answer(std::uint16_t length, std::uint16_t map = kMap)
    {
        // The fields go to fixed offsets whatever the length, so a short answer differs from a
        // full one only in its length. The last field starts at 36 and takes two bytes, which
        // makes 38 the full length.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(Game::Network::kRespawnAnswer, length, 7);
        Network::PutU16(*packet, 20, 1000);
        Network::PutU16(*packet, 22, 2000);
        Network::PutU32(*packet, 24, 321);
        // The cast keeps the bits of -5. The handler has to read them as signed, or the points
        // would come out as a huge positive number.
        Network::PutU32(*packet, 28, static_cast<std::uint32_t>(-5));
        Network::PutU16(*packet, 32, map);
        Network::PutU16(*packet, 34, 40);
        Network::PutU16(*packet, 36, 50);
        return std::make_unique<CReceivePacketMsg>(Game::Network::kRespawnAnswer, packet);
    }
    // Returns a reference to the character's own record, so a test that wants to compare before
    // and after has to take a copy first.
    const Article::PointRecord& Points() { return *Of<Article::IPoint::IManager>().GetValue()->GetPoints(); }
    Article::IAction& Action() { return *Of<Article::IAction::IManager>().GetAction(); }

    // Declared before the kernel and the other members here, so it is destroyed after them and
    // outlives the messages the kernel holds.
    std::unique_ptr<Framework::System::Message::Allocator> pool = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    SetClock clock;
    CSenderSelector selector;
    Framework::Support::Map::List::Flyweight::Container maps;
};

TEST_F(GameHandlersTest, TheConsoleHandlerAloneOwnsRespawnAndSendsOneBareRequestPerLine)
{
    {
        // The handlers live only inside these braces, so the lookup after them can show that the
        // word went away with them.
        Game::Input input;
        Game::Network network;
        Game::Console console;
        const ConsoleCommandEntry* entry = words.Find("respawn");
        ASSERT_NE(entry, nullptr);
        // The word takes no arguments at all.
        EXPECT_EQ(entry->minimum, 0);
        EXPECT_EQ(entry->maximum, 0);

        // In the scene's order, the input and network handlers pass the line on.
        CConsoleCommandMsg respawn("respawn", {}, "respawn");
        EXPECT_FALSE(input.OnMessage(&respawn));
        EXPECT_FALSE(network.OnMessage(&respawn));
        EXPECT_TRUE(console.OnMessage(&respawn));
        // The word must match as a whole; one that merely begins with "respawn" is passed on.
        CConsoleCommandMsg other("respawns", {}, "respawns");
        EXPECT_FALSE(console.OnMessage(&other));
        CTimeMsg tick(16, 0, 0);
        EXPECT_FALSE(console.OnMessage(&tick));

        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        // 16 bytes is the header alone, so the request carries no data. Its time stays 0 although
        // the clock stands at 90000.
        EXPECT_EQ(Network::PacketHeader::GetLength(*sent[0]), 16);
        EXPECT_EQ(Network::PacketHeader::GetTime(*sent[0]), 0u);
        EXPECT_EQ(Network::PacketHeader::GetOpcode(*sent[0]), 0x05060007u);
    }
    EXPECT_EQ(words.Find("respawn"), nullptr);
    EXPECT_TRUE(kernel.printed.empty()) << "one registration, one removal: nothing to complain about";
}

TEST_F(GameHandlersTest, TheRespawnAnswerBringsTheCharacterBackAndChangesTheMap)
{
    // Connects the character for the length of the test. Without it the answer changes only the
    // map, as the last test shows.
    CharacterConnect connect(pc);
    Game::Input input;
    Game::Network network;
    Game::Console console;
    const auto answer = Answer(38);
    // Handlers are asked in the scene's order: the input handler must let the answer through for
    // the network handler to get it.
    EXPECT_FALSE(input.OnMessage(answer.get()));
    EXPECT_TRUE(network.OnMessage(answer.get()));

    EXPECT_EQ(Action().GetActionRecord().GetType(), Packet::ActionType::REVIVE);
    EXPECT_EQ(Action().GetActionRecord().GetTime(), 90000u) << "the respawn runs at the server time";
    EXPECT_FLOAT_EQ(Points().fHP, 321.0f);
    EXPECT_FLOAT_EQ(Points().fMP, -5.0f);
    EXPECT_EQ(Action().GetPosition().wX, 1000);
    EXPECT_EQ(Action().GetPosition().wY, 2000);
    const auto changes = kernel.PostedOf<Model::Message::State::ChangeMap>();
    ASSERT_EQ(changes.size(), 1u);
    // The map message takes the answer's map and its (40, 50), not the position (1000, 2000) that
    // went to the character.
    EXPECT_EQ(changes[0]->m_wMapIndex, 12);
    EXPECT_EQ(changes[0]->m_wX, 40);
    EXPECT_EQ(changes[0]->m_wY, 50);
    EXPECT_TRUE(kernel.logs.empty());
}

TEST_F(GameHandlersTest, AShortRespawnAnswerIsTakenAndChangesNothing)
{
    CharacterConnect connect(pc);
    Game::Network network;
    // Copies, because both accessors give the live records, which would change along with the
    // character.
    const Packet::ActionRecord before = Action().GetActionRecord();
    const Article::PointRecord points = Points();
    // 16 is a bare header and 37 is one byte less than a full answer. 1025 is longer than one, yet
    // it is refused in the same way.
    for (const std::uint16_t length : {16, 37, 1025}) {
        SCOPED_TRACE(length);
        const auto answer = Answer(length);
        // A malformed answer still counts as taken, so no later handler is offered it.
        EXPECT_TRUE(network.OnMessage(answer.get()));
    }
    EXPECT_EQ(Action().GetActionRecord().GetType(), before.GetType());
    EXPECT_FLOAT_EQ(Points().fHP, points.fHP);
    EXPECT_TRUE(kernel.posted.empty());
    ASSERT_EQ(kernel.logs.size(), 3u);
    // One line is logged for each length, so the second belongs to 37. The opcode is written as
    // eight hex digits.
    EXPECT_EQ(kernel.logs[1], (RecordingKernel::LogLine{2, "Malformed packet 05060008 (37 bytes)"}));
}

TEST_F(GameHandlersTest, ARespawnOnAMapTheMapListLacksIsTakenAndChangesNothing)
{
    CharacterConnect connect(pc);
    Game::Network network;
    const Packet::ActionRecord before = Action().GetActionRecord();
    const std::uint16_t x = Action().GetPosition().wX;
    const Article::PointRecord points = Points();
    // The length is right, so only the map can be the reason for the refusal: the list holds 12
    // and not 13.
    const auto answer = Answer(38, 13);
    EXPECT_TRUE(network.OnMessage(answer.get()));
    EXPECT_EQ(Action().GetActionRecord().GetType(), before.GetType());
    // Position, action and points are all unchanged, so the map has to be looked up before
    // anything is applied to the character.
    EXPECT_EQ(Action().GetPosition().wX, x);
    EXPECT_FLOAT_EQ(Points().fHP, points.fHP);
    EXPECT_FLOAT_EQ(Points().fMP, points.fMP);
    EXPECT_TRUE(kernel.posted.empty());
    const std::string refusal = "SA_Respawn refused: map 13 is not in the map list";
    // Searched for rather than compared by place, since other diagnostics may stand in the list as
    // well.
    EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), refusal), diagnostics.end()) << refusal;
}

TEST_F(GameHandlersTest, OtherPacketsPassAndNoCharacterStillChangesTheMap)
{
    Game::Network network;
    // Same length but another opcode: the opcode decides whether the packet is taken.
    CReceivePacketMsg other(0x05060009, Network::PacketHeader::Make(0x05060009, 38));
    EXPECT_FALSE(network.OnMessage(&other));
    const auto answer = Answer(38);
    EXPECT_TRUE(network.OnMessage(answer.get()));
    // No character is connected here, so there is nobody to revive, but the map change is posted
    // all the same.
    EXPECT_EQ(kernel.PostedOf<Model::Message::State::ChangeMap>().size(), 1u);
}

} // namespace
