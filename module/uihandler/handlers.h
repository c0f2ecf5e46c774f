#pragma once
// The window-handler factory, registry and window manager as a whole: made together while the
// model center builds itself, and made anew when a game is left so that every game window starts
// afresh. The window handlers themselves are not built yet; the three services keep only their
// existence.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UIHandler {

class IFactory : public Framework::Common::Singleton<IFactory> {
public:
    virtual ~IFactory() = default;
};

class IRegistry : public Framework::Common::Singleton<IRegistry> {
public:
    // The system window: the game menu that Escape opens when no other window takes the key.
    static constexpr std::int32_t kSystemWindow = 35;

    virtual ~IRegistry() = default;
    // True when the handler of the window id is open and its window shown.
    virtual bool IsShown(std::int32_t windowId) const = 0;
};

class IWndManager : public Framework::Common::Singleton<IWndManager> {
public:
    virtual ~IWndManager() = default;
    // The number of window managers made in this run, this one included: a new one shows as a new
    // generation.
    virtual std::uint32_t GetGeneration() const = 0;
    // True when the window manager took the message (the show and hide requests of the windows).
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// Destroys the registry, the window manager and the factory, each when present.
void DestroyHandlers();
// Creates the factory, the registry and the window manager, each when absent.
void CreateHandlers();

} // namespace Framework::UIHandler
