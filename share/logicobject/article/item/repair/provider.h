/*
 * Keeps the items selected for repair in a grid of its own and forwards placing, finding and
 * walking to that grid. Taking an item in or out leaves its repair flag alone; only Close clears
 * the flags, and only of items still in the grid. First and Next run on the grid's own walk, so a
 * caller's walk is disturbed by a Close.
 */
#pragma once
// The repair selection article.

#include <cstdint>

#include "share/logicobject/article/item/irepair.h"
#include "share/logicobject/article/item/package.h"

namespace Framework::Article::Item::Repair {

class Provider final : public IItem::IRepair {
public:
    // Forgets the items: they are owned elsewhere.
    ~Provider() override { m_Grid.Reset(); }

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ITEM; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override
    {
        // The flags are cleared before Reset, since afterwards the grid no longer knows the items.
        for (IItem* item = m_Grid.First(); item != nullptr; item = m_Grid.Next())
            item->SetRepair(0);
        m_Grid.Reset();
    }
    bool FindItemPlace(const IItem* item, Place& place) const override { return m_Grid.FindItemPlace(item, place); }
    bool PutItem(const Place& place, IItem* item) override { return m_Grid.PutItem(place, item); }
    IItem* PopItem(const Place& place) override { return m_Grid.PopItem(place); }
    IItem* GetItem(const Place& place) const override { return m_Grid.GetItem(place); }
    IItem* First() override { return m_Grid.First(); }
    IItem* Next() override { return m_Grid.Next(); }
    bool CheckRandomInsert(const IItem* item, Place& place) const override
    {
        return item != nullptr && m_Grid.CheckRandomInsert(item, place);
    }
    void Reset() override { m_Grid.Reset(); }

private:
    Package m_Grid{kPages, kWidth, kHeight};
};

} // namespace Framework::Article::Item::Repair
