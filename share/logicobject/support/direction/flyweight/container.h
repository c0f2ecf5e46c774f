#pragma once
// The direction table's container.

#include <cstdint>

#include "share/logicobject/flyweight.h"
#include "share/logicobject/support/direction/iflyweight.h"

namespace Framework::Support::Direction::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const Stock& stock) override
    {
        return m_Rows.Insert(static_cast<std::uint32_t>(stock.nFirst) & 0xFFu, stock);
    }
    const IFlyweight* Find(std::uint32_t key) override { return m_Rows.Find(key); }

private:
    Framework::Flyweight::Rows<std::uint32_t, IFlyweight, 256> m_Rows;
};

} // namespace Framework::Support::Direction::Flyweight
