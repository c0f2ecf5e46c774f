#pragma once
// The stack-count window: asks how many of a stack of items to move. The game model makes its
// handler when the game starts, with the local player's character, and offers it every message
// that the game field and the local player did not take.

namespace Framework::System {
class IMessage;
}
namespace Framework::Creature {
class IPC;
}

namespace Framework::UIHandler::Handler::StackCount {

class StackCountWnd {
public:
    // The character is not owned; null when there is no local player.
    explicit StackCountWnd(Framework::Creature::IPC* character) : m_pCharacter(character) {}
    virtual ~StackCountWnd() = default;
    StackCountWnd(const StackCountWnd&) = delete;
    StackCountWnd& operator=(const StackCountWnd&) = delete;

    // True when the window took the message. The window itself is not built yet: nothing is taken.
    virtual bool OnMessage(Framework::System::IMessage*) { return false; }

    Framework::Creature::IPC* GetCharacter() const { return m_pCharacter; }

private:
    Framework::Creature::IPC* m_pCharacter;
};

} // namespace Framework::UIHandler::Handler::StackCount
