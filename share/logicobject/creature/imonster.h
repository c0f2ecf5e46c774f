#pragma once
// The creature of a monster, and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IMonster : public Framework::ICreature {
public:
    class IFactory;

protected:
    IMonster() : ICreature(CreatureKind::MONSTER) {}
};

// The pool of these creatures.
class IMonster::IFactory : public Framework::Basis::IFactory<IMonster>, public Framework::Common::Single<IMonster::IFactory> {};

} // namespace Framework::Creature
