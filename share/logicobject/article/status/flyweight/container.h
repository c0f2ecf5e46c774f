#pragma once
// The status table's container.

#include <cstdint>

#include "share/logicobject/article/status/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Status::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const Stock& stock) override { return m_Rows.Insert(stock.wCode, stock); }
    const IFlyweight* Find(std::uint16_t code) override { return m_Rows.Find(code); }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 1024> m_Rows;
};

} // namespace Framework::Article::Status::Flyweight
