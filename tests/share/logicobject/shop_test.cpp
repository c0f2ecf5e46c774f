// The NPC shop built from its shop row and shop sets, and the repair selection.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/repair/provider.h"
#include "share/logicobject/article/item/shop/provider.h"

namespace {

namespace Article = Framework::Article;
using ShopPlace = Article::IItem::IPackage::Place;
using Token = Article::Item::Shop::Stock::Tab::SetToken;

// Builds shop goods from table rows and reads them back as item indexes, and checks that closing a
// repair selection leaves its items alone. A shop test first inserts its sets, then calls Build,
// which inserts shop 20, opens it and builds its goods at once, so a set inserted later would be
// missing from the tabs. Goods then turns a tab back into a list, and Lines and ReportsFrom count
// the messages in debugOutput. The goods come out of itemPool, whose count shows what the shop
// still holds.
class ShopTest : public ItemTableTest {
protected:
    void SetUp() override
    {
        ItemTableTest::SetUp();
        LoadStandardSheets();
        // Drops whatever loading the sheets wrote, so that the message counts in the tests see
        // only what the shop itself reports.
        debugOutput.clear();
    }
    void TearDown() override
    {
        // The shop gives its goods back while the base fixture is still set up, hence before its
        // TearDown.
        shop.Close();
        ItemTableTest::TearDown();
    }

    // A shop set of the index with the entries {item index, count}.
    void ShopSet(std::uint16_t index, std::initializer_list<std::pair<std::uint16_t, std::uint8_t>> entries)
    {
        Article::Item::Shop::Set::Stock stock;
        stock.wIndex = index;
        for (const auto& [item, count] : entries)
            stock.stToken[stock.wTokenCount++] = {item, count};
        shopSets.Insert(stock);
    }
    // Shop 20 with tabs of the set tokens {set, type}, opened and built.
    void Build(std::initializer_list<std::vector<std::pair<std::uint16_t, std::uint32_t>>> tabs)
    {
        Article::Item::Shop::Stock stock;
        stock.wIndex = 20;
        for (const auto& tokens : tabs) {
            // GetCount() is the index of the first unused tab, and the size is raised afterwards:
            // the first tab goes to index 0 and the count becomes 1. The tokens inside a tab are
            // appended the same way.
            auto& tab = stock.stTab[stock.stTab.GetCount()];
            stock.stTab.SetSize(stock.stTab.GetCount() + 1);
            for (const auto& [set, type] : tokens) {
                tab.stToken[tab.stToken.GetCount()] = Token{set, type, 0};
                tab.stToken.SetSize(tab.stToken.GetCount() + 1);
            }
        }
        shops.Insert(stock);
        // A failed ASSERT here leaves only this helper; the calling test runs on, and its own
        // expectations then fail as well.
        ASSERT_TRUE(shop.Open(20));
        EXPECT_TRUE(shop.Build());
    }
    // The item indexes of the tab, in place order.
    std::vector<std::uint16_t> Goods(std::uint8_t tab)
    {
        std::vector<std::uint16_t> indexes;
        for (std::uint8_t y = 0; y < Article::IItem::IShop::kHeight; ++y) {
            for (std::uint8_t x = 0; x < Article::IItem::IShop::kWidth; ++x) {
                Article::IItem* item = shop.GetItem({tab, x, y});
                ShopPlace anchor;
                // An item larger than one cell can be met at several cells, so it is listed only
                // at its anchor. A helmet of 2 x 2 thus counts once, not four times.
                if (item != nullptr && shop.FindItemPlace(item, anchor) && anchor.byX == x && anchor.byY == y)
                    indexes.push_back(item->GetIndex());
            }
        }
        return indexes;
    }

    // Declared before the shop because members are destroyed in reverse order: the pool has to
    // outlive the shop that draws its goods from it.
    Article::Item::Factory itemPool;
    Article::Item::Shop::Provider shop;
};

// The type in a set token. A kAll token puts the goods of its set into the tab, while a kLimit
// token adds nothing, as tab 0 of the limit token test shows.
constexpr std::uint32_t kAll = 0;
constexpr std::uint32_t kLimit = 1;

TEST_F(ShopTest, ATabOfFiveSetTokensIsRefusedAndTheOthersAreBuilt)
{
    ShopSet(5, {{Items::kSword, 0}, {Items::kPotion, 5}});
    Build({{{5, kAll}}, {{5, kAll}, {5, kAll}, {5, kAll}, {5, kAll}, {5, kAll}}, {{1, kAll}}});
    EXPECT_EQ(Goods(0), (std::vector<std::uint16_t>{Items::kSword, Items::kPotion}));
    EXPECT_TRUE(Goods(1).empty());
    EXPECT_EQ(Goods(2), (std::vector<std::uint16_t>{Items::kPotion, Items::kArrows}));
    EXPECT_EQ(Lines("Too Many SetToken in Tab\n"), 1);
    EXPECT_EQ(shop.GetShopIndex(), 20);

    // A multiset, since the potion is for sale in tab 0 and in tab 2: sword, potion, potion and
    // arrows make 4, where a plain set would hold 3.
    std::multiset<std::uint16_t> walked;
    for (Article::IItem* item = shop.First(); item != nullptr; item = shop.Next()) {
        walked.insert(item->GetIndex());
        EXPECT_EQ(item->GetSerial(), 0u);
    }
    EXPECT_EQ(walked.size(), 4u);
    ShopPlace place;
    // The potion takes cell 0 of the first row in tab 2, so the arrows lie at x 1.
    Article::IItem* arrows = shop.GetItem({2, 1, 0});
    ASSERT_TRUE(shop.FindItemPlace(arrows, place));
    EXPECT_EQ(place.byPage, 2);
    EXPECT_EQ(arrows->GetRecord()->byStackCount, 1);
}

TEST_F(ShopTest, LimitTokensUnknownItemsAndMissingSets)
{
    // Each entry is a different case: 9999 has no item row and is left out, the shield takes count
    // 0 without a report, and the potion with count 0 is reported but still put up for sale.
    ShopSet(6, {{9999, 1}, {Items::kShield, 0}, {Items::kPotion, 0}});
    ShopSet(7, {{Items::kRing, 0}});
    // Set 8 was never inserted. Set 1 stands behind it so that its potion and arrows would show up
    // if the tab went on after the failure.
    Build({{{1, kLimit}, {6, kAll}}, {{7, kAll}, {8, kAll}, {1, kAll}}});
    EXPECT_EQ(Goods(0), (std::vector<std::uint16_t>{Items::kShield, Items::kPotion}));
    EXPECT_EQ(Lines("[[[ ERROR ]]] Invalid Item Index 9999\n"), 1);
    EXPECT_EQ(Goods(1), (std::vector<std::uint16_t>{Items::kRing})) << "the tab ends at the set that cannot be made";
    EXPECT_EQ(Lines("[[[ ERROR ]]] Cannot Generate ItemSet in SHOP : setindex 8\n"), 1);
    EXPECT_EQ(ReportsFrom("shop/provider.cpp"), 1) << "the potion stacks but its entry has no count";

    debugOutput.clear();
    // The shop has two tabs, so page 5 names no tab; the answer is null and one message.
    EXPECT_EQ(shop.GetItem({5, 0, 0}), nullptr);
    EXPECT_EQ(Lines("SHOPPLACE is Invalid\n"), 1);
    EXPECT_FALSE(shop.Open(21));
    EXPECT_EQ(Lines("Shop Open Fail..... Cannot Find Shop Flyweight\n"), 1);
}

TEST_F(ShopTest, GoodsWithoutAPlaceGoBackToThePool)
{
    Article::Item::Shop::Set::Stock stock;
    // 30 helmets of 4 cells each would need 120 cells, but 25 of them already use up the 100 that
    // a tab offers, which leaves five without a place. The pool count of 25 proves that those five
    // were given back.
    for (std::uint16_t i = 0; i < 30; ++i)
        stock.stToken[stock.wTokenCount++] = {Items::kHelmet, 0};
    stock.wIndex = 10;
    shopSets.Insert(stock);
    Build({{{10, kAll}}});
    EXPECT_EQ(Goods(0).size(), 25u) << "25 helmets of 2 x 2 fill a tab";
    EXPECT_EQ(itemPool.Count(), 25u);
    shop.Close();
    EXPECT_EQ(itemPool.Count(), 0u);
    EXPECT_TRUE(shop.CanInsert(nullptr) == false);
}

TEST_F(ShopTest, ClosingTheRepairSelectionClearsTheFlagsAndKeepsTheItems)
{
    Article::Item::Repair::Provider repair;
    std::vector<Article::IItem*> chosen;
    for (std::uint16_t index : {Items::kSword, Items::kHelmet}) {
        Article::ItemRecord record;
        record.wIndex = index;
        Article::IItem* item = itemPool.Create(1, nullptr);
        ASSERT_TRUE(item->Open(record));
        // The caller sets the flag, and closing the selection is what clears it again.
        item->SetRepair(1);
        ShopPlace place;
        // Finding a place and filling it are two steps: CheckRandomInsert only writes a free place
        // into its second argument, and PutItem puts the item there.
        ASSERT_TRUE(repair.CheckRandomInsert(item, place));
        ASSERT_TRUE(repair.PutItem(place, item));
        chosen.push_back(item);
    }
    ShopPlace place;
    EXPECT_FALSE(repair.CheckRandomInsert(nullptr, place));
    repair.Close();
    EXPECT_EQ(repair.First(), nullptr);
    for (Article::IItem* item : chosen) {
        EXPECT_FALSE(item->IsRepair());
        EXPECT_TRUE(item->IsOpen()) << "the items stay their holders'";
        // The selection did not release the items, so the test returns them to the pool with the
        // same first argument 1 that they were created with.
        itemPool.Release(1, item);
    }
}

} // namespace
