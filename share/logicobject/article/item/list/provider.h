#pragma once
// The place list: the equipment places by place number.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/item/ilist.h"

namespace Framework::Article::Item::List {

class Provider final : public IItem::IList {
public:
    // Without places.
    Provider() = default;
    // Deletes the places.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Register(std::uint8_t place) override;
    void ReleaseAll() override;
    void CopyTo(IItem::IList& other) const override;
    void DetachAll() override;
    IItem* Pop(std::uint8_t place) override;
    bool Put(std::uint8_t place, IItem* item) override;
    IItem* Get(std::uint8_t place) const override;
    bool ExchangeWithCursor(std::uint8_t place, IItem::ICursor* cursor) override;
    IItem::IPackage::Test TestPlace(std::uint8_t place, const IItem* item) const override;
    IPlace* First() override;
    IPlace* Next() override;
    std::uint32_t CopyItems(Held* out, std::uint32_t room) const override;
    bool IsEnabled(std::uint8_t place) const override;
    void SetEnabled(std::uint8_t place, std::uint8_t enabled) override;

private:
    using Table = Framework::Common::Catalogue::SplayTable<std::uint8_t, IPlace*, 32>;
    using Node = Table::Tree::node;

    // The place of the number, or null.
    IPlace* Find(std::uint8_t place) const;

    Table::Pool m_Pairs;
    // Searches rearrange the tree without changing what it holds.
    mutable Table::Tree m_Tree{&m_Pairs};
    Node* m_pCursor = nullptr;
};

} // namespace Framework::Article::Item::List
