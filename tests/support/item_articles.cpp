/*
 * Builds the character in layers: tables first, then the gear rows, then the character with its
 * class, level and stats. The teardown runs the other way, closing the character's articles before
 * the left-over items go back to their pool and the base tears down the tables.
 */
#include "item_articles.h"

#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istate.h"

void ItemArticleTest::SetUp()
{
    ItemTableTest::SetUp();
    LoadStandardSheets();
    Load(Index::Item, ItemSheets::GearText());
    pc = pcs.Create(1, nullptr);
    SetCharacter(1, 10, 100, 100, 100);
    // Comes last, so a test sees just the output it causes itself and not that of the set-up.
    debugOutput.clear();
}

void ItemArticleTest::TearDown()
{
    pc->Reset();
    pcs.Release(1, pc);
    for (Framework::Article::IItem* item : m_made) {
        // An item the character's articles closed in the reset above is skipped here.
        if (item->IsOpen())
            itemPool.Release(1, item);
    }
    ItemTableTest::TearDown();
}

Framework::Article::IItem* ItemArticleTest::Make(std::uint16_t index, std::uint8_t stack, std::uint8_t socketCount)
{
    Framework::Article::ItemRecord record;
    record.wIndex = index;
    // Follows from the index alone: item 101 gets serial 601, and two items of one index share a
    // serial.
    record.dwSerialNumber = 500 + index;
    record.byStackCount = stack;
    record.bStackable = stack != 0 ? 1 : 0;
    record.SockCount = socketCount;
    Framework::Article::IItem* item = itemPool.Create(1, nullptr);
    EXPECT_TRUE(item->Open(record)) << index;
    m_made.insert(item);
    return item;
}

Framework::Article::IMoney* ItemArticleTest::MakeMoney(std::uint32_t amount)
{
    Framework::Article::IMoney* money = moneyPool.Create(1, nullptr);
    money->Set(amount);
    return money;
}

void ItemArticleTest::SetCharacter(std::uint8_t classNumber, std::uint16_t level, std::uint16_t str, std::uint16_t dex,
                                   std::uint16_t spr)
{
    Of<Framework::Article::IClass::IManager>().GetValue()->SetClass(classNumber);
    Of<Framework::Article::ILevel::IManager>().GetValue()->SetLevel(level);
    Framework::Article::IState* state = Of<Framework::Article::IState::IManager>().GetState(0);
    state->SetSTR(str);
    state->SetDEX(dex);
    state->SetSPR(spr);
}

void ItemArticleTest::SetStorageCost(std::uint32_t perUnit)
{
    Framework::Support::ConfigRecord record;
    record.stStorageCostPerUnit = perUnit;
    config.Set(record);
}
