#pragma once
// The creature of an item lying on the ground, and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IItem : public Framework::ICreature {
public:
    class IFactory;

protected:
    IItem() : ICreature(CreatureKind::ITEM) {}
};

// The pool of these creatures.
class IItem::IFactory : public Framework::Basis::IFactory<IItem>, public Framework::Common::Single<IItem::IFactory> {};

} // namespace Framework::Creature
