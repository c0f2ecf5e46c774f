#pragma once
// One connection of the network manager as the rest of the program sees it.

#include <cstdint>

#include "module/system/time/time.h"

namespace Network {

class ISession {
public:
    virtual ~ISession() = default;
    // Fills the record with the session's clock synchronisation and returns it.
    virtual Framework::System::TimeSync& GetTimeSync(Framework::System::TimeSync& sync) = 0;
    // The peer's address, in network byte order (as a connect request carries it).
    virtual std::uint32_t GetPeerAddress() const = 0;
    // The peer's port.
    virtual std::uint16_t GetPeerPort() const = 0;
};

} // namespace Network
