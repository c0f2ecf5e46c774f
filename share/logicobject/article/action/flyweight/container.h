#pragma once
// The action table's container.

#include "share/logicobject/article/action/flyweight/provider.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Action::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows with their entries.
    ~Container() override { Unregister(); }

    void Insert(IFlyweight* row) override;
    const IFlyweight* Find(const Category& category) override { return m_Rows.Find(category); }

private:
    // Block size: the first 256 categories take no pair or node allocation.
    Framework::Flyweight::Rows<Category, IFlyweight, 256, Provider> m_Rows;
};

} // namespace Framework::Article::Action::Flyweight
