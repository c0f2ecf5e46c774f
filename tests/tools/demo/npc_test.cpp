// The game server's NPC services: the talk and its menu, the quest counted by the world's kills,
// the teleport, the shop, the storage, the repair and the upgrade, each answered as the client
// reads it, with the money the server keeps following the client's.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "module/network/packet.h"
#include "share/logicprocess/parser/part.h"
#include "tools/demo/features/items.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/record_part.h"
#include "tools/demo/servers.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace {

namespace Header = Network::PacketHeader;
using Framework::Article::ItemRecord;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kNpc = 0x0200000B;
constexpr std::uint32_t kMoney = 1200;

// The world of one player whose packets the test keeps.
class NpcTest : public testing::Test {
protected:
    void SetUp() override
    {
        world.player.money = kMoney;
        world.npcId = kNpc;
        world.bag = Demo::StartBag();
        world.send = [this](const Network::PacketBuffer& packet) {
            sent.push_back(packet);
            return true;
        };
        world.log = [this](const std::string& line) { lines.push_back(line); };
        // The items' feature places the shop's goods as the client does.
        items->Enter(world);
        npc.Enter(world);
    }

    // The request of the opcode and length with the bytes from 16.
    static Network::PacketBuffer Request(std::uint32_t opcode, std::uint16_t length, const std::vector<std::uint8_t>& bytes = {})
    {
        Network::PacketBuffer packet = Demo::AnswerWith(opcode, 16, bytes);
        Network::PutU16(packet, Header::kLengthAt, length);
        return packet;
    }
    // Hands the request to the feature; what it sent.
    std::vector<Network::PacketBuffer> Ask(const Network::PacketBuffer& request)
    {
        sent.clear();
        npc.Handle(world, request);
        return sent;
    }
    static std::vector<std::uint32_t> Opcodes(const std::vector<Network::PacketBuffer>& packets)
    {
        std::vector<std::uint32_t> opcodes;
        for (const Network::PacketBuffer& packet : packets)
            opcodes.push_back(Header::GetOpcode(packet));
        return opcodes;
    }
    static std::vector<std::uint8_t> Word(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 24)};
    }
    static std::vector<std::uint8_t> Join(std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
    // The menu answer of the job's slot.
    std::vector<Network::PacketBuffer> Choose(std::uint8_t kind)
    {
        std::uint8_t slot = 0;
        while (SampleData::kNpcJobs[slot].kind != kind)
            ++slot;
        return Ask(Request(0x05050003, 24, Join(Word(kNpc), {slot})));
    }
    std::vector<Network::PacketBuffer> QuestAnswer(std::uint16_t message)
    {
        return Ask(Request(0x050F0008, 24,
                           Join(Word(kNpc), {SampleData::kQuestIndex, 0, static_cast<std::uint8_t>(message),
                                             static_cast<std::uint8_t>(message >> 8)})));
    }
    std::vector<Network::PacketBuffer> Buy(std::uint8_t x)
    {
        return Ask(Request(0x050A0001, 28, Join(Word(kNpc), {SampleData::kShopIndex, 0, 0, x, 0, 1})));
    }
    static ItemRecord Bought(const Network::PacketBuffer& answer)
    {
        std::uint8_t raw[ItemRecord::kRawSize];
        std::memcpy(raw, answer.bytes + 24, sizeof raw);
        ItemRecord record;
        EXPECT_TRUE(record.ReadRaw(raw));
        return record;
    }
    static std::uint8_t BagPlace(std::uint8_t page, std::uint8_t x, std::uint8_t y) { return Demo::BagPlace(page, x, y); }
    // The text the client shows for an upgrade answer's result, from the sample set's texts: text
    // (1001, 6) for success, 10 to 7 for the failures 2 to 5, 3 for too little money (6) and 11
    // for a refusal (1, or any other).
    static std::string UpgradeText(std::uint8_t result)
    {
        SampleData::Files files;
        SampleData::AddShares(files);
        const std::string& texts = files["Data/string/services.txt"];
        const int code = result == 0 ? 6 : result >= 2 && result <= 5 ? 12 - result : result == 6 ? 3 : 11;
        const std::string key = "code " + std::to_string(code) + "\n{\n";
        const std::size_t category = texts.find("<cate> 1001\n");
        const std::size_t at = category == std::string::npos ? std::string::npos : texts.find(key, category);
        if (at == std::string::npos)
            return "";
        const std::size_t from = at + key.size();
        return texts.substr(from, texts.find("\n}", from) - from);
    }

    Demo::World world;
    std::unique_ptr<Demo::Feature> items = Demo::MakeItems();
    Demo::NpcServices npc;
    std::vector<Network::PacketBuffer> sent;
    std::vector<std::string> lines;
};

TEST_F(NpcTest, TalkingOpensTheMenuOfEveryJobAndEachAnswerOpensItsService)
{
    std::vector<Network::PacketBuffer> answers = Ask(Request(0x05050001, 20, Word(kNpc)));
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x05050002u));
    EXPECT_EQ(Network::GetU32(answers[0], 16), kNpc);
    ASSERT_EQ(answers[0].bytes[20], std::size(SampleData::kNpcJobs));
    EXPECT_EQ(Header::GetLength(answers[0]), 21 + std::size(SampleData::kNpcJobs));
    for (std::uint8_t slot = 0; slot < std::size(SampleData::kNpcJobs); ++slot)
        EXPECT_EQ(answers[0].bytes[21 + slot], slot);
    EXPECT_THAT(Ask(Request(0x05050001, 20, Word(kNpc + 1))), IsEmpty()) << "another id";

    struct Case {
        std::uint8_t kind;
        std::uint32_t opened;
    };
    for (const Case& job : {Case{SampleData::kShopJob, 0x050A0000u}, Case{SampleData::kQuestJob, 0x050F0007u},
                            Case{SampleData::kStorageJob, 0x050B0000u}, Case{SampleData::kRepairJob, 0x051B000Du},
                            Case{SampleData::kUpgradeJob, 0x051C0000u}, Case{SampleData::kTeleportJob, 0x05170000u}}) {
        SCOPED_TRACE(job.kind);
        EXPECT_THAT(Opcodes(Choose(job.kind)), ElementsAre(job.opened));
    }
    EXPECT_EQ(Network::GetU16(Choose(SampleData::kShopJob)[0], 20), SampleData::kShopIndex);
    const Network::PacketBuffer list = Choose(SampleData::kTeleportJob)[0];
    EXPECT_EQ(Network::GetU16(list, 16), SampleData::kNpcIndex);
    EXPECT_EQ(Network::GetU16(list, 18), SampleData::kTeleportIndex);

    // A slot the NPC has not, or another NPC, ends the talk; the end of a talk is answered.
    EXPECT_THAT(Opcodes(Ask(Request(0x05050003, 24, Join(Word(kNpc), {99})))), ElementsAre(0x05050008u));
    EXPECT_THAT(Opcodes(Ask(Request(0x05050007, 16))), ElementsAre(0x05050008u));
}

TEST_F(NpcTest, TheQuestIsOfferedAcceptedCountedByTheKillsAndFinishedForItsPay)
{
    const auto words = [this] { return Network::GetU16(Choose(SampleData::kQuestJob)[0], 22); };
    const auto icon = [this] { return Ask(Request(0x05050005, 20, Word(kNpc)))[0].bytes[20]; };
    EXPECT_EQ(words(), SampleData::kQuestOffer);
    EXPECT_EQ(icon(), 1) << "the quest mark while it is offered";

    // Kills before the quest count for nothing; declining starts nothing.
    world.Killed(SampleData::kMonsterIndex);
    EXPECT_THAT(QuestAnswer(SampleData::kQuestDecline), IsEmpty());
    EXPECT_THAT(QuestAnswer(SampleData::kQuestReward), IsEmpty()) << "no pay for a quest not done";
    EXPECT_EQ(world.player.quest, Demo::NpcServices::Quest::Offered);

    std::vector<Network::PacketBuffer> answers = QuestAnswer(SampleData::kQuestAccept);
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x050F0002u, 0x050F0006u));
    EXPECT_EQ(Network::GetU16(answers[0], 16), SampleData::kQuestIndex);
    EXPECT_EQ(Network::GetU16(answers[1], 18), SampleData::kQuestCountLine);
    EXPECT_EQ(words(), SampleData::kQuestWaiting);
    EXPECT_EQ(icon(), 0);

    // Each hog counts, another creature does not; the last sets the quest's state.
    for (std::uint8_t hog = 1; hog <= SampleData::kQuestHogs; ++hog) {
        sent.clear();
        world.Killed(SampleData::kMonsterIndex + 1);
        EXPECT_THAT(sent, IsEmpty());
        world.Killed(SampleData::kMonsterIndex);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(Header::GetOpcode(sent[0]), 0x050F0003u);
        EXPECT_EQ(sent[0].bytes[18], 0) << "the first counter";
        EXPECT_EQ(sent[0].bytes[19], hog);
        EXPECT_EQ(Header::GetOpcode(sent[1]), 0x050F0006u);
        if (hog < SampleData::kQuestHogs) {
            EXPECT_EQ(sent.size(), 2u);
        } else {
            ASSERT_THAT(Opcodes(sent), ElementsAre(0x050F0003u, 0x050F0006u, 0x050F0004u));
            EXPECT_EQ(sent[2].bytes[18], 1);
        }
    }
    EXPECT_EQ(world.player.hogs, SampleData::kQuestHogs);
    EXPECT_EQ(words(), SampleData::kQuestReport);
    EXPECT_EQ(icon(), 1);

    // The pay: the money and the experience, which takes the player past the first level.
    answers = QuestAnswer(SampleData::kQuestReward);
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x050F0005u, 0x050F0009u, 0x05000006u, 0x05090004u, 0x05090001u));
    EXPECT_EQ(Network::GetU32(answers[2], 16), SampleData::kQuestPay);
    EXPECT_EQ(world.player.money, kMoney + SampleData::kQuestPay);
    EXPECT_EQ(Network::GetU32(answers[3], 16), SampleData::kQuestExp);
    EXPECT_EQ(world.player.level, 2);
    EXPECT_EQ(world.player.exp, SampleData::kQuestExp - SampleData::LevelExp(1));
    EXPECT_THAT(lines.back(), testing::HasSubstr("level 2 reached"));
    EXPECT_THAT(QuestAnswer(SampleData::kQuestReward), IsEmpty()) << "paid once";
    world.Killed(SampleData::kMonsterIndex);
    EXPECT_EQ(world.player.hogs, SampleData::kQuestHogs);

    // The finished quest leaves the menu.
    answers = Ask(Request(0x05050001, 20, Word(kNpc)));
    EXPECT_EQ(answers[0].bytes[20], std::size(SampleData::kNpcJobs) - 1);
}

TEST_F(NpcTest, AQuestGivenUpIsOfferedAgain)
{
    QuestAnswer(SampleData::kQuestAccept);
    world.Killed(SampleData::kMonsterIndex);
    const std::vector<std::uint8_t> quest = {SampleData::kQuestIndex, 0};
    std::vector<Network::PacketBuffer> answers = Ask(Request(0x050F0000, 20, quest));
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x050F0001u));
    EXPECT_EQ(answers[0].bytes[18], 0) << "not kept";
    EXPECT_EQ(world.player.quest, Demo::NpcServices::Quest::Offered);
    EXPECT_EQ(world.player.hogs, 0);
    EXPECT_THAT(Ask(Request(0x050F0000, 20, quest)), IsEmpty()) << "nothing runs";
}

TEST_F(NpcTest, TheTeleportTakesThePlayerToThePlaceAndTheCost)
{
    const auto select = [this](int list, int destination) {
        return Ask(Request(0x05170001, 24,
                           {SampleData::kNpcIndex, 0, static_cast<std::uint8_t>(list), 0, static_cast<std::uint8_t>(destination), 0}));
    };
    // Unknown lists and destinations are refused (3); too little money too (2); nothing changes.
    using Choice = std::pair<int, int>;
    for (const auto& [list, destination] : {Choice{SampleData::kTeleportIndex + 1, SampleData::kTeleportPlace},
                                            Choice{SampleData::kTeleportIndex, 1}, Choice{SampleData::kTeleportIndex, 200}}) {
        const std::vector<Network::PacketBuffer> answers = select(list, destination);
        ASSERT_THAT(Opcodes(answers), ElementsAre(0x05170002u));
        EXPECT_EQ(Network::GetU32(answers[0], 16), 3u);
    }
    world.player.money = SampleData::kTeleportCost - 1;
    EXPECT_EQ(Network::GetU32(select(SampleData::kTeleportIndex, SampleData::kTeleportPlace)[0], 16), 2u);
    EXPECT_EQ(world.player.money, SampleData::kTeleportCost - 1);

    world.player.money = kMoney;
    world.now = 5000;
    const auto journey = [&](int list, int destination, std::uint16_t map, std::uint32_t paid) {
        const Network::PacketBuffer answer = select(list, destination)[0];
        EXPECT_EQ(Header::GetLength(answer), 32u);
        EXPECT_EQ(Network::GetU32(answer, 16), 0u);
        const SampleData::Place* place = std::find_if(std::begin(SampleData::kPlaces), std::end(SampleData::kPlaces),
                                                      [destination](const SampleData::Place& row) { return row.index == destination; });
        ASSERT_NE(place, std::end(SampleData::kPlaces));
        EXPECT_EQ(place->map, map);
        EXPECT_EQ(Network::GetU16(answer, 20), place->map);
        EXPECT_EQ(Network::GetU16(answer, 22), place->x);
        EXPECT_EQ(Network::GetU16(answer, 24), place->y);
        EXPECT_EQ(Network::GetU32(answer, 28), SampleData::kTeleportCost);
        EXPECT_EQ(world.player.money, kMoney - paid);
        EXPECT_EQ(world.player.map, place->map);
        EXPECT_EQ(world.player.x, place->x);
        EXPECT_EQ(world.sceneAt, world.now + Demo::World::kSceneAfter) << "the scene of the place fills once the client built it";
    };
    journey(SampleData::kTeleportIndex, SampleData::kTeleportPlace, SampleData::kStageMap, SampleData::kTeleportCost);

    // On Stagefield the NPC's journey is the way back, and only that.
    const Network::PacketBuffer back = Choose(SampleData::kTeleportJob)[0];
    EXPECT_EQ(Network::GetU16(back, 18), SampleData::kReturnIndex);
    EXPECT_EQ(Network::GetU32(select(SampleData::kTeleportIndex, SampleData::kTeleportPlace)[0], 16), 3u);
    journey(SampleData::kReturnIndex, SampleData::kReturnPlace, SampleData::kStartMap, 2 * SampleData::kTeleportCost);
    EXPECT_EQ(world.player.x, Demo::kStartX) << "back at the start";
    EXPECT_EQ(world.player.y, Demo::kStartY);
    EXPECT_EQ(Network::GetU16(Choose(SampleData::kTeleportJob)[0], 18), SampleData::kTeleportIndex);
}

TEST_F(NpcTest, TheShopPlacesEachGoodAsTheClientDoesAndBuysTheCursorsItem)
{
    // The goods lie side by side: a stack of potions, one of temper stones, the sword. A stack sells
    // whole, for its row's price (the price a stack of the bag reads in the shop); the bag's stack
    // of three does not take a whole one, which lies in the bag's first free cell.
    const std::uint32_t potions = Demo::BuyPrice(SampleData::kItemPotion, SampleData::kPotionStack);
    EXPECT_EQ(potions, SampleData::kPotionPrice);
    EXPECT_EQ(Demo::BuyPrice(SampleData::kItemTemperStone, SampleData::kTemperStoneStack), SampleData::kTemperStonePrice);
    for (std::uint8_t free : {2, 3}) {
        const std::vector<Network::PacketBuffer> answers = Buy(0);
        ASSERT_THAT(Opcodes(answers), ElementsAre(0x050A0002u));
        EXPECT_EQ(Header::GetLength(answers[0]), 64u);
        EXPECT_EQ(answers[0].bytes[20], 0);
        EXPECT_EQ(answers[0].bytes[21], 1) << "placed, not onto the cursor";
        const ItemRecord bought = Bought(answers[0]);
        EXPECT_EQ(bought.wIndex, SampleData::kItemPotion);
        EXPECT_EQ(bought.byStackCount, SampleData::kPotionStack);
        ASSERT_EQ(world.bag.count(BagPlace(0, free, 0)), 1u);
        EXPECT_EQ(world.bag.at(BagPlace(0, free, 0)).byStackCount, SampleData::kPotionStack);
        EXPECT_EQ(world.bag.at(BagPlace(0, 9, 0)).byStackCount, 3);
        EXPECT_EQ(world.cursor.wIndex, 0);
    }
    EXPECT_EQ(world.player.money, kMoney - 2 * potions);
    EXPECT_EQ(Network::GetU32(sent[0], 16), world.player.money);

    // The sword is taken in hand: the bag keeps what it had.
    const std::size_t held = world.bag.size();
    std::vector<Network::PacketBuffer> answers = Buy(2);
    EXPECT_EQ(answers[0].bytes[20], 0);
    EXPECT_EQ(Bought(answers[0]).wIndex, SampleData::kItemSword);
    EXPECT_EQ(world.bag.size(), held);
    EXPECT_EQ(world.player.money, kMoney - 2 * potions - SampleData::kSwordPrice);

    // Nothing there, another shop, too little money, nowhere to place it: refused with the money
    // as it is.
    for (const auto& [request, result] :
         {std::pair{Request(0x050A0001, 28, Join(Word(kNpc), {SampleData::kShopIndex, 0, 0, 5, 0, 1})), 1},
          std::pair{Request(0x050A0001, 28, Join(Word(kNpc), {SampleData::kShopIndex, 0, 1, 0, 0, 1})), 1},
          std::pair{Request(0x050A0001, 28, Join(Word(kNpc), {SampleData::kShopIndex + 1, 0, 0, 0, 0, 1})), 1}}) {
        answers = Ask(request);
        EXPECT_EQ(answers[0].bytes[20], result);
        EXPECT_EQ(Network::GetU32(answers[0], 16), world.player.money);
    }
    const std::uint32_t before = world.player.money;
    world.player.money = SampleData::kSwordPrice - 1;
    EXPECT_EQ(Buy(2)[0].bytes[20], 3);
    world.player.money = before;
    const auto place = world.place;
    world.place = [](const ItemRecord&) { return false; };
    EXPECT_EQ(Buy(0)[0].bytes[20], 2);
    EXPECT_EQ(world.player.money, before);
    world.place = place;

    // The sale pays the shop's share of the cursor's potions and empties it; an empty cursor sells nothing.
    world.cursor = world.bag.at(BagPlace(1, 0, 0));
    world.bag.erase(BagPlace(1, 0, 0));
    const std::vector<std::uint8_t> sale = Join(Word(kNpc), {SampleData::kShopIndex, 0});
    answers = Ask(Request(0x050A0003, 24, sale));
    ASSERT_THAT(Opcodes(answers), ElementsAre(0x050A0004u));
    EXPECT_EQ(answers[0].bytes[16], 0);
    EXPECT_EQ(world.player.money, before + Demo::SellPrice(SampleData::kItemPotion, 5));
    EXPECT_EQ(Demo::SellPrice(SampleData::kItemPotion, 5),
              SampleData::kPotionPrice * 5 / SampleData::kPotionStack * SampleData::kShopSellRate / 1000);
    EXPECT_EQ(world.cursor.wIndex, 0);
    EXPECT_EQ(Ask(Request(0x050A0003, 24, sale))[0].bytes[16], 1);
    EXPECT_EQ(Demo::SellPrice(SampleData::kItemArrows, 0), 1u) << "an item worth nothing sells for 1";

    EXPECT_THAT(Opcodes(Ask(Request(0x050A0005, 16))), ElementsAre(0x050A0006u));
}

TEST_F(NpcTest, TheStorageTakesTheCursorsItemGivesItBackForItsFeeAndKeepsMoney)
{
    const auto change = [this](std::uint8_t page, std::uint8_t x, std::uint8_t y) {
        return Ask(Request(0x050B0001, 20, {page, x, y}))[0].bytes[16];
    };
    EXPECT_EQ(change(0, 0, 0), 1) << "nothing on the cursor, nothing there";

    world.cursor.wIndex = SampleData::kItemSword;
    world.cursor.dwSerialNumber = 1;
    EXPECT_EQ(change(0, 0, 8), 2) << "the sword leaves the page";
    EXPECT_EQ(change(2, 0, 0), 2) << "no such page";
    EXPECT_EQ(change(0, 3, 2), 0);
    EXPECT_EQ(world.cursor.wIndex, 0);
    EXPECT_EQ(world.player.money, kMoney) << "putting in is free";

    // A potion on the sword's lowest cell swaps with it, paying the sword's three cells.
    world.cursor.wIndex = SampleData::kItemPotion;
    EXPECT_EQ(change(0, 3, 4), 0);
    EXPECT_EQ(world.cursor.wIndex, SampleData::kItemSword);
    EXPECT_EQ(world.player.money, kMoney - 3 * SampleData::kStorageCostPerUnit);
    EXPECT_EQ(npc.Storage().at(43).wIndex, SampleData::kItemPotion);

    // Lifting with an empty cursor pays one cell; too little money refuses (3).
    world.cursor = {};
    world.player.money = SampleData::kStorageCostPerUnit - 1;
    EXPECT_EQ(change(0, 3, 4), 3);
    world.player.money = kMoney;
    EXPECT_EQ(change(0, 3, 4), 0);
    EXPECT_EQ(world.cursor.wIndex, SampleData::kItemPotion);
    EXPECT_EQ(world.player.money, kMoney - SampleData::kStorageCostPerUnit);
    EXPECT_THAT(npc.Storage(), IsEmpty());

    // Every item takes its cells of the set's table: the coat's four, which the client pays too.
    world.cursor = {};
    world.player.money = kMoney;
    world.cursor.wIndex = SampleData::kItemCoat;
    EXPECT_EQ(change(0, 9, 0), 2) << "the coat, two cells wide, leaves the page";
    EXPECT_EQ(change(0, 0, 0), 0);
    world.cursor.wIndex = SampleData::kItemPotion;
    EXPECT_EQ(change(0, 1, 1), 0) << "onto the coat's last cell: a swap";
    EXPECT_EQ(world.cursor.wIndex, SampleData::kItemCoat);
    constexpr std::uint32_t kCoatFee = SampleData::kStorageCostPerUnit * SampleData::kCoatCellsAcross * SampleData::kCoatCellsDown;
    EXPECT_EQ(world.player.money, kMoney - kCoatFee);
    world.cursor = {};
    EXPECT_EQ(change(0, 1, 1), 0);
    EXPECT_THAT(npc.Storage(), IsEmpty());
    world.player.money = kMoney;

    // The storage neither stacks nor sets stones, as on the client: a stack laid on its like and
    // a socket stone laid on an item are refused, and nothing moves or is paid.
    world.cursor = Demo::RecordPart::ItemOf(SampleData::kItemPotion, 1, 3);
    ASSERT_EQ(change(0, 5, 5), 0);
    world.cursor = Demo::RecordPart::ItemOf(SampleData::kItemPotion, 2, 4);
    EXPECT_EQ(change(0, 5, 5), 2);
    world.cursor = Demo::RecordPart::ItemOf(SampleData::kItemStone, 3, 1);
    EXPECT_EQ(change(0, 5, 5), 2);
    EXPECT_EQ(world.cursor.wIndex, SampleData::kItemStone);
    EXPECT_EQ(npc.Storage().at(55).byStackCount, 3);
    EXPECT_EQ(world.player.money, kMoney);
    world.cursor = Demo::RecordPart::ItemOf(SampleData::kItemTemperStone, 4, 1);
    EXPECT_EQ(change(0, 5, 5), 0) << "another row's stack swaps";
    EXPECT_EQ(world.cursor.wIndex, SampleData::kItemPotion);
    world.cursor = {};
    ASSERT_EQ(change(0, 5, 5), 0);
    EXPECT_THAT(npc.Storage(), IsEmpty());
    world.player.money = kMoney;

    // Money in and out, never more than there is.
    const auto money = [this](std::uint32_t opcode, std::uint32_t amount) {
        const std::vector<Network::PacketBuffer> answers = Ask(Request(opcode, 20, Word(amount)));
        EXPECT_EQ(Header::GetOpcode(answers[0]), opcode + 1);
        return answers[0].bytes[16];
    };
    EXPECT_EQ(money(0x050B0003, kMoney + 1), 1);
    EXPECT_EQ(money(0x050B0003, 200), 0);
    EXPECT_EQ(world.player.money, kMoney - 200);
    EXPECT_EQ(npc.StorageMoney(), 200u);
    EXPECT_EQ(money(0x050B0005, 201), 1);
    EXPECT_EQ(money(0x050B0005, 50), 0);
    EXPECT_EQ(world.player.money, kMoney - 150);
    EXPECT_EQ(npc.StorageMoney(), 150u);
    world.player.money = Demo::World::kMostMoney - 149;
    EXPECT_EQ(money(0x050B0005, 150), 1) << "no more than a bag holds";
    EXPECT_EQ(money(0x050B0005, 149), 0);
    EXPECT_EQ(world.player.money, Demo::World::kMostMoney);

    EXPECT_THAT(Opcodes(Ask(Request(0x050B0007, 16))), ElementsAre(0x050B0008u));
}

TEST_F(NpcTest, TheRepairAcceptsChoicesOfWhatWearsAndRepairsTheChosen)
{
    const auto markBag = [this](std::uint8_t page, std::uint8_t x, std::uint8_t y, std::uint8_t mark) {
        const std::vector<Network::PacketBuffer> answers = Ask(Request(0x051B0004, 20, {page, x, y, mark}));
        EXPECT_THAT(Opcodes(answers), ElementsAre(0x051B0005u));
        return answers[0].bytes[16];
    };
    const auto repairChosen = [this] {
        const std::vector<Network::PacketBuffer> answers = Ask(Request(0x051B0006, 16));
        EXPECT_EQ(Header::GetLength(answers[0]), 25u);
        return answers[0].bytes[24];
    };
    EXPECT_EQ(repairChosen(), 1) << "nothing chosen";
    // A bag place without an item answers 3, which the client reads as nothing there (its 1 would
    // read as the repair's success).
    EXPECT_EQ(markBag(0, 5, 0, 1), 3) << "no item there";
    // Only what wears may be chosen: the potions and the arrows do not (2, which the client reads
    // as that cannot be repaired).
    EXPECT_EQ(markBag(0, 9, 0, 1), 2) << "the potions";
    EXPECT_EQ(markBag(0, 1, 0, 1), 2) << "the arrows";
    EXPECT_EQ(markBag(1, 1, 0, 1), 2) << "the temper stone";
    EXPECT_EQ(markBag(0, 7, 3, 1), 0) << "the coat";
    EXPECT_EQ(markBag(0, 7, 3, 0), 0);
    EXPECT_EQ(markBag(0, 0, 2, 1), 0) << "the sword's lowest cell";
    EXPECT_EQ(repairChosen(), 0);
    EXPECT_EQ(world.player.money, kMoney) << "the set's items do not wear";
    EXPECT_EQ(repairChosen(), 1) << "the repaired are no longer chosen";
    EXPECT_EQ(markBag(0, 0, 0, 1), 0);
    EXPECT_EQ(markBag(0, 0, 0, 0), 0);
    EXPECT_EQ(repairChosen(), 1);

    const auto markSuit = [this](std::uint8_t place) { return Ask(Request(0x051B0002, 20, {place, 1}))[0].bytes[16]; };
    // A worn place: the sword in the hand, a potion on the belt (which does not wear: 1), nothing
    // (2).
    world.worn[4] = Demo::RecordPart::ItemOf(SampleData::kItemSword, 9);
    world.worn[15] = Demo::RecordPart::ItemOf(SampleData::kItemPotion, 10, 2);
    EXPECT_EQ(markSuit(18), 2);
    EXPECT_EQ(markSuit(3), 2) << "nothing worn there";
    EXPECT_EQ(markSuit(15), 1) << "the potion on the belt";
    EXPECT_EQ(markSuit(4), 0);
    EXPECT_THAT(Opcodes(Ask(Request(0x051B000E, 16))), ElementsAre(0x051B000Fu));
    EXPECT_EQ(repairChosen(), 1) << "closing clears the choices";
    // The repair of what is worn leaves the bag's choices; that of everything leaves none.
    EXPECT_EQ(markSuit(4), 0);
    EXPECT_EQ(markBag(0, 0, 0, 1), 0);
    EXPECT_THAT(Opcodes(Ask(Request(0x051B0008, 16))), ElementsAre(0x051B0009u));
    EXPECT_EQ(repairChosen(), 0) << "the bag's sword still chosen";
    EXPECT_EQ(markSuit(4), 0);
    EXPECT_EQ(markBag(0, 0, 0, 1), 0);
    EXPECT_THAT(Opcodes(Ask(Request(0x051B000A, 16))), ElementsAre(0x051B000Bu));
    EXPECT_EQ(repairChosen(), 1);
    EXPECT_THAT(Opcodes(Ask(Request(0x051B0000, 16))), ElementsAre(0x051B0001u));
}

TEST_F(NpcTest, TheUpgradeTurnsThePlainSwordFineForItsStoneAndCost)
{
    const auto upgrade = [this](std::vector<std::uint8_t> item, const std::vector<std::uint8_t>& stone) {
        item.insert(item.end(), stone.begin(), stone.end());
        const std::vector<Network::PacketBuffer> answers = Ask(Request(0x051C0001, 28, Join(Word(0), Join(item, {0, 0}))));
        EXPECT_THAT(Opcodes(answers), ElementsAre(0x051C0002u));
        return answers[0];
    };
    const std::vector<std::uint8_t> sword = {0, 0, 1};  // a cell of the sword
    const std::vector<std::uint8_t> stone = {1, 1, 0};
    // The wrong item or stone, or an empty place, is refused (1); too little money (6). The client
    // says why in the text it shows for the answer's result.
    for (const auto& [item, material] : {std::pair{stone, stone}, std::pair{sword, sword}, std::pair{sword, std::vector<std::uint8_t>{1, 5, 0}}}) {
        const std::uint8_t result = upgrade(item, material).bytes[22];
        EXPECT_EQ(result, 1);
        EXPECT_THAT(UpgradeText(result), testing::AllOf(testing::HasSubstr("stone"), testing::HasSubstr("item")));
    }
    world.player.money = SampleData::kSwordUpgradeCost - 1;
    const std::uint8_t poor = upgrade(sword, stone).bytes[22];
    EXPECT_EQ(poor, 6);
    EXPECT_THAT(UpgradeText(poor), testing::HasSubstr(SampleData::kMoneyName));
    EXPECT_EQ(world.bag.size(), Demo::StartBag().size()) << "nothing taken";

    world.player.money = kMoney;
    const Network::PacketBuffer answer = upgrade(sword, stone);
    EXPECT_EQ(answer.bytes[22], 0);
    EXPECT_EQ(Network::GetU16(answer, 20), SampleData::kItemFineSword);
    EXPECT_EQ(Network::GetU32(answer, 16), kMoney - SampleData::kSwordUpgradeCost);
    EXPECT_EQ(world.player.money, kMoney - SampleData::kSwordUpgradeCost);
    EXPECT_EQ(world.bag.at(BagPlace(0, 0, 0)).wIndex, SampleData::kItemFineSword);
    EXPECT_EQ(world.bag.count(BagPlace(1, 1, 0)), 0u) << "the stone is used up";
    EXPECT_THAT(Opcodes(Ask(Request(0x051C0003, 16))), ElementsAre(0x051C0004u));
}

TEST_F(NpcTest, EveryRequestLogsOneLine)
{
    for (const Network::PacketBuffer& request : {Request(0x05050001, 20, Word(kNpc)), Request(0x050A0005, 16),
                                                 Request(0x051B0006, 16), Request(0x051C0001, 28)}) {
        lines.clear();
        npc.Handle(world, request);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("game " + Demo::Hex(Header::GetOpcode(request)), 0), 0u) << lines[0];
    }
}

} // namespace
