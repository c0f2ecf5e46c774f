/*
 * Carries out the command queue, the disposal of commands by states without one, and the ground
 * state's derived values. Queued owns a command from PushBack until PopFront; CGroundState works
 * out sector and height from its position on each call.
 */
#include "module/modelcenter/model2/actor/state/states.h"

#include "module/modelcenter/model2/actor/decodedaction.h"
#include "share/collision/facade.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor::State {

void Queued::ExecuteFront()
{
    if (!m_Commands.empty())
        m_Commands.front()->Execute();
}

// An empty queue counts as running; Front returning null tells the two cases apart.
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
    // Gives up ownership without deleting, so the command now belongs to whoever took it from
    // Front before this call.
    m_Commands.front().release();
    m_Commands.pop_front();
    return true;
}

void Queued::Append(std::span<ICommand* const> commands)
{
    for (ICommand* command : commands)
        PushBack(command);
}

void Unqueued::Append(std::span<ICommand* const> commands)
{
    for (ICommand* command : commands)
        delete command;
}

CGroundState::CGroundState() : Unqueued(1.5f, 0)
{
    SetDirection({0.0f, 1.0f});
}

std::uint16_t CGroundState::GetSector() const { return SectorAt(GetPosition()); }

// With the ground at 3.0 and a placement value of 0.5 this gives 3.5.
float CGroundState::GetHeight() const
{
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::ms_pInstance;
    const Platform::Vector2 position = GetPosition();
    const float ground = facade != nullptr ? facade->GetHeight({position.x, position.y}) : 0.0f;
    return ground + GetPlacementValue();
}

} // namespace Framework::ModelCenter::Model2::Actor::State
