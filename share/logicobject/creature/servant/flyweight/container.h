#pragma once
// The servant table's container.

#include <cstdint>

#include "share/logicobject/creature/servant/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::Servant::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.Insert(stock.wIndex, stock); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }
    std::uint32_t Count() const override { return m_Rows.Count(); }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 128> m_Rows;
};

} // namespace Framework::Creature::Servant::Flyweight
