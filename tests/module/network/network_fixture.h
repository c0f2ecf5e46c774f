#pragma once
// What the network tests share: a clock the test sets, a window whose procedure hands every
// message to the network manager, the manager itself over the in-memory sockets, and the server's
// side of the protocol to talk to it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "module/network/control.h"
#include "module/network/manager/manager.h"
#include "module/network/session.h"
#include "module/network/socket/tcpasyncselect.h"
#include "module/system/time/time.h"
#include "platform/socket.h"
#include "platform/window.h"
#include "platform_fixture.h"
#include "tools/demo/peer.h"

namespace NetworkTesting {

// A frame clock whose readings the test sets.
class ManualClock final : public Framework::System::Time::Readings {
public:
    ManualClock() { Register(this); }
    ~ManualClock() override { Unregister(); }
    void Set(std::uint32_t gameTime) { m_dwGameTime = gameTime; }
    void SetRaw(std::uint32_t rawTime) { m_dwRawTime = rawTime; }
    void SetServerTime(const Framework::System::TimeSync&) override {}
    void SetReference(const Framework::System::TimeSync&) override {}
    void Update() override {}
    std::uint32_t GetLiveTime() const override { return m_dwGameTime; }
};

inline Platform::LRESULT ManagerWindowProc(Platform::WindowHandle window, std::uint32_t message, Platform::WPARAM wParam,
                                           Platform::LPARAM lParam)
{
    if (Network::IManager::ms_pInstance != nullptr &&
        Network::IManager::ms_pInstance->OnWindowMessage({message, wParam, lParam}))
        return 0;
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

// The peer of every connect.
constexpr std::uint32_t kPeerAddress = 0x0302010Au;  // 10.1.2.3 as it lies in memory
constexpr std::uint16_t kPeerPort = 7000;

class NetworkTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        clock = std::make_unique<ManualClock>();
        clock->Set(1000);
        Platform::WindowClass windowClass;
        windowClass.procedure = ManagerWindowProc;
        windowClass.className = "NetworkTest";
        Platform::RegisterClass(windowClass);
        window = Platform::CreateWindowEx(0, "NetworkTest", "network", 0, 0, 0, 100, 100, 0, 0);
        ASSERT_NE(window, 0u);
        manager = std::make_unique<Network::Manager::Provider>(window);
    }

    void TearDown() override
    {
        manager.reset();
        clock.reset();
        PlatformTest::TearDown();
    }

    // Dispatches every queued window message (the socket events); the timer never comes due, as
    // the window system's clock stands still.
    void Pump()
    {
        Platform::Msg msg;
        while (Platform::PeekMessage(msg, 0, 0, 0, Platform::PM_REMOVE))
            Platform::DispatchMessage(msg);
    }

    // The network tick at the game time.
    void TickAt(std::uint32_t time, Platform::WPARAM timerId = Network::Manager::kTimerId)
    {
        clock->Set(time);
        EXPECT_FALSE(manager->OnWindowMessage({Platform::WM_TIMER, timerId, 0}));
    }

    // Asks the manager for a connect to the peer; answers the new socket.
    Platform::SocketHandle AskToConnect(std::uint32_t address = kPeerAddress, std::uint16_t port = kPeerPort)
    {
        Network::PacketBuffer* packet =
            Network::PacketHeader::Make(Network::Control::kConnect, Network::Control::kConnectLength);
        Network::PutU32(*packet, Network::Control::kConnectAddressAt, address);
        Network::PutU16(*packet, Network::Control::kConnectPortAt, port);
        manager->Send(Network::PacketRecord{nullptr, packet});
        return sockets->Made().empty() ? Platform::INVALID_SOCKET : sockets->Made().back();
    }

    // Connects and lets the session send its hello; answers the socket.
    Platform::SocketHandle Open()
    {
        const Platform::SocketHandle socket = AskToConnect();
        sockets->CompleteConnect(socket);
        Pump();
        return socket;
    }

    // What the client wrote since, cut into packets by the server's side.
    std::vector<Network::PacketBuffer> Written(Platform::SocketHandle socket)
    {
        return peer.Feed(sockets->TakeWritten(socket));
    }

    // Hands the client bytes from the server and lets it read them.
    void Deliver(Platform::SocketHandle socket, const std::vector<std::uint8_t>& bytes)
    {
        sockets->Deliver(socket, bytes);
        Pump();
    }
    void Deliver(Platform::SocketHandle socket, const Network::PacketBuffer& packet)
    {
        Deliver(socket, peer.Encode(packet));
    }

    // Opens a session and completes the hello at open + 40; answers the socket and leaves the
    // Established report on the list.
    Platform::SocketHandle Establish()
    {
        const Platform::SocketHandle socket = Open();
        Written(socket);
        clock->Set(1040);
        Deliver(socket, peer.TakeOutgoing());
        Written(socket);
        return socket;
    }

    // Pops every record of the received list.
    std::vector<Network::PacketRecord> Received()
    {
        std::vector<Network::PacketRecord> records;
        for (Network::PacketRecord record = manager->PopReceived(); record.packet != nullptr;
             record = manager->PopReceived())
            records.push_back(record);
        return records;
    }

    // The opcodes of the records popped, and the records' packets released.
    std::vector<std::uint32_t> ReceivedOpcodes()
    {
        std::vector<std::uint32_t> opcodes;
        for (const Network::PacketRecord& record : Received()) {
            opcodes.push_back(Network::PacketHeader::GetOpcode(*record.packet));
            delete record.packet;
        }
        return opcodes;
    }

    // Pops the Established report and answers its session.
    Network::ISession* EstablishedSession()
    {
        Network::ISession* session = nullptr;
        for (const Network::PacketRecord& record : Received()) {
            if (Network::PacketHeader::GetOpcode(*record.packet) == Network::Control::kEstablished)
                session = record.session;
            delete record.packet;
        }
        return session;
    }

    bool IsOpen(Platform::SocketHandle socket) const
    {
        const auto* record = sockets->Find(socket);
        return record != nullptr && record->open;
    }

    std::unique_ptr<ManualClock> clock;
    Platform::WindowHandle window = 0;
    std::unique_ptr<Network::Manager::Provider> manager;
    Demo::PeerProtocol peer;
};

} // namespace NetworkTesting
