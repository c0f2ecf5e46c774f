#pragma once
// What the connection model's tests share: an unstarted kernel whose message sink writes down
// and keeps what is posted, a clock the test steps, the program's packet sender, login servers and
// channels, a text table that names each text by its numbers, and the memento.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/modelcenter/connect/command/request.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/state/states.h"
#include "module/modelcenter/scene/iscenemodel.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/modelcenter/server/serverlist.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "numbered_text.h"
#include "set_clock.h"
#include "sheet.h"

namespace ConnectTesting {

// The kernel's message sink: writes down what is posted, in order, and keeps the messages.
class Sink final : public IEventListener {
public:
    ~Sink() override { Clear(); }
    void Post(Framework::System::IMessage* message) override
    {
        namespace Msg = Controller::Message::Network;
        if (const auto* connect = dynamic_cast<const Msg::Connect*>(message))
            posted.push_back(Util::Format("connect %08X:%u", connect->m_dwAddress, connect->m_wPort));
        else if (const auto* send = dynamic_cast<const CSendPacketMsg*>(message))
            posted.push_back(Util::Format("send %08X", Network::PacketHeader::GetOpcode(*send->m_pPacket)));
        else if (dynamic_cast<const Msg::Disconnect*>(message) != nullptr)
            posted.push_back("disconnect");
        else
            posted.push_back(Util::Format("message %08X", message->GetType()));
        messages.push_back(message);
    }
    // The packets sent, in order.
    std::vector<Network::PacketBuffer> Sent() const
    {
        std::vector<Network::PacketBuffer> sent;
        for (Framework::System::IMessage* message : messages) {
            if (const auto* send = dynamic_cast<const CSendPacketMsg*>(message))
                sent.push_back(*send->m_pPacket);
        }
        return sent;
    }
    void Clear()
    {
        for (Framework::System::IMessage* message : messages)
            delete message;
        messages.clear();
        posted.clear();
    }

    std::vector<std::string> posted;
    std::vector<Framework::System::IMessage*> messages;  // owned
};

using ::NumberedText;

constexpr std::uint32_t kLoginAddress = 0x0100007Fu;  // 127.0.0.1 as it lies in memory
constexpr std::uint16_t kLoginPort = 5000;
constexpr std::uint32_t kGameAddress = 0x0200007Fu;  // 127.0.0.2
constexpr std::uint16_t kGamePort = 6000;

// The connection model's world over a table fixture (TableTest or one built on it).
template <typename Base>
class ConnectTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        new Framework::System::Message::Allocator();  // the kernel deletes it
        kernel->SetMsgSink(&sink);
        clock = new SetClock();
        clock->Set(10000);
        selector.InstallSender();
        BytesReader logins(SheetWriter()
                               .Row({"ListGroup", "Id", "Address", "Port"})
                               .Row({"1", "1", "127.0.0.1", "5000"})
                               .Text());
        loginList.Load(&logins);
        BytesReader channels(SheetWriter()
                                 .Row({"ListGroup", "Channel", "Address", "Port", "Name"})
                                 .Row({"1", "3", "127.0.0.2", "6000", "Third"})
                                 .Text());
        channelList.Load(&channels);
        memento = std::make_unique<Model::Connect::Memento>();
    }

    void TearDown() override
    {
        memento.reset();
        sink.Clear();
        kernel.reset();
        Base::TearDown();
    }

    // Offers the message to the memento; answers whether it was taken.
    bool Offer(Framework::System::IMessage&& message) { return memento->OnMessage(&message); }
    bool Offer(Framework::System::IMessage& message) { return memento->OnMessage(&message); }
    // Steps the clock and offers a tick of the elapsed time.
    void Tick(std::uint32_t elapsed)
    {
        now += elapsed;
        clock->Set(now);
        CTimeMsg tick(elapsed, now, now);
        EXPECT_FALSE(memento->OnMessage(&tick));
    }
    // A received packet of the length with u32 fields (host order) from 16.
    static CReceivePacketMsg Received(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {})
    {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, length);
        for (std::size_t i = 0; i < fields.size(); ++i)
            Network::PutU32(*packet, 16 + 4 * i, fields[i]);
        return CReceivePacketMsg(opcode, packet);
    }
    bool Answer(std::uint32_t opcode, std::uint16_t length, std::vector<std::uint32_t> fields = {})
    {
        CReceivePacketMsg message = Received(opcode, length, std::move(fields));
        return Offer(message);
    }
    // Offers the connect result, or the notice that the connection closed.
    void Connected(std::int32_t result = 0) { Offer(Controller::Message::Network::ConnectResult(result)); }
    void Disconnected() { Offer(Controller::Message::Network::Disconnected()); }

    std::string SceneName() const { return memento->GetScene() != nullptr ? memento->GetScene()->GetName() : ""; }
    bool IsMessageShown() { return memento->GetMessageWnd().IsShown(); }
    std::string MessageText() { return memento->GetMessageWnd().GetMessage(); }
    Model::Connect::Error FailedWith(Model::Connect::IState::ICommand& command) { return command.GetError(); }

    // Every debug line seen so far, joined, to look for secrets.
    std::string AllOutput() const
    {
        std::string all;
        for (const std::string& line : this->debugOutput)
            all += line + "\n";
        for (const std::string& line : this->diagnostics)
            all += line + "\n";
        return all;
    }

    Sink sink;
    std::unique_ptr<CDriverKernel> kernel;
    SetClock* clock = nullptr;  // the kernel deletes it
    std::uint32_t now = 10000;
    CSenderSelector selector;
    Framework::Model::Server::Login::Provider loginList;
    Framework::Model::Server::Channel::Provider channelList;
    NumberedText text;
    std::unique_ptr<Model::Connect::Memento> memento;
};

using ConnectTest = ConnectTestOn<TableTest>;

} // namespace ConnectTesting
