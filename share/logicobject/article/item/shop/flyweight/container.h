/*
 * Stores the shop table: each row object keeps its own copy of one shop's stock, and the container
 * files the rows by shop index and is the registered instance that lookups go through.
 */
#pragma once
// The shop table's row object and container.

#include <cstdint>

#include "share/logicobject/article/item/shop/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Shop::Flyweight {

class Provider final : public IFlyweight {
public:
    const Stock* Get() const override { return &m_Stock; }
    void Init(const Stock& stock) override { m_Stock = stock; }
    bool IsInShop(std::uint16_t index) const override;

private:
    Stock m_Stock{};
};

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.InsertOrReport(stock.wIndex, stock, __FILE__, kLineDuplicate); }
    // The container deletes its rows when it ends, so a row found here must not be used after
    // that.
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }

    // Handed over with the file name when a repeated index is reported; being fixed, it does not
    // move when lines are added.
    static constexpr int kLineDuplicate = 56;

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 256, Provider> m_Rows;
};

} // namespace Framework::Article::Item::Shop::Flyweight
