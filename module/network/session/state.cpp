// The three session states: Closed, Connecting (the hello exchange) and Established.

#include "module/network/control.h"
#include "module/network/session/components.h"
#include "module/network/session/factory.h"
#include "module/network/socket.h"
#include "module/system/util/util.h"

namespace Network::Session {

namespace {

// A session protocol packet carrying one big-endian u32 at 16.
PacketBuffer* MakeTimePacket(std::uint32_t opcode, std::uint32_t value)
{
    // The caller owns the packet returned here; in this file it is always handed straight on to
    // QueueAndFlush.
    PacketBuffer* packet = PacketHeader::Make(opcode, kTimePacketLength);
    PutU32BE(*packet, 16, value);
    return packet;
}

// True when the echoed time lies after now (differences of the wrapping clock taken signed).
bool IsLaterThan(std::uint32_t time, std::uint32_t now) { return static_cast<std::int32_t>(now - time) < 0; }

} // namespace

// The defaults are the closed session's behaviour.
void IState::Open(const Binding&, Memento&) {}

void IState::Close(std::uint32_t, Memento&) {}

TimeSync IState::GetTimeSync(Memento&) { return TimeSync{}; }

std::uint32_t IState::GetServerTime(Memento&) { return 0; }

std::uint32_t IState::GetLastSync(Memento&) { return 0; }

// Send takes ownership of the packet, so a closed session has to delete it here or it would leak.
void IState::Send(PacketBuffer* packet, Memento&) { delete packet; }

void IState::OnWritable(const Binding&, Memento&) {}

bool IState::OnReadable(const Binding&, Memento&) { return false; }

bool IState::Tick(Memento&) { return false; }

bool IState::OnPacket(PacketBuffer* packet, Memento&)
{
    delete packet;
    return false;
}

namespace State {

// Brings the memento back to its starting values before the hello goes out. One clock reading
// serves as lastSync, from which Connecting::Tick measures the time-out, and as the time in the
// hello, whose echo later gives the round trip.
void Closed::Open(const Binding& binding, Memento& memento)
{
    const std::uint32_t now = Clock::GameTime();
    memento.binding = binding;
    const std::array<std::uint8_t, 2> key = InitialKey();
    memento.key[0] = key[0];
    memento.key[1] = key[1];
    memento.roundTrip = 0;
    memento.lastSync = now;
    memento.lastPing = now;
    memento.cipher->Init();
    memento.dissembler->ResetSequence();
    memento.sender->Reset();
    memento.state = Connecting::ms_pInstance;
    QueueAndFlush(MakeTimePacket(kOpHello, now), memento);
}

// Switches to Closed first, so that a call coming back into the session during the clean-up meets
// the closed behaviour. It posts no report of its own; Established::Close does that before calling
// it.
void Connected::Close(std::uint32_t, Memento& memento)
{
    memento.state = Closed::ms_pInstance;
    memento.sender->Clear();
    memento.dissembler->Clear();
    memento.cipher->Free();
}

void Connected::OnWritable(const Binding& binding, Memento& memento)
{
    // An event for a socket other than the one this session was opened on is ignored.
    if (binding == memento.binding)
        memento.sender->Continue();
}

bool Connected::OnReadable(const Binding& binding, Memento& memento)
{
    if (!(binding == memento.binding))
        return false;
    if (memento.receiver->Read())
        return false;
    // Goes through memento.state and not this object's own Close: should the state have become
    // Established during Read, its Close runs and posts the closed report.
    memento.state->Close(kClosedBySession, memento);
    return true;
}

bool Connecting::Tick(Memento& memento)
{
    // Until the hello reply the last synchronisation is the open.
    const std::uint32_t now = Clock::GameTime();
    // The unsigned difference stays right when the clock wraps: lastSync 0xFFFFFF00 and now 0x100
    // give 0x200, which is 512 ms.
    if (now - memento.lastSync <= kHelloTimeout)
        return false;
    Close(kClosedBySession, memento);
    return true;
}

bool Connecting::OnPacket(PacketBuffer* packet, Memento& memento)
{
    const bool accepted = PacketHeader::GetOpcode(*packet) == kOpHelloReply &&
                          PacketHeader::GetLength(*packet) >= kHelloReplyLength;
    if (!accepted) {
        delete packet;
        return false;
    }
    const std::uint32_t serverTime = GetU32BE(*packet, 16);
    const std::uint32_t echo = GetU32BE(*packet, 20);
    memento.key[0] = packet->bytes[24];
    memento.key[1] = packet->bytes[28];
    delete packet;

    const std::uint32_t now = Clock::GameTime();
    // An echo ahead of the clock would make the subtraction below wrap: echo 1005 at now 1000
    // would give a round trip of 4294967291.
    if (IsLaterThan(echo, now))
        return false;
    const std::uint32_t roundTrip = now - echo;
    memento.lastSync = now;
    // The reply is taken to have travelled for half the round trip. With serverTime 50000, echo
    // 1000 and now 1200, the round trip is 200, the server's time now is 50100 and the offset
    // 48900, which GetServerTime adds to the local clock.
    memento.offset = serverTime + roundTrip / 2 - now;
    memento.roundTrip = roundTrip;
    memento.timeSync = TimeSync{serverTime + roundTrip / 2, now, Clock::RawTime()};

    // Queued before the switch to Established, so it goes ahead of anything sent through
    // Established::Send.
    QueueAndFlush(MakeTimePacket(kOpHelloAck, serverTime), memento);
    memento.state = Established::ms_pInstance;

    const SocketAddress peer = memento.binding.socket->GetPeer(memento.binding.handle);
    PacketBuffer* report = PacketHeader::Make(Control::kEstablished, Control::kEstablishedLength);
    PutU32(*report, Control::kPeerAddressAt, peer.address);
    PutU16(*report, Control::kPeerPortAt, peer.port);
    report->bytes[Control::kPeerFlagAt] = 0;
    Report(report, memento);
    return true;
}

void Established::Close(std::uint32_t reason, Memento& memento)
{
    // The report is posted before Connected::Close, while the session is still established.
    // Connecting has no such report, since the establishment was never announced.
    PacketBuffer* report = PacketHeader::Make(Control::kClosed, Control::kClosedLength);
    PutU32(*report, Control::kReasonAt, reason);
    Report(report, memento);
    Connected::Close(reason, memento);
}

TimeSync Established::GetTimeSync(Memento& memento) { return memento.timeSync; }

std::uint32_t Established::GetServerTime(Memento& memento) { return memento.offset + Clock::GameTime(); }

// Gives the milliseconds elapsed since the last synchronisation, not the time at which it
// happened.
std::uint32_t Established::GetLastSync(Memento& memento) { return Clock::GameTime() - memento.lastSync; }

void Established::Send(PacketBuffer* packet, Memento& memento) { QueueAndFlush(packet, memento); }

bool Established::Tick(Memento& memento)
{
    memento.sender->Flush();
    const std::uint32_t now = Clock::GameTime();
    // The lastSync test holds pings back while pongs or the hello reply are recent; the lastPing
    // test keeps pings an interval apart when no pong comes, instead of one on each tick.
    if (now - memento.lastSync > kPingInterval && now - memento.lastPing > kPingInterval) {
        memento.lastPing = now;
        QueueAndFlush(MakeTimePacket(kOpPing, now), memento);
    }
    return false;
}

bool Established::OnPacket(PacketBuffer* packet, Memento& memento)
{
    if (PacketHeader::IsGroup(*packet, kControlGroup)) {
        delete packet;  // control packets never come from a server
        return false;
    }
    if (!PacketHeader::IsGroup(*packet, kSessionGroup)) {
        // Ownership goes with the report, so this path must not reach the delete at the end.
        Report(packet, memento);  // an application packet, for the network event source
        return true;
    }

    const std::uint32_t opcode = PacketHeader::GetOpcode(*packet);
    const std::uint16_t length = PacketHeader::GetLength(*packet);
    const std::uint32_t now = Clock::GameTime();
    bool accepted = false;
    switch (opcode) {
    case kOpAck:
        // Written packets are gone already: an acknowledgement releases nothing.
        accepted = length >= kAckLength;
        break;
    case kOpPing:
        if (length >= kTimePacketLength) {
            const std::uint32_t time = GetU32BE(*packet, 16);
            Util::FormatDebug("                           >>>>  Receive Ping : %u", time);
            // A ping cannot measure the trip, so half the last known one is used: time 80000,
            // roundTrip 120 and now 5000 give an offset of 75060.
            memento.offset = time + memento.roundTrip / 2 - now;
            memento.timeSync = TimeSync{time + memento.roundTrip / 2, now, Clock::RawTime()};
            QueueAndFlush(MakeTimePacket(kOpPong, time), memento);
            accepted = true;
        }
        break;
    case kOpPong:
        if (length >= kTimePacketLength) {
            const std::uint32_t echo = GetU32BE(*packet, 16);
            if (!IsLaterThan(echo, now)) {
                memento.lastSync = now;
                memento.roundTrip = now - echo;
                accepted = true;
            }
        }
        break;
    default: break;
    }
    delete packet;
    return accepted;
}

} // namespace State

} // namespace Network::Session
