#pragma once
// The teleport table's container.

#include <cstdint>

#include "share/logicobject/flyweight.h"
#include "share/logicobject/support/teleport/iflyweight.h"

namespace Framework::Support::Teleport::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.InsertOrReport(stock.wIndex, stock, __FILE__, kLineDuplicate); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }

    static constexpr int kLineDuplicate = 56;

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 256> m_Rows;
};

} // namespace Framework::Support::Teleport::Flyweight
