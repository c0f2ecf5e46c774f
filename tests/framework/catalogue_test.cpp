/*
 * Checks the pooled containers behind the rule tables: a pool serves objects from its fixed block
 * first and from the heap beyond it, and a splay tree links pairs taken from such a pool. The tree
 * keeps using the pool it was given, so the pool must outlive it.
 */
#include "framework/common/catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/common/factory/context.h"
#include "platform_fixture.h"

namespace {

namespace Catalogue = Framework::Common::Catalogue;
namespace Factory = Framework::Common::Factory;

// A table row as the rule tables hold them.
struct Row {
    unsigned short wIndex = 0;
};

class CatalogueTest : public PlatformTest {
protected:
    // Fails a test that left any debug output, quoting the first line. It looks before the base
    // class tears down.
    void TearDown() override
    {
        EXPECT_TRUE(debugOutput.empty()) << debugOutput.front();
        PlatformTest::TearDown();
    }
};

TEST_F(CatalogueTest, ARowBeyondTheBlockComesFromTheHeap)
{
    using Table = Catalogue::SplayTable<unsigned short, Row*, 256>;
    // Declared before the tree, so that it is destroyed after it even when an assertion leaves the
    // test early.
    auto pairs = std::make_unique<Table::Pool>();
    auto tree = std::make_unique<Table::Tree>(pairs.get());
    Row rows[257];
    Table::Pair* last = nullptr;
    for (unsigned short key = 0; key < 257; ++key) {
        last = pairs->Create(1, nullptr);
        last->m_Key = key;
        last->m_Value = &rows[key];
        ASSERT_EQ(tree->Insert(last), nullptr) << key;
    }
    EXPECT_EQ(tree->Count(), 257u);
    EXPECT_EQ(tree->Capacity(), 256u);
    EXPECT_EQ(pairs->Count(), 257u);
    const auto* begin = reinterpret_cast<const char*>(pairs.get());
    const auto* at = reinterpret_cast<const char*>(last);
    // Compares addresses: a pair from the block would lie within the pool object itself, so the
    // 257th, one past the capacity of 256, must lie outside.
    EXPECT_FALSE(at >= begin && at < begin + sizeof(Table::Pool)) << "the 257th pair lies in the block";
    tree.reset(); // gives every pair back before the pool goes
    EXPECT_EQ(pairs->Count(), 0u);
}

// A logic object reset between uses, pooled one per block.
struct Creature {
    void OnPoolCreate() {}
    void OnPoolRelease() {}
};

// Both release orders are tried, so the reuse can't depend on where an object lives: with the
// block's released first and the heap's second, the next Create returns the heap's.
TEST_F(CatalogueTest, AOneObjectContextPoolGivesOutWhatCameBackLast)
{
    for (const bool blockFirst : {true, false}) {
        SCOPED_TRACE(blockFirst);
        Factory::Context<1, Creature> pool;
        Creature* block = pool.Create(1, nullptr);
        Creature* heap = pool.Create(1, nullptr);
        EXPECT_NE(block, heap);
        EXPECT_EQ(pool.Capacity(), 1u);
        EXPECT_EQ(pool.Count(), 2u);
        pool.Release(1, blockFirst ? block : heap);
        pool.Release(1, blockFirst ? heap : block);
        Creature* next = pool.Create(1, nullptr);
        EXPECT_EQ(next, blockFirst ? heap : block);
        pool.Release(1, next);
    }
}

TEST_F(CatalogueTest, TheGameConstantsAreFoundByTheirNames)
{
    auto pairs = std::make_unique<Catalogue::ConfigTable::Pool>();
    auto tree = std::make_unique<Catalogue::ConfigTable::Tree>(pairs.get());
    for (const auto& [name, value] : {std::pair{"wMaxLevel", "150"}, {"fItemRatio", "0.75"}, {"byMaxItemLevel", "10"}}) {
        auto* pair = pairs->Create(1, nullptr);
        pair->m_Key = name;
        pair->m_Value = value;
        ASSERT_EQ(tree->Insert(pair), nullptr);
    }
    // A pair on the stack serves as the search key, so looking up takes nothing from the pool.
    const Catalogue::ConfigTable::Pair probe("fItemRatio");
    const auto* found = tree->Find(&probe);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->m_pData->m_Value.c_str(), "0.75");
    const Catalogue::ConfigTable::Pair missing("fitemratio"); // names match exactly
    EXPECT_EQ(tree->Find(&missing), nullptr);
}

} // namespace
