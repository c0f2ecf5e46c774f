#pragma once
// The game handlers as a whole: the registry that makes and deletes every family of feature
// singletons in its fixed orders, and the dispatch chain through which the model center offers
// every message to the features, the first taker ending the walk.

#include <functional>
#include <vector>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::GameHandler {

// The dispatch chain.
class IProcess : public Framework::Common::Singleton<IProcess> {
public:
    virtual ~IProcess() = default;
    // Offers the message to the 51 positions of the chain in their order, skipping a member that
    // does not exist; true as soon as one takes it, false when none does.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// Runs every family's create step in the create order (a member is made only while absent), then
// registers the console word "gh_addquest" (one argument, no usage, no handler).
void CreateAll();
// Runs every family's destroy step in the destroy order (a member is deleted only while present),
// then unregisters "gh_addquest".
void DestroyAll();
// DestroyAll, then CreateAll: every feature starts from its initial state.
void RecreateAll();

// The console word of the registry, made and removed with it.
void RegisterAddQuestCommand();
void UnregisterAddQuestCommand();

// The developer and game-master command providers, made by the game scene for a privileged
// account and not part of CreateAll. Create makes the provider when there is none; Destroy deletes
// it when there is one.
namespace Developer {
void Create();
void Destroy();
} // namespace Developer
namespace GameMaster {
void Create();
void Destroy();
} // namespace GameMaster

namespace Registry {

// One step of the registry: the family and member it makes or deletes, and how. An empty step
// stands for a member whose family is still to come and does nothing.
struct Step {
    const char* family;
    const char* member;
    std::function<void()> run;
};

// The registry's table: the members in create order and in destroy order (which is not the
// reverse of the create order).
struct Table {
    std::vector<Step> create;
    std::vector<Step> destroy;
};

// The program's table of the 36 families.
const Table& Program();
// CreateAll and DestroyAll over a table.
void CreateAll(const Table& table);
void DestroyAll(const Table& table);

} // namespace Registry

} // namespace Framework::GameHandler
