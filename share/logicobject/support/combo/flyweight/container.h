#pragma once
// The combination table's container.

#include "share/logicobject/flyweight.h"
#include "share/logicobject/support/combo/iflyweight.h"

namespace Framework::Support::Combo::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows.
    ~Container() override { Unregister(); }

    const IFlyweight* Insert(const Stock& stock) override
    {
        const IFlyweight::KEY key{stock.byValue[0], stock.byValue[1], stock.byValue[2]};
        return m_Rows.Insert(key, stock);
    }
    const IFlyweight* Find(const IFlyweight::KEY& key) override { return m_Rows.Find(key); }

private:
    Framework::Flyweight::Rows<IFlyweight::KEY, IFlyweight, 256> m_Rows;
};

} // namespace Framework::Support::Combo::Flyweight
