#pragma once
// A player character from the creature pool with all its item articles, over the standard item
// sheets and the gear sheet, with the item rules, the item and money pools, the game constants and
// a scripted random source. The character is of class 1 at level 10 with STR, DEX and SPR of 100
// (set on its state directly).

#include <cstdint>
#include <set>

#include "item_tables.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"

class ItemArticleTest : public ItemTableTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An open item of the index from the pool: a stack when a count is given, with empty sockets
    // when a socket count is given. Nothing holds it yet; it goes back to the pool at the end of
    // the test when it is still open after the character's articles closed.
    Framework::Article::IItem* Make(std::uint16_t index, std::uint8_t stack = 0, std::uint8_t socketCount = 0);
    // A money value of the amount from the money pool.
    Framework::Article::IMoney* MakeMoney(std::uint32_t amount);
    // The character's article of the interface, which it must have.
    template <typename Manager>
    Manager& Of()
    {
        auto* article = pc->GetArticleOf<Manager>();
        EXPECT_NE(article, nullptr);
        return *article;
    }
    // Sets the character's class, level, and the STR, DEX and SPR of its state.
    void SetCharacter(std::uint8_t classNumber, std::uint16_t level, std::uint16_t str, std::uint16_t dex, std::uint16_t spr);
    // The game constants with the storage cost per unit.
    void SetStorageCost(std::uint32_t perUnit);

    Framework::Article::Item::Factory itemPool;
    Framework::Article::Money::Factory moneyPool;
    Framework::Article::Item::Facade::Provider rules;
    Framework::Support::Config::Provider config;
    ScriptedRandom random;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* pc = nullptr;

private:
    std::set<Framework::Article::IItem*> m_made;
};
