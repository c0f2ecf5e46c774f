/*
 * Checks the ordering of the keys that the lookup trees are built on, because a search tree finds
 * an entry only if its comparison is consistent. Hand-sorted key lists are compared first; option
 * levels and combination keys then go into real trees, which are walked and, for the combinations,
 * searched. Both trees are filled out of order, so a sorted walk can come only from the
 * comparison. Destructor calls are counted as well, to show that a tree without a factory deletes
 * what was inserted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "framework/common/catalogue.h"
#include "key_order.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/article/item/option/flyweight/level.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicobject/support/combo/iflyweight.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"

namespace {

using Category = Framework::Article::Action::IFlyweight::Category;
using ActionKey = Framework::Article::Action::IFlyweight::Action::Key;
using Place = Framework::Article::ISkill::IQuickSlot::Place;
using TextIndex = Framework::Article::Quest::IText::IReference::Index;
using ComboKey = Framework::Support::Combo::IFlyweight::KEY;
using UpgradeKey = Framework::Support::ItemUpgrade::Flyweight::Container::Key;
using Level = Framework::Article::Item::Option::Flyweight::Level;

// In each list an earlier field decides against every later one, and the largest values of each
// field (bytes of 0x80 and above, 16-bit values above 0x7FFF, negative signed fields) sit where
// their own order puts them.
TEST(LogicKeysTest, CompositeKeysOrderFieldByField)
{
    ExpectAscending<ComboKey>({{0, 0, 0}, {0, 0, 255}, {0, 1, 0}, {0, 255, 255}, {1, 0, 0}, {0x80, 0, 0}, {255, 0, 0}});
    ExpectAscending<TextIndex>({{0, 0}, {0, 0xFFFF}, {1, 0}, {0x8000, 0}, {0xFFFF, 1}});
    // The kind is signed and outranks the index, so -5 comes first even with the largest index.
    ExpectAscending<Category>({{-5, 0xFFFF}, {0, 0}, {0, 0x8000}, {9, 0}, {9, 1}, {10, 0}});
    ExpectAscending<Place>({{0, 5}, {1, 0}, {1, 5}, {2, 0}, {0x80, 0}});
    // The middle field is signed and the last unsigned: -1 sorts before 0, but 0x80000000 sorts
    // after 0. Comparing either with the other signedness would break the list.
    ExpectAscending<ActionKey>({{0, 100, 0xFFFFFFFFu}, {1, -1, 5}, {1, 0, 0}, {1, 0, 0x80000000u}, {1, 7, 0}, {200, -9, 0}});
    ExpectAscending<UpgradeKey>({{0, 0xFFFF}, {1024, 0}, {1024, 7}, {1280, 0}, {0x80000000u, 0}});
}

TEST(LogicKeysTest, NewKeys)
{
    const TextIndex index;
    EXPECT_EQ(index.wQuest, 0);
    EXPECT_EQ(index.wText, 0);
    const Category category;
    // A new category starts at kind 9, not 0, so it sorts after {0, 0x8000} and just before {9,
    // 1}.
    EXPECT_EQ(category.nKind, 9);
    EXPECT_EQ(category.wIndex, 0);
}

// The item option levels: deleted through their virtual destructor by a tree without a factory.
class CountedLevel : public Level {
public:
    explicit CountedLevel(std::uint16_t level) : Level(level) {}
    ~CountedLevel() override { ++deleted; }
    // Shared by all instances, because the count must still be readable once the levels are gone.
    static inline int deleted = 0;
};

TEST(LogicKeysTest, OptionLevelsOrderByLevelAndAreDeletedByTheTree)
{
    const std::uint16_t ascending[] = {0, 1, 0x8000};
    for (std::uint16_t a : ascending) {
        // Each pair is compared both ways and with itself, so equal levels must not count as less.
        // 0x8000 would come before 0 if levels were compared as signed.
        for (std::uint16_t b : ascending)
            EXPECT_EQ(Level(a) < Level(b), a < b) << a << " " << b;
    }
    CountedLevel::deleted = 0;
    {
        // The tree lives in an inner block so that its destructor has run before the count is
        // read. It takes over each level passed to Insert, where null means accepted; nothing here
        // deletes them.
        Framework::Common::Catalogue::SplaySet<Level, 128>::Tree levels;
        for (std::uint16_t level : {30, 10, 20})
            ASSERT_EQ(levels.Insert(new CountedLevel(level)), nullptr);
        std::vector<int> walked;
        for (const auto* n = levels.First(); n != nullptr; n = levels.Next(n))
            walked.push_back(n->m_pData->wLevel);
        EXPECT_EQ(walked, (std::vector<int>{10, 20, 30}));
    }
    EXPECT_EQ(CountedLevel::deleted, 3);
}

// A row of the combination table.
struct ComboRow {
    ComboKey key;
};

TEST(LogicKeysTest, TheCombinationTableFindsEveryKeyWhateverTheInsertionOrder)
{
    using Table = Framework::Common::Catalogue::SplayTable<ComboKey, ComboRow*, 256>;
    std::vector<ComboRow> rows;
    // The steps give 6, 4 and 3 values, 72 different keys, and each field has values on both sides
    // of 0x80.
    for (int a = 0; a < 256; a += 51)
        for (int b = 0; b < 256; b += 85)
            for (int c = 0; c < 256; c += 127)
                rows.push_back({{static_cast<unsigned char>(a), static_cast<unsigned char>(b), static_cast<unsigned char>(c)}});
    // Positions are shuffled instead of the rows, because the table keeps pointers to the rows and
    // these must not move.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Fixed seeds make a failing order repeatable.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::shuffle(order.begin(), order.end(), std::mt19937(seed));
        // The pool is declared before the tree that uses it, so it is destroyed after the tree.
        auto pairs = std::make_unique<Table::Pool>();
        auto table = std::make_unique<Table::Tree>(pairs.get());
        for (std::size_t i : order) {
            auto* pair = pairs->Create(1, nullptr);
            pair->m_Key = rows[i].key;
            pair->m_Value = &rows[i];
            ASSERT_EQ(table->Insert(pair), nullptr);
        }
        // Lookups run in another order than the insertions. A splay tree moves what it finds to
        // the root, so the searches run over many different shapes.
        std::shuffle(order.begin(), order.end(), std::mt19937(seed + 10));
        for (std::size_t i : order) {
            // The probe carries a key and no row, since the search compares keys alone.
            Table::Pair probe;
            probe.m_Key = rows[i].key;
            const auto* found = table->Find(&probe);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->m_pData->m_Value, &rows[i]);
        }
        // Each key must be strictly greater than the one before, which rules out duplicates;
        // together with the count below, this shows that no row was lost.
        const ComboKey* previous = nullptr;
        for (const auto* n = table->First(); n != nullptr; n = table->Next(n)) {
            if (previous != nullptr) {
                EXPECT_TRUE(*previous < n->m_pData->m_Key);
            }
            previous = &n->m_pData->m_Key;
        }
        EXPECT_EQ(table->Count(), rows.size());
    }
}

} // namespace
