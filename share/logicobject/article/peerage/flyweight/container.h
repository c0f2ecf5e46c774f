#pragma once
// The peerage table's container.

#include <cstdint>

#include "share/logicobject/article/peerage/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Peerage::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const PeerageRecord& record) override { return m_Rows.Insert(record.dwValue, record); }
    const IFlyweight* Find(std::uint32_t value) override { return m_Rows.Find(value); }

private:
    Framework::Flyweight::Rows<std::uint32_t, IFlyweight, 128> m_Rows;
};

} // namespace Framework::Article::Peerage::Flyweight
