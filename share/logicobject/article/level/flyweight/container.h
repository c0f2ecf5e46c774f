#pragma once
// The level table's container.

#include <cstdint>

#include "share/logicobject/article/level/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Level::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const LevelRecord& record) override { return m_Rows.Insert(record.byLevel, record); }
    const IFlyweight* Find(std::uint16_t level) override { return m_Rows.Find(level); }

private:
    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 128> m_Rows;
};

} // namespace Framework::Article::Level::Flyweight
