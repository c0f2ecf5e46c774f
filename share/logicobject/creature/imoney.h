#pragma once
// The creature of money lying on the ground, and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IMoney : public Framework::ICreature {
public:
    class IFactory;

protected:
    IMoney() : ICreature(CreatureKind::MONEY) {}
};

// The pool of these creatures.
class IMoney::IFactory : public Framework::Basis::IFactory<IMoney>, public Framework::Common::Single<IMoney::IFactory> {};

} // namespace Framework::Creature
