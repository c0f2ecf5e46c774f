#include "share/logicobject/article/action/state/container.h"

namespace Framework::Article::Action::State {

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
