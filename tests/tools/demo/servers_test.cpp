// The scripted login and game servers over the in-memory sockets: the test plays the client,
// framing its requests as the client does and reading the answers, and steps the servers.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/section/section.h"
#include "module/network/packet.h"
#include "module/network/session.h"
#include "platform/memory_socket.h"
#include "platform_fixture.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/parser/fields.h"
#include "share/logicprocess/parser/provider.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"
#include "tests/tools/demo/requests.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/servers.h"
#include "tools/sampledata/sampledata.h"

namespace {

namespace Header = Network::PacketHeader;
using Framework::Parser::GetField;
using Framework::Parser::Order;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kPassword = "pw-never-kept";

using DemoRequests::PutText;
using DemoRequests::Request;
using DemoRequests::TextAt;

std::vector<std::uint32_t> Opcodes(const std::vector<Network::PacketBuffer>& packets)
{
    std::vector<std::uint32_t> opcodes;
    for (const Network::PacketBuffer& packet : packets)
        opcodes.push_back(Header::GetOpcode(packet));
    return opcodes;
}

// An item entry of a Bag part: its place, and the item's row, serial number and stack (0 for an
// item that does not stack).
struct BagItem {
    int place;
    int index;
    std::uint32_t serial;
    int stack;
    bool operator==(const BagItem& other) const
    {
        return place == other.place && index == other.index && serial == other.serial && stack == other.stack;
    }
};
void PrintTo(const BagItem& item, std::ostream* out)
{
    *out << "{place " << item.place << ", index " << item.index << ", serial " << item.serial << ", stack " << item.stack << "}";
}

struct Cell {
    int x;
    int y;
    bool operator!=(const Cell& other) const { return x != other.x || y != other.y; }
};

// The fields of a record part's packet after its TotalSize (big-endian at 24, covering the part to
// the packet's end).
std::vector<std::uint8_t> RecordPartOf(const Network::PacketBuffer& packet)
{
    const std::uint16_t length = Header::GetLength(packet);
    const std::size_t total = Network::GetU16BE(packet, 24);
    EXPECT_EQ(total, length - 24u) << "the TotalSize covers the part";
    return std::vector<std::uint8_t>(packet.bytes + 26, packet.bytes + length);
}

// The entries of a Bag part: {size, place, item} with the item in its big-endian wire form
// (header byte, index, serial number; the stack last when the header's bit 0 says it stacks).
std::vector<BagItem> BagItemsOf(const Network::PacketBuffer& packet)
{
    const std::vector<std::uint8_t> fields = RecordPartOf(packet);
    std::vector<BagItem> items;
    for (std::size_t at = 0; at + 2 <= fields.size();) {
        const std::size_t size = fields[at];
        if (size < 9 || at + size > fields.size()) {
            ADD_FAILURE() << "an entry of " << size << " bytes at " << at;
            break;
        }
        const std::uint8_t* item = fields.data() + at + 2;
        const bool stacks = (item[0] & 1) != 0;
        EXPECT_EQ(size, 2u + 7u + (stacks ? 1u : 0u)) << "no sockets or options";
        items.push_back({fields[at + 1], GetField<Order::Big, std::uint16_t>(item + 1), GetField<Order::Big, std::uint32_t>(item + 3),
                         stacks ? item[7] : 0});
        at += size;
    }
    return items;
}

class DemoServersTest : public PlatformTest {
protected:
    // One client connection: its socket and the codec that frames its requests and reads the
    // server's answers (both sides start from the same initial key).
    struct Client {
        Platform::SocketHandle socket = Platform::INVALID_SOCKET;
        std::unique_ptr<Demo::PeerProtocol> codec = std::make_unique<Demo::PeerProtocol>();
    };

    void SetUp() override
    {
        PlatformTest::SetUp();
        login = std::make_unique<Demo::LoginServer>();
        game = std::make_unique<Demo::GameServer>(*login);
        login->log = [this](const std::string& line) { lines.push_back(line); };
        game->log = [this](const std::string& line) { lines.push_back(line); };
        login->Peer().keepReceived = true;
        ASSERT_TRUE(login->Listen());
        ASSERT_TRUE(game->Listen());
    }
    void TearDown() override
    {
        game.reset();
        login.reset();
        PlatformTest::TearDown();
    }

    Client Connect(Demo::ScriptedPeer& peer)
    {
        Client client;
        client.codec->answerHello = false;
        client.socket = sockets->Arrive(peer.Port());
        EXPECT_NE(client.socket, Platform::INVALID_SOCKET);
        return client;
    }
    void Step()
    {
        login->Step(0);
        game->Step(0);
    }
    // Sends the request and returns what came back once both servers stepped.
    std::vector<Network::PacketBuffer> Ask(Client& client, const Network::PacketBuffer& request)
    {
        sockets->Deliver(client.socket, client.codec->Encode(request));
        return Answers(client);
    }
    std::vector<Network::PacketBuffer> Answers(Client& client)
    {
        Step();
        return client.codec->Feed(sockets->TakeWritten(client.socket));
    }

    Network::PacketBuffer Login(const std::string& account)
    {
        Network::PacketBuffer request = Request(0x03000000, 52);
        PutText(request, 16, account);
        PutText(request, 33, kPassword);
        return request;
    }
    Network::PacketBuffer Named(std::uint32_t opcode, std::uint16_t length, const std::string& name)
    {
        Network::PacketBuffer request = Request(opcode, length);
        PutText(request, 16, name);
        return request;
    }
    Network::PacketBuffer Create(const std::string& name, std::uint8_t classId)
    {
        Network::PacketBuffer request = Named(0x03020000, 44, name);
        request.bytes[41] = 7;
        request.bytes[42] = classId;
        return request;
    }
    Network::PacketBuffer List(std::uint32_t serialKey)
    {
        Network::PacketBuffer request = Request(0x02060000, 24);
        Network::PutU32(request, 16, serialKey);
        return request;
    }
    Network::PacketBuffer Lock(std::uint32_t sessionServerId, std::uint32_t serialKey)
    {
        Network::PacketBuffer request = Request(0x04000000, 64);
        Network::PutU32(request, 16, sessionServerId);
        Network::PutU32(request, 20, serialKey);
        PutText(request, 24, login->LastUserNumber());
        PutText(request, 39, "1.0");
        return request;
    }
    // The result field at 16 of the only answer.
    static std::int32_t ResultOf(const std::vector<Network::PacketBuffer>& answers)
    {
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? 99 : static_cast<std::int32_t>(Network::GetU32(answers[0], 16));
    }
    // Logs in on a new login connection; the connection.
    Client LoggedIn(const std::string& account)
    {
        Client client = Connect(login->Peer());
        const std::vector<Network::PacketBuffer> answers = Ask(client, Login(account));
        EXPECT_THAT(Opcodes(answers), ElementsAre(0x03000001u));
        EXPECT_TRUE(!answers.empty() && Network::GetU32(answers[0], 20) == 0) << "the login's result";
        return client;
    }
    // The names the character list answers with.
    std::vector<std::string> Listed(Client& client)
    {
        std::vector<std::string> names;
        for (const Network::PacketBuffer& packet : Ask(client, List(login->LastSerialKey()))) {
            if (Header::GetOpcode(packet) == 0x02060002)
                names.push_back(TextAt(packet, 24, 25));
        }
        return names;
    }

    // The Info part of a character information packet, read by the record parser.
    Framework::Creature::InfoRecord InfoOf(const Network::PacketBuffer& packet)
    {
        Framework::Creature::InfoRecord record;
        const std::vector<std::uint8_t> part(packet.bytes + 24, packet.bytes + Header::GetLength(packet));
        const Framework::SectionBlock block{static_cast<std::uint32_t>(part.size()), const_cast<std::uint8_t*>(part.data())};
        EXPECT_TRUE(parser.LoadInfo(&block, record)) << "the record parser reads what the server wrote";
        return record;
    }

    // No line holds the password or a key in any of the usual number forms.
    void ExpectNoSecrets() const
    {
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
            for (const std::uint32_t key : {login->LastSerialKey(), login->LastSessionServerId()}) {
                for (const char* format : {"%u", "%x", "%X", "%08X"}) {
                    char text[16];
                    std::snprintf(text, sizeof(text), format, key);
                    EXPECT_EQ(line.find(text), std::string::npos) << line;
                }
            }
        }
    }

    Framework::Section::Provider sections;
    Framework::Parser::Provider parser;
    std::unique_ptr<Demo::LoginServer> login;
    std::unique_ptr<Demo::GameServer> game;
    std::vector<std::string> lines;
};

TEST_F(DemoServersTest, TheServersAnswerEachRequestOfTheRoadAndLogOneLineEach)
{
    Client client = Connect(login->Peer());
    std::vector<Network::PacketBuffer> answers = Ask(client, Login("walker"));
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x03000001u));
    EXPECT_EQ(Network::GetU32(answers[0], 20), 0u) << "any account logs in with any password";
    const std::uint32_t serialKey = Network::GetU32(answers[0], 16);
    const std::uint32_t sessionServerId = Network::GetU32(answers[0], 24);
    EXPECT_NE(serialKey, 0u);
    EXPECT_NE(sessionServerId, 0u);
    EXPECT_EQ(serialKey, login->LastSerialKey());
    EXPECT_EQ(TextAt(answers[0], 28, 15), login->LastUserNumber());
    EXPECT_EQ(answers[0].bytes[43], login->loginFlag);

    // The list: the account's one ready-made character, its Info part, its suit and its name at 24.
    answers = Ask(client, List(serialKey));
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x02060001u, 0x02040000u, 0x02040001u, 0x02060002u, 0x02060003u));
    EXPECT_EQ(TextAt(answers[3], 24, 25), "Wayfarer");
    EXPECT_THAT(RecordPartOf(answers[2]), IsEmpty()) << "nothing worn";
    const Framework::Creature::InfoRecord record = InfoOf(answers[1]);
    EXPECT_EQ(record.PCCLASS, 2);
    EXPECT_EQ(record.MAPINDEX, login->startMap);

    // A character made and listed last; checked out.
    EXPECT_EQ(ResultOf(Ask(client, Create("Maker", 3))), 0);
    EXPECT_THAT(Listed(client), ElementsAre("Wayfarer", "Maker"));
    EXPECT_EQ(ResultOf(Ask(client, Named(0x03010000, 44, "Maker"))), 0);

    // The game server locks it: start, Info part, suit, the bag's two pages, name at 18, end with
    // the object id, entry; then the NPC and the monster enter near the start (and what the
    // world's features let in after them).
    // (What an earlier play left in the world, a quest under way and experience, is not the
    // character's the client reads: the lock starts it afresh.)
    game->GetWorld().player.quest = Demo::World::Player::Quest::Running;
    game->GetWorld().player.exp = 50;
    Client player = Connect(game->Peer());
    answers = Ask(player, Lock(sessionServerId, serialKey));
    EXPECT_EQ(game->GetWorld().player.quest, Demo::World::Player::Quest::Offered);
    EXPECT_EQ(game->GetWorld().player.exp, 0u);
    ASSERT_GE(answers.size(), 11u);
    answers.resize(11);
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x04000002u, 0x02040000u, 0x02040001u, 0x02040002u, 0x02040002u, 0x02040003u,
                                              0x02060002u, 0x04000003u, 0x050D0007u, 0x05050000u, 0x05040000u));
    EXPECT_EQ(Network::GetU32(answers[0], 16), 0u);
    const Framework::Creature::InfoRecord locked = InfoOf(answers[1]);
    EXPECT_EQ(locked.PCCLASS, 3);
    EXPECT_THAT(RecordPartOf(answers[2]), IsEmpty()) << "nothing worn";
    EXPECT_THAT(BagItemsOf(answers[3]), ElementsAre(BagItem{0, SampleData::kItemSword, 1, 0}, BagItem{1, SampleData::kItemArrows, 2, 50},
                                                    BagItem{9, SampleData::kItemPotion, 5, 3}, BagItem{37, SampleData::kItemCoat, 6, 0}));
    EXPECT_THAT(BagItemsOf(answers[4]),
                ElementsAre(BagItem{50, SampleData::kItemPotion, 3, 5}, BagItem{51, SampleData::kItemTemperStone, 4, 1}))
        << "the second page";
    EXPECT_THAT(RecordPartOf(answers[5]), IsEmpty()) << "nothing stored";
    EXPECT_EQ(TextAt(answers[6], 18, 25), "Maker");
    EXPECT_EQ(Network::GetU32(answers[7], 16), game->objectId);
    EXPECT_EQ(Header::GetLength(answers[8]), 16u);

    // The NPC: id, row, its cell (coordinates × 128) and direction; a few cells from the start.
    const Network::PacketBuffer& npc = answers[9];
    EXPECT_EQ(Header::GetLength(npc), 28u);
    EXPECT_EQ(Network::GetU32(npc, 16), game->npcId);
    EXPECT_EQ(Network::GetU16(npc, 20), SampleData::kNpcIndex);
    const Cell npcCell{Network::GetU16(npc, 22) / 128, Network::GetU16(npc, 24) / 128};
    EXPECT_EQ(npc.bytes[26], 0) << "facing the first direction";
    // The monster: id, row, its HP, standing on its cell, no statuses.
    const Network::PacketBuffer& monster = answers[10];
    EXPECT_EQ(Header::GetLength(monster), 65u);
    EXPECT_EQ(Network::GetU32(monster, 16), game->monsterId);
    EXPECT_EQ(Network::GetU16(monster, 20), SampleData::kMonsterIndex);
    EXPECT_GT(static_cast<std::int32_t>(Network::GetU32(monster, 24)), 0);
    EXPECT_EQ(monster.bytes[32 + 11], 1) << "the record's type: standing";
    const Cell monsterCell{Network::GetU16(monster, 36) / 128, Network::GetU16(monster, 38) / 128};
    EXPECT_TRUE(std::all_of(monster.bytes + 57, monster.bytes + 65, [](std::uint8_t status) { return status == 0; }));
    const Cell start{locked.POS_X, locked.POS_Y};
    for (const Cell& cell : {npcCell, monsterCell}) {
        const int away = std::abs(cell.x - start.x) + std::abs(cell.y - start.y);
        EXPECT_GE(away, 2) << cell.x << " " << cell.y;
        EXPECT_LE(away, 6) << cell.x << " " << cell.y;
    }
    EXPECT_NE(npcCell, monsterCell);

    // A chat line comes back as it went; the unlock is answered.
    Network::PacketBuffer chat = Request(0x050D0003, 25 + 5);
    Network::PutU32(chat, 16, game->objectId);
    Network::PutU16(chat, 20, 6);
    PutText(chat, 24, "hello");
    answers = Ask(player, chat);
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x050D0003u));
    EXPECT_EQ(TextAt(answers[0], 24, 6), "hello");
    EXPECT_EQ(Network::GetU32(answers[0], 16), game->objectId);
    EXPECT_THAT(Opcodes(Ask(player, Request(0x04000006, 16))), ElementsAre(0x04000007u));

    // Back on a new login connection: the check-in with the keys, then the logout.
    Client back = Connect(login->Peer());
    Network::PacketBuffer checkin = Request(0x03010002, 64);
    Network::PutU32(checkin, 16, serialKey);
    Network::PutU32(checkin, 20, sessionServerId);
    PutText(checkin, 24, "Maker");
    PutText(checkin, 49, login->LastUserNumber());
    EXPECT_EQ(ResultOf(Ask(back, checkin)), 0);
    EXPECT_EQ(ResultOf(Ask(back, Request(0x03000002, 16))), 0);
    EXPECT_EQ(Header::GetOpcode(Ask(back, Request(0x03000002, 16)).at(0)), 0x03000003u);

    EXPECT_THAT(login->Requests(), ElementsAre(0x03000000u, 0x02060000u, 0x03020000u, 0x02060000u, 0x03010000u,
                                               0x03010002u, 0x03000002u, 0x03000002u));
    EXPECT_THAT(game->Requests(), ElementsAre(0x04000000u, 0x050D0003u, 0x04000006u));
    std::vector<std::string> requestLines;
    for (const std::string& line : lines) {
        if (line.find(" bytes: ") != std::string::npos)
            requestLines.push_back(line);
    }
    EXPECT_EQ(requestLines.size(), login->Requests().size() + game->Requests().size()) << "one line per request";
    EXPECT_THAT(requestLines.front(),
                testing::HasSubstr("login 0x03000000 52 bytes: login of \"walker\", password cleared: accepted, serial key set"));
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("game 0x04000000 64 bytes: lock of \"Maker\"")));
    ExpectNoSecrets();
}

TEST_F(DemoServersTest, ALockWithAWrongSerialKeyOrWithoutACheckOutIsRefused)
{
    Client client = LoggedIn("walker");
    const std::uint32_t serialKey = login->LastSerialKey();
    const std::uint32_t sessionServerId = login->LastSessionServerId();
    Client player = Connect(game->Peer());
    const auto refused = [&](std::uint32_t id, std::uint32_t key) {
        const std::vector<Network::PacketBuffer> answers = Ask(player, Lock(id, key));
        return Opcodes(answers) == std::vector<std::uint32_t>{0x04000002u} &&
               static_cast<std::int32_t>(Network::GetU32(answers[0], 16)) == Demo::LoginServer::kRefused;
    };
    EXPECT_TRUE(refused(sessionServerId, serialKey)) << "nothing checked out yet";
    EXPECT_EQ(ResultOf(Ask(client, Named(0x03010000, 44, "Wayfarer"))), 0);
    EXPECT_TRUE(refused(sessionServerId, serialKey + 1)) << "a wrong serial key";
    EXPECT_TRUE(refused(sessionServerId + 1, serialKey)) << "a wrong session server id";
    EXPECT_EQ(ResultOf(Ask(client, Named(0x03010000, 44, "Nobody"))), Demo::LoginServer::kRefused)
        << "only the account's own characters are checked out";

    // Another account's login has its own keys, which do not open the first one's character.
    Client other = LoggedIn("other");
    EXPECT_NE(login->LastSerialKey(), serialKey) << "each login gets a fresh serial key";
    EXPECT_TRUE(refused(login->LastSessionServerId(), login->LastSerialKey()));
    EXPECT_THAT(Opcodes(Ask(player, Lock(sessionServerId, serialKey))).front(), 0x04000002u);

    // After the logout the key opens nothing.
    EXPECT_EQ(ResultOf(Ask(client, Request(0x03000002, 16))), 0);
    EXPECT_TRUE(refused(sessionServerId, serialKey));
    ExpectNoSecrets();
}

TEST_F(DemoServersTest, ACharacterLockedAgainHasTheSkillsAndQuickSlotsItLeftWith)
{
    constexpr std::uint16_t kSpark = SampleData::kClassSkills[2];
    // The account's character locked on a fresh login of it; what the lock sent, up to the entry.
    const auto lockAgain = [this](const std::string& account) {
        Client client = LoggedIn(account);
        EXPECT_EQ(ResultOf(Ask(client, Named(0x03010000, 44, "Wayfarer"))), 0);
        Client player = Connect(game->Peer());
        std::vector<Network::PacketBuffer> answers = Ask(player, Lock(login->LastSessionServerId(), login->LastSerialKey()));
        return std::make_pair(std::move(player), std::move(answers));
    };
    const auto opcodesUpToTheEntry = [](const std::vector<Network::PacketBuffer>& answers) {
        std::vector<std::uint32_t> opcodes = Opcodes(answers);
        opcodes.erase(std::find(opcodes.begin(), opcodes.end(), 0x050D0007u), opcodes.end());
        return opcodes;
    };
    const auto learnt = [](const std::vector<Network::PacketBuffer>& answers) {
        return std::count_if(answers.begin(), answers.end(),
                             [](const Network::PacketBuffer& packet) { return Header::GetOpcode(packet) == SKILLPACKETS::SN_Learn; });
    };

    // The first lock: no skills in the record; the class's skill is taught at the entrance.
    auto [player, answers] = lockAgain("walker");
    EXPECT_THAT(opcodesUpToTheEntry(answers), ElementsAre(0x04000002u, 0x02040000u, 0x02040001u, 0x02040002u, 0x02040002u, 0x02040003u,
                                                          0x02060002u, 0x04000003u));
    EXPECT_EQ(learnt(answers), 1);
    EXPECT_EQ(InfoOf(answers[1]).SKILLPOINT, Demo::kStartSkillPoints);
    // A level up, two quick slots and one of them cleared again, then the unlock.
    Network::PacketBuffer up = Request(SKILLPACKETS::CQ_LevelUp, 20);
    Network::PutU16(up, 16, kSpark);
    Ask(player, up);
    for (const std::uint8_t slot : {3, 5}) {
        Network::PacketBuffer set = Request(SKILLPACKETS::CQ_SetSlot, 20);
        Network::PutU16(set, 16, static_cast<std::uint16_t>(kSpark << 4 | 2));
        set.bytes[18] = 1;
        set.bytes[19] = slot;
        Ask(player, set);
    }
    Network::PacketBuffer clear = Request(SKILLPACKETS::CQ_ClearSlot, 20);
    clear.bytes[16] = 1;
    clear.bytes[17] = 5;
    Ask(player, clear);
    EXPECT_THAT(Opcodes(Ask(player, Request(0x04000006, 16))), ElementsAre(0x04000007u));

    // Locked again: its record carries the skill at its level and the slot left (page 1, slot 3:
    // place 9), and the skill points left; nothing is taught again.
    auto [again, relocked] = lockAgain("walker");
    ASSERT_THAT(opcodesUpToTheEntry(relocked), ElementsAre(0x04000002u, 0x02040000u, 0x02040001u, 0x02040002u, 0x02040002u,
                                                           0x02040003u, 0x0204000Fu, 0x02040010u, 0x02040011u, 0x02040012u,
                                                           0x02060002u, 0x04000003u));
    EXPECT_EQ(learnt(relocked), 0);
    EXPECT_EQ(InfoOf(relocked[1]).SKILLPOINT, Demo::kStartSkillPoints - 2);
    EXPECT_THAT(RecordPartOf(relocked[6]), ElementsAre(1, kSpark & 0xFF, kSpark >> 8, 2)) << "count, index (low byte first), level";
    EXPECT_THAT(RecordPartOf(relocked[7]), ElementsAre(1, 9, kSpark & 0xFF, kSpark >> 8)) << "count, place, index";

    // Another account's ready-made character of the same name is a character of its own.
    auto [other, fresh] = lockAgain("other");
    EXPECT_EQ(learnt(fresh), 1);
    EXPECT_THAT(Opcodes(fresh), testing::Not(testing::Contains(0x0204000Fu)));
}

TEST_F(DemoServersTest, ACharacterLockedAgainKeepsItsLevelMoneyBagWornItemsQuestGuildAndStorage)
{
    Client client = LoggedIn("keeper");
    ASSERT_EQ(ResultOf(Ask(client, Named(0x03010000, 44, "Wayfarer"))), 0);
    Client player = Connect(game->Peer());
    std::vector<Network::PacketBuffer> first = Ask(player, Lock(login->LastSessionServerId(), login->LastSerialKey()));
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(Network::GetU32(first[0], 16), 0u) << "locked";
    const Framework::Creature::InfoRecord started = InfoOf(first[1]);
    const auto ask = [&](std::uint32_t opcode, std::uint16_t length, std::initializer_list<std::uint8_t> payload) {
        Network::PacketBuffer request = Request(opcode, length);
        std::copy(payload.begin(), payload.end(), request.bytes + 16);
        return Ask(player, request);
    };

    // The sword is taken out of the bag and worn; the quest is taken; a guild is founded for its
    // fee; the hogs' experience passes two levels.
    ASSERT_EQ(ask(BAGPACKETS::CQPick_Inven, 24, {0, 0, 0, 0, 1}).at(0).bytes[16], 0);
    ASSERT_EQ(ask(SUITPACKETS::CQPick_Suit, 20, {4, 0, 0, 0}).at(0).bytes[16], 0);
    Network::PacketBuffer accept = Request(0x050F0008, 24);
    Network::PutU32(accept, 16, game->npcId);
    Network::PutU16(accept, 20, SampleData::kQuestIndex);
    Network::PutU16(accept, 22, SampleData::kQuestAccept);
    EXPECT_THAT(Opcodes(Ask(player, accept)), testing::Contains(0x050F0002u)) << "the quest starts";
    ASSERT_EQ(Ask(player, Named(0x09000000, 49, "Keepers")).at(0).bytes[24], 0) << "founded";
    // The potions of the bag's first page go into the storage with 50 coins.
    ASSERT_EQ(ask(BAGPACKETS::CQPick_Inven, 24, {0, 9, 0, 0, 1}).at(0).bytes[16], 0);
    ASSERT_EQ(ask(0x050B0001, 20, {0, 0, 0}).at(0).bytes[16], 0) << "stored";
    ASSERT_EQ(ask(0x050B0003, 20, {50, 0, 0, 0}).at(0).bytes[16], 0) << "coins stored";
    game->GetWorld().GainExp(SampleData::LevelExp(1) + SampleData::LevelExp(2));
    ASSERT_EQ(game->GetWorld().player.level, 3);
    const std::uint32_t money = game->GetWorld().player.money;
    EXPECT_EQ(money, started.MONEY - Demo::SecondPlayer::kGuildFee - 50);
    EXPECT_THAT(Opcodes(Ask(player, Request(0x04000006, 16))), testing::Contains(0x04000007u)) << "unlocked";

    // The character list shows its level and the sword it wears.
    Client again = LoggedIn("keeper");
    std::vector<Network::PacketBuffer> list = Ask(again, List(login->LastSerialKey()));
    ASSERT_THAT(Opcodes(list), ElementsAre(0x02060001u, 0x02040000u, 0x02040001u, 0x02060002u, 0x02060003u));
    EXPECT_EQ(InfoOf(list[1]).LEVEL, 3);
    EXPECT_THAT(BagItemsOf(list[2]), ElementsAre(BagItem{4, SampleData::kItemSword, 1, 0}));

    // Locked again, its record carries the level, the money and the points, the sword worn and
    // gone from the bag, the quest running with no hog counted; its guild is told at the entrance.
    ASSERT_EQ(ResultOf(Ask(again, Named(0x03010000, 44, "Wayfarer"))), 0);
    Client back = Connect(game->Peer());
    const std::vector<Network::PacketBuffer> relocked = Ask(back, Lock(login->LastSessionServerId(), login->LastSerialKey()));
    std::map<std::uint32_t, std::vector<Network::PacketBuffer>> parts;
    for (const Network::PacketBuffer& packet : relocked)
        parts[Header::GetOpcode(packet)].push_back(packet);
    ASSERT_EQ(parts[0x02040000].size(), 1u);
    const Framework::Creature::InfoRecord info = InfoOf(parts[0x02040000][0]);
    EXPECT_EQ(info.LEVEL, 3);
    EXPECT_EQ(info.MONEY, money);
    EXPECT_EQ(info.STORAGE_MONEY, 50u);
    EXPECT_EQ(info.STATPOINT, started.STATPOINT + 2 * SampleData::kStatPointsPerLevel);
    EXPECT_EQ(info.POS_X, started.POS_X);
    EXPECT_EQ(info.MAPINDEX, started.MAPINDEX);
    ASSERT_EQ(parts[0x02040001].size(), 1u);
    EXPECT_THAT(BagItemsOf(parts[0x02040001][0]), ElementsAre(BagItem{4, SampleData::kItemSword, 1, 0}));
    ASSERT_EQ(parts[0x02040002].size(), 2u);
    for (const BagItem& item : BagItemsOf(parts[0x02040002][0]))
        EXPECT_NE(item.index, SampleData::kItemSword) << "worn, not in the bag";
    ASSERT_EQ(parts[0x02040003].size(), 1u);
    EXPECT_THAT(BagItemsOf(parts[0x02040003][0]), ElementsAre(BagItem{0, SampleData::kItemPotion, 5, 3})) << "the stored potions";
    ASSERT_EQ(parts[0x02040011].size(), 1u);
    EXPECT_THAT(RecordPartOf(parts[0x02040011][0]),
                ElementsAre(0, 1, SampleData::kQuestIndex >> 8, SampleData::kQuestIndex & 0xFF, 0, 0, 0, 0, 0, 0, 0, 0))
        << "one quest: its index, its four counts and its time";
    ASSERT_EQ(parts[0x02040012].size(), 1u);
    EXPECT_THAT(RecordPartOf(parts[0x02040012][0]), ElementsAre(0, 0)) << "none finished";
    ASSERT_EQ(parts[0x11000005].size(), 1u) << "the guild's information at the entrance";
    EXPECT_EQ(TextAt(parts[0x11000005][0], 16 + 520, 33), "Keepers");
    EXPECT_EQ(game->GetWorld().player.level, 3);
    EXPECT_EQ(game->GetWorld().player.money, money);
}

TEST_F(DemoServersTest, OnStagefieldTheNpcStandsByToTakeThePlayerBackWhereTheMonsterStands)
{
    std::uint32_t now = 1000;
    game->clock = [&now] { return now; };
    Client client = LoggedIn("traveller");
    ASSERT_EQ(ResultOf(Ask(client, Named(0x03010000, 44, "Wayfarer"))), 0);
    Client player = Connect(game->Peer());
    ASSERT_FALSE(Ask(player, Lock(login->LastSessionServerId(), login->LastSerialKey())).empty());
    // The creatures that enter once the client has built the scene of the journey's end.
    const auto journey = [&](std::uint16_t list, std::uint16_t destination) {
        Network::PacketBuffer select = Request(0x05170001, 24);
        Network::PutU16(select, 16, SampleData::kNpcIndex);
        Network::PutU16(select, 18, list);
        Network::PutU16(select, 20, destination);
        const std::vector<Network::PacketBuffer> answer = Ask(player, select);
        EXPECT_THAT(Opcodes(answer), testing::Contains(0x05170002u));
        std::map<std::uint32_t, std::vector<Network::PacketBuffer>> entered;
        for (int step = 0; step < 30; ++step) {
            now += 50;
            for (const Network::PacketBuffer& packet : Answers(player))
                entered[Header::GetOpcode(packet)].push_back(packet);
        }
        return entered;
    };
    const auto standsAt = [](const Network::PacketBuffer& npc, std::uint16_t x, std::uint16_t y) {
        const Packet::Position at = Packet::DecodePosition(npc.bytes + 22);
        return static_cast<std::uint16_t>(at.fX) == x && static_cast<std::uint16_t>(at.fY) == y;
    };

    auto stage = journey(SampleData::kTeleportIndex, SampleData::kTeleportPlace);
    ASSERT_EQ(stage[0x05050000].size(), 1u) << "the NPC enters on Stagefield";
    EXPECT_TRUE(standsAt(stage[0x05050000][0], SampleData::kStageNpcColumn, SampleData::kStageNpcRow));
    EXPECT_THAT(stage[0x05040000], IsEmpty()) << "the monster stays at the start";
    EXPECT_THAT(stage[PCPACKETS::SN_Enter], IsEmpty()) << "nor does the second player come along";

    auto start = journey(SampleData::kReturnIndex, SampleData::kReturnPlace);
    ASSERT_EQ(start[0x05050000].size(), 1u) << "the NPC at the start again";
    EXPECT_TRUE(standsAt(start[0x05050000][0], SampleData::kNpcColumn, SampleData::kNpcRow));
    EXPECT_EQ(start[0x05040000].size(), 1u) << "the monster enters again";
    EXPECT_EQ(game->GetWorld().player.map, SampleData::kStartMap);
}

TEST_F(DemoServersTest, CreationAndDeletionKeepTheAccountsLimits)
{
    {
        Client first = LoggedIn("first");
        ASSERT_EQ(ResultOf(Ask(first, Create("Maiden", 0))), 0);
    }
    Client client = LoggedIn("maker");
    struct Case {
        const char* name;
        std::uint8_t classId;
        std::int32_t result;
    };
    const Case cases[] = {
        {"Wayfarer", 1, Demo::LoginServer::kNameTaken},  // the ready-made character's name
        {"Rowan", 1, Demo::LoginServer::kNameTaken},     // the second player's, of the world
        {"Maiden", 1, Demo::LoginServer::kNameTaken},    // another account's character's
        {"", 1, Demo::LoginServer::kNotAccepted},
        {"Fifth", 4, Demo::LoginServer::kNotAccepted},   // the classes are 0 to 3
        {"Two", 0, 0},
        {"Three", 1, 0},
        {"Four", 2, 0},
        {"Five", 3, 0},
        {"Six", 0, 0},
        {"Seven", 0, Demo::LoginServer::kAccountFull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultOf(Ask(client, Create(c.name, c.classId))), c.result) << c.name;
    EXPECT_EQ(Listed(client).size(), Demo::LoginServer::kMostCharacters);

    EXPECT_EQ(ResultOf(Ask(client, Named(0x03020002, 44, "Three"))), 0);
    EXPECT_EQ(ResultOf(Ask(client, Named(0x03020002, 44, "Three"))), Demo::LoginServer::kRefused) << "gone already";
    EXPECT_THAT(Listed(client), ElementsAre("Wayfarer", "Two", "Four", "Five", "Six"));
    EXPECT_EQ(ResultOf(Ask(client, Create("Seven", 1))), 0) << "room again";
    EXPECT_THAT(login->CharacterNames("other"), IsEmpty()) << "accounts are apart";

    // Before a login nothing is made.
    Client stranger = Connect(login->Peer());
    EXPECT_EQ(ResultOf(Ask(stranger, Create("Eight", 1))), Demo::LoginServer::kRefused);
}

TEST_F(DemoServersTest, ThePasswordIsClearedBeforeAnythingKeepsTheRequest)
{
    Client client = LoggedIn("walker");
    const std::vector<Network::PacketBuffer>& received = login->Peer().Received();
    const auto request = std::find_if(received.begin(), received.end(), [](const Network::PacketBuffer& packet) {
        return Header::GetOpcode(packet) == 0x03000000;
    });
    ASSERT_NE(request, received.end());
    EXPECT_EQ(TextAt(*request, 16, 17), "walker");
    EXPECT_TRUE(std::all_of(request->bytes + 33, request->bytes + 50, [](std::uint8_t byte) { return byte == 0; }));
    ExpectNoSecrets();

    // An empty account is refused.
    Client nobody = Connect(login->Peer());
    const std::vector<Network::PacketBuffer> answers = Ask(nobody, Login(""));
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x03000001u));
    EXPECT_EQ(static_cast<std::int32_t>(Network::GetU32(answers[0], 20)), Demo::LoginServer::kRefused);
}

TEST_F(DemoServersTest, TheSessionsHelloAndPingsAreAnswered)
{
    Client client = Connect(login->Peer());
    const std::vector<Network::PacketBuffer> hello =
        Ask(client, Demo::SessionPacket(Network::Session::kOpHello, 20, {1234}));
    ASSERT_THAT(Opcodes(hello), ElementsAre(Network::Session::kOpHelloReply));
    EXPECT_EQ(Network::GetU32BE(hello[0], 20), 1234u) << "the client's time echoed";
    // From here on the reply's key frames both ways.
    client.codec->Reset({hello[0].bytes[24], hello[0].bytes[28]});
    const std::vector<Network::PacketBuffer> pong = Ask(client, Demo::SessionPacket(Network::Session::kOpPing, 20, {777}));
    ASSERT_THAT(Opcodes(pong), ElementsAre(Network::Session::kOpPong));
    EXPECT_EQ(Network::GetU32BE(pong[0], 16), 777u);
    EXPECT_THAT(Opcodes(Ask(client, Login("walker"))), ElementsAre(0x03000001u));
    EXPECT_THAT(login->Requests(), ElementsAre(0x03000000u)) << "the session's own packets are no requests";
}

TEST_F(DemoServersTest, BadInputIsLoggedIgnoredOrClosesOnlyItsOwnConnection)
{
    // A short request is logged and ignored; the connection goes on.
    Client client = Connect(login->Peer());
    EXPECT_THAT(Ask(client, Request(0x03000000, 20)), IsEmpty());
    EXPECT_THAT(lines, testing::Contains("login 0x03000000 20 bytes: too short for its fields, ignored"));
    EXPECT_THAT(Opcodes(Ask(client, Login("walker"))), ElementsAre(0x03000001u));

    // Bytes that fail their check close that connection only.
    Client broken = Connect(login->Peer());
    Step();
    ASSERT_EQ(login->Peer().ConnectionCount(), 2u);
    std::vector<std::uint8_t> garbage = broken.codec->Encode(Login("mallory"));
    garbage[10] ^= 0xFF;
    sockets->Deliver(broken.socket, garbage);
    EXPECT_THAT(Answers(broken), IsEmpty());
    EXPECT_FALSE(sockets->Find(broken.socket)->open);
    EXPECT_EQ(login->Peer().ConnectionCount(), 1u);
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("could not be decoded")));
    EXPECT_THAT(Opcodes(Ask(client, List(login->LastSerialKey()))).front(), 0x02060001u) << "the other one is answered";

    // A length above the packet size never decodes either.
    Client oversized = Connect(game->Peer());
    std::vector<std::uint8_t> header = oversized.codec->Encode(Request(0x04000000, 64));
    header[6] = 0x04;  // Length 0x0440, big-endian on the wire
    header[7] = 0x40;
    sockets->Deliver(oversized.socket, header);
    sockets->Deliver(oversized.socket, std::vector<std::uint8_t>(2048, 0x55));
    EXPECT_THAT(Answers(oversized), IsEmpty());
    EXPECT_FALSE(sockets->Find(oversized.socket)->open);

    // At most eight connections: the ninth is closed at once.
    std::vector<Client> many;
    for (std::size_t i = 0; i <= Demo::ScriptedPeer::kMostConnections; ++i)
        many.push_back(Connect(game->Peer()));
    Step();
    EXPECT_EQ(game->Peer().ConnectionCount(), Demo::ScriptedPeer::kMostConnections);
    EXPECT_FALSE(sockets->Find(many.back().socket)->open);
    EXPECT_TRUE(sockets->Find(many.front().socket)->open);
    EXPECT_THAT(lines, testing::Contains("game connection refused: at most 8 at once"));

    // A client that leaves closes its connection.
    sockets->EndConnection(client.socket);
    Step();
    EXPECT_EQ(login->Peer().ConnectionCount(), 0u);
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("closed by the client")));
}

} // namespace
