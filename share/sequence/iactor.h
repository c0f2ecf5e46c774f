#pragma once
// The AI actors: one per creature the monster AI knows of (monsters and servants whose control
// the server may give to this client, and the player characters they may fight), kept in two
// trees by game actor id: the known actors, and the controlled ones, which alone act.

#include <cstdint>

#include "framework/common/coupler.h"
#include "framework/common/manager/imanager.h"
#include "framework/common/singleton.h"
#include "share/sequence/idirector.h"

namespace Framework::Sequence {

class IActor {
public:
    class ITree;

    virtual ~IActor() = default;
    // Reacts to one event by the actor's pattern.
    virtual void OnEvent(const Event& event) = 0;
};

// {game actor id, actor}, ordered by id.
using ActorEntry = Framework::Common::Coupler<std::uint32_t, IActor*>;

// A tree of AI actors in ascending game actor id order; it does not own the actors.
class IActor::ITree : public Framework::Basis::IManager<ActorEntry, Framework::Basis::Less<ActorEntry>> {
public:
    class IContainer;
    using IManager::Insert;

    // Files the actor under the id (and makes it the actor's own id); an id already present keeps
    // its entry.
    virtual void Insert(std::uint32_t id, IActor* actor) = 0;
    // Drops the entry of the id; nothing when absent.
    virtual void Remove(std::uint32_t id) = 0;
};

// The two trees.
class IActor::ITree::IContainer : public Framework::Common::Single<IActor::ITree::IContainer> {
public:
    virtual ~IContainer() = default;
    // Every actor the AI knows.
    virtual ITree* GetKnown() = 0;
    // The actors this client controls.
    virtual ITree* GetControlled() = 0;
};

} // namespace Framework::Sequence
