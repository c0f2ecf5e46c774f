#pragma once
// The language table's container.

#include <cstdint>

#include "share/logicobject/flyweight.h"
#include "share/logicobject/support/language/iflyweight.h"

namespace Framework::Support::Language::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const Stock& stock) override { return m_Rows.Insert(stock.dwIndex, stock); }
    const IFlyweight* Find(std::uint32_t index) override { return m_Rows.Find(index); }

private:
    Framework::Flyweight::Rows<std::uint32_t, IFlyweight, 128> m_Rows;
};

} // namespace Framework::Support::Language::Flyweight
