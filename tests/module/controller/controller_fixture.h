#pragma once
// What the message-queue tests share: a kernel that is not started but has the services the queue
// uses (message pool, clock, console) and a main window whose procedure is the kernel's; a
// network manager double; and a short text for every message the queue makes.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/controller/process.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/driverkernel/driverkernel.h"
#include "module/network/control.h"
#include "module/network/manager/manager.h"
#include "module/network/session.h"
#include "module/renderer/viewcenter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/analysis/network.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace ControllerTesting {

inline Platform::LRESULT KernelWindowProc(Platform::WindowHandle window, std::uint32_t message,
                                          Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        return IDriverKernel::ms_pInstance->WndProc(window, message, wParam, lParam);
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

using Network::GetU16;
using Network::GetU32;
using Network::PutU16;
using Network::PutU32;

// A new packet with the opcode and total length in its header.
inline Network::PacketBuffer* MakePacket(std::uint32_t opcode, std::uint16_t length = 16)
{
    return Network::PacketHeader::Make(opcode, length);
}

// The address a.b.c.d in network byte order, as it lies in memory on the program's platform.
constexpr std::uint32_t Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(c) << 16 |
           static_cast<std::uint32_t>(d) << 24;
}

// A session that only stands for its identity, its peer and its clock reference; the network
// event source never calls a session itself.
class FakeSession final : public Network::ISession {
public:
    FakeSession(std::uint32_t peerAddress, std::uint16_t peerPort, Network::TimeSync clock = {})
        : address(peerAddress), port(peerPort), sync(clock)
    {
    }
    void Open(const Network::Session::Binding&) override {}
    void Close(std::uint32_t) override {}
    Network::TimeSync GetTimeSync() override { return sync; }
    std::uint32_t GetServerTime() override { return 0; }
    std::uint32_t GetLastSync() override { return 0; }
    void Send(Network::PacketBuffer* packet) override { delete packet; }
    void OnWritable(const Network::Session::Binding&) override {}
    bool OnReadable(const Network::Session::Binding&) override { return false; }
    bool Tick() override { return false; }

    // The notice of this session reporting itself established with its peer.
    Network::PacketBuffer* Established() const
    {
        Network::PacketBuffer* packet = MakePacket(Network::Control::kEstablished, Network::Control::kEstablishedLength);
        PutU32(*packet, Network::Control::kPeerAddressAt, address);
        PutU16(*packet, Network::Control::kPeerPortAt, port);
        return packet;
    }

    std::uint32_t address;
    std::uint16_t port;
    Network::TimeSync sync;
};

// Keeps a copy of every packet it is sent and hands out the pairs a test gives it.
class FakeNetworkManager final : public Network::IManager {
public:
    struct Sent {
        Network::ISession* session;
        Network::PacketBuffer packet;
    };

    FakeNetworkManager() { Register(this); }
    ~FakeNetworkManager() override
    {
        Unregister();
        for (const Network::PacketRecord& record : received)
            delete record.packet;
    }
    void Send(const Network::PacketRecord& record) override
    {
        sent.push_back(Sent{record.session, *record.packet});
        delete record.packet;
    }
    Network::PacketRecord PopReceived() override
    {
        if (received.empty())
            return Network::PacketRecord{};
        const Network::PacketRecord record = received.front();
        received.pop_front();
        return record;
    }
    void PushReceived(const Network::PacketRecord& record) override { received.push_back(record); }
    Network::TimeSync GetTimeSync(Network::ISession* session) override
    {
        return session != nullptr ? session->GetTimeSync() : Network::TimeSync{};
    }
    bool OnWindowMessage(const Network::WindowMessage&) override { return false; }

    // Lists a packet (or a notice) of the session as received.
    void Receive(Network::ISession* session, Network::PacketBuffer* packet)
    {
        received.push_back(Network::PacketRecord{session, packet});
    }

    std::vector<Sent> sent;
    std::deque<Network::PacketRecord> received;
};

// Packet statistics that write down what they are asked to do.
class RecordingAnalysis final : public Framework::System::Support::Analysis::INetwork {
public:
    explicit RecordingAnalysis(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~RecordingAnalysis() override { Unregister(); }
    void SetInterval(std::uint32_t milliseconds) override { m_log.push_back("interval " + std::to_string(milliseconds)); }
    void Save() override { m_log.push_back("save"); }
    void CountSend(const Network::PacketBuffer& packet) override { m_log.push_back(Util::Format("send %X", GetU32(packet, 12))); }
    void CountReceive(const Network::PacketBuffer& packet) override
    {
        m_log.push_back(Util::Format("receive %X", GetU32(packet, 12)));
    }
    void Tick() override { m_log.push_back("tick"); }

private:
    std::vector<std::string>& m_log;
};

// A short text for a message, for comparing what was dispatched.
inline std::string Describe(const Framework::System::IMessage* message)
{
    using namespace Controller::Message::Network;
    const auto mouse = [](const char* what, const MouseRecord& state) {
        return Util::Format("%s %d,%d from %d,%d mods %u", what, state.x, state.y, state.previousX, state.previousY,
                            state.modifiers);
    };
    if (const auto* event = dynamic_cast<const CMouseEventMsgInDS*>(message)) {
        static const char* const kinds[] = {"state", "ldown", "lup", "rdown", "rup", "mdown", "mup"};
        return mouse(event->m_dwKind < 7 ? kinds[event->m_dwKind] : "?", event->m_State);
    }
    if (const auto* wheel = dynamic_cast<const CMouseWheelMsgInDS*>(message))
        return mouse(Util::Format("wheel %d", wheel->GetDelta()).c_str(), wheel->m_State);
    if (const auto* cursor = dynamic_cast<const CMouseCursorMsg*>(message))
        return Util::Format("cursor %d,%d", cursor->m_nX, cursor->m_nY);
    if (const auto* tick = dynamic_cast<const CTimeMsg*>(message))
        return Util::Format("tick %u game %u server %u", tick->m_dwElapsed, tick->m_dwGameTime, tick->m_dwServerTime);
    if (const auto* key = dynamic_cast<const CKeyDownMsg*>(message))
        return Util::Format("keydown %u", key->m_dwKey);
    if (const auto* key = dynamic_cast<const CKeyUpMsg*>(message))
        return Util::Format("keyup %u", key->m_dwKey);
    if (const auto* character = dynamic_cast<const CCharMsg*>(message))
        return Util::Format("char %u", character->m_dwChar);
    if (dynamic_cast<const CCharEscapeMsgInDS*>(message) != nullptr)
        return "escape";
    if (const auto* result = dynamic_cast<const CImeResultStrMsg*>(message))
        return "result " + result->m_strText;
    if (const auto* composition = dynamic_cast<const CImeCompStrMsg*>(message))
        return "composition " + composition->m_strText;
    if (const auto* packet = dynamic_cast<const CReceivePacketMsg*>(message))
        return Util::Format("receive %X", packet->m_dwOpcode);
    if (const auto* result = dynamic_cast<const ConnectResult*>(message))
        return Util::Format("connect result %d", result->m_nResult);
    if (dynamic_cast<const Disconnected*>(message) != nullptr)
        return "disconnected";
    if (const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message))
        return "command " + command->line;
    return Util::Format("message %X", message->GetType());
}

class ControllerTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        // The kernel deletes these three with itself.
        new Framework::System::Message::Allocator();
        new Framework::System::Time::Provider();
        new Framework::System::Support::Console::Provider();

        Platform::WindowClass windowClass;
        windowClass.procedure = KernelWindowProc;
        windowClass.className = "Renderer";
        Platform::RegisterClass(windowClass);
        window = Platform::CreateWindowEx(0, "Renderer", "Talmire", Platform::WS_VISIBLE, 0, 0, 800, 600, 0, 0);
        ASSERT_NE(window, 0u);
        kernel->GetPropertyManager()->SetValue("WindowHandle",
                                               Util::Format("%lX", static_cast<unsigned long>(window)));
    }

    void TearDown() override
    {
        kernel.reset();
        PlatformTest::TearDown();
    }

    // The lines on the console display.
    std::vector<std::string> ConsoleLines() const
    {
        std::vector<std::string> lines;
        auto* display = Framework::System::Support::IConsole::ms_pInstance->GetDisplay();
        for (std::uint32_t i = 0; i < display->GetLineCount(); ++i)
            lines.push_back(display->GetLine(i));
        return lines;
    }

    std::unique_ptr<CDriverKernel> kernel;
    Platform::WindowHandle window = 0;
};

// The first handler of the main loop: writes down every message it is offered and takes none.
class Recorder final : public IViewCenter {
public:
    Recorder(std::vector<std::string>& seen, std::function<void(const std::string&)>& hook)
        : m_seen(seen), m_hook(hook)
    {
    }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        const std::string text = Describe(message);
        m_seen.push_back(text);
        if (m_hook)
            m_hook(text);
        return false;
    }
    void RenderFrame() override {}

private:
    std::vector<std::string>& m_seen;
    std::function<void(const std::string&)>& m_hook;
};

// The program's message queue under the main loop, with a recorder as the only other handler.
class PassTest : public ControllerTest {
protected:
    class Parts final : public Framework::Controller::Process::Provider::Parts {
    public:
        explicit Parts(PassTest& test) : m_test(test) {}
        void StartResourceManager() override {}
        IViewCenter* CreateViewCenter() override { return new Recorder(m_test.seen, m_test.onMessage); }
        IModelCenter* CreateModelCenter() override { return nullptr; }
        IMssMgr* CreateSoundManager() override { return nullptr; }
        void StopResourceManager() override {}

    private:
        PassTest& m_test;
    };

    void SetUp() override
    {
        ControllerTest::SetUp();
        process = std::make_unique<Framework::Controller::Process::Provider>(&parts);
        process->Init();
    }

    void TearDown() override
    {
        process.reset();
        ControllerTest::TearDown();
    }

    // Runs one pass of the main loop; returns the messages it dispatched.
    std::vector<std::string> Pass()
    {
        seen.clear();
        process->RunOnce();
        return seen;
    }

    // The messages of one pass without the state, cursor and tick messages that every pass makes.
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        for (const std::string& text : Pass()) {
            if (text.rfind("state ", 0) != 0 && text.rfind("cursor ", 0) != 0 && text.rfind("tick ", 0) != 0)
                events.push_back(text);
        }
        return events;
    }

    std::vector<std::string> seen;
    std::function<void(const std::string&)> onMessage;
    Parts parts{*this};
    std::unique_ptr<Framework::Controller::Process::Provider> process;
};

} // namespace ControllerTesting
