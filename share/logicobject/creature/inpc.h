#pragma once
// The creature of an NPC, and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class INPC : public Framework::ICreature {
public:
    class IFactory;

protected:
    INPC() : ICreature(CreatureKind::NPC) {}
};

// The pool of these creatures.
class INPC::IFactory : public Framework::Basis::IFactory<INPC>, public Framework::Common::Single<INPC::IFactory> {};

} // namespace Framework::Creature
