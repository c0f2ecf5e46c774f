#pragma once
// The thin front through which the network event source sends to and receives from the network
// manager.

#include "framework/common/singleton.h"
#include "module/network/packet.h"
#include "module/network/session.h"

namespace Framework::Controller::Support::Network {

class IFacade : public Framework::Common::Singleton<IFacade> {
public:
    virtual ~IFacade() = default;
    // Hands the packet to the network manager, which takes ownership.
    virtual void Send(const ::Network::PacketRecord& record) = 0;
    // The oldest received record from the network manager; {null, null} when none.
    virtual ::Network::PacketRecord Receive() = 0;
    // The session's clock reference; zeros when the session is gone or there is no manager.
    virtual ::Network::TimeSync GetTimeSync(::Network::ISession* session) = 0;
};

} // namespace Framework::Controller::Support::Network

namespace Framework::Controller::Support::Network::Facade {

class Provider : public IFacade {
public:
    Provider();
    ~Provider() override;
    void Send(const ::Network::PacketRecord& record) override;
    ::Network::PacketRecord Receive() override;
    ::Network::TimeSync GetTimeSync(::Network::ISession* session) override;
};

} // namespace Framework::Controller::Support::Network::Facade
