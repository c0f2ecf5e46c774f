#pragma once
// A scene of the program: what is shown and what takes the messages of one stage of the program
// (start menu, login, character selection and creation, pre-game, game, map tool, character
// viewer). The connection model owns the scenes and shows one at a time.

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace Framework::System {
class IMessage;
}

// Hears the notices of the program's window.
class IUIWindowEventListener {
public:
    virtual ~IUIWindowEventListener() = default;
    // A window notice (message id and its two values); true when the listener answers it.
    virtual bool OnWindowEvent(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
};

class ISceneModel : public IUIWindowEventListener {
public:
    ~ISceneModel() override = default;
    // The scene's name, under which it is selected.
    virtual const std::string& GetName() const = 0;
    // Makes it the shown scene: its windows, models, dolls and console lines.
    virtual void Enter() = 0;
    // Undoes Enter; a scene may be entered and left many times.
    virtual void Leave() = 0;
    // True when the scene took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The scene's object id (ID factory, kind 0), taken when it is made; the owner of its dolls.
    virtual std::uint32_t GetId() const = 0;
};
