#pragma once
// A scene of the program: what is shown and what takes the messages of one stage of the program
// (start menu, login, character selection and creation, pre-game, game, map tool, character
// viewer). The connection model owns the scenes and shows one at a time.

#include <string>

namespace Framework::System {
class IMessage;
}

class ISceneModel {
public:
    virtual ~ISceneModel() = default;
    // The scene's name, under which it is selected.
    virtual const std::string& GetName() const = 0;
    // Makes it the shown scene.
    virtual void Enter() = 0;
    // Tears it down.
    virtual void Leave() = 0;
    // True when the scene took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};
