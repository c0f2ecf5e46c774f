/*
 * Puts the connection model's interface in front of one Memento, which holds the session facts and
 * does the work. Messages go to it first, and the getters read its fields at the moment of the
 * call.
 */
#include "module/modelcenter/connect/provider.h"

#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/message/statemsg.h"
#include "share/logicobject/creature/ipc.h"

namespace Model::Connect {

Provider::Provider() : m_pMemento(std::make_unique<Memento>()) {}

Provider::~Provider() = default;

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (m_pMemento->OnMessage(message))
        return true;
    // A Scene::Game message that nothing in the memento took starts the login flow.
    if (message == nullptr || message->GetType() != Model::Message::Scene::Game::kType)
        return false;
    m_pMemento->Start();
    return true;
}

const IConnect::ServerSelection& Provider::GetServerSelection() const { return m_pMemento->m_Selection; }

std::uint32_t Provider::GetSerialKey() const { return m_pMemento->m_dwSerialKey; }

std::uint16_t Provider::GetMapId() const
{
    return m_pMemento->MapIndex();
}

// Null until a character is set and again after its release; the PC factory keeps ownership.
Framework::Creature::IPC* Provider::GetCharacter() const { return m_pMemento->m_pCharacter; }

std::uint8_t Provider::GetLoginFlag() const { return m_pMemento->m_byLoginFlag; }

bool Provider::IsGameMaster() const { return m_pMemento->m_dwPrivilege == kGameMaster; }

std::uint32_t Provider::GetPrivilege() const { return m_pMemento->m_dwPrivilege; }

} // namespace Model::Connect
