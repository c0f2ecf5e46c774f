#pragma once
// The resource manager's place in the main loop's message dispatch: the tick works off the request
// queue.

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource {

class Handler final : public IResource::IHandler {
public:
    // Registers the instance.
    Handler();
    // Clears the instance.
    ~Handler() override;
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::ResManager::Resource
