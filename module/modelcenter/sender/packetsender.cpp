/*
 * Turns requests to connect, send or disconnect into kernel messages, and routes such requests to
 * whichever sender is currently selected. The map owns the senders while the selection is only a
 * second pointer to one of its entries, so code that deletes or replaces an entry must also reset
 * the selection. Until a sender has been installed and selected, requests go nowhere.
 */
#include "module/modelcenter/sender/packetsender.h"

#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"

bool CPacketSender::OnMessage(Framework::System::IMessage*) { return false; }

void CPacketSender::Connect(std::uint32_t address, std::uint16_t port)
{
    PostMessageToKernel(new Controller::Message::Network::Connect(address, port));
}

void CPacketSender::Send(Network::PacketBuffer* packet) { PostMessageToKernel(new CSendPacketMsg(packet)); }

void CPacketSender::Disconnect() { PostMessageToKernel(new Controller::Message::Network::Disconnect()); }

CSenderSelector::~CSenderSelector()
{
    m_pSelected = nullptr;
    for (const auto& [key, sender] : m_Senders)
        delete sender;
    m_Senders.clear();
}

void CSenderSelector::InstallSender()
{
    if (m_Senders.find(0) == m_Senders.end())
        m_Senders[0] = new CPacketSender();
    Select(0);
}

void CSenderSelector::InstallSender(std::int32_t key, IPacketSender* sender)
{
    // Indexing creates a null entry for a new key, so the delete below does nothing on first use.
    IPacketSender*& stored = m_Senders[key];
    // Installing the same pointer again must not delete it, since it is about to be stored and
    // selected.
    if (stored != sender)
        delete stored;
    stored = sender;
    // Selecting is needed even when this key was already selected, because the old selection may
    // point to the sender just deleted.
    Select(key);
}

void CSenderSelector::Select(std::int32_t key)
{
    auto it = m_Senders.find(key);
    m_pSelected = it == m_Senders.end() ? nullptr : it->second;
}

bool CSenderSelector::OnMessage(Framework::System::IMessage* message)
{
    return m_pSelected != nullptr && m_pSelected->OnMessage(message);
}

// The line is the caller's __LINE__, so the log tells which request found no sender.
IPacketSender* CSenderSelector::Selected(int line) const
{
    if (m_pSelected == nullptr)
        Util::FormatDebug("Empty PacketSender %s(%d)", __FILE__, line);
    return m_pSelected;
}

void CSenderSelector::Connect(std::uint32_t address, std::uint16_t port)
{
    if (IPacketSender* sender = Selected(__LINE__))
        sender->Connect(address, port);
}

void CSenderSelector::SendThroughInstance(Network::PacketBuffer* packet)
{
    if (ms_pInstance != nullptr)
        ms_pInstance->Send(packet);
    else
        delete packet;
}

void CSenderSelector::Send(Network::PacketBuffer* packet)
{
    if (IPacketSender* sender = Selected(__LINE__))
        sender->Send(packet);
    else
        delete packet;
}

void CSenderSelector::Disconnect()
{
    if (IPacketSender* sender = Selected(__LINE__))
        sender->Disconnect();
}
