#pragma once
// The item table's row object and container.

#include <cstdint>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Flyweight {

class Provider final : public IFlyweight {
public:
    const Stock* Get() const override { return &m_Stock; }
    void Init(const Stock& stock) override { m_Stock = stock; }
    bool IsWear() const override { return m_Stock.bWear != 0; }

private:
    Stock m_Stock{};
};

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    // A repeated index prints "LogicObjet Article Item Flyweight Insert FAILED\n" and the report.
    void Insert(const Stock& stock) override;
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    std::uint32_t Count() override { return m_Rows.Count(); }

    static constexpr int kLineDuplicate = 56;

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 512, Provider> m_Rows;
};

} // namespace Framework::Article::Item::Flyweight
