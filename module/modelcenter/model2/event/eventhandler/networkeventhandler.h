#pragma once
// The game scene's network event handler: turns the game server's world packets into actors,
// actor actions and model messages (actors entering and leaving the view, shape, level, point and
// experience changes, map changes, servants, monster control, the action broadcast, the battle
// results and the skill-effect notices). It owns the future-packet queue, the enter queue that
// assembles other players' characters, and the held battle messages; its tick dispatches the due
// queued packets, then releases the held messages.
//
// Every packet is read through a bounded view checked against the last byte its handler reads: a
// short or malformed packet gets the "Malformed packet" report, is taken, and changes nothing. An
// actor whose id is registered already is not made again ("New Enter : <kind>( %08X )" at level 2).
// A map change to a map the map list lacks is refused with a line in the trace.
//
// Console words: "settracealone" (1 argument: the trace mode of the hit traces) and, while the
// connection model offers the developer words, "setposition" (2 arguments: the local player
// stands at x, y).

#include <cstdint>
#include <memory>
#include <vector>

#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/modelcenter/model2/event/eventhandler/futurepacketqueue.h"
#include "module/modelcenter/model2/event/eventmanager.h"

class CReceivePacketMsg;
class CConsoleCommandMsg;
namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2::Event::EventHandler {

// Model messages held until their release time (server milliseconds): by time, earliest first,
// and in arrival order within one time. Times compare by their unsigned difference, so holding
// and releasing work across the clock's wrap. Owned until posted.
class HeldMessages {
public:
    // The farthest ahead of now that a message is held, in milliseconds.
    static constexpr std::uint32_t kHoldLimit = 300;

    HeldMessages() = default;
    // Deletes every message still held.
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // Takes the message and keeps it under the release time.
    void Hold(std::uint32_t release, Framework::System::IMessage* message);
    // Takes a message that must not show before the server time `time`: one whose time is past
    // (before now) is posted at once; otherwise it is held until its time, but at most kHoldLimit
    // beyond now.
    void HoldUntil(std::uint32_t time, std::uint32_t now, Framework::System::IMessage* message);
    // Posts, through the kernel, the messages of every time at or before now, earliest time first
    // and in arrival order within a time, and forgets them.
    void Release(std::uint32_t now);
    std::size_t GetCount() const { return m_Held.size(); }

private:
    struct Held {
        std::uint32_t release;
        std::unique_ptr<Framework::System::IMessage> message;
    };
    // In arrival order.
    std::vector<Held> m_Held;
};

class CNetworkEventHandler final : public IEventHandler {
public:
    // The trace modes: no hit traces, traces of the local player's own hits, traces of every hit.
    enum TraceMode : std::int32_t { kTraceNone = 0, kTraceOwn = 1, kTraceAll = 2 };

    // Makes both queues, registers the console words and runs the console line
    // "settracealone <the option record's trace value>" through the kernel.
    CNetworkEventHandler();
    // Unregisters the console words; the queues and the held messages are deleted.
    ~CNetworkEventHandler() override;
    CNetworkEventHandler(const CNetworkEventHandler&) = delete;
    CNetworkEventHandler& operator=(const CNetworkEventHandler&) = delete;

    // The tick dispatches the due queued packets, then releases the held messages (not taken); a
    // received packet goes to the dispatch; a console line runs its word (not taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    // Offers the packet to the enter queue, then to the world packet handlers, then to the battle
    // results and skill-effect notices: true when one took it (a battle result whose target the
    // AI's tree lists without an AI actor, or without the tree, is applied and not taken).
    bool Dispatch(CReceivePacketMsg& message);

    std::int32_t GetTraceMode() const { return m_nTraceMode; }
    IFuturePacketQueue& GetFuturePackets() { return *m_pFuturePackets; }
    EnterQueue& GetEnterQueue() { return *m_pEnterQueue; }
    HeldMessages& GetHeld() { return m_Held; }

    // Applies an action record that the server gave an actor: the local player gets it as an
    // interrupt of its own prediction (only the record's type's length of bytes); a monster or
    // servant that this client controls drops the hit it has not sent yet, and its AI actor's
    // mode then starts again at the record's time.
    static void ApplyActorRule(std::uint32_t actor, const Packet::ActionRecord& record);
    // Cancels the local player's cast (reason 3, at the time) while it casts.
    static void SendSkillCancelNotice(std::uint32_t time);

private:
    void OnTick(std::uint32_t now);
    void OnConsole(const CConsoleCommandMsg& command);
    void SetPosition(float x, float y);

    std::unique_ptr<IFuturePacketQueue> m_pFuturePackets;
    std::unique_ptr<EnterQueue> m_pEnterQueue;
    std::int32_t m_nTraceMode = kTraceNone;
    HeldMessages m_Held;
    bool m_bPositionWord = false;
};

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
