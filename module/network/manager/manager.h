#pragma once
// The network manager: the sockets of the sessions, bound to the main window, and the list of
// received packets and control notices.

#include <cstdint>
#include <deque>

#include "module/network/basis/singleton.h"
#include "module/network/packet.h"
#include "platform/window.h"

namespace Network {

// A window message as the manager sees it.
struct WindowMessage {
    std::uint32_t message = 0;
    Platform::WPARAM wParam = 0;
    Platform::LPARAM lParam = 0;
};

class IManager : public Basis::ISingleton<IManager> {
public:
    // Takes ownership of the packet: control packets are run by the manager, the others go to
    // the session's send operation.
    virtual void Send(const PacketRecord& record) = 0;
    // The oldest received {session, packet} pair, {null, null} when none; the caller owns it.
    virtual PacketRecord PopReceived() = 0;
    // Consumes the socket layer's notifications; ticks the sessions on the timer (not consumed).
    virtual bool OnWindowMessage(const WindowMessage& message) = 0;
};

} // namespace Network

namespace Network::Manager {

constexpr std::uintptr_t kTimerId = 24;

class Provider : public IManager {
public:
    // Binds the manager to the window and starts its 1 ms timer there.
    explicit Provider(Platform::WindowHandle window);
    // Deletes the packets still listed and stops the timer.
    ~Provider() override;

    void Send(const PacketRecord& record) override;
    PacketRecord PopReceived() override;
    bool OnWindowMessage(const WindowMessage& message) override;

private:
    Platform::WindowHandle m_window;
    std::deque<PacketRecord> m_received;
};

} // namespace Network::Manager
