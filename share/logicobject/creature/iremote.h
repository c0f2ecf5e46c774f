#pragma once
// The creature of a remote attack object, and its pool.

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IRemote : public Framework::ICreature {
public:
    class IFactory;

protected:
    IRemote() : ICreature(CreatureKind::REMOTE) {}
};

// The pool of these creatures.
class IRemote::IFactory : public Framework::Basis::IFactory<IRemote>, public Framework::Common::Single<IRemote::IFactory> {};

} // namespace Framework::Creature
