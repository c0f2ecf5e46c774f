#pragma once
// The main toolbar feature as the game model reaches it. A process-wide singleton made with the
// other game handlers; until the feature is built its instance is absent.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IMainToolBar {
public:
    class IUIHandler;
    class INetHandler;
    class IReference;
};

// The belt answer.
class IMainToolBar::INetHandler : public Common::MessageEntry<IMainToolBar::INetHandler> {};

class IMainToolBar::IUIHandler : public Framework::Common::Singleton<IMainToolBar::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // The run toggle: 1 while the local player runs, 0 while he walks.
    virtual std::uint8_t GetRunMode() const = 0;
    // The chain's entry: the toolbar's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Selects the quick slot 0 to 5: the skill in that skill slot becomes the selected skill.
    // Default: nothing.
    virtual void SelectSlot(std::uint32_t slot) { (void)slot; }
};

// The toolbar's data as the inventory reaches it.
class IMainToolBar::IReference : public Framework::Common::Singleton<IMainToolBar::IReference> {
public:
    virtual ~IReference() = default;
    // Posts the toolbar's redraw.
    virtual void UpdateAll() = 0;
};

// The run toggle of the program's main toolbar, or 0 while there is none.
inline std::uint8_t LocalRunMode()
{
    return IMainToolBar::IUIHandler::ms_pInstance != nullptr ? IMainToolBar::IUIHandler::ms_pInstance->GetRunMode() : 0;
}

} // namespace Framework::GameHandler
