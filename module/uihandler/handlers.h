#pragma once
// The window-handler factory, registry and window manager as a whole: made together while the
// model center builds itself, and made anew when a game is left so that every game window starts
// afresh. The factory makes a window's handler by window id, the registry keeps the open ones by
// id, and the window manager opens and closes them on the game handlers' window messages.

#include <cstdint>
#include <functional>

#include "framework/common/singleton.h"
#include "module/ui/uihandler.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UIHandler {

// The highest window id.
constexpr std::int32_t kLastWindowId = 54;

} // namespace Framework::UIHandler

namespace Framework::UI {

// The factory of the window handlers, implemented by Framework::UIHandler::Handler::Factory.
class IUIHandler::IFactory : public Framework::Common::Singleton<IUIHandler::IFactory> {
public:
    // Makes a new handler of one window id (its constructor builds the window); null when it
    // cannot.
    using Maker = std::function<IUIHandler*()>;

    virtual ~IFactory() = default;
    // The new handler of the id, registered; null when a handler of the id is open, when the id
    // is not one the factory makes (18, 22, 23, 25, 30, 34 and outside 0..54: the debug trap
    // reports "false") or when its window is not built yet (reported). The registry owns it.
    virtual IUIHandler* Create(std::int32_t windowId) = 0;
    // Unregisters and deletes the handler of the id; true, also when none was open.
    virtual bool Destroy(std::int32_t windowId) = 0;
    // Puts the maker in the table in place of the id's maker (a null maker empties the place);
    // answers the one it replaced. Nothing for an id the factory does not make.
    virtual Maker SetMaker(std::int32_t windowId, Maker maker) = 0;
};

// The registry of the open window handlers, implemented by
// Framework::UIHandler::Handler::Reference.
class IUIHandler::IReference : public Framework::Common::Singleton<IUIHandler::IReference> {
public:
    // The system window: the game menu that Escape opens when no other window takes the key.
    static constexpr std::int32_t kSystemWindow = 35;
    // The chat bubbles, whose window state RefreshAll leaves alone.
    static constexpr std::int32_t kChatBubbleWindow = 32;

    // Deletes every handler still registered, in ascending id, after clearing the instance.
    virtual ~IReference() = default;
    // Keys the handler (not owned) by its GetID; false, changing nothing, when the id is taken or
    // the handler null.
    virtual bool Register(IUIHandler* handler) = 0;
    // Removes the id's entry and answers its handler (not deleted); null when none.
    virtual IUIHandler* Unregister(std::int32_t windowId) = 0;
    // The registered handler of the id; null when none.
    virtual IUIHandler* Find(std::int32_t windowId) const = 0;
    // Sets every registered window's state again unchanged (in ascending id, the chat bubbles'
    // window left out), so that every control pushes its geometry anew, then posts the stack
    // count window's refresh. A handler removed during the walk is skipped.
    virtual void RefreshAll() = 0;
    // Offers the message to every registered handler in ascending id until one takes it; a
    // handler removed during the walk is skipped. True when taken.
    virtual bool Broadcast(Framework::System::IMessage* message) = 0;
    // True when a handler of the window id is open.
    virtual bool IsShown(std::int32_t windowId) const = 0;
};

} // namespace Framework::UI

namespace Framework::UIHandler {

class IWndManager : public Framework::Common::Singleton<IWndManager> {
public:
    virtual ~IWndManager() = default;
    // The number of window managers made in this run, this one included: a new one shows as a new
    // generation.
    virtual std::uint32_t GetGeneration() const = 0;
    // Sets the default positions and moves every open window whose remembered position is not
    // (0, 0) there.
    virtual void ResetPositions() = 0;
    // True when the window manager took the message: the show and hide messages of the windows
    // and the message boxes; any other message goes to the registry's Broadcast, whose answer it
    // gives.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// Destroys the registry (with the handlers still open), the window manager and the factory, each
// when present.
void DestroyHandlers();
// Creates the factory, the registry and the window manager, each when absent.
void CreateHandlers();

} // namespace Framework::UIHandler
