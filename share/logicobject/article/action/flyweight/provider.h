#pragma once
// A row of the action table with its entries. The action file loader builds it: Init gives it its
// header, AddAction its entries; then the table takes it.

#include "framework/common/catalogue.h"
#include "share/logicobject/article/action/iflyweight.h"

namespace Framework::Article::Action::Flyweight {

class Provider final : public IFlyweight {
public:
    // Category {9, 0}, an empty name and no entries.
    Provider() : m_Entries(&m_Pairs) {}
    // Deletes every entry.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const Header* Get() const override { return &m_Header; }
    void Init(const Header& header) override { m_Header = header; }
    const Action* Find(const Action::Key& key) const override;

    // Stores a copy of the entry under its key; false, and nothing changes, when the key has one.
    bool AddAction(const Action& entry);

private:
    // Block size: a row's first 256 entries take no pair or node allocation.
    using Table = Framework::Common::Catalogue::SplayTable<Action::Key, Action*, 256>;

    Header m_Header;
    Table::Pool m_Pairs;
    Table::Tree m_Entries;
};

} // namespace Framework::Article::Action::Flyweight
