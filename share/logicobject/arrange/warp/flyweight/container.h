#pragma once
// The warp table's container.

#include <cstdint>

#include "share/logicobject/arrange/warp/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Arrange::Warp::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override { m_Rows.InsertOrReport(stock.wIndex, stock, __FILE__, kLineDuplicate); }
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }

    static constexpr int kLineDuplicate = 59;

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 128> m_Rows;
};

} // namespace Framework::Arrange::Warp::Flyweight
