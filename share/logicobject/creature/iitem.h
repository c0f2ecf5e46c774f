#pragma once
// The creature of an item lying on the ground, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/article/itemrecord.h"

namespace Framework::Creature {

class IItem : public Framework::ICreature {
public:
    class IFactory;

    // Finds the item row of the record's index ("Logic Item Open Fail... Flyweight Caanot Find\n"
    // and false without one), copies the record, opens an item from the item pool on it, sets the
    // action up for (ITEM, index) and puts the item onto the cursor. False when no item opens.
    virtual bool Open(std::uint16_t mapIndex, const Framework::Article::ItemRecord& record) = 0;
    virtual const Framework::Article::ItemRecord* GetRecord() const = 0;

protected:
    IItem() : ICreature(CreatureKind::ITEM) {}
};

// The pool of these creatures.
class IItem::IFactory : public Framework::Basis::IFactory<IItem>, public Framework::Common::Single<IItem::IFactory> {};

} // namespace Framework::Creature
