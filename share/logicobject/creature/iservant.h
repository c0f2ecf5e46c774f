#pragma once
// The creature of a servant (a summoned companion), and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IServant : public Framework::ICreature {
public:
    class IFactory;

protected:
    IServant() : ICreature(CreatureKind::SERVANT) {}
};

// The pool of these creatures.
class IServant::IFactory : public Framework::Basis::IFactory<IServant>, public Framework::Common::Single<IServant::IFactory> {};

} // namespace Framework::Creature
