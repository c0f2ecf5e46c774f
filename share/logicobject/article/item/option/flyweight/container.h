#pragma once
// The item option table's container: the options by id, and the level index.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/item/option/flyweight/level.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Item::Option::Flyweight {

class Container final : public IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then deletes the rows and the level lists.
    ~Container() override { Unregister(); }

    void Insert(const Stock& stock) override;
    const IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    const IFlyweight* FindByLevel(std::uint16_t level) override;

private:
    // The level list of the level, made when there is none.
    Level& LevelOf(std::uint16_t level);

    Framework::Flyweight::Rows<std::uint16_t, IFlyweight, 128> m_Rows;
    // Without a value factory: the level lists are deleted with the tree.
    Framework::Common::Catalogue::SplaySet<Level, 128>::Tree m_Levels;
};

} // namespace Framework::Article::Item::Option::Flyweight
