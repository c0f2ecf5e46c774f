#include "module/modelcenter/model2/actor/state/states.h"

namespace Framework::ModelCenter::Model2::Actor::State {

void Queued::ExecuteFront()
{
    if (!m_Commands.empty())
        m_Commands.front()->Execute();
}

bool Queued::IsFrontRunning() const { return m_Commands.empty() || m_Commands.front()->IsRunning(); }

void Queued::PushBack(ICommand* command)
{
    if (command != nullptr)
        m_Commands.emplace_back(command);
}

ICommand* Queued::Front() const { return m_Commands.empty() ? nullptr : m_Commands.front().get(); }

bool Queued::PopFront()
{
    if (m_Commands.empty())
        return false;
    m_Commands.front().release();
    m_Commands.pop_front();
    return true;
}

void Queued::Append(std::span<ICommand* const> commands)
{
    for (ICommand* command : commands)
        PushBack(command);
}

void Remote2::Append(std::span<ICommand* const> commands)
{
    for (ICommand* command : commands)
        delete command;
}

} // namespace Framework::ModelCenter::Model2::Actor::State
