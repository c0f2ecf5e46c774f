/*
 * Feeds sheet texts to the table loaders, looks up loaded item rows and plays back scripted random
 * values.
 */
#include "item_tables.h"

#include <algorithm>

#include "bytes_reader.h"

// Takes one value off the script for each call. With 5 scripted, Range(1, 4) gives 1 + 5 mod 3 =
// 3; a Range with first >= last uses up no value.
std::uint32_t ScriptedRandom::Next()
{
    if (m_values.empty())
        return 0;
    const std::uint32_t value = m_values.front();
    m_values.pop_front();
    return value;
}

void ItemTableTest::Load(Index index, const std::string& text)
{
    BytesReader reader(text);
    facade.Load(index, &reader);
}

void ItemTableTest::LoadStandardSheets()
{
    Load(Index::Item, ItemSheets::ItemText());
    Load(Index::ItemOption, ItemSheets::OptionText());
    Load(Index::ItemSet, ItemSheets::SetText());
    Load(Index::ItemSocket, ItemSheets::SocketText());
    Load(Index::ShopSet, ItemSheets::ShopSetText());
    Load(Index::Shop, ItemSheets::ShopText());
}

const Framework::Article::Item::Stock& ItemTableTest::Row(std::uint16_t index)
{
    const auto* row = items.Find(index);
    EXPECT_NE(row, nullptr) << index;
    // Static, so the reference stays valid after the call; a failed expectation does not stop the
    // test.
    static const Framework::Article::Item::Stock kNone;
    return row != nullptr ? *row->Get() : kNone;
}
