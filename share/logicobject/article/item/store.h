/*
 * Offers a personal store as a thin layer over Holder's grid, with a title added. Questions of
 * place, room and possession go straight to the grid or to Holder, so no rule of its own is kept
 * here.
 */
#pragma once
// The personal store article.

#include <cstdint>

#include "framework/common/string.h"
#include "share/logicobject/article/item/holder.h"
#include "share/logicobject/article/item/istore.h"

namespace Framework::Article::Item {

class Store final : public Holder<IItem::IStore> {
public:
    // Gives the items back to the item pool.
    ~Store() override { m_Grid.Clear(); }

    // Empties the grid alone; the title stays until SetTitle replaces it.
    void Close() override { m_Grid.Clear(); }
    bool CheckRandomInsert(const IItem* item, Place& place) const override { return m_Grid.CheckRandomInsert(item, place); }
    bool CanInsert(const IItem* item) const override { return HasRoom(item); }
    bool Insert(IItem* item) override { return InsertAnywhere(item); }
    std::int32_t Count() const override { return m_Grid.Count(); }
    bool HasItem(const IItem* item) const override { return Holds(item); }
    const char* GetTitle() const override { return m_Title.c_str(); }
    void SetTitle(const char* text) override { m_Title = text; }

private:
    Framework::Common::String<kTitleLength + 1> m_Title;
};

} // namespace Framework::Article::Item
