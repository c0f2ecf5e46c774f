#pragma once
// The status-effect table's container.

#include <cstdint>

#include "share/logicobject/article/status/effect/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Status::Effect::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Find(std::uint8_t code) override { return m_Rows.Find(code); }
    bool Insert(const Stock& stock) override { return m_Rows.Insert(stock.byCode, stock) == nullptr; }

private:
    Framework::Flyweight::Rows<std::uint8_t, IFlyweight, 256> m_Rows;
};

} // namespace Framework::Article::Status::Effect::Flyweight
