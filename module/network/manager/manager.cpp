#include "module/network/manager/manager.h"

namespace Network::Manager {

Provider::Provider(Platform::WindowHandle window) : m_window(window)
{
    Platform::SetTimer(m_window, kTimerId, 1);
    Register(this);
}

Provider::~Provider()
{
    Unregister();
    for (const PacketRecord& record : m_received)
        delete record.packet;
    m_received.clear();
    Platform::KillTimer(m_window, kTimerId);
}

void Provider::Send(const PacketRecord& record)
{
    // No session exists yet to take the packet.
    delete record.packet;
}

PacketRecord Provider::PopReceived()
{
    if (m_received.empty())
        return PacketRecord{};
    const PacketRecord record = m_received.front();
    m_received.pop_front();
    return record;
}

bool Provider::OnWindowMessage(const WindowMessage&)
{
    return false;
}

} // namespace Network::Manager
