#pragma once
// The inside of a session (private to the session's sources): the per-session data that the state
// objects work on, the send queue, the writer, the reader with its assembler, the three states
// and the session object that owns the parts and forwards every call to its current state.

#include <cstdint>
#include <deque>

#include "module/network/basis/singleton.h"
#include "module/network/session.h"
#include "module/network/session/cipher.h"

namespace Network::Session {

class IState;
class Provider;
class Dissembler;
class Sender;
class Receiver;
class Assembler;

// Time limits in milliseconds of the game clock.
constexpr std::uint32_t kHelloTimeout = 30000;
constexpr std::uint32_t kPingInterval = 20000;

// The data of one session.
struct Memento {
    // The parts, owned by the session.
    Provider* session = nullptr;
    ICipher* cipher = nullptr;
    Dissembler* dissembler = nullptr;
    Sender* sender = nullptr;
    Receiver* receiver = nullptr;
    Assembler* assembler = nullptr;

    std::uint8_t key[2] = {};
    Binding binding;
    IState* state = nullptr;
    TimeSync timeSync;
    std::uint32_t offset = 0;      // server clock minus local clock
    std::uint32_t lastSync = 0;    // local time of the last synchronisation (the open, a hello reply, a pong)
    std::uint32_t lastPing = 0;    // local time of the last ping sent (the open time before the first)
    std::uint32_t roundTrip = 0;
};

// The send queue: numbers and encodes packets as they are queued and hands them to the writer in
// queue order.
class Dissembler {
public:
    explicit Dissembler(Memento& memento) : m_Memento(memento) {}
    // Releases every packet.
    ~Dissembler() { Clear(); }
    Dissembler(const Dissembler&) = delete;
    Dissembler& operator=(const Dissembler&) = delete;

    // The sequence counter starts again from 0.
    void ResetSequence() { m_wSequence = 0; }
    // Takes the packet: a sequenced one moves the counter on (wrapping at 65536); the packet is
    // encoded with the counter's value and appended. A Length outside 16 to 1024 is reported and
    // the packet released.
    void Enqueue(PacketBuffer* packet);
    // Unless a packet is being written, the oldest queued one becomes it; false when none is
    // being written then.
    bool Next();
    // The packet being written and its length; null when none.
    PacketBuffer* Current() const { return m_Current.packet; }
    std::uint32_t CurrentLength() const { return m_Current.length; }
    // Releases the packet being written.
    void Release();
    // Releases every packet, queued or being written.
    void Clear();

private:
    struct Entry {
        PacketBuffer* packet = nullptr;
        std::uint32_t length = 0;
    };

    Memento& m_Memento;
    std::uint16_t m_wSequence = 0;
    Entry m_Current;
    std::deque<Entry> m_List;
};

// Writes the queued packets to the socket, resuming a partial write when the socket can take
// bytes again.
class Sender {
public:
    explicit Sender(Memento& memento) : m_Memento(memento) {}

    // Starts on the next queued packet unless one is being written.
    void Flush();
    // Writes until the socket takes no more or the queue is empty.
    void Continue();
    // Forgets the progress of a packet (at open).
    void Reset() { m_dwWritten = 0; }
    // Releases the packet being written and closes the socket.
    void Clear();

private:
    Memento& m_Memento;
    std::uint32_t m_dwWritten = 0;  // bytes of the current packet already written
};

// Takes the packets the reader decoded and hands each, unchanged, to the current state.
class Assembler {
public:
    explicit Assembler(Memento& memento) : m_Memento(memento) {}
    // Takes ownership of the packet; false when the state refused it.
    bool Deliver(PacketBuffer* packet);

private:
    Memento& m_Memento;
};

// Reads the socket into the codec and hands every complete packet to the assembler.
class Receiver {
public:
    explicit Receiver(Memento& memento) : m_Memento(memento) {}
    // False on a read failure, a full buffer without a complete packet, a broken stream or a
    // refused packet.
    bool Read();

private:
    Memento& m_Memento;
};

// The behaviour of a session in one of its states; the states hold no data.
class IState {
public:
    virtual ~IState() = default;
    virtual void Open(const Binding& binding, Memento& memento);
    // Closes without destroying; the session destroys itself afterwards.
    virtual void Close(std::uint32_t reason, Memento& memento);
    virtual TimeSync GetTimeSync(Memento& memento);
    virtual std::uint32_t GetServerTime(Memento& memento);
    virtual std::uint32_t GetLastSync(Memento& memento);
    virtual void Send(PacketBuffer* packet, Memento& memento);
    virtual void OnWritable(const Binding& binding, Memento& memento);
    // True when the state closed the session.
    virtual bool OnReadable(const Binding& binding, Memento& memento);
    virtual bool Tick(Memento& memento);
    // Takes ownership of the packet; false refuses it, which fails the read.
    virtual bool OnPacket(PacketBuffer* packet, Memento& memento);
};

namespace State {

class Closed final : public IState, public Basis::ISingleton<Closed> {
public:
    Closed() { Register(this); }
    ~Closed() override { Unregister(); }
    void Open(const Binding& binding, Memento& memento) override;
};

// The states of an open socket: reading, writing and clean-up on close.
class Connected : public IState {
public:
    void Close(std::uint32_t reason, Memento& memento) override;
    void OnWritable(const Binding& binding, Memento& memento) override;
    bool OnReadable(const Binding& binding, Memento& memento) override;
};

class Connecting final : public Connected, public Basis::ISingleton<Connecting> {
public:
    Connecting() { Register(this); }
    ~Connecting() override { Unregister(); }
    bool Tick(Memento& memento) override;
    bool OnPacket(PacketBuffer* packet, Memento& memento) override;
};

class Established final : public Connected, public Basis::ISingleton<Established> {
public:
    Established() { Register(this); }
    ~Established() override { Unregister(); }
    void Close(std::uint32_t reason, Memento& memento) override;
    TimeSync GetTimeSync(Memento& memento) override;
    std::uint32_t GetServerTime(Memento& memento) override;
    std::uint32_t GetLastSync(Memento& memento) override;
    void Send(PacketBuffer* packet, Memento& memento) override;
    bool Tick(Memento& memento) override;
    bool OnPacket(PacketBuffer* packet, Memento& memento) override;
};

} // namespace State

// Queues a packet and starts writing it.
void QueueAndFlush(PacketBuffer* packet, Memento& memento);
// Lists a packet of the session (a control report or an application packet) for the network
// event source; the manager owns it then.
void Report(PacketBuffer* packet, Memento& memento);

// One session: owns its parts, forwards every operation to the current state and destroys itself
// through the factory once closed.
class Provider final : public ISession {
public:
    // A closed session.
    Provider();
    ~Provider() override = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Open(const Binding& binding) override;
    void Close(std::uint32_t reason) override;
    TimeSync GetTimeSync() override;
    std::uint32_t GetServerTime() override;
    std::uint32_t GetLastSync() override;
    void Send(PacketBuffer* packet) override;
    void OnWritable(const Binding& binding) override;
    bool OnReadable(const Binding& binding) override;
    bool Tick() override;

private:
    // Destroys the session when the state closed it; answers closed.
    bool DestroyIf(bool closed);

    // Built in this order and destroyed in the opposite one.
    Memento m_Memento;
    Cipher::TCP m_Codec;
    Dissembler m_Dissembler;
    Assembler m_Assembler;
    Receiver m_Receiver;
    Sender m_Sender;
};

} // namespace Network::Session
