#pragma once
// One connection to a server as the network layer sees it once its socket has connected: the hello
// exchange that sets the session key and the clock offset, the send queue with its sequence
// numbers, the reading and checking of incoming packets, pings, and closing on any protocol fault.
// Sessions come from the session factory when a connect completes and are destroyed as soon as
// they close.

#include <cstdint>

#include "module/network/basis/singleton.h"
#include "module/network/packet.h"
#include "module/system/time/time.h"
#include "platform/socket.h"

namespace Network {

// {server time, local game time, raw time}: the clock reference an established session hands to
// the program's clock.
using TimeSync = Framework::System::TimeSync;

class ISocket;

namespace Session {

// The session protocol (group 0x0002): every payload field big-endian; only Ack is sequenced.
//   Ack        u16 sequence at 16
//   Hello      client to server: u32 client time at 16
//   HelloReply server to client: u32 server time at 16, u32 echoed client time at 20, the new key
//              bytes at 24 and 28
//   HelloAck   client to server: u32 server time of the reply at 16
//   Ping       either way: u32 sender's time at 16
//   Pong       either way: u32 echoed ping time at 16
constexpr std::uint32_t kOpAck = 0x00020005;
constexpr std::uint32_t kOpHello = 0x00020080;
constexpr std::uint32_t kOpHelloReply = 0x00020081;
constexpr std::uint32_t kOpHelloAck = 0x00020082;
constexpr std::uint32_t kOpPing = 0x00020083;
constexpr std::uint32_t kOpPong = 0x00020084;
constexpr std::uint16_t kTimePacketLength = 20;   // Hello, HelloAck, Ping, Pong
constexpr std::uint16_t kAckLength = 18;          // the least length that holds the fields
constexpr std::uint16_t kHelloReplyLength = 29;   // the least length that holds the fields

// The socket layer and the socket of one connection.
struct Binding {
    ISocket* socket = nullptr;
    Platform::SocketHandle handle = Platform::INVALID_SOCKET;

    bool operator==(const Binding&) const = default;
};

} // namespace Session

// Close reasons, as the Closed control packet carries them.
constexpr std::uint32_t kClosedBySession = 0;   // by the session itself or by the peer
constexpr std::uint32_t kClosedOnRequest = 1;   // on the program's request

class ISession {
public:
    virtual ~ISession() = default;
    // Opens the session on a connected socket and sends the hello.
    virtual void Open(const Session::Binding& binding) = 0;
    // Closes the session (an established one reports it with the reason) and destroys it: the
    // session is gone when the call returns.
    virtual void Close(std::uint32_t reason) = 0;
    // The clock reference of the last synchronisation; zeros until established.
    virtual TimeSync GetTimeSync() = 0;
    // The estimated server clock now; 0 until established.
    virtual std::uint32_t GetServerTime() = 0;
    // Milliseconds since the last synchronisation; 0 until established.
    virtual std::uint32_t GetLastSync() = 0;
    // Takes ownership of the packet: an established session numbers, encodes and writes it;
    // otherwise it is released unsent.
    virtual void Send(PacketBuffer* packet) = 0;
    // The socket can take bytes again: the packet being written goes on.
    virtual void OnWritable(const Session::Binding& binding) = 0;
    // Bytes wait: reads and handles every complete packet. True when the session closed and is
    // gone.
    virtual bool OnReadable(const Session::Binding& binding) = 0;
    // The network tick: time-outs, pending writes and pings. True when the session closed and is
    // gone.
    virtual bool Tick() = 0;

    class IFactory;
};

// Makes and destroys the sessions and knows which are alive.
class ISession::IFactory : public Basis::ISingleton<ISession::IFactory> {
public:
    // A new session in the closed state; the factory keeps it until Destroy.
    virtual ISession* Create() = 0;
    // Deletes a session of this factory; nothing for any other pointer.
    virtual void Destroy(ISession* session) = 0;
    // True while the session is alive (made and not yet destroyed).
    virtual bool IsLive(const ISession* session) const = 0;
};

} // namespace Network
