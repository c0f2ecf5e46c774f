#pragma once
// The class table's container.

#include <cstdint>

#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Class::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const ClassRecord& record) override { return m_Rows.Insert(record.byClass, record); }
    const IFlyweight* First() override { return m_Rows.First(); }
    const IFlyweight* Next() override { return m_Rows.Next(); }
    const IFlyweight* Find(std::uint32_t classNumber) override { return m_Rows.Find(classNumber); }

private:
    Framework::Flyweight::Rows<std::uint32_t, IFlyweight, 128> m_Rows;
};

} // namespace Framework::Article::Class::Flyweight
