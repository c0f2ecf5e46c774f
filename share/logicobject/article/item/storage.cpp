/*
 * Runs a storage on the grid and money it gets from Holder. A held item is first tested against a
 * place, and the answer decides whether a covered item is looked for. The cost of storing an item
 * comes from the size in its row and from the game constants.
 */
#include "share/logicobject/article/item/storage.h"

#include "framework/common/check.h"
#include "share/logicobject/support/iconfig.h"

namespace Framework::Article::Item {

void Storage::Close()
{
    m_Grid.Clear();
    m_Money.Set(0);
}

IItem* Storage::GetCoveredItem(const Place& place, const IItem::ICursor* cursor) const
{
    const Test test = CheckPutItem(place, cursor);
    if (test == Test::BLOCKED || test == Test::FREE)
        return nullptr;
    if (test == Test::COVERED)
        return m_Grid.GetItem(place);
    // The item on the cursor has a row: its place test answered neither BLOCKED nor FREE.
    const STOCK& row = *HeldItem(cursor)->GetRow();
    // Walks the held item's footprint column by column, cut off at the grid's edge, and returns
    // the first item met. A 2 by 3 item at x 4, y 5 looks at x 4 to 5 and y 5 to 7.
    for (std::uint32_t x = place.byX; x < place.byX + row.byWidth && x < kWidth; ++x) {
        for (std::uint32_t y = place.byY; y < place.byY + row.byHeight && y < kHeight; ++y) {
            if (IItem* covered = m_Grid.GetItem({place.byPage, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}))
                return covered;
        }
    }
    return nullptr;
}

bool Storage::ExchangeWithCursor(const Place& place, IItem::ICursor* cursor)
{
    return Exchange(m_Grid, place, cursor, false) != Test::BLOCKED;
}

std::uint32_t Storage::StorageCost(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr)
        return 0;
    const Framework::Support::IConfig* config = Framework::Support::IConfig::ms_pInstance;
    if (config == nullptr) {
        REPORT_CHECK();
        return 0;
    }
    // A 2 by 3 item takes 6 units and costs six times the per-unit price.
    return static_cast<std::uint32_t>(row->byWidth) * row->byHeight * config->Get()->stStorageCostPerUnit;
}

} // namespace Framework::Article::Item
