#pragma once
// The connection control messages between the packet sender, the network event source and the
// connection model.

#include <cstdint>

#include "module/system/message/message.h"

namespace Controller::Message::Network {

// Asks for a connection to the server.
class Connect final : public Framework::System::Message::Heap<0x80000000> {
public:
    Connect(std::uint32_t address, std::uint16_t port) : m_dwAddress(address), m_wPort(port) {}

    std::uint32_t m_dwAddress;  // network byte order
    std::uint16_t m_wPort;
};

// The outcome of the last connect request.
class ConnectResult final : public Framework::System::Message::Heap<0x80000001> {
public:
    static constexpr std::int32_t kConnected = 0;
    static constexpr std::int32_t kFailed = 1;

    explicit ConnectResult(std::int32_t result) : m_nResult(result) {}

    std::int32_t m_nResult;
};

// Asks for the current connection to be closed.
class Disconnect final : public Framework::System::Message::Heap<0x80000002> {
};

// The current connection was closed.
class Disconnected final : public Framework::System::Message::Heap<0x80000003> {
};

} // namespace Controller::Message::Network
