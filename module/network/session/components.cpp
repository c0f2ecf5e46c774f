// The parts of a session, the session object, the factory and the initial key.

#include <cctype>
#include <string>

#include "framework/common/check.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/network/manager/manager.h"
#include "module/network/session/components.h"
#include "module/network/session/factory.h"
#include "module/network/socket.h"

namespace Network::Session {

std::array<std::uint8_t, 2> InitialKey()
{
    if (IDriverKernel::ms_pInstance == nullptr)
        return kDefaultKey;
    return KeyFromText(IDriverKernel::ms_pInstance->GetPropertyManager()->GetValue(kKeyProperty));
}

std::array<std::uint8_t, 2> KeyFromText(const std::string& text)
{
    if (text.empty())
        return kDefaultKey;
    // The cast matters: isxdigit is undefined for a negative char.
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // With exactly four hex digits, stoul cannot throw and the value fits 16 bits. A prefixed text
    // such as "0x1F" fails here, since x is no hex digit.
    if (text.size() != 4 || !isHex(text[0]) || !isHex(text[1]) || !isHex(text[2]) || !isHex(text[3])) {
        REPORT_CHECK();
        return kDefaultKey;
    }
    // The first two digits give the first key byte: "1A2B" becomes {0x1A, 0x2B}.
    const unsigned long value = std::stoul(text, nullptr, 16);
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

void Dissembler::Enqueue(PacketBuffer* packet)
{
    // Read now and kept in the entry, because Encode leaves the header big-endian and scrambled,
    // where GetLength no longer works.
    const std::uint32_t length = PacketHeader::GetLength(*packet);
    if (length < kHeaderSize || length > kPacketSize) {
        // A packet whose length does not fit its buffer cannot be written.
        REPORT_CHECK();
        delete packet;
        return;
    }
    // An unsequenced packet repeats the counter's current value. After a reset, a ping carries 0,
    // the next sequenced packet 1, and a ping after that 1 again.
    if (PacketHeader::IsSequenced(*packet))
        ++m_wSequence;
    // Number and key are fixed here, not at the write, so packets must leave in queue order and a
    // later key change does not affect those already queued.
    m_Memento.cipher->Encode(m_wSequence, *packet);
    m_List.push_back(Entry{packet, length});
}

bool Dissembler::Next()
{
    if (m_Current.packet != nullptr || m_List.empty())
        return m_Current.packet != nullptr;
    m_Current = m_List.front();
    m_List.pop_front();
    return true;
}

void Dissembler::Release()
{
    delete m_Current.packet;
    m_Current = Entry{};
}

void Dissembler::Clear()
{
    Release();
    for (const Entry& entry : m_List)
        delete entry.packet;
    m_List.clear();
}

void Sender::Flush()
{
    // A packet already being written is left alone, so its progress count survives; Continue
    // resumes it.
    if (m_Memento.dissembler->Current() == nullptr && m_Memento.dissembler->Next()) {
        m_dwWritten = 0;
        Continue();
    }
}

void Sender::Continue()
{
    Dissembler& queue = *m_Memento.dissembler;
    while (PacketBuffer* packet = queue.Current()) {
        const std::uint32_t length = queue.CurrentLength();
        // The length goes in as the bytes offered and comes back as the bytes taken. With 60 of
        // 100 bytes written, 40 are offered; if 30 are taken, the count becomes 90 and the loop
        // stops.
        IoBuffer rest{length - m_dwWritten, packet->bytes + m_dwWritten};
        m_Memento.binding.socket->Send(m_Memento.binding.handle, rest);
        m_dwWritten += rest.length;
        if (m_dwWritten < length)
            return;  // the rest when the socket can take bytes again
        queue.Release();
        m_dwWritten = 0;
        queue.Next();
    }
}

void Sender::Clear()
{
    // Only the current packet goes; those still queued stay until Dissembler::Clear.
    m_Memento.dissembler->Release();
    m_dwWritten = 0;
    if (m_Memento.binding.socket != nullptr)
        m_Memento.binding.socket->Close(m_Memento.binding.handle);
}

bool Assembler::Deliver(PacketBuffer* packet) { return m_Memento.state->OnPacket(packet, m_Memento); }

bool Receiver::Read()
{
    ICipher& codec = *m_Memento.cipher;
    for (;;) {
        IoBuffer* free = codec.GetReceiveBuffer();
        if (free == nullptr)
            return false;
        const bool received = m_Memento.binding.socket->Receive(m_Memento.binding.handle, *free);
        // Decode sees only committed bytes, so this comes before it. The descriptor's length is
        // still needed below.
        codec.CommitReceived();
        if (!received)
            return false;
        // A successful receive of no bytes means that nothing more waits, which ends the read
        // normally.
        if (free->length == 0)
            return true;
        // One receive can complete several packets: 60 bytes may hold three of 20. An incomplete
        // tail stays in the codec for the next receive.
        while (PacketBuffer* packet = codec.Decode()) {
            if (!m_Memento.assembler->Deliver(packet))
                return false;
        }
        // Decode answers null both for an incomplete packet and for a broken stream; this tells
        // them apart.
        if (codec.IsBroken()) {
            REPORT_CHECK();
            return false;
        }
    }
}

void QueueAndFlush(PacketBuffer* packet, Memento& memento)
{
    memento.dissembler->Enqueue(packet);
    memento.sender->Flush();
}

void Report(PacketBuffer* packet, Memento& memento)
{
    // Without a manager no list can own the packet, so it is released here.
    if (IManager::ms_pInstance == nullptr) {
        delete packet;
        return;
    }
    IManager::ms_pInstance->PushReceived(PacketRecord{memento.session, packet});
}

// The parts keep references into m_Memento, which is declared first and so is built before them
// and destroyed after them.
Provider::Provider()
    : m_Codec(m_Memento.key), m_Dissembler(m_Memento), m_Assembler(m_Memento), m_Receiver(m_Memento),
      m_Sender(m_Memento)
{
    m_Memento.session = this;
    m_Memento.cipher = &m_Codec;
    m_Memento.dissembler = &m_Dissembler;
    m_Memento.sender = &m_Sender;
    m_Memento.receiver = &m_Receiver;
    m_Memento.assembler = &m_Assembler;
    // The factory makes the state objects in its constructor, so a session must be created after
    // that.
    m_Memento.state = State::Closed::ms_pInstance;
}

// After Destroy this object is gone; only the parameter is read, and callers must return without
// touching a member.
bool Provider::DestroyIf(bool closed)
{
    if (closed && ISession::IFactory::ms_pInstance != nullptr)
        ISession::IFactory::ms_pInstance->Destroy(this);
    return closed;
}

void Provider::Open(const Binding& binding) { m_Memento.state->Open(binding, m_Memento); }

void Provider::Close(std::uint32_t reason)
{
    // The state cleans up first, while the parts still exist; the session is then destroyed
    // whatever its state was.
    m_Memento.state->Close(reason, m_Memento);
    DestroyIf(true);
}

TimeSync Provider::GetTimeSync() { return m_Memento.state->GetTimeSync(m_Memento); }

std::uint32_t Provider::GetServerTime() { return m_Memento.state->GetServerTime(m_Memento); }

std::uint32_t Provider::GetLastSync() { return m_Memento.state->GetLastSync(m_Memento); }

void Provider::Send(PacketBuffer* packet) { m_Memento.state->Send(packet, m_Memento); }

void Provider::OnWritable(const Binding& binding) { m_Memento.state->OnWritable(binding, m_Memento); }

bool Provider::OnReadable(const Binding& binding)
{
    return DestroyIf(m_Memento.state->OnReadable(binding, m_Memento));
}

bool Provider::Tick() { return DestroyIf(m_Memento.state->Tick(m_Memento)); }

Factory::Factory()
{
    // Each state registers itself when constructed, and that instance pointer is what the
    // destructor deletes it through.
    new State::Established();
    new State::Connecting();
    new State::Closed();
    Register(this);
}

Factory::~Factory()
{
    Unregister();
    // Sessions are deleted directly, without Close, so no state code runs for them and no close is
    // reported.
    for (ISession* session : m_Sessions)
        delete session;
    m_Sessions.clear();
    delete State::Closed::ms_pInstance;
    delete State::Connecting::ms_pInstance;
    delete State::Established::ms_pInstance;
}

ISession* Factory::Create()
{
    auto* session = new Provider();
    m_Sessions.push_back(session);
    return session;
}

void Factory::Destroy(ISession* session)
{
    for (auto it = m_Sessions.begin(); it != m_Sessions.end(); ++it) {
        if (*it == session) {
            // Erased before the delete, so the list never holds a deleted session. The erase ends
            // the iterator's use, hence the return.
            m_Sessions.erase(it);
            delete session;
            return;
        }
    }
}

bool Factory::IsLive(const ISession* session) const
{
    // Only addresses are compared, so a pointer to a session already destroyed can be asked about.
    for (const ISession* live : m_Sessions) {
        if (live == session)
            return true;
    }
    return false;
}

void Factory::TickAll()
{
    for (auto it = m_Sessions.begin(); it != m_Sessions.end();) {
        ISession* session = *it;
        // Tick may destroy the session and erase its element, so the iterator moves on first.
        ++it;
        session->Tick();
    }
}

} // namespace Network::Session
