#include "share/logicobject/article/action/state/container.h"

#include "share/logicobject/article/action/state/states.h"

namespace Framework::Article::Action::State {

Container::Container()
{
    using Packet::ActionType;
    Install(ActionType::ENTER, new Enter);
    Install(ActionType::STAND, new Stand);
    Install(ActionType::MOVE, new Move);
    Install(ActionType::FLY, new Fly);
    Install(ActionType::HOMING, new Homing);
    Install(ActionType::ATTACK, new Attack);
    Install(ActionType::DEFEAT, new Defeat);
    Install(ActionType::DEAD, new Dead);
    Install(ActionType::LEAVE, new Leave);
    Install(ActionType::SKILL, new Skill);
    Install(ActionType::REVIVE, new Revive);
    Install(ActionType::BLOCKING, new Blocking);
    Install(ActionType::BLOCKED, new Blocked);
    Install(ActionType::GUARDING, new Guarding);
    Install(ActionType::MOTION, new Motion);
    Install(ActionType::OPENMARKET, new OpenMarket);
    Install(ActionType::CLOSEMARKET, new CloseMarket);
    Install(ActionType::TRAP, new Trap);
    Install(ActionType::TIMER, new Timer);
    Register(this);
}

Container::~Container()
{
    Unregister();
    for (IState* state : m_pStates)
        delete state;
}

IState* Container::Find(Packet::ActionType type) const
{
    const auto index = static_cast<std::uint32_t>(type);
    return index < kTypes ? m_pStates[index] : nullptr;
}

void Container::Install(Packet::ActionType type, IState* state)
{
    const auto index = static_cast<std::uint32_t>(type);
    if (index >= kTypes) {
        delete state;
        return;
    }
    delete m_pStates[index];
    m_pStates[index] = state;
}

} // namespace Framework::Article::Action::State
