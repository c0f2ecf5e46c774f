#pragma once
// The map list's container.

#include <cstdint>

#include "share/logicobject/flyweight.h"
#include "share/logicobject/support/map/list/iflyweight.h"

namespace Framework::Support::Map::List::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const Stock& stock) override { return m_Rows.Insert(stock.wIndex, stock); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 32> m_Rows;
};

} // namespace Framework::Support::Map::List::Flyweight
