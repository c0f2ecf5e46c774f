// The game server's items: the world of a character that entered with the start bag, the feature
// answering the requests the client's inventory sends, and the packets it writes to the player.

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/network/packet.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"
#include "tools/demo/features/items.h"
#include "tools/demo/record_part.h"
#include "tools/demo/servers.h"
#include "tools/sampledata/sampledata.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace ItemsTests {

namespace {

namespace Header = Network::PacketHeader;
using Framework::Article::ItemRecord;
using testing::ElementsAre;
using testing::IsEmpty;

// The result byte of the answers: 0 for done, 1 for refused. Some refusals carry another number,
// such as 4 for a pick onto a full cursor, so a few tests only ask that the result is not kDone.
constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kRefused = 1;
constexpr std::int32_t kMaxHp = 100;
constexpr std::int32_t kHurtHp = 20;
constexpr std::uint32_t kMoney = 1200;
// The equipment places: a hand, the other hand, the helmet, the coat, the first belt place.
constexpr std::uint32_t kHand = 4;
constexpr std::uint32_t kOtherHand = 5;
constexpr std::uint32_t kHelmetPlace = 8;
constexpr std::uint32_t kCoatPlace = 9;
constexpr std::uint32_t kBelt = 15;
// Where the start bag holds the sword, the arrows (50), five potions and the coat.
struct Cell {
    std::uint8_t page, x, y;
};
// Each cell is page, column, row, and names the place, not the item: once a test has moved things
// about, Click(kSword) may well take the arrows that were laid there.
constexpr Cell kSword{0, 0, 0};
constexpr Cell kArrows{0, 1, 0};
constexpr Cell kPotions{1, 0, 0};
constexpr Cell kCoat{0, 7, 3};
constexpr Cell kFree{0, 5, 0};

class ItemsTest : public testing::Test {
protected:
    // Both callbacks must be in place before Lock, because Enter already writes packets when
    // something lies on the ground. They fill the fixture's own vectors, which the tests then
    // read.
    void SetUp() override
    {
        world.player.id = 0x0100002A;
        world.player.hp = kHurtHp;
        world.player.maxHp = kMaxHp;
        world.player.money = kMoney;
        world.send = [this](const Network::PacketBuffer& packet) {
            sent.push_back(packet);
            return true;
        };
        world.log = [this](const std::string& line) { lines.push_back(line); };
        Lock();
    }
    // What a character's first lock does: the start bag, nothing worn or held; then the entry.
    void Lock()
    {
        // Bag, cursor and worn items are reset here because Enter does not do it: called alone, it
        // leaves the worn items as they are. The ground is not reset, so what was dropped before a
        // second Lock still lies there after it.
        world.bag = Demo::StartBag();
        world.cursor = {};
        world.worn = {};
        items->Enter(world);
    }

    // The packets the feature writes for the request.
    std::vector<Network::PacketBuffer> Ask(std::uint32_t opcode, std::uint16_t length, const std::vector<std::uint8_t>& payload)
    {
        // The length is the caller's and is not worked out from the payload. It counts the 16
        // bytes before the payload and is rounded up to a multiple of four: a click's five bytes
        // make 21, sent as 24; a cell's three make 19, sent as 20.
        Network::PacketBuffer request;
        Network::PutU16(request, Header::kLengthAt, length);
        Network::PutU32(request, Header::kOpcodeAt, opcode);
        // An empty vector may give a null data(), which memcpy must not be handed even for zero
        // bytes. The weapon swap is asked with no payload.
        if (!payload.empty())
            std::memcpy(request.bytes + 16, payload.data(), payload.size());
        // Cleared before each request, so that only its own answers are returned. They are
        // returned as a copy and stay valid when the next request clears the vector again.
        sent.clear();
        items->Handle(world, request);
        return sent;
    }
    // Lowest byte first, as the packets hold their numbers: 1200 is 0x4B0 and becomes B0 04 00 00.
    static std::vector<std::uint8_t> U32(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 24)};
    }
    // The ground position of a drop in its wire form, with the height left at zero.
    static std::vector<std::uint8_t> At(float x, float y)
    {
        std::vector<std::uint8_t> bytes(Packet::WirePosition::kSize);
        Packet::EncodePosition(x, y, 0.0f).Write(bytes.data());
        return bytes;
    }

    // The requests, as the client's inventory builds them; each answers the result of its answer.
    std::uint8_t Click(const Cell& cell) { return Result(Ask(BAGPACKETS::CQPick_Inven, 24, {cell.page, cell.x, cell.y, 0, 1}), 16); }
    // The cell is followed by the number of pieces to take, where a plain click sends 0. The size
    // check does not end the function, so the next check must allow for an empty vector before it
    // looks at byte 17.
    std::uint8_t Split(const Cell& cell, std::uint8_t count)
    {
        const std::vector<Network::PacketBuffer> answers = Ask(BAGPACKETS::CQPick_Stack, 24, {cell.page, cell.x, cell.y, count, 0});
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_TRUE(answers.empty() || answers[0].bytes[17] == 5) << "a split's answer says so";
        return Result(answers, 16);
    }
    std::uint8_t Use(const Cell& cell) { return Result(Ask(BAGPACKETS::CQUse_InvenItem, 20, {cell.page, cell.x, cell.y}), 16); }
    // One request serves both ways: with an item on the cursor it puts it on at the place, with an
    // empty cursor it takes off what is worn there. The outcome therefore depends on the clicks
    // made before.
    std::uint8_t Wear(std::uint32_t place) { return Result(Ask(SUITPACKETS::CQPick_Suit, 20, U32(place)), 16); }
    // Drops the held item at (x, y); the id it lies under on the ground, 0 when refused.
    std::uint32_t Drop(float x = 12.5f, float y = 21.0f)
    {
        // A drop that succeeds gives two packets, the answer and then the item entering the view,
        // whose id stands at byte 16. A refusal gives the answer alone; the size is checked first,
        // so the second packet is not read when it is missing.
        const std::vector<Network::PacketBuffer> answers = Ask(ITEMPACKETS::CQDrop_Item, 24, At(x, y));
        if (answers.size() != 2 || Header::GetOpcode(answers[1]) != ITEMPACKETS::SN_Enter)
            return 0;
        EXPECT_EQ(Result(answers, 16), kDone);
        return Network::GetU32(answers[1], 16);
    }
    // Picks the ground item; its record as the answer gives it (empty when refused), with the
    // answer's result.
    ItemRecord Pick(std::uint32_t id, std::uint8_t destination, std::uint8_t& result)
    {
        // The id and one byte for the destination: 0 is the cursor, 1 the bag.
        std::vector<std::uint8_t> payload = U32(id);
        payload.push_back(destination);
        const std::vector<Network::PacketBuffer> answers = Ask(ITEMPACKETS::CQPick_Item, 24, payload);
        ItemRecord record;
        // 99 is none of the results the tests expect, so it shows the caller that no pick answer
        // came at all.
        result = 99;
        if (answers.empty() || Header::GetOpcode(answers[0]) != ITEMPACKETS::SA_Pick)
            return record;
        // The answer holds the item's record from byte 16, the destination repeated at 56 and the
        // result at 57, its last byte. The length and the destination are checked for refusals
        // too.
        EXPECT_EQ(Header::GetLength(answers[0]), 58u);
        EXPECT_EQ(answers[0].bytes[56], destination);
        result = answers[0].bytes[57];
        std::uint8_t raw[ItemRecord::kRawSize];
        std::memcpy(raw, answers[0].bytes + 16, sizeof raw);
        EXPECT_TRUE(record.ReadRaw(raw));
        if (result == kDone) {
            // Only a pick that succeeded takes the item off the ground, so only then must a second
            // packet tell that the same id leaves.
            EXPECT_EQ(answers.size(), 2u);
            EXPECT_TRUE(answers.size() == 2 && Header::GetOpcode(answers[1]) == ACTIONPACKETS::SN_Leave &&
                        Network::GetU32(answers[1], 16) == id)
                << "the picked item leaves the view";
        }
        return record;
    }
    // What the held item is: dropped and picked back onto the cursor.
    ItemRecord Held()
    {
        // The item is on the cursor again afterwards, so a test can go on with it. With nothing
        // held, Drop gives 0 and the pick of id 0 fails the check below. Each call makes two
        // requests and so adds two log lines.
        std::uint8_t result = 0;
        const ItemRecord record = Pick(Drop(), 0, result);
        EXPECT_EQ(result, kDone);
        return record;
    }

    // Reads the first packet only. The offset is a parameter because the answers keep their result
    // at different places: 16 for a click, 17 for a weapon swap, 20 for coins. No answer gives 99
    // and a failed check.
    static std::uint8_t Result(const std::vector<Network::PacketBuffer>& answers, std::size_t at)
    {
        EXPECT_FALSE(answers.empty());
        return answers.empty() ? 99 : answers[0].bytes[at];
    }
    // The HP the points notices among the packets tell, with their reasons.
    static std::vector<std::pair<std::uint8_t, std::int32_t>> Points(const std::vector<Network::PacketBuffer>& packets)
    {
        // Other packets are passed over, so an empty list means that no HP was told. The reason is
        // the byte at 20, the HP the signed number at 24.
        std::vector<std::pair<std::uint8_t, std::int32_t>> points;
        for (const Network::PacketBuffer& packet : packets) {
            if (Header::GetOpcode(packet) == 0x05090003)
                points.emplace_back(packet.bytes[20], static_cast<std::int32_t>(Network::GetU32(packet, 24)));
        }
        return points;
    }

    // GoogleTest builds a new fixture for each test, so each starts with an empty ground and with
    // ids counted from Demo::kFirstGroundId.
    Demo::World world;
    std::unique_ptr<Demo::Feature> items = Demo::MakeItems();
    std::vector<Network::PacketBuffer> sent;
    // Unlike the packets, the lines are not cleared between requests and add up over the whole
    // test.
    std::vector<std::string> lines;
};

// The sword covers three cells of a column and a page has five rows, 0 to 4. Laid at row 3 it
// would need row 5 and is refused; laid at row 2 it covers rows 2 to 4 and leaves the arrows in
// row 0 of that column alone.
TEST_F(ItemsTest, ABagClickTakesLaysExchangesAndStacksAsTheClientDoes)
{
    EXPECT_EQ(Click(kFree), kRefused) << "nothing held, nothing there";
    EXPECT_EQ(Click(kSword), kDone) << "the sword taken";
    EXPECT_EQ(Click({0, 9, 3}), kRefused) << "three cells down do not fit below row 3";
    EXPECT_EQ(Click({0, 1, 0}), kDone) << "laid over the arrows alone: exchanged for them";
    EXPECT_EQ(Click({0, 0, 0}), kDone) << "the arrows laid where the sword was";
    EXPECT_EQ(Click({0, 1, 0}), kDone) << "the sword taken again";
    EXPECT_EQ(Click({0, 0, 2}), kDone) << "laid from row 2 down";
    EXPECT_EQ(Click({0, 0, 4}), kDone) << "a click on its lowest cell takes it";
    EXPECT_EQ(Held().wIndex, SampleData::kItemSword);
    // The sword now lies on the second page and the potions are on the cursor, so the next click
    // is refused for its page and not for want of an item.
    EXPECT_EQ(Click({1, 0, 0}), kDone) << "exchanged for the potions on the second page";
    EXPECT_EQ(Click({2, 0, 0}), kRefused) << "no third page";
    // Eight clicks, the two requests inside Held and two more clicks make 12. Refused requests
    // write a line too.
    EXPECT_EQ(lines.size(), 12u) << "one line a request";
}

TEST_F(ItemsTest, ASplitPutsItsPiecesOnTheCursorAndTheyStackBack)
{
    const struct {
        Cell cell;
        std::uint8_t count;
        const char* why;
    } refused[] = {{kArrows, 0, "no pieces"}, {kArrows, 50, "the whole stack"}, {kSword, 1, "the sword does not stack"},
                   {kFree, 1, "nothing there"}};
    // The cursor is empty all through this loop, so each refusal comes from the split itself. The
    // split after it succeeds, which shows that none of these left a piece on the cursor.
    for (const auto& split : refused)
        EXPECT_EQ(Split(split.cell, split.count), kRefused) << split.why;
    // Ten of the fifty arrows are now on the cursor and forty remain in their cell.
    ASSERT_EQ(Split(kArrows, 10), kDone);
    EXPECT_EQ(Split(kArrows, 5), kRefused) << "the cursor holds the first piece";
    EXPECT_EQ(Click(kFree), kDone) << "the ten laid in a cell of their own";
    ASSERT_EQ(Click(kArrows), kDone);
    const ItemRecord forty = Held();
    EXPECT_EQ(forty.wIndex, SampleData::kItemArrows);
    EXPECT_EQ(forty.byStackCount, 40);
    EXPECT_NE(forty.dwSerialNumber, 0u);

    // The forty laid back; the ten laid on them join them; the fifty laid on the potions, a stack
    // of another item, are exchanged for them.
    ASSERT_EQ(Click(kArrows), kDone);
    // Takes the ten up again; the click on the forty then joins them, 40 + 10 = 50, and leaves the
    // cursor empty.
    ASSERT_EQ(Click(kFree), kDone);
    EXPECT_EQ(Click(kArrows), kDone) << "stacked";
    EXPECT_EQ(Click(kFree), kRefused) << "nothing left held, nothing left there";
    ASSERT_EQ(Click(kArrows), kDone);
    EXPECT_EQ(Held().byStackCount, 50);
    EXPECT_EQ(Click(kPotions), kDone);
    const ItemRecord potions = Held();
    EXPECT_EQ(potions.wIndex, SampleData::kItemPotion);
    EXPECT_EQ(potions.byStackCount, 5);
}

TEST_F(ItemsTest, AGroundPickPlacesTheItemWhereTheClientDoes)
{
    // The arrows split and dropped come back into the bag onto their stack, whole.
    ASSERT_EQ(Split(kArrows, 10), kDone);
    const std::uint32_t ten = Drop();
    EXPECT_EQ(ten, Demo::kFirstGroundId);
    std::uint8_t result = 0;
    const ItemRecord picked = Pick(ten, 1, result);
    ASSERT_EQ(result, kDone);
    EXPECT_EQ(picked.wIndex, SampleData::kItemArrows);
    // The answer tells the stack as it was picked, ten, and not the fifty it has become in the
    // bag.
    EXPECT_EQ(picked.byStackCount, 10);
    EXPECT_EQ(picked.bStackable, 1);
    ASSERT_EQ(Click(kArrows), kDone);
    EXPECT_EQ(Held().byStackCount, 50) << "joined the forty";

    // The sword picked into the bag goes into the free hand, from where a click takes it off.
    ASSERT_EQ(Click(kSword), kDone);
    // Held left the fifty arrows on the cursor, so the click before this exchanged them for the
    // sword. The arrows lie in the sword's old cell from here on.
    const std::uint32_t sword = Drop();
    ASSERT_EQ(Pick(sword, 1, result).wIndex, SampleData::kItemSword);
    ASSERT_EQ(result, kDone);
    // The cursor is empty here because the pick put the sword straight into the hand. This request
    // therefore takes it off, which proves that it was worn.
    EXPECT_EQ(Wear(kHand), kDone) << "worn in the first hand";
    EXPECT_EQ(Held().wIndex, SampleData::kItemSword);

    EXPECT_EQ(Pick(sword, 1, result).wIndex, 0) << "gone from the ground";
    EXPECT_EQ(result, 1);
    // The sword is still on the cursor and is exchanged for the potions; dropping them then leaves
    // the cursor empty for the arrows.
    ASSERT_EQ(Click(kPotions), kDone);
    const std::uint32_t potions = Drop();
    ASSERT_EQ(Click(kSword), kDone) << "the fifty arrows, which lie where the sword lay";
    Pick(potions, 0, result);
    EXPECT_EQ(result, 4) << "the cursor holds the arrows";
    Pick(potions, 7, result);
    EXPECT_EQ(result, kRefused) << "no such destination";
}

// Picked or bought, a stack joins a stack of its like that takes it whole, but a socket stone
// never does; an item received in a trade gets a place of its own.
TEST_F(ItemsTest, SocketStonesAndTradedStacksTakeAPlaceOfTheirOwn)
{
    // Gives the counts of the item's stacks in the bag's own order, so the expectations below
    // check where a stack lies as well as how large it is.
    const auto stacks = [this](std::uint16_t row) {
        std::vector<int> counts;
        for (const auto& [place, item] : world.bag)
            if (item.wIndex == row)
                counts.push_back(item.byStackCount);
        return counts;
    };
    std::uint8_t result = 0;
    // A drop with no coins puts down one thing and uses one id. The second stone gets the next id
    // although the first is already picked, so an id does not come back at once.
    for (std::uint32_t id = Demo::kFirstGroundId; id < Demo::kFirstGroundId + 2; ++id) {
        world.drop(12.0f, 21.0f, 0, SampleData::kItemStone);
        ASSERT_EQ(Pick(id, 1, result).wIndex, SampleData::kItemStone);
        ASSERT_EQ(result, kDone);
    }
    EXPECT_THAT(stacks(SampleData::kItemStone), ElementsAre(1, 1));

    // The start bag holds a stack of three potions besides the five. receive adds another stack,
    // giving 3, 3 and 5; place then joins its three to the first, 3 + 3 = 6, and adds none.
    const ItemRecord three = Demo::RecordPart::ItemOf(SampleData::kItemPotion, 77, 3);
    ASSERT_TRUE(world.receive(three));
    EXPECT_THAT(stacks(SampleData::kItemPotion), ElementsAre(3, 3, 5)) << "at the first free place, after the stones";
    ASSERT_TRUE(world.place(three));
    EXPECT_THAT(stacks(SampleData::kItemPotion), ElementsAre(6, 3, 5)) << "joined the first stack in the bag's order";
}

// A refused item stays on the cursor. That is why each refusal here is followed by a click that
// lays the item back, or by another try with the same item.
TEST_F(ItemsTest, TheEquipmentTakesWhatItsPlacesTakeAndGivesItBack)
{
    EXPECT_EQ(Wear(kHand), kRefused) << "nothing held, nothing worn";
    ASSERT_EQ(Click(kArrows), kDone);
    EXPECT_EQ(Wear(kHand), kRefused) << "arrows alone in a hand";
    ASSERT_EQ(Click(kArrows), kDone);
    ASSERT_EQ(Click(kSword), kDone);
    EXPECT_EQ(Wear(kBelt), kRefused) << "a sword on the belt";
    EXPECT_EQ(Wear(18), kRefused) << "no such place";
    EXPECT_EQ(Wear(kHand), kDone) << "the sword in hand";
    ASSERT_EQ(Click(kArrows), kDone);
    EXPECT_EQ(Wear(kOtherHand), kRefused) << "arrows beside a sword";
    ASSERT_EQ(Click(kArrows), kDone);
    // The swap moves the sword out of the hand, so with an empty cursor there is nothing to take
    // off until a second swap brings it back. This answer has its result at byte 17.
    EXPECT_EQ(Ask(SUITPACKETS::CQSwap_Weapon, 20, {}).at(0).bytes[17], kDone);
    EXPECT_EQ(Wear(kHand), kRefused) << "the sword went to the spare set";
    EXPECT_EQ(Ask(SUITPACKETS::CQSwap_Weapon, 20, {}).at(0).bytes[17], kDone);
    EXPECT_EQ(Wear(kHand), kDone) << "taken off after swapping back";
    EXPECT_EQ(Click(kSword), kDone) << "laid back in the bag";

    // The potions on the belt: five draughts, each healing, the last emptying the place.
    ASSERT_EQ(Click(kPotions), kDone);
    ASSERT_EQ(Wear(kBelt), kDone);
    // The belt's answer begins with a 32-bit number, 0 when a potion was drunk, followed by the
    // place. Going from 20 to 100 HP in five draughts needs at least 16 HP each.
    for (int draught = 0; draught < 5; ++draught) {
        const std::vector<Network::PacketBuffer> answers = Ask(BELTPACKETS::CQ_Use, 20, U32(kBelt));
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(Header::GetOpcode(answers[0]), BELTPACKETS::SA_Use);
        EXPECT_EQ(Network::GetU32(answers[0], 16), 0u) << "from the equipment";
        EXPECT_EQ(Network::GetU32(answers[0], 20), kBelt);
    }
    const std::vector<Network::PacketBuffer> empty = Ask(BELTPACKETS::CQ_Use, 20, U32(kBelt));
    EXPECT_NE(Network::GetU32(empty.at(0), 16), 0u) << "nothing left to use";
    EXPECT_THAT(Points(empty), IsEmpty());
    EXPECT_EQ(world.player.hp, kMaxHp);
    EXPECT_NE(Network::GetU32(Ask(BELTPACKETS::CQ_Use, 20, U32(kHand)).at(0), 16), 0u) << "a hand is no belt place";
}

// What is worn stays worn while the client builds its scene anew (after a respawn): the belt's
// potions are still drunk from it. A new entrance wears nothing.
TEST_F(ItemsTest, TheBeltKeepsItsPotionsThroughARebuiltSceneAndANewEntranceWearsNothing)
{
    ASSERT_EQ(Click(kPotions), kDone);
    ASSERT_EQ(Wear(kBelt), kDone);
    items->Enter(world);
    std::vector<Network::PacketBuffer> answers = Ask(BELTPACKETS::CQ_Use, 20, U32(kBelt));
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(Network::GetU32(answers[0], 16), 0u) << "drunk from the belt after the scene was built anew";
    EXPECT_EQ(world.player.hp, kHurtHp + Demo::kPotionHeal);

    // Unlike the bare Enter above, this empties the worn places first; that is the whole
    // difference between an entrance and a rebuilt scene.
    Lock();
    answers = Ask(BELTPACKETS::CQ_Use, 20, U32(kBelt));
    ASSERT_FALSE(answers.empty());
    EXPECT_NE(Network::GetU32(answers[0], 16), 0u) << "nothing on the belt after a new entrance";
}

TEST_F(ItemsTest, TheCoatIsWornInTheCoatPlaceAloneAndTheCoatPlaceTakesNothingElse)
{
    ASSERT_EQ(Click(kCoat), kDone);
    EXPECT_EQ(Wear(kHand), kRefused) << "a coat in a hand";
    EXPECT_EQ(Wear(kHelmetPlace), kRefused) << "a coat as a helmet";
    EXPECT_EQ(Wear(kCoatPlace), kDone) << "the coat put on";
    ASSERT_EQ(Click(kSword), kDone);
    // The place is taken by the coat, yet the sword is not exchanged for it: whether the item
    // suits the place decides first. The sword must then be laid back, as the coat can only be
    // taken off with an empty cursor.
    EXPECT_EQ(Wear(kCoatPlace), kRefused) << "a sword as a coat";
    ASSERT_EQ(Click(kSword), kDone);
    EXPECT_EQ(Wear(kCoatPlace), kDone) << "the coat taken off";
    EXPECT_EQ(Held().wIndex, SampleData::kItemCoat);
}

TEST_F(ItemsTest, APotionHealsUpToTheMaximumAndIsUsedUpADraughtAtATime)
{
    std::vector<Network::PacketBuffer> answers = Ask(BAGPACKETS::CQUse_InvenItem, 20, {kPotions.page, kPotions.x, kPotions.y});
    ASSERT_EQ(Result(answers, 16), kDone);
    EXPECT_EQ(Header::GetOpcode(answers[0]), BAGPACKETS::SA_Use);
    // Exactly one notice, with reason 1 and the new HP as a total, not the amount healed.
    EXPECT_THAT(Points(answers), ElementsAre(std::pair<std::uint8_t, std::int32_t>{1, kHurtHp + Demo::kPotionHeal}))
        << "HP restored, told after the answer";
    EXPECT_EQ(world.player.hp, kHurtHp + Demo::kPotionHeal);
    // Four more draughts after the first, so the stack of five is used up and its cell is empty.
    for (int draught = 1; draught < 5; ++draught)
        EXPECT_EQ(Use(kPotions), kDone);
    EXPECT_EQ(world.player.hp, kMaxHp) << "never above the maximum";
    EXPECT_EQ(Use(kPotions), kRefused) << "the fifth was the last";

    // Hurt again, because at full HP a wrongly given draught would not show.
    world.player.hp = kHurtHp;
    answers = Ask(BAGPACKETS::CQUse_InvenItem, 20, {kSword.page, kSword.x, kSword.y});
    EXPECT_EQ(Result(answers, 16), kRefused) << "a sword is not drunk (the client would throw it away)";
    EXPECT_THAT(Points(answers), IsEmpty());
    // An empty cell on a page that exists, then a page that does not: both are refused and neither
    // changes the HP.
    EXPECT_EQ(Use({1, 9, 4}), kRefused);
    EXPECT_EQ(Use({7, 0, 0}), kRefused);
    EXPECT_EQ(world.player.hp, kHurtHp);
}

TEST_F(ItemsTest, CoinsDropOntoTheGroundAndArePickedBack)
{
    std::vector<std::uint8_t> payload = At(10.0f, 20.0f);
    // The position takes 8 bytes and the amount the next 4, so the request is 16 + 12 = 28 long.
    payload.resize(8);
    const std::vector<std::uint8_t> amount = U32(200);
    payload.insert(payload.end(), amount.begin(), amount.end());
    std::vector<Network::PacketBuffer> answers = Ask(MONEYPACKETS::CQDrop_Money, 28, payload);
    ASSERT_EQ(answers.size(), 2u);
    // The answer to a drop tells the money that remains, 1200 - 200 = 1000.
    EXPECT_EQ(Network::GetU32(answers[0], 16), kMoney - 200) << "the coins left";
    EXPECT_EQ(answers[0].bytes[20], kDone);
    EXPECT_EQ(Header::GetOpcode(answers[1]), MONEYPACKETS::SN_Enter);
    EXPECT_EQ(Header::GetLength(answers[1]), 32u);
    const std::uint32_t coins = Network::GetU32(answers[1], 16);
    // Positions on the wire count in steps of 1/128: 10.0 is sent as 1280.
    EXPECT_EQ(Network::GetU16(answers[1], 20), 10 * 128);
    EXPECT_EQ(Network::GetU32(answers[1], 28), 200u);
    EXPECT_EQ(world.player.money, kMoney - 200);

    // 1200 was the whole purse at the start but is more than the 1000 left now. Only the amount in
    // the payload is overwritten; the position stays.
    const std::vector<std::uint8_t> tooMany = U32(kMoney);
    std::copy(tooMany.begin(), tooMany.end(), payload.begin() + 8);
    answers = Ask(MONEYPACKETS::CQDrop_Money, 28, payload);
    ASSERT_EQ(answers.size(), 1u) << "nothing enters";
    EXPECT_EQ(answers[0].bytes[20], kRefused);
    EXPECT_EQ(Network::GetU32(answers[0], 16), kMoney - 200);

    answers = Ask(MONEYPACKETS::CQPick_Money, 20, U32(coins));
    ASSERT_EQ(answers.size(), 2u);
    // Here the number is the amount picked up, not the purse as in the answer to a drop.
    EXPECT_EQ(Network::GetU32(answers[0], 16), 200u);
    EXPECT_EQ(answers[0].bytes[20], kDone);
    EXPECT_EQ(Header::GetOpcode(answers[1]), ACTIONPACKETS::SN_Leave);
    EXPECT_EQ(world.player.money, kMoney);
    EXPECT_NE(Ask(MONEYPACKETS::CQPick_Money, 20, U32(coins)).at(0).bytes[20], kDone) << "picked once";
    std::uint8_t result = 0;
    Pick(coins, 1, result);
    EXPECT_NE(result, kDone) << "coins are no item";
}

TEST_F(ItemsTest, LootLiesOnTheGroundUntilPickedOrExpiredAndIsShownAgainOnEntry)
{
    // The fixture does not set this callback itself, so the test makes sure it is there before
    // calling it.
    ASSERT_TRUE(world.drop);
    // drop writes through world.send and not through Ask, so the packets must be cleared by hand.
    sent.clear();
    world.drop(14.0f, 18.0f, 30, SampleData::kItemPotion);
    ASSERT_EQ(sent.size(), 2u) << "coins and an item";
    EXPECT_EQ(Header::GetOpcode(sent[0]), MONEYPACKETS::SN_Enter);
    EXPECT_EQ(Network::GetU32(sent[0], 28), 30u);
    EXPECT_EQ(Header::GetOpcode(sent[1]), ITEMPACKETS::SN_Enter);
    EXPECT_EQ(Header::GetLength(sent[1]), 28u);
    EXPECT_EQ(Network::GetU16(sent[1], 26), SampleData::kItemPotion);
    const std::uint32_t coins = Network::GetU32(sent[0], 16);
    const std::uint32_t potion = Network::GetU32(sent[1], 16);
    // Coins and items draw on the same run of ids, and the packet that takes a thing out of view
    // is known by its id alone, so the two must differ.
    EXPECT_NE(coins, potion);

    sent.clear();
    world.drop(14.0f, 18.0f, 0, 999);
    EXPECT_THAT(sent, IsEmpty()) << "no coins, and no such row";

    // A scene built anew (after a fall) keeps what is worn; a first entry wears nothing, and
    // the ground shows what lies there.
    ASSERT_EQ(Click(kSword), kDone);
    ASSERT_EQ(Wear(kHand), kDone);
    items->Enter(world);
    EXPECT_TRUE(world.worn[kHand].has_value()) << "the sword stays worn";
    // The bare Enter may have shown the ground as well; only what Lock sends is to be counted.
    sent.clear();
    Lock();
    ASSERT_EQ(sent.size(), 2u);
    // Things on the ground keep their ids and their order when they are shown again, so a pick may
    // use an id learnt before the entry.
    EXPECT_EQ(Network::GetU32(sent[0], 16), coins);
    EXPECT_EQ(Network::GetU32(sent[1], 16), potion);
    EXPECT_EQ(Wear(kHand), kRefused) << "nothing worn after entry";

    std::uint8_t result = 0;
    const ItemRecord record = Pick(potion, 0, result);
    EXPECT_EQ(result, kDone);
    EXPECT_EQ(record.wIndex, SampleData::kItemPotion);
    EXPECT_EQ(record.bStackable, 1);
    EXPECT_EQ(record.byStackCount, 1);

    // The potion has been picked but the coins still lie there. An expiry has no answer with a
    // result: a known id gives the leave packet alone, an unknown one gives nothing.
    std::vector<Network::PacketBuffer> answers = Ask(ACTORPACKETS::CN_ItemExpired, 20, U32(coins));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(answers[0]), ACTIONPACKETS::SN_Leave);
    EXPECT_EQ(Network::GetU32(answers[0], 16), coins);
    EXPECT_THAT(Ask(ACTORPACKETS::CN_ItemExpired, 20, U32(coins)), IsEmpty()) << "gone already";
}

TEST_F(ItemsTest, NothingHeldDropsNothing)
{
    // Asked directly, because Drop would turn the refusal into a plain 0 and hide the number of
    // packets and the result byte.
    const std::vector<Network::PacketBuffer> answers = Ask(ITEMPACKETS::CQDrop_Item, 24, At(12.0f, 20.0f));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].bytes[16], kRefused);
}

} // namespace

} // namespace ItemsTests
