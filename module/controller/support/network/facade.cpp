/*
 * Forwards sends, receives and clock queries to the network manager, looking up its instance on
 * each call so that the manager may come and go while the facade lives.
 */
#include "module/controller/support/network/facade.h"

#include "module/network/manager/manager.h"

namespace Framework::Controller::Support::Network::Facade {

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

void Provider::Send(const ::Network::PacketRecord& record)
{
    // The facade has already taken ownership of the packet, so without a manager to pass it to, it
    // must free it here or the packet would leak.
    if (::Network::IManager::ms_pInstance == nullptr) {
        delete record.packet;
        return;
    }
    ::Network::IManager::ms_pInstance->Send(record);
}

::Network::PacketRecord Provider::Receive()
{
    if (::Network::IManager::ms_pInstance == nullptr)
        return ::Network::PacketRecord{};
    return ::Network::IManager::ms_pInstance->PopReceived();
}

::Network::TimeSync Provider::GetTimeSync(::Network::ISession* session)
{
    if (::Network::IManager::ms_pInstance == nullptr)
        return ::Network::TimeSync{};
    return ::Network::IManager::ms_pInstance->GetTimeSync(session);
}

} // namespace Framework::Controller::Support::Network::Facade
