#pragma once
// The remote attack table's container.

#include <cstdint>

#include "share/logicobject/creature/remote/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Creature::Remote::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.Insert(stock.dwIndex, stock); }
    const IFlyweight* Find(std::uint32_t index) override { return m_Rows.Find(index); }

private:
    Framework::Flyweight::Rows<std::uint32_t, IFlyweight, 256> m_Rows;
};

} // namespace Framework::Creature::Remote::Flyweight
