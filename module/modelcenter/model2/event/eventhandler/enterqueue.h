#pragma once
// The enter queue of the network event handler: another player's character arrives as three
// packets in a row, its shape data (0x05080000), its status data (0x05090000) and the enter
// packet (0x05070000). The queue keeps the last shape and status packets and, when the enter
// packet comes, reads the three into one EnterRecord and hands it to the character's builder.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "share/packet/actionrecord.h"
#include "share/packet/catalogue.h"

class CReceivePacketMsg;
namespace Network {
struct PacketBuffer;
}

namespace Framework::ModelCenter::Model2::Event {
class PacketView;
}

namespace Framework::ModelCenter::Model2::Event::EventHandler {

// What the three packets tell of the entering character.
struct EnterRecord {
    // The longest name, in bytes, and the longest title; a longer title is not shown at all.
    static constexpr std::uint32_t kNameRoom = 31;
    static constexpr std::uint32_t kTitleRoom = 24;

    std::uint32_t dwActorId = 0;
    std::array<std::uint8_t, 32> byAppearance = {};
    std::uint16_t wAppearance = 0; // the appearance's last value
    std::uint8_t byClass = 0;
    std::uint8_t byValue = 0;
    std::array<std::uint32_t, 3> dwValues = {}; // from the status data
    std::array<std::uint8_t, 8> byStatus = {};  // the statuses in force; 0 is none
    std::string strName;
    std::string strTitle;
    // The action the character is in; all zero when the packet's record names no type or runs
    // past the packet.
    Packet::ActionRecord stAction;
    std::string strBubble; // the chat text above the character's head, empty for none
};

class EnterQueue {
public:
    static constexpr std::uint32_t kEnterOpcode = PCPACKETS::SN_Enter;
    static constexpr std::uint32_t kShapeOpcode = SHAPEPACKETS::SN_Shape;
    static constexpr std::uint32_t kStatusOpcode = POINTPACKETS::SN_Status;
    // The byte after the last field each packet must hold.
    static constexpr std::uint32_t kShapeEnd = 60;
    static constexpr std::uint32_t kStatusEnd = 44;
    static constexpr std::uint32_t kEnterEnd = 20 + Packet::ActionRecord::kCommonLength;

    // Called once for each complete arrival, with the record read from the three packets.
    using Builder = std::function<void(const EnterRecord&)>;

    explicit EnterQueue(Builder builder);
    ~EnterQueue();
    EnterQueue(const EnterQueue&) = delete;
    EnterQueue& operator=(const EnterQueue&) = delete;

    // Offers a received packet: false for any other opcode. A shape or status packet is taken out
    // of the message and replaces the one kept. An enter packet is taken and, with both others
    // kept, builds the character; with either missing nothing is built. Either way all three
    // slots are empty afterwards. A packet too short for its fields is reported as malformed,
    // taken, and nothing else changes.
    bool Take(CReceivePacketMsg& message);

    // Whether a shape or status packet is kept.
    bool HasShape() const { return m_pShape != nullptr; }
    bool HasStatus() const { return m_pStatus != nullptr; }

    // Reads the record from the three packets, whose views must be valid for kShapeEnd,
    // kStatusEnd and kEnterEnd bytes.
    static EnterRecord Read(const PacketView& shape, const PacketView& status, const PacketView& enter);

private:
    void Clear();

    Builder m_Builder;
    std::unique_ptr<Network::PacketBuffer> m_pShape;
    std::unique_ptr<Network::PacketBuffer> m_pStatus;
};

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
