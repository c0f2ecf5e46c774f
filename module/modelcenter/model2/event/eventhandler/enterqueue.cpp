/*
 * Joins the three packets that announce a character into one record. Take keeps the newest shape
 * and status packets, and an enter packet closes the set: Read copies the fields out, the slots
 * are emptied, and the builder gets the record. Pairing rests on arrival order alone, so the shape
 * and status packets must come before their enter packet.
 */
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

namespace {

// Where the fields lie in each packet.
constexpr std::uint32_t kShapeIdAt = 16;
// The block is 32 bytes, 20 to 51, so the tail at 52 follows directly.
constexpr std::uint32_t kShapeAppearanceAt = 20;
constexpr std::uint32_t kShapeAppearanceTailAt = 52;
constexpr std::uint32_t kShapeClassAt = 54;
constexpr std::uint32_t kShapeValueAt = 55;
// Equal to kShapeEnd: the length check does not cover the name or the title behind it.
constexpr std::uint32_t kShapeNameAt = 60;
constexpr std::uint32_t kShapeTitleAt = 96;
// Three 32-bit values lie at 20, 24 and 28. The eight flags from 36 end at 44, which is
// kStatusEnd.
constexpr std::uint32_t kStatusValuesAt = 20;
constexpr std::uint32_t kStatusFlagsAt = 36;
constexpr std::uint32_t kEnterRecordAt = 20;
constexpr std::uint32_t kEnterBubbleAt = 48;

} // namespace

EnterQueue::EnterQueue(Builder builder) : m_Builder(std::move(builder)) {}

// Defined here because freeing the kept packets needs the complete PacketBuffer type, which the
// header only declares.
EnterQueue::~EnterQueue() = default;

bool EnterQueue::Take(CReceivePacketMsg& message)
{
    std::uint32_t end = 0;
    switch (message.m_dwOpcode) {
    case kEnterOpcode: end = kEnterEnd; break;
    case kShapeOpcode: end = kShapeEnd; break;
    case kStatusOpcode: end = kStatusEnd; break;
    default: return false;
    }
    // The view is made before the packet leaves the message; the local owner then keeps the bytes
    // alive until Take returns.
    const PacketView view(message, end);
    std::unique_ptr<Network::PacketBuffer> packet(message.TakePacket());
    if (!view)
        return true;
    if (message.m_dwOpcode == kShapeOpcode) {
        m_pShape.reset(packet.release());
        return true;
    }
    if (message.m_dwOpcode == kStatusOpcode) {
        m_pStatus.reset(packet.release());
        return true;
    }
    // An incomplete set is dropped whole, so a leftover shape or status cannot be paired with the
    // next character.
    if (m_pShape == nullptr || m_pStatus == nullptr) {
        Clear();
        return true;
    }
    const EnterRecord record = Read(PacketView(m_pShape.get(), kShapeOpcode, kShapeEnd),
                                    PacketView(m_pStatus.get(), kStatusOpcode, kStatusEnd), view);
    // The slots are empty before the builder runs, whatever it posts or takes meanwhile.
    Clear();
    if (m_Builder)
        m_Builder(record);
    return true;
}

EnterRecord EnterQueue::Read(const PacketView& shape, const PacketView& status, const PacketView& enter)
{
    EnterRecord record;
    record.dwActorId = shape.U32(kShapeIdAt);
    if (const std::uint8_t* appearance = shape.Bytes(kShapeAppearanceAt, record.byAppearance.size()))
        std::copy(appearance, appearance + record.byAppearance.size(), record.byAppearance.begin());
    record.wAppearance = shape.U16(kShapeAppearanceTailAt);
    record.byClass = shape.U8(kShapeClassAt);
    record.byValue = shape.U8(kShapeValueAt);
    record.strName = shape.Text(kShapeNameAt, EnterRecord::kNameRoom);
    if (shape.GetLength() > kShapeTitleAt) {
        record.strTitle = shape.Text(kShapeTitleAt);
        // A title of 24 bytes is kept, one of 25 is emptied rather than cut.
        if (record.strTitle.size() > EnterRecord::kTitleRoom)
            record.strTitle.clear();
    }
    for (std::size_t i = 0; i < record.dwValues.size(); ++i)
        record.dwValues[i] = status.U32(kStatusValuesAt + 4 * static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < record.byStatus.size(); ++i)
        record.byStatus[i] = status.U8(kStatusFlagsAt + static_cast<std::uint32_t>(i));
    // The whole remainder is offered, not just the common part. The test also keeps the unsigned
    // subtraction from wrapping.
    if (enter.GetLength() > kEnterRecordAt)
        record.stAction.Read(enter.Bytes(kEnterRecordAt, enter.GetLength() - kEnterRecordAt), enter.GetLength() - kEnterRecordAt);
    if (enter.GetLength() > kEnterBubbleAt)
        record.strBubble = enter.Text(kEnterBubbleAt);
    return record;
}

void EnterQueue::Clear()
{
    m_pShape.reset();
    m_pStatus.reset();
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
