// The second player of the scripted game server over the in-memory sockets: the test logs the
// ready-made character in, lets it enter the world on a clock of its own, and plays the client's
// requests of whispers, party, trade, personal stores, guild and stat points.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/section/section.h"
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"
#include "platform/memory_socket.h"
#include "platform_fixture.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicprocess/parser/provider.h"
#include "share/packet/actionpacket.h"
#include "share/packet/catalogue.h"
#include "tests/tools/demo/requests.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/servers.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace SecondPlayerTests {

namespace Header = Network::PacketHeader;
using Demo::SecondPlayer;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kPlayer = "Wayfarer";

using DemoRequests::PutText;
using DemoRequests::Request;
using DemoRequests::TextAt;

// A request of texts given by their lengths from 16 and back to back from 20.
Network::PacketBuffer Texts(std::uint32_t opcode, const std::vector<std::string>& texts)
{
    Network::PacketBuffer packet = Request(opcode, 20);
    std::size_t at = 20;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        packet.bytes[16 + i] = static_cast<std::uint8_t>(texts[i].size());
        std::memcpy(packet.bytes + at, texts[i].data(), texts[i].size());
        at += texts[i].size();
    }
    Network::PutU16(packet, Header::kLengthAt, static_cast<std::uint16_t>(at));
    return packet;
}

// The texts of a packet of that form, read as the client reads a whisper.
std::vector<std::string> TextsOf(const Network::PacketBuffer& packet, std::size_t count)
{
    std::vector<std::string> texts;
    std::size_t at = 20;
    for (std::size_t i = 0; i < count; ++i) {
        texts.emplace_back(reinterpret_cast<const char*>(packet.bytes + at), packet.bytes[16 + i]);
        at += packet.bytes[16 + i];
    }
    EXPECT_EQ(at, Header::GetLength(packet)) << "the texts fill the packet";
    return texts;
}

std::vector<std::uint32_t> Opcodes(const std::vector<Network::PacketBuffer>& packets)
{
    std::vector<std::uint32_t> opcodes;
    for (const Network::PacketBuffer& packet : packets)
        opcodes.push_back(Header::GetOpcode(packet));
    return opcodes;
}

// An item as the server keeps it in the bag: its row, stack and serial number.
struct Kept {
    std::uint16_t row = 0;
    std::uint8_t stack = 0;
    std::uint32_t serial = 0;
    bool operator==(const Kept&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Kept& kept)
    {
        return out << "item " << kept.row << " x" << int{kept.stack} << " #" << kept.serial;
    }
};
using KeptBag = std::map<std::uint8_t, Kept>;

KeptBag KeptOf(const std::map<std::uint8_t, Framework::Article::ItemRecord>& bag)
{
    KeptBag kept;
    for (const auto& [place, item] : bag)
        kept[place] = {item.wIndex, item.byStackCount, item.dwSerialNumber};
    return kept;
}

// The equipment places of the coat and the first belt place.
constexpr std::uint32_t kCoatPlace = 9;
constexpr std::uint32_t kBeltPlace = 15;

class SecondPlayerTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        game.clock = [this] { return now; };
        game.log = [this](const std::string& line) { lines.push_back(line); };
        ASSERT_TRUE(login.Listen());
        ASSERT_TRUE(game.Listen());
        entry = LogInAndLock(loginSocket, loginCodec, socket, codec);
        // Its greeting comes a moment later.
        beforeGreeting = After(SecondPlayer::kGreetAfter - 1);
        greeting = After(1);
    }

    // The login on a new connection (the account, its list, the check-out of its ready-made
    // character) and the lock on another, after which the character enters with the others; what
    // the game server sent on it.
    std::vector<Network::PacketBuffer> LogInAndLock(Platform::SocketHandle& loginClient, Demo::PeerProtocol& loginClientCodec,
                                                    Platform::SocketHandle& client, Demo::PeerProtocol& clientCodec)
    {
        loginClient = sockets->Arrive(login.Peer().Port());
        Network::PacketBuffer request = Request(0x03000000, 52);
        PutText(request, 16, "rowans-friend");
        Ask(loginClient, loginClientCodec, request);
        request = Request(0x02060000, 24);
        Network::PutU32(request, 16, login.LastSerialKey());
        Ask(loginClient, loginClientCodec, request);
        request = Request(0x03010000, 44);
        PutText(request, 16, kPlayer);
        Ask(loginClient, loginClientCodec, request);
        client = sockets->Arrive(game.Peer().Port());
        request = Request(0x04000000, 64);
        Network::PutU32(request, 16, login.LastSessionServerId());
        Network::PutU32(request, 20, login.LastSerialKey());
        PutText(request, 24, login.LastUserNumber());
        return Ask(client, clientCodec, request);
    }
    std::vector<Network::PacketBuffer> Ask(Platform::SocketHandle client, Demo::PeerProtocol& clientCodec,
                                           const Network::PacketBuffer& request)
    {
        sockets->Deliver(client, clientCodec.Encode(request));
        login.Step(0);
        game.Step(0);
        return clientCodec.Feed(sockets->TakeWritten(client));
    }
    std::vector<Network::PacketBuffer> Ask(const Network::PacketBuffer& request) { return Ask(socket, codec, request); }
    // Lets the clock run on by the time and returns what the server sent meanwhile.
    std::vector<Network::PacketBuffer> After(std::uint32_t ms)
    {
        now += ms;
        game.Step(0);
        return codec.Feed(sockets->TakeWritten(socket));
    }
    // The only answer of the request, which must be of the opcode.
    Network::PacketBuffer Only(const Network::PacketBuffer& request, std::uint32_t opcode)
    {
        const std::vector<Network::PacketBuffer> answers = Ask(request);
        EXPECT_THAT(Opcodes(answers), ElementsAre(opcode));
        return answers.empty() ? Network::PacketBuffer{} : answers[0];
    }
    Network::PacketBuffer Named(std::uint32_t opcode, std::uint16_t length, std::size_t at, const std::string& name)
    {
        Network::PacketBuffer request = Request(opcode, length);
        PutText(request, at, name);
        return request;
    }
    std::uint32_t PlayerId() const { return game.objectId; }
    std::uint32_t Money() { return game.GetWorld().player.money; }

    // A trade opened with the second player: the request and its consent.
    std::vector<Network::PacketBuffer> OpenTrade()
    {
        Network::PacketBuffer request = Request(0x050e0000, 52);
        Network::PutU32(request, 16, PlayerId());
        Network::PutU32(request, 20, SecondPlayer::kId);
        PutText(request, 24, kPlayer);
        EXPECT_EQ(Network::GetU32(Only(request, 0x050e0001), 16), 0u);
        return After(SecondPlayer::kTradeConsentAfter);
    }
    Network::PacketBuffer OfferMoney(std::uint32_t amount)
    {
        Network::PacketBuffer request = Request(0x050e0008, 20);
        Network::PutU32(request, 16, amount);
        return Only(request, 0x050e0009);
    }
    // The answers' results of the player's offers: the item at the bag's cell, at the equipment
    // place; of taking back the offered item at the trade window's cell.
    std::uint8_t OfferBag(std::uint8_t page, std::uint8_t x, std::uint8_t y)
    {
        Network::PacketBuffer request = Request(0x050e0011, 20);
        request.bytes[16] = page;
        request.bytes[17] = x;
        request.bytes[18] = y;
        return Only(request, 0x050e0012).bytes[16];
    }
    std::uint8_t OfferWorn(std::uint32_t place)
    {
        Network::PacketBuffer request = Request(0x050e000f, 20);
        Network::PutU32(request, 16, place);
        return Only(request, 0x050e0010).bytes[16];
    }
    std::uint32_t TakeBack(std::uint8_t x, std::uint8_t y)
    {
        Network::PacketBuffer request = Request(0x050e0006, 20);
        request.bytes[17] = x;
        request.bytes[18] = y;
        return Network::GetU32(Only(request, 0x050e0007), 16);
    }
    // Both agree and the trade settles; the outcome the player hears.
    std::uint32_t AgreeAndSettle()
    {
        Ask(Request(0x050e000c, 20));
        const std::vector<Network::PacketBuffer> ended = After(SecondPlayer::kSettleAfter);
        EXPECT_THAT(Opcodes(ended), ElementsAre(0x050e0003u));
        return ended.empty() ? 99 : Network::GetU32(ended[0], 16);
    }
    // The results of a click in the bag and of one at an equipment place, as the inventory sends
    // them outside a trade.
    std::uint8_t BagClick(std::uint8_t page, std::uint8_t x, std::uint8_t y)
    {
        Network::PacketBuffer request = Request(BAGPACKETS::CQPick_Inven, 24);
        request.bytes[16] = page;
        request.bytes[17] = x;
        request.bytes[18] = y;
        request.bytes[20] = 1;
        return Only(request, BAGPACKETS::SA_Change).bytes[16];
    }
    std::uint8_t SuitClick(std::uint32_t place)
    {
        Network::PacketBuffer request = Request(SUITPACKETS::CQPick_Suit, 20);
        Network::PutU32(request, 16, place);
        return Only(request, SUITPACKETS::SA_Change).bytes[16];
    }
    // The results of laying the cursor's item out in the player's store at the cell for the
    // price, and of taking the ware at the cell back.
    std::uint8_t LayOut(std::uint8_t x, std::uint8_t y, std::uint32_t price)
    {
        Network::PacketBuffer request = Request(0x051A0008, 24);
        request.bytes[17] = x;
        request.bytes[18] = y;
        Network::PutU32(request, 20, price);
        return Only(request, 0x051A0009).bytes[16];
    }
    std::uint8_t TakeWareBack(std::uint8_t x, std::uint8_t y)
    {
        Network::PacketBuffer request = Request(0x051A000A, 20);
        request.bytes[17] = x;
        request.bytes[18] = y;
        return Only(request, 0x051A000B).bytes[16];
    }
    KeptBag Bag() { return KeptOf(game.GetWorld().bag); }
    Network::PacketBuffer Buy(std::uint8_t x, std::uint8_t y, std::uint8_t destination = 0)
    {
        Network::PacketBuffer request = Request(0x051A000C, 24);
        Network::PutU32(request, 16, SecondPlayer::kId);
        request.bytes[21] = x;
        request.bytes[22] = y;
        request.bytes[23] = destination;
        return Only(request, 0x051A000D);
    }
    std::vector<Network::PacketBuffer> Found(const std::string& guild) { return Ask(Named(0x09000000, 52, 16, guild)); }

    Framework::Section::Provider sections;
    Framework::Parser::Provider parser;
    Demo::LoginServer login;
    Demo::GameServer game{login};
    std::uint32_t now = 10000;
    std::vector<std::string> lines;
    Platform::SocketHandle loginSocket = Platform::INVALID_SOCKET;
    Demo::PeerProtocol loginCodec;
    Platform::SocketHandle socket = Platform::INVALID_SOCKET;
    Demo::PeerProtocol codec;
    std::vector<Network::PacketBuffer> entry;
    std::vector<Network::PacketBuffer> beforeGreeting;
    std::vector<Network::PacketBuffer> greeting;
};

TEST_F(SecondPlayerTest, ItEntersNearTheStartAsTheClientReadsAPlayerAndGreetsThePlayerLater)
{
    const std::vector<std::uint32_t> opcodes = Opcodes(entry);
    const auto shape = std::find(opcodes.begin(), opcodes.end(), 0x05080000u);
    ASSERT_NE(shape, opcodes.end());
    ASSERT_LE(shape + 3, opcodes.end());
    EXPECT_EQ(*(shape + 1), 0x05090000u);
    EXPECT_EQ(*(shape + 2), 0x05070000u);
    const std::size_t at = static_cast<std::size_t>(shape - opcodes.begin());
    using namespace Framework::ModelCenter::Model2::Event;
    using EventHandler::EnterQueue;
    const EventHandler::EnterRecord record =
        EnterQueue::Read(PacketView(&entry[at], 0x05080000, EnterQueue::kShapeEnd), PacketView(&entry[at + 1], 0x05090000, EnterQueue::kStatusEnd),
                         PacketView(&entry[at + 2], 0x05070000, EnterQueue::kEnterEnd));
    EXPECT_EQ(record.dwActorId, SecondPlayer::kId);
    EXPECT_EQ(record.strName, SecondPlayer::kName);
    EXPECT_EQ(record.byClass, SecondPlayer::kClass);
    EXPECT_EQ(record.dwValues[0], static_cast<std::uint32_t>(SecondPlayer::kHp));
    EXPECT_EQ(record.stAction.GetType(), Packet::ActionType::STAND);
    const Packet::Position position = Packet::DecodePosition(record.stAction.GetPosition());
    const int away = std::abs(static_cast<int>(position.fX) - Demo::kStartX) + std::abs(static_cast<int>(position.fY) - Demo::kStartY);
    EXPECT_GE(away, 2);
    EXPECT_LE(away, 6);
    EXPECT_TRUE(record.strBubble.empty());

    EXPECT_THAT(beforeGreeting, IsEmpty());
    ASSERT_THAT(Opcodes(greeting), ElementsAre(0x05060000u));
    EXPECT_THAT(TextsOf(greeting[0], 3), ElementsAre(SecondPlayer::kName, kPlayer, SecondPlayer::Greeting(kPlayer)));
    // (The monster strolls meanwhile: only the greeting is counted.)
    EXPECT_THAT(Opcodes(After(5000)), testing::Not(testing::Contains(0x05060000u))) << "it greets once";
}

TEST_F(SecondPlayerTest, WhispersToItAreAnsweredAndOthersAreReportedUndelivered)
{
    const std::vector<Network::PacketBuffer> answer = Ask(Texts(0x05060000, {kPlayer, SecondPlayer::kName, "hello there"}));
    ASSERT_THAT(Opcodes(answer), ElementsAre(0x05060000u));
    EXPECT_THAT(TextsOf(answer[0], 3), ElementsAre(SecondPlayer::kName, kPlayer, testing::HasSubstr(kPlayer)));

    Only(Texts(0x05060000, {kPlayer, "Nobody", "hello"}), 0x05060001);
    // Lengths that run past the packet: the whisper cannot be read.
    Network::PacketBuffer broken = Texts(0x05060000, {kPlayer, SecondPlayer::kName, "hello"});
    broken.bytes[18] = 200;
    Only(broken, 0x05060001);
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("whisper that cannot be read: refused")));

    // The word of the guild opens the founding window, then comes its whisper.
    EXPECT_THAT(Opcodes(Ask(Texts(0x05060000, {kPlayer, SecondPlayer::kName, "a guild?"}))), ElementsAre(0x09000004u, 0x05060000u));
}

// A player who leads no party sends no name of his own (or the client's placeholder): the party it
// founds is named after him, which its window shows as its title.
TEST_F(SecondPlayerTest, APartyFoundedWithoutANameIsNamedAfterItsLeader)
{
    for (const char* unnamed : {"NoName", ""}) {
        const std::vector<Network::PacketBuffer> joined = Ask(Texts(0x05100003, {SecondPlayer::kName, kPlayer, unnamed}));
        ASSERT_THAT(Opcodes(joined), ElementsAre(0x05100007u, 0x0510000bu, 0x0510000bu)) << '"' << unnamed << '"';
        EXPECT_EQ(TextAt(joined[0], 32, 40), std::string(kPlayer) + "'s Party");
        Ask(Request(0x05100009, 16));
    }
}

TEST_F(SecondPlayerTest, InvitedToAPartyItJoinsAndTheLeaderManagesIt)
{
    const auto invite = [this](const std::string& name) { return Ask(Texts(0x05100003, {name, kPlayer, "Wanderers"})); };
    const std::vector<Network::PacketBuffer> joined = invite(SecondPlayer::kName);
    ASSERT_THAT(Opcodes(joined), ElementsAre(0x05100007u, 0x0510000bu, 0x0510000bu));
    // Joined: four places free, the player leads, the player's own id, the party's name.
    EXPECT_EQ(joined[0].bytes[16], 4);
    EXPECT_EQ(Network::GetU32(joined[0], 20), PlayerId());
    EXPECT_EQ(Network::GetU32(joined[0], 24), PlayerId());
    EXPECT_EQ(TextAt(joined[0], 32, 40), "Wanderers");
    EXPECT_EQ(Network::GetU32(joined[1], 16), PlayerId());
    EXPECT_EQ(TextAt(joined[1], 28, 25), kPlayer);
    EXPECT_EQ(Network::GetU32(joined[2], 16), SecondPlayer::kId);
    EXPECT_EQ(TextAt(joined[2], 28, 25), SecondPlayer::kName);
    EXPECT_EQ(joined[2].bytes[54], 100) << "its health in percent";
    EXPECT_EQ(Network::GetU16(joined[2], 56), SecondPlayer::kLevel);

    // Refusals: a member already, no such player, lengths that run past the packet.
    EXPECT_EQ(Only(Texts(0x05100003, {SecondPlayer::kName, kPlayer, "Wanderers"}), 0x05100004).bytes[16], 2);
    EXPECT_EQ(Only(Texts(0x05100003, {"Nobody", kPlayer, "Wanderers"}), 0x05100004).bytes[16], 1);
    Network::PacketBuffer broken = Texts(0x05100003, {SecondPlayer::kName, kPlayer, "Wanderers"});
    broken.bytes[16] = 250;
    EXPECT_EQ(Only(broken, 0x05100004).bytes[16], 1);

    // The leader renames the party, hands the lead over (and may then expel no one).
    EXPECT_EQ(TextAt(Only(Named(0x05110000, 56, 16, "Rovers"), 0x05110000), 16, 40), "Rovers");
    Network::PacketBuffer delegate = Request(0x05110004, 20);
    Network::PutU32(delegate, 16, SecondPlayer::kId);
    EXPECT_EQ(Network::GetU32(Only(delegate, 0x05110004), 16), SecondPlayer::kId);
    Network::PacketBuffer expel = Request(0x05110003, 20);
    Network::PutU32(expel, 16, SecondPlayer::kId);
    EXPECT_THAT(Ask(expel), IsEmpty()) << "no longer the leader";
    EXPECT_EQ(Only(Texts(0x05100003, {SecondPlayer::kName, kPlayer, "Rovers"}), 0x05100004).bytes[16], 2);

    // Leaving ends the party; a second leave is refused.
    EXPECT_EQ(Only(Request(0x05100009, 16), 0x0510000a).bytes[16], 0);
    EXPECT_EQ(Only(Request(0x05100009, 16), 0x0510000a).bytes[16], 1);
}

TEST_F(SecondPlayerTest, APartyFoundedFirstGetsTheSecondPlayerOnlyAsANewMember)
{
    Network::PacketBuffer create = Named(0x05100001, 21 + 9, 20, "Wanderers");
    const std::vector<Network::PacketBuffer> created = Ask(create);
    ASSERT_THAT(Opcodes(created), ElementsAre(0x05100002u, 0x0510000bu));
    EXPECT_EQ(created[0].bytes[16], 0);
    EXPECT_EQ(Network::GetU32(created[0], 20), PlayerId());
    EXPECT_EQ(TextAt(created[0], 28, 40), "Wanderers");
    EXPECT_NE(Only(create, 0x05100002).bytes[16], 0) << "in a party already";

    const std::vector<Network::PacketBuffer> joined = Ask(Texts(0x05100003, {SecondPlayer::kName, kPlayer, "Wanderers"}));
    ASSERT_THAT(Opcodes(joined), ElementsAre(0x05100007u, 0x0510000bu)) << "the player is a member already";
    EXPECT_EQ(Network::GetU32(joined[1], 16), SecondPlayer::kId);

    // Expelled, it leaves the party.
    Network::PacketBuffer expel = Request(0x05110003, 20);
    Network::PutU32(expel, 16, SecondPlayer::kId);
    EXPECT_EQ(Network::GetU32(Only(expel, 0x05110003), 16), SecondPlayer::kId);
    EXPECT_THAT(Ask(expel), IsEmpty());
}

TEST_F(SecondPlayerTest, ATradeSettledByBothMovesTheMoneyBothWays)
{
    const std::vector<Network::PacketBuffer> opened = OpenTrade();
    ASSERT_THAT(Opcodes(opened), ElementsAre(0x050e0004u, 0x050e000au, 0x050e000bu));
    EXPECT_EQ(Network::GetU32(opened[0], 16), PlayerId());
    EXPECT_EQ(Network::GetU32(opened[0], 20), SecondPlayer::kId);
    // Its offer: tonics added at a place of its grid, as the item record's raw form; its money.
    EXPECT_EQ(opened[1].bytes[16], 1);
    Framework::Article::ItemRecord tonics;
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
    std::memcpy(raw, opened[1].bytes + 20, sizeof raw);
    ASSERT_TRUE(tonics.ReadRaw(raw));
    EXPECT_EQ(tonics.wIndex, SampleData::kItemPotion);
    EXPECT_EQ(tonics.byStackCount, SecondPlayer::kOfferedTonics);
    EXPECT_EQ(Network::GetU32(opened[2], 16), SecondPlayer::kOfferedMoney);

    // The player offers a bag item and money: the money answer tells the offer and what remains.
    Network::PacketBuffer pick = Request(0x050e0011, 20);
    pick.bytes[16] = 1;
    EXPECT_EQ(Only(pick, 0x050e0012).bytes[16], 0);
    const Network::PacketBuffer money = OfferMoney(100);
    EXPECT_EQ(Network::GetU32(money, 16), 0u);
    EXPECT_EQ(Network::GetU32(money, 20), 100u);
    EXPECT_EQ(Network::GetU32(money, 24), Demo::kStartMoney - 100);
    EXPECT_EQ(Network::GetU32(OfferMoney(Demo::kStartMoney + 1), 16), 1u) << "more than the player has";

    // Both agree; the trade settles a moment later.
    const std::vector<Network::PacketBuffer> agreed = Ask(Request(0x050e000c, 20));
    ASSERT_THAT(Opcodes(agreed), ElementsAre(0x050e000du, 0x050e000eu));
    EXPECT_EQ(agreed[0].bytes[16], 0);
    EXPECT_EQ(agreed[1].bytes[16], 0);
    EXPECT_THAT(After(SecondPlayer::kSettleAfter - 1), IsEmpty());
    const std::vector<Network::PacketBuffer> ended = After(1);
    ASSERT_THAT(Opcodes(ended), ElementsAre(0x050e0003u));
    EXPECT_EQ(Network::GetU32(ended[0], 16), 0u);
    EXPECT_EQ(Money(), Demo::kStartMoney - 100 + SecondPlayer::kOfferedMoney);
}

// The client's settle: the player's offered items leave the bag and the equipment, and the
// partner's each go to the first equipment place that takes them, else to the bag's first free
// place, never into a stack; the money moves only when every item found a place.
TEST_F(SecondPlayerTest, ASettledTradeTakesTheOfferedItemsAwayAndLaysTheTonicsWhereTheClientDoes)
{
    // The coat worn first (it frees its cells of the bag).
    ASSERT_EQ(BagClick(0, 7, 3), 0);
    ASSERT_EQ(SuitClick(kCoatPlace), 0);
    const KeptBag before = Bag();
    OpenTrade();

    // The trade window lays each offer at its first free place: the sword (1 x 3) at (0, 0), the
    // arrows at (1, 0), the coat at (2, 0).
    EXPECT_EQ(OfferBag(0, 0, 1), 0) << "the sword, by a lower cell";
    EXPECT_EQ(OfferBag(0, 0, 2), 1) << "the sword is offered already";
    EXPECT_EQ(OfferBag(0, 5, 2), 1) << "a free cell";
    EXPECT_EQ(OfferBag(0, 1, 0), 0) << "the arrows";
    EXPECT_EQ(OfferWorn(kCoatPlace), 0);
    EXPECT_EQ(OfferWorn(kBeltPlace), 1) << "no active place";
    EXPECT_EQ(OfferWorn(4), 1) << "nothing worn there";
    // The sword taken back by its lowest cell in the trade window; nothing lies at (5, 0).
    EXPECT_EQ(TakeBack(0, 2), 0u);
    EXPECT_EQ(TakeBack(0, 0), 1u) << "taken back already";
    EXPECT_EQ(TakeBack(5, 0), 1u);
    EXPECT_EQ(Bag(), before) << "offers move nothing yet";

    EXPECT_EQ(AgreeAndSettle(), 0u);
    KeptBag expected = before;
    // The arrows gone, the tonics at the first free place, where the arrows lay; the potions the
    // bag held keep their counts.
    expected[Demo::BagPlace(0, 1, 0)] = {SampleData::kItemPotion, SecondPlayer::kOfferedTonics, Bag()[Demo::BagPlace(0, 1, 0)].serial};
    EXPECT_EQ(Bag(), expected);
    EXPECT_FALSE(game.GetWorld().worn[kCoatPlace].has_value()) << "the coat went";
    EXPECT_EQ(Money(), Demo::kStartMoney + SecondPlayer::kOfferedMoney);
}

// The client takes away what it marked offered wherever it lies at the end: a weapon offered
// from the hand and swapped into the spare set meanwhile goes from there.
TEST_F(SecondPlayerTest, AnOfferedWeaponSwappedIntoTheSpareSetGoesFromThere)
{
    constexpr std::uint32_t kHand = 4;
    constexpr std::uint32_t kSpareHand = 13;
    ASSERT_EQ(BagClick(0, 0, 0), 0);
    ASSERT_EQ(SuitClick(kHand), 0);
    OpenTrade();
    EXPECT_EQ(OfferWorn(kHand), 0);
    const Network::PacketBuffer swap = Only(Request(SUITPACKETS::CQSwap_Weapon, 20), SUITPACKETS::SA_SwapWeapon);
    ASSERT_EQ(swap.bytes[17], 0);
    ASSERT_TRUE(game.GetWorld().worn[kSpareHand].has_value());
    EXPECT_EQ(AgreeAndSettle(), 0u);
    for (const std::optional<Framework::Article::ItemRecord>& worn : game.GetWorld().worn)
        EXPECT_FALSE(worn.has_value());
}

TEST_F(SecondPlayerTest, WithNoPlaceForTheTonicsTheOfferStillGoesButTheMoneyStays)
{
    Demo::World& world = game.GetWorld();
    ASSERT_EQ(BagClick(0, 7, 3), 0);
    ASSERT_EQ(SuitClick(kCoatPlace), 0);
    for (std::uint8_t page = 0; page < 2; ++page)
        for (std::uint8_t y = 0; y < 5; ++y)
            for (std::uint8_t x = 0; x < 10; ++x)
                world.bag[Demo::BagPlace(page, x, y)] = Framework::Article::ItemRecord{};
    for (auto& [place, item] : world.bag)
        item.wIndex = SampleData::kItemStone;  // one cell each: the bag is full
    const KeptBag full = Bag();
    OpenTrade();
    EXPECT_EQ(OfferWorn(kCoatPlace), 0);
    EXPECT_EQ(AgreeAndSettle(), 0u);
    EXPECT_FALSE(world.worn[kCoatPlace].has_value());
    EXPECT_EQ(Bag(), full);
    EXPECT_EQ(Money(), Demo::kStartMoney);
}

TEST_F(SecondPlayerTest, AChangedOfferStopsTheSettlingAndACancelEndsTheTrade)
{
    const KeptBag before = Bag();
    OpenTrade();
    Ask(Request(0x050e000c, 20));
    OfferMoney(50);
    EXPECT_EQ(OfferBag(0, 1, 0), 0);
    EXPECT_THAT(After(SecondPlayer::kSettleAfter * 2), IsEmpty()) << "the agreement was for other offers";
    const std::vector<Network::PacketBuffer> cancelled = Ask(Request(0x050e0005, 16));
    ASSERT_THAT(Opcodes(cancelled), ElementsAre(0x050e0003u));
    EXPECT_EQ(Network::GetU32(cancelled[0], 16), 2u);
    EXPECT_EQ(Money(), Demo::kStartMoney) << "nothing changed hands";
    EXPECT_EQ(Bag(), before);
    EXPECT_EQ(Only(Request(0x050e000c, 20), 0x050e000d).bytes[16], 1) << "no trade to agree to";

    // The next trade starts with nothing offered.
    OpenTrade();
    EXPECT_EQ(AgreeAndSettle(), 0u);
    EXPECT_EQ(Bag().count(Demo::BagPlace(0, 1, 0)), 1u) << "the arrows stay";
}

TEST_F(SecondPlayerTest, TradeRequestsToOthersOrDuringATradeAreRefused)
{
    Network::PacketBuffer request = Request(0x050e0000, 52);
    Network::PutU32(request, 16, PlayerId());
    Network::PutU32(request, 20, 0x0100FFFF);
    EXPECT_EQ(Network::GetU32(Only(request, 0x050e0001), 16), 2u);
    OpenTrade();
    Network::PutU32(request, 20, SecondPlayer::kId);
    EXPECT_EQ(Network::GetU32(Only(request, 0x050e0001), 16), 1u);
    // Offers outside the bag or the worn places are refused.
    Network::PacketBuffer pick = Request(0x050e0011, 20);
    pick.bytes[16] = 2;
    EXPECT_EQ(Only(pick, 0x050e0012).bytes[16], 1);
    Network::PacketBuffer suit = Request(0x050e000f, 20);
    Network::PutU32(suit, 16, 13);
    EXPECT_EQ(Only(suit, 0x050e0010).bytes[16], 1);
    EXPECT_EQ(Network::GetU32(Only(Request(0x050e0006, 20), 0x050e0007), 16), 1u) << "nothing offered to take back";
}

TEST_F(SecondPlayerTest, AfterATradeItsStallOpensAndThePlayerBuysFromIt)
{
    EXPECT_EQ(Only(Named(0x051A0000, 20, 16, ""), 0x051A0001).bytes[16], 1) << "no stall yet";
    OpenTrade();
    Ask(Request(0x050e0005, 16));
    EXPECT_THAT(After(SecondPlayer::kStallAfter - 1), IsEmpty());
    const std::vector<Network::PacketBuffer> opened = After(1);
    ASSERT_THAT(Opcodes(opened), ElementsAre(Packet::Action::kOpcode));
    EXPECT_EQ(Network::GetU32(opened[0], Packet::Action::kActorIdAt), SecondPlayer::kId);
    EXPECT_EQ(opened[0].bytes[Packet::Action::kRecordAt + Packet::ActionRecord::kTypeAt],
              static_cast<std::uint8_t>(Packet::ActionType::OPENMARKET));
    EXPECT_EQ(TextAt(opened[0], Packet::Action::kTextAt, 32), SecondPlayer::kStallName);

    Network::PacketBuffer visit = Request(0x051A0000, 20);
    Network::PutU32(visit, 16, SecondPlayer::kId);
    const std::vector<Network::PacketBuffer> visited = Ask(visit);
    ASSERT_THAT(Opcodes(visited), ElementsAre(0x051A0001u, 0x02040013u));
    EXPECT_EQ(visited[0].bytes[16], 0);
    EXPECT_EQ(TextAt(visited[0], 20, 25), SecondPlayer::kStallName);
    // The contents as the store part: each ware {size, place, price, item}, as many as it has.
    const std::vector<SecondPlayer::Ware> wares = SecondPlayer::StallWares();
    ASSERT_EQ(wares.size(), 2u);
    const std::uint8_t* part = visited[1].bytes + 24;
    EXPECT_EQ(part[0] << 8 | part[1], Header::GetLength(visited[1]) - 24);
    EXPECT_EQ(part[3], wares[0].x + 10 * wares[0].y);
    EXPECT_EQ(static_cast<std::uint32_t>(part[4] << 24 | part[5] << 16 | part[6] << 8 | part[7]), wares[0].price);

    const SecondPlayer::Ware first = wares[0];
    const Network::PacketBuffer bought = Buy(first.x, first.y);
    EXPECT_EQ(bought.bytes[23], 0);
    EXPECT_EQ(Network::GetU32(bought, 16), first.price);
    EXPECT_EQ(bought.bytes[24], 0) << "to the cursor";
    EXPECT_EQ(Money(), Demo::kStartMoney - first.price);
    EXPECT_EQ(Buy(first.x, first.y).bytes[23], 2) << "sold already";
    game.GetWorld().player.money = 1;
    EXPECT_EQ(Buy(wares[1].x, wares[1].y).bytes[23], 4) << "too little money";
    EXPECT_EQ(Buy(first.x, first.y, 2).bytes[23], 2) << "sold already, whatever the destination";
    game.GetWorld().player.money = Demo::kStartMoney;
    EXPECT_EQ(Buy(wares[1].x, wares[1].y, 2).bytes[23], 3) << "no such destination";
    EXPECT_THAT(Opcodes(Ask(Request(0x051A0002, 16))), ElementsAre(0x051A0003u));
    EXPECT_EQ(Buy(wares[1].x, wares[1].y).bytes[23], 1) << "no longer visiting";
}

TEST_F(SecondPlayerTest, ItBuysFromThePlayersOpenStoreAndThePlayerTakesTheIncome)
{
    // Wares are laid out from the cursor: the temper stone, then the five potions beside it.
    const Demo::World& world = game.GetWorld();
    EXPECT_EQ(LayOut(1, 0, 80), 1) << "nothing held";
    ASSERT_EQ(BagClick(1, 1, 0), 0);
    EXPECT_EQ(LayOut(1, 0, 80), 0);
    EXPECT_EQ(world.cursor.wIndex, 0) << "the stone left the cursor for the store";
    ASSERT_EQ(BagClick(1, 0, 0), 0);
    EXPECT_EQ(LayOut(1, 0, 30), 6) << "the cell holds a ware already";
    EXPECT_EQ(TakeWareBack(1, 0), 2) << "the cursor is not free";
    EXPECT_EQ(LayOut(2, 0, 30), 0);
    EXPECT_EQ(Bag().count(Demo::BagPlace(1, 0, 0)) + Bag().count(Demo::BagPlace(1, 1, 0)), 0u);
    EXPECT_EQ(Only(Named(0x051A0004, 44, 16, "Wayfarer's Wares"), 0x051A0005).bytes[16], 0);
    EXPECT_EQ(Only(Named(0x051A0004, 44, 16, "Again"), 0x051A0005).bytes[16], 2);
    EXPECT_EQ(Only(Request(0x051A000E, 16), 0x051A000F).bytes[20], 2) << "no income yet";

    const std::vector<Network::PacketBuffer> sold = After(SecondPlayer::kPurchaseAfter);
    ASSERT_THAT(Opcodes(sold), ElementsAre(0x051A000Du, 0x05060000u));
    EXPECT_EQ(Network::GetU32(sold[0], 16), 80u);
    EXPECT_EQ(sold[0].bytes[21], 1);
    EXPECT_EQ(sold[0].bytes[23], 0);
    const Network::PacketBuffer income = Only(Request(0x051A000E, 16), 0x051A000F);
    EXPECT_EQ(income.bytes[20], 0);
    EXPECT_EQ(Network::GetU32(income, 16), Demo::kStartMoney + 80);
    EXPECT_EQ(Money(), Demo::kStartMoney + 80);
    // The sold stone is gone for good; the potions come back onto the cursor.
    EXPECT_EQ(TakeWareBack(1, 0), 1) << "sold";
    EXPECT_EQ(TakeWareBack(2, 0), 0);
    EXPECT_EQ(world.cursor.wIndex, SampleData::kItemPotion);
    EXPECT_EQ(world.cursor.byStackCount, 5);
    for (const auto& [place, kept] : Bag())
        EXPECT_NE(kept.row, SampleData::kItemTemperStone);

    const Network::PacketBuffer closed = Only(Request(0x051A0006, 16), 0x051A0007);
    EXPECT_EQ(Network::GetU32(closed, 16), PlayerId());
    EXPECT_EQ(closed.bytes[20], 0);
    EXPECT_EQ(Only(Request(0x051A0006, 16), 0x051A0007).bytes[20], 1) << "not open";
}

// What the player's store still holds when the player leaves the world is the player's: the
// wares left go back where the client finds them at the next entrance, the income into its money.
TEST_F(SecondPlayerTest, WaresAndIncomeLeftInThePlayersStoreComeBackWhenThePlayerLeaves)
{
    Demo::World& world = game.GetWorld();
    ASSERT_EQ(BagClick(1, 1, 0), 0);
    ASSERT_EQ(LayOut(1, 0, 80), 0);
    ASSERT_EQ(BagClick(1, 0, 0), 0);
    const Kept potions{world.cursor.wIndex, world.cursor.byStackCount, world.cursor.dwSerialNumber};
    ASSERT_EQ(LayOut(2, 0, 30), 0);
    ASSERT_EQ(Only(Named(0x051A0004, 44, 16, "Wayfarer's Wares"), 0x051A0005).bytes[16], 0);
    ASSERT_THAT(Opcodes(After(SecondPlayer::kPurchaseAfter)), testing::Contains(0x051A000Du)) << "the stone sold";
    // A scene built anew (a respawn, a journey) leaves the store as it is.
    world.enterScene();
    After(0);
    const std::uint32_t money = Money();
    KeptBag expected = Bag();
    const std::optional<std::uint8_t> free = Demo::kBagGrid.FirstFree(world.bag, potions.row);
    ASSERT_TRUE(free.has_value());
    expected[*free] = potions;

    EXPECT_THAT(Opcodes(Ask(Request(0x04000006, 16))), ElementsAre(0x04000007u)) << "unlocked";
    EXPECT_EQ(Bag(), expected) << "the potions at the bag's first free place";
    EXPECT_EQ(Money(), money + 80) << "the income not taken";

    // Entered again, the character has them, and the store holds nothing.
    Platform::SocketHandle loginAgain = Platform::INVALID_SOCKET, again = Platform::INVALID_SOCKET;
    Demo::PeerProtocol loginAgainCodec, againCodec;
    const std::vector<Network::PacketBuffer> entered = LogInAndLock(loginAgain, loginAgainCodec, again, againCodec);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(Header::GetOpcode(entered[0]), 0x04000002u);
    EXPECT_EQ(Network::GetU32(entered[0], 16), 0u) << "locked again";
    EXPECT_EQ(Bag(), expected);
    EXPECT_EQ(Money(), money + 80);
    Network::PacketBuffer takeBack = Request(0x051A000A, 20);
    takeBack.bytes[17] = 2;
    EXPECT_THAT(Opcodes(Ask(again, againCodec, takeBack)), ElementsAre(0x051A000Bu));
    EXPECT_EQ(world.cursor.wIndex, 0) << "no ware to take back";
    const std::vector<Network::PacketBuffer> income = Ask(again, againCodec, Request(0x051A000E, 16));
    ASSERT_THAT(Opcodes(income), ElementsAre(0x051A000Fu));
    EXPECT_EQ(income[0].bytes[20], 2) << "no income left";
}

// With the bag full, a ware left in the store goes onto the free cursor, and one more onto the
// ground where the player stands, where it lies at the next entrance.
TEST_F(SecondPlayerTest, WaresLeftWithTheBagFullGoOntoTheCursorThenTheGround)
{
    Demo::World& world = game.GetWorld();
    ASSERT_EQ(BagClick(1, 1, 0), 0);
    const std::uint16_t stone = world.cursor.wIndex;
    ASSERT_EQ(LayOut(1, 0, 80), 0);
    ASSERT_EQ(BagClick(1, 0, 0), 0);
    ASSERT_EQ(LayOut(2, 0, 30), 0);
    Framework::Article::ItemRecord filler;
    filler.wIndex = SampleData::kItemPotion;
    filler.bStackable = 1;
    filler.byStackCount = 1;
    while (const std::optional<std::uint8_t> free = Demo::kBagGrid.FirstFree(world.bag, SampleData::kItemPotion))
        world.bag[*free] = filler;
    const KeptBag full = Bag();
    const auto groundPotions = [](const std::vector<Network::PacketBuffer>& packets) {
        return std::count_if(packets.begin(), packets.end(), [](const Network::PacketBuffer& packet) {
            return Header::GetOpcode(packet) == ITEMPACKETS::SN_Enter && Network::GetU16(packet, 26) == SampleData::kItemPotion;
        });
    };
    const auto before = groundPotions(entry);

    EXPECT_THAT(Opcodes(Ask(Request(0x04000006, 16))), ElementsAre(0x04000007u)) << "nothing shown to a leaving player";
    EXPECT_EQ(Bag(), full);
    EXPECT_EQ(world.cursor.wIndex, stone);

    Platform::SocketHandle loginAgain = Platform::INVALID_SOCKET, again = Platform::INVALID_SOCKET;
    Demo::PeerProtocol loginAgainCodec, againCodec;
    const std::vector<Network::PacketBuffer> entered = LogInAndLock(loginAgain, loginAgainCodec, again, againCodec);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(Network::GetU32(entered[0], 16), 0u) << "locked again";
    EXPECT_EQ(world.cursor.wIndex, stone) << "still held";
    EXPECT_EQ(groundPotions(entered), before + 1) << "the potions lie on the ground";
}

TEST_F(SecondPlayerTest, TheFoundedGuildListsThePlayerAsMasterAndTheInvitedSecondPlayerJoins)
{
    EXPECT_EQ(Only(Named(0x09020001, 44, 16, SecondPlayer::kName), 0x09020002).bytes[16], 3) << "no guild yet";
    const std::vector<Network::PacketBuffer> founded = Found("Greenleaf");
    ASSERT_THAT(Opcodes(founded), ElementsAre(0x09000001u, 0x11000004u, 0x11000005u, 0x11000006u, 0x11000007u, 0x11000008u));
    EXPECT_EQ(Network::GetU32(founded[0], 16), SecondPlayer::kGuildFee);
    EXPECT_EQ(founded[0].bytes[24], 0);
    EXPECT_EQ(Money(), Demo::kStartMoney - SecondPlayer::kGuildFee);
    EXPECT_EQ(TextAt(founded[2], 16 + 520, 33), "Greenleaf");
    EXPECT_EQ(founded[2].bytes[16 + 568], 0) << "the player's grade: the master's";
    EXPECT_EQ(Network::GetU32(founded[3], 16 + 8 + 2), 0xFFFFFFFFu) << "the master's rights";
    // The member batch: a word, the count, then {2 + name length, grade, name}.
    const std::uint8_t* batch = founded[4].bytes + 24;
    EXPECT_EQ(batch[2], 1);
    EXPECT_EQ(batch[3], 2 + std::strlen(kPlayer));
    EXPECT_EQ(batch[4], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(batch + 5), batch[3] - 2u), kPlayer);
    EXPECT_EQ(Found("Other")[0].bytes[24], 1) << "in a guild already";

    const std::vector<Network::PacketBuffer> invited = Ask(Named(0x09020001, 44, 16, SecondPlayer::kName));
    ASSERT_THAT(Opcodes(invited), ElementsAre(0x09020002u, 0x09020004u, 0x11020000u, 0x11030003u, 0x05060000u));
    EXPECT_EQ(invited[0].bytes[16], 0);
    EXPECT_EQ(TextAt(invited[1], 16, 33), "Greenleaf");
    EXPECT_EQ(TextAt(invited[1], 16 + 33, 25), SecondPlayer::kName);
    EXPECT_EQ(invited[1].bytes[16 + 58], 1) << "accepted";
    EXPECT_EQ(TextAt(invited[2], 24, 25), SecondPlayer::kName);
    EXPECT_EQ(invited[2].bytes[16 + 33], 0) << "joined";
    EXPECT_EQ(TextAt(invited[3], 16 + 18, 25), SecondPlayer::kName);
    EXPECT_EQ(Only(Named(0x09020001, 44, 16, SecondPlayer::kName), 0x09020002).bytes[16], 2) << "a member already";
    EXPECT_EQ(Only(Named(0x09020001, 44, 16, "Nobody"), 0x09020002).bytes[16], 1);

    // Expelled, it leaves the guild.
    const std::vector<Network::PacketBuffer> expelled = Ask(Named(0x11020007, 56, 24, SecondPlayer::kName));
    ASSERT_THAT(Opcodes(expelled), ElementsAre(0x11020008u, 0x11020000u));
    EXPECT_EQ(Network::GetU32(expelled[0], 16 + 36), 0u);
    EXPECT_EQ(expelled[1].bytes[16 + 33], 2);
}

TEST_F(SecondPlayerTest, TheFoundingFailsWithoutTheFee)
{
    game.GetWorld().player.money = SecondPlayer::kGuildFee - 1;
    const std::vector<Network::PacketBuffer> refused = Found("Greenleaf");
    ASSERT_THAT(Opcodes(refused), ElementsAre(0x09000001u));
    EXPECT_EQ(refused[0].bytes[24], 3);
    EXPECT_EQ(Found("")[0].bytes[24], 2) << "no name";
}

TEST_F(SecondPlayerTest, StatPointsAreSpentUntilNoneAreLeft)
{
    Network::PacketBuffer raise = Request(0x05060002, 20);
    for (std::uint16_t point = 0; point < Demo::kStartStatPoints; ++point)
        EXPECT_EQ(Network::GetU32(Only(raise, 0x05060003), 16), 0u);
    EXPECT_EQ(Network::GetU32(Only(raise, 0x05060003), 16), 1u);
    EXPECT_EQ(game.GetWorld().player.statPoints, 0);
    Network::PutU32(raise, 16, 4);
    game.GetWorld().player.statPoints = 1;
    EXPECT_EQ(Network::GetU32(Only(raise, 0x05060003), 16), 1u) << "no such stat";

    // A point of constitution raises the most HP the server keeps, as the client's does.
    const std::int32_t before = game.GetWorld().player.maxHp;
    Network::PutU32(raise, 16, 2);
    EXPECT_EQ(Network::GetU32(Only(raise, 0x05060003), 16), 0u);
    EXPECT_GT(game.GetWorld().player.maxHp, before);
}

// A scene built anew (after a respawn) lets it enter again, but it greets the player only once.
TEST(SecondPlayerGreetingTest, ItGreetsThePlayerOnceHoweverOftenTheSceneIsBuilt)
{
    Demo::World world;
    world.player.name = kPlayer;
    int greetings = 0;
    world.send = [&greetings](const Network::PacketBuffer& packet) {
        greetings += Header::GetOpcode(packet) == 0x05060000u ? 1 : 0;
        return true;
    };
    SecondPlayer rowan;
    for (int entry = 0; entry < 2; ++entry) {
        rowan.Enter(world);
        world.now += SecondPlayer::kGreetAfter;
        rowan.Tick(world);
    }
    EXPECT_EQ(greetings, 1);
}

} // namespace SecondPlayerTests
