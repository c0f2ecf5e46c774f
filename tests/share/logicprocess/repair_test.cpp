// The repair operations: prices, paid repairs of the chosen, worn and all items, and the repair
// selection they empty.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "item_articles.h"
#include "share/logicobject/article/item/iaccount.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/ifacade.h"
#include "share/logicobject/article/item/irepair.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/perform/repair.h"

namespace {

using Framework::Article::IItem;
namespace Perform = Framework::Perform;

constexpr std::uint16_t kWornGloves = 900; // wears out, maximum 500 in state 2, price 1000
constexpr std::uint16_t kWornSword = 901;  // the same, price 1
constexpr std::uint8_t kGlovesPlace = 11;

// The fixture adds two item rows that wear out and sets the repair rates. Repairs are paid from
// the bag's account, which the tests fill to an exact amount so that the balance shows what was
// charged.
class RepairTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        // Each row starts as a copy of a loaded one, so the gloves can still be worn and the sword
        // still fits the bag under the new index.
        for (const auto& [index, from, price] : {std::tuple{kWornGloves, Gear::kGloves, 1000u}, std::tuple{kWornSword, Items::kSword, 1u}}) {
            Framework::Article::Item::Stock row = Row(from);
            row.wIndex = index;
            row.stStock.bDurability = 1;
            row.stStock.bSecond = 1;
            // State 2 uses the second entry of the maximum, hence position 1.
            row.stStock.wDurabilityMax[1] = 500;
            row.stStock.dwPrice = price;
            items.Insert(row);
        }
        Framework::Support::ConfigRecord constants;
        // With both rates equal, the price does not depend on whether an item counts as damaged.
        // Tests that need the difference set their own rates.
        constants.byNormalRepairPriceRate = 10;
        constants.byDamagedRepairPriceRate = 10;
        config.Set(constants);
    }

    // An item of the index at the durability (state 2).
    IItem* Worn(std::uint16_t index, std::uint16_t durability)
    {
        IItem* item = Make(index);
        // The state is set along with the durability because the maximum of 500 belongs to state
        // 2.
        item->SetDurabilityState(2);
        item->SetDurability(durability);
        return item;
    }
    // Chooses the item for repair: its flag, and a place in the repair selection.
    void Choose(IItem* item)
    {
        // The flag and the place in the selection are two separate marks, and a repair has to
        // clear both. The item stays in the suit or bag as well; the selection just refers to it.
        item->SetRepair(1);
        IItem::IPackage::Place place;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Selection().CheckRandomInsert(item, place));
        ASSERT_TRUE(Selection().PutItem(place, item));
    }
    bool Selected(const IItem* item)
    {
        // The search fills in a place, which is not needed here; the result alone says whether the
        // item is selected.
        IItem::IPackage::Place place;
        return Selection().FindItemPlace(item, place);
    }
    IItem::IRepair& Selection() { return Of<IItem::IRepair>(); }
    IItem::IAccount& Money() { return *Of<IItem::IBag>().GetAccount(); }
};

// The rated price is 1000 × 10 / 100 = 100, and the cost is the missing part of it: at 350 of 500
// it is 100 × 150 / 500 = 30. A full item costs nothing, and neither does one worn down to 0.
TEST_F(RepairTest, ThePriceIsTheMissingShareOfTheRatedPrice)
{
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {{350, 30}, {420, 16}, {480, 4}, {500, 0}, {0, 0}};
    for (const auto& [durability, cost] : cases)
        EXPECT_EQ(Perform::RepairCost(Worn(kWornGloves, durability)), cost) << durability;
    // The rated price of this sword is below 1, so without the floor its repair would be free.
    EXPECT_EQ(Perform::RepairCost(Worn(kWornSword, 1)), 1u) << "a repair costs at least 1";
    // The parser gives 1 for a full item, 4 for one worn down to 0 and 2 for one that does not
    // wear out.
    EXPECT_EQ(Framework::Parser::DurabilityState(Worn(kWornGloves, 500)), 1);
    EXPECT_EQ(Framework::Parser::DurabilityState(Worn(kWornGloves, 0)), 4);
    EXPECT_EQ(Framework::Parser::DurabilityState(Make(Gear::kGloves)), 2) << "the loaded rows never wear out";
    EXPECT_EQ(Perform::RepairCost(nullptr), 0u);
}

TEST_F(RepairTest, DamagedItemsArePricedAtTheDamagedRate)
{
    // A worn item is damaged while its durability is at most the damaged rate (per cent of the
    // maximum, 500 here); the damaged rate then prices it instead of the normal rate.
    Framework::Support::ConfigRecord constants;
    // The rated price is 100 for a normal item and 500 for a damaged one, so the cost jumps from
    // 49 at 255 to 249 at 251.
    constants.byNormalRepairPriceRate = 10;
    constants.byDamagedRepairPriceRate = 50;
    config.Set(constants);
    struct Case {
        std::uint16_t durability;
        bool damaged;
        std::uint32_t cost;
    };
    // The percentage is cut to a whole number before it is compared: 251 × 100 / 500 is 50.2,
    // becomes 50 and so counts as damaged.
    const Case cases[] = {
        {400, false, 20},  // 80 per cent: 100 x 100 / 500
        {255, false, 49},  // 51 per cent: the normal rate still
        {251, true, 249},  // 50 per cent after the division: 500 x 249 / 500
        {250, true, 250},  // exactly the damaged rate
        {1, true, 499},    // all but worn out
    };
    for (const Case& c : cases) {
        IItem* item = Worn(kWornGloves, c.durability);
        EXPECT_EQ(IItem::IFacade::ms_pInstance->IsDamaged(item), c.damaged) << c.durability;
        EXPECT_EQ(Perform::RepairCost(item), c.cost) << c.durability;
    }
}

TEST_F(RepairTest, ExpensiveItemsCostTheirExactShareUpToTheLargestPrice)
{
    struct Case {
        std::uint32_t price;
        std::uint8_t rate;
        std::uint16_t durability;
        std::uint32_t cost;
    };
    // The first row gives 500,000,000 × 10 / 100 = 50,000,000, and 150 / 500 of that. The second
    // is 4,000,000,000 × 499 / 500. The third would be 8,000,000,000 × 400 / 500 = 6,400,000,000
    // and stops at the largest 32-bit value instead of wrapping.
    const Case cases[] = {
        {500000000u, 10, 350, 15000000u},        // rate x price passes 32 bits
        {4000000000u, 100, 1, 3992000000u},      // the largest share that fits
        {4000000000u, 200, 100, UINT32_MAX},    // beyond the largest price
    };
    std::uint16_t index = 950;
    for (const Case& c : cases) {
        Framework::Article::Item::Stock row = Row(Gear::kGloves);
        // Each case gets a row of its own, starting at 951.
        row.wIndex = ++index;
        row.stStock.bDurability = 1;
        row.stStock.bSecond = 1;
        row.stStock.wDurabilityMax[1] = 500;
        row.stStock.dwPrice = c.price;
        items.Insert(row);
        Framework::Support::ConfigRecord constants;
        constants.byNormalRepairPriceRate = c.rate;
        constants.byDamagedRepairPriceRate = c.rate;
        config.Set(constants);
        EXPECT_EQ(Perform::RepairCost(Worn(index, c.durability)), c.cost) << c.price << " " << int{c.rate};
    }
}

// The chosen items are paid for together or not at all. The gloves cost 30 and the sword its
// minimum of 1.
TEST_F(RepairTest, RepairingTheChosenItemsNeedsTheMoney)
{
    IItem* gloves = Worn(kWornGloves, 350);
    IItem* sword = Worn(kWornSword, 100);
    ASSERT_TRUE(Of<IItem::ISuit>().Put(kGlovesPlace, gloves));
    ASSERT_TRUE(Of<IItem::IBag>().Insert(sword));
    Choose(gloves);
    Choose(sword);
    EXPECT_EQ(Perform::FlaggedRepairCost(*pc), 31u);
    // 20 would pay for the sword alone, yet nothing is repaired, and the flags, the selection and
    // the money stay as they were.
    Money().Set(20);
    EXPECT_FALSE(Perform::RepairFlagged(*pc));
    EXPECT_EQ(gloves->GetRecord()->wDurability, 350);
    EXPECT_TRUE(gloves->IsRepair());
    EXPECT_TRUE(Selected(sword));
    EXPECT_EQ(*Money().Get(), 20u);

    Money().Set(100);
    EXPECT_TRUE(Perform::RepairFlagged(*pc));
    EXPECT_EQ(gloves->GetRecord()->wDurability, 500);
    EXPECT_EQ(sword->GetRecord()->wDurability, 500);
    EXPECT_FALSE(gloves->IsRepair());
    EXPECT_FALSE(Selected(sword));
    // 100 less 31, taken once for both items.
    EXPECT_EQ(*Money().Get(), 69u);
}

// RepairSuit charges for and clears the worn items and leaves the choices made in the bag for a
// later repair.
TEST_F(RepairTest, RepairingTheSuitLeavesChosenBagItemsChosen)
{
    IItem* gloves = Worn(kWornGloves, 420);
    IItem* sword = Worn(kWornSword, 100);
    ASSERT_TRUE(Of<IItem::ISuit>().Put(kGlovesPlace, gloves));
    ASSERT_TRUE(Of<IItem::IBag>().Insert(sword));
    Choose(gloves);
    Choose(sword);
    // Exactly the cost of the gloves, 100 × 80 / 500, so a balance equal to the price is enough.
    Money().Set(16);
    EXPECT_EQ(Perform::SuitRepairCost(*pc), 16u);
    EXPECT_TRUE(Perform::RepairSuit(*pc));
    EXPECT_EQ(gloves->GetRecord()->wDurability, 500);
    EXPECT_FALSE(Selected(gloves));
    EXPECT_FALSE(gloves->IsRepair());
    EXPECT_TRUE(Selected(sword));
    EXPECT_TRUE(sword->IsRepair());
    EXPECT_EQ(*Money().Get(), 0u);

    Money().Set(1);
    EXPECT_EQ(Perform::BagRepairCost(*pc), 1u);
    // The gloves are full by now and add nothing, so 1 pays for the sword in the bag, and its
    // choice is cleared too.
    EXPECT_TRUE(Perform::RepairAll(*pc));
    EXPECT_EQ(sword->GetRecord()->wDurability, 500);
    EXPECT_FALSE(Selected(sword));
    EXPECT_FALSE(sword->IsRepair());
}

TEST_F(RepairTest, RepairingAllNeedsTheWholeCostEvenPastTheLargestPrice)
{
    // Worn gloves priced at the largest 32-bit price, and a sword in the bag costing 1: the sum passes 32 bits.
    Framework::Article::Item::Stock row = Row(Gear::kGloves);
    row.wIndex = 960;
    row.stStock.bDurability = 1;
    row.stStock.bSecond = 1;
    row.stStock.wDurabilityMax[1] = 500;
    row.stStock.dwPrice = 4000000000u;
    items.Insert(row);
    Framework::Support::ConfigRecord constants;
    constants.byNormalRepairPriceRate = 200;
    constants.byDamagedRepairPriceRate = 200;
    config.Set(constants);
    // The gloves' share is 8,000,000,000 × 400 / 500, which is capped at the largest 32-bit value.
    // The sword's is 2 × 400 / 500, cut to 1.
    IItem* gloves = Worn(960, 100);
    IItem* sword = Worn(kWornSword, 100);
    ASSERT_TRUE(Of<IItem::ISuit>().Put(kGlovesPlace, gloves));
    ASSERT_TRUE(Of<IItem::IBag>().Insert(sword));
    // These two must hold for the loop to mean anything: the capped cost plus 1 is the smallest
    // sum that wraps, and it wraps to 0.
    ASSERT_EQ(Perform::SuitRepairCost(*pc), UINT32_MAX);
    ASSERT_EQ(Perform::BagRepairCost(*pc), 1u);

    // Wrapped, the sum would be 0; capped, no purse covers it.
    for (std::uint32_t money : {1u, IItem::IAccount::kLimit}) {
        Money().Set(money);
        EXPECT_FALSE(Perform::RepairAll(*pc)) << money;
        EXPECT_EQ(gloves->GetRecord()->wDurability, 100);
        EXPECT_EQ(sword->GetRecord()->wDurability, 100);
        EXPECT_EQ(*Money().Get(), money);
    }
}

// The gloves' row is used as loaded and does not wear out, so the cost is 0. A repair still
// succeeds and clears the flag and the selection.
TEST_F(RepairTest, WithTheLoadedTablesEveryRepairIsFreeAndOnlyClearsChoices)
{
    IItem* gloves = Make(Gear::kGloves);
    gloves->SetDurabilityState(2);
    ASSERT_TRUE(Of<IItem::ISuit>().Put(kGlovesPlace, gloves));
    Choose(gloves);
    EXPECT_EQ(Perform::FlaggedRepairCost(*pc) + Perform::SuitRepairCost(*pc) + Perform::BagRepairCost(*pc), 0u);
    EXPECT_TRUE(Perform::RepairAll(*pc));
    EXPECT_FALSE(gloves->IsRepair());
    EXPECT_FALSE(Selected(gloves));
    // Without wear there is no maximum to fill up to, so the durability stays at 0.
    EXPECT_EQ(gloves->GetRecord()->wDurability, 0);
}

} // namespace
