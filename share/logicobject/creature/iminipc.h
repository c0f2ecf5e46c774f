#pragma once
// The creature of another player's character seen in the world, and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IMiniPC : public Framework::ICreature {
public:
    class IFactory;

protected:
    IMiniPC() : ICreature(CreatureKind::MINIPC) {}
};

// The pool of these creatures.
class IMiniPC::IFactory : public Framework::Basis::IFactory<IMiniPC>, public Framework::Common::Single<IMiniPC::IFactory> {};

} // namespace Framework::Creature
