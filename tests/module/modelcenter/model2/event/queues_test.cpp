// The two queues of the network event handler: packets kept until their header time, and the
// three packets in a row that bring another player's character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/modelcenter/model2/event/eventhandler/futurepacketqueue.h"
#include "module/network/packet.h"
#include "recording_kernel.h"

namespace {

using Framework::ModelCenter::Model2::Event::EventHandler::CFuturePacketQueue;
using Framework::ModelCenter::Model2::Event::EventHandler::EnterQueue;
using Framework::ModelCenter::Model2::Event::EventHandler::EnterRecord;

// A packet of the opcode and length whose payload is zero but for the texts put into it.
std::unique_ptr<Network::PacketBuffer> MakePacket(std::uint32_t opcode, std::uint16_t length, std::uint32_t time = 0)
{
    // Make returns a raw pointer. Holding it here frees the packet when a test stops early, and
    // callers use release() where a queue or a message takes over.
    return std::unique_ptr<Network::PacketBuffer>(Network::PacketHeader::Make(opcode, length, time));
}

// Copies the bytes of the text without a terminator. The text ends because the payload behind it
// is still zero. The header length is not looked at, so a text may be put partly or wholly behind
// the packet's stated end, which some tests do on purpose.
void PutText(Network::PacketBuffer& packet, std::uint32_t at, const std::string& text)
{
    std::memcpy(packet.bytes + at, text.data(), text.size());
}

// Pushes five packets out of order and drains at two moments. Packets 1 and 3 share the time 3000,
// so only the order of arrival can separate them.
TEST(FuturePacketQueueTest, HandsBackDuePacketsInHeaderTimeOrderThenArrivalOrder)
{
    CFuturePacketQueue queue;
    EXPECT_EQ(queue.PopDue(100000), nullptr) << "an empty queue";
    // {time, opcode}: the opcode tells the packets apart.
    const std::pair<std::uint32_t, std::uint32_t> pushed[] = {{3000, 1}, {1000, 2}, {3000, 3}, {0, 4}, {2000, 5}};
    for (const auto& [time, opcode] : pushed)
        queue.Push(MakePacket(opcode, 16, time).release());

    std::vector<std::uint32_t> popped;
    // A popped packet belongs to the caller, so the loop deletes it once its opcode is noted. The
    // loop ends at the first null, which means that nothing else is due at `now`.
    const auto drain = [&](std::uint32_t now) {
        while (Network::PacketBuffer* packet = queue.PopDue(now)) {
            popped.push_back(Network::PacketHeader::GetOpcode(*packet));
            delete packet;
        }
    };
    // At 1999 the times 0 and 1000 are due. Opcode 4 comes out before opcode 2 although it was
    // pushed later, because its time is lower.
    drain(1999);
    EXPECT_EQ(popped, (std::vector<std::uint32_t>{4, 2})) << "time 0 is always due; 2000 is not yet";
    // A time equal to `now` is due: at 3000 the packet of 2000 comes first, then the two of 3000
    // in the order in which they were pushed, 1 before 3.
    drain(3000);
    EXPECT_EQ(popped, (std::vector<std::uint32_t>{4, 2, 5, 1, 3}));
    EXPECT_EQ(queue.GetCount(), 0u);
}

// Time 0 means no waiting, whatever the clock says. For other times the comparison is strict: 500
// waits at 499 and is due at 500.
TEST(FuturePacketQueueTest, APacketIsNotDueOnlyBeforeANonZeroTime)
{
    const CFuturePacketQueue queue;
    struct Case {
        std::uint32_t time;
        std::uint32_t now;
        bool notDue;
    };
    const Case cases[] = {{0, 0, false}, {0, 0xFFFFFFFF, false}, {500, 499, true}, {500, 500, false}, {500, 501, false}};
    // The temporary packet lives until the end of the whole expression, so the reference passed to
    // IsNotDue stays valid during the call.
    for (const Case& c : cases)
        EXPECT_EQ(queue.IsNotDue(c.now, *MakePacket(1, 16, c.time)), c.notDue) << c.time << " at " << c.now;
}

TEST(FuturePacketQueueTest, FreesWhatIsLeftWhenDestroyed)
{
    // Checked by the address sanitizer's leak report.
    CFuturePacketQueue queue;
    // Both times lie behind the 10 asked for below, so nothing is popped and the two packets are
    // left to the queue's destructor. The test itself must not delete them.
    queue.Push(MakePacket(1, 16, 5000).release());
    queue.Push(MakePacket(2, 16, 6000).release());
    EXPECT_EQ(queue.PopDue(10), nullptr);
    EXPECT_EQ(queue.GetCount(), 2u);
}

class EnterQueueTest : public ::testing::Test {
protected:
    // Writes the actor id at 16, the 32 appearance bytes at 20 to 51, the 16-bit appearance at 52,
    // the class at 54, the value at 55 and the name at 60. A title would start at 96, so the
    // default length ends right before it. The length goes only into the header; the fields are
    // written even when it is too short for them.
    static std::unique_ptr<Network::PacketBuffer> Shape(std::uint32_t actorId, const std::string& name, std::uint16_t length = 96)
    {
        std::unique_ptr<Network::PacketBuffer> packet = MakePacket(EnterQueue::kShapeOpcode, length);
        Network::PutU32(*packet, 16, actorId);
        // Each byte holds its position plus one, so a shifted or shortened copy shows up: the
        // first must read 1 and the last 32.
        for (std::uint32_t i = 0; i < 32; ++i)
            packet->bytes[20 + i] = static_cast<std::uint8_t>(i + 1);
        Network::PutU16(*packet, 52, 0x1234);
        packet->bytes[54] = 3;
        packet->bytes[55] = 7;
        PutText(*packet, 60, name);
        return packet;
    }
    // Three values stand at 20, 24 and 28, and eight status bytes at 36 to 43. Only the first and
    // the last of the eight are set, which marks both ends of the copy. 44 is the smallest length
    // that includes byte 43.
    static std::unique_ptr<Network::PacketBuffer> Status(std::uint16_t length = 44)
    {
        std::unique_ptr<Network::PacketBuffer> packet = MakePacket(EnterQueue::kStatusOpcode, length);
        Network::PutU32(*packet, 20, 11);
        Network::PutU32(*packet, 24, 22);
        Network::PutU32(*packet, 28, 33);
        packet->bytes[36] = 5;
        packet->bytes[43] = 9;
        return packet;
    }
    // The action record starts at 20 and the bubble text at 48, so the default length leaves no
    // bubble. Only the bytes the stand record uses are copied; the others stay zero.
    static std::unique_ptr<Network::PacketBuffer> Enter(std::uint16_t length = 48)
    {
        std::unique_ptr<Network::PacketBuffer> packet = MakePacket(EnterQueue::kEnterOpcode, length);
        Packet::ActionRecord stand;
        Packet::ActionRecord::InitStand(stand, 4000, 2);
        std::memcpy(packet->bytes + 20, stand.byData, stand.GetLength());
        return packet;
    }
    // Offers the packet as a received message; the queue must take it.
    void Offer(std::unique_ptr<Network::PacketBuffer> packet)
    {
        // The opcode has to be read before release(), which leaves the pointer null.
        const std::uint32_t opcode = Network::PacketHeader::GetOpcode(*packet);
        CReceivePacketMsg message(opcode, packet.release());
        EXPECT_TRUE(queue.Take(message));
        EXPECT_EQ(message.m_pPacket, nullptr) << "the packet is taken out of the message";
    }

    RecordingKernel kernel;
    std::vector<EnterRecord> built;
    // The builder runs inside Take, when the third packet arrives. It checks that both slots are
    // already empty, so whatever is done while building cannot meet the data of the character in
    // progress. The record is copied because the reference is only given for the call.
    EnterQueue queue{[this](const EnterRecord& record) {
        EXPECT_FALSE(queue.HasShape() || queue.HasStatus()) << "the slots are empty while the character is built";
        built.push_back(record);
    }};
};

// Follows the fields of all three packets into one record, then checks that the data is used only
// once.
TEST_F(EnterQueueTest, ThreePacketsInARowBuildOneCharacterAndEmptyTheSlots)
{
    Offer(Shape(0x00400001, "Aria"));
    Offer(Status());
    // With a length of 60 the bubble has the bytes 48 to 59. "hello" fills five of them and ends
    // at the zero behind it.
    std::unique_ptr<Network::PacketBuffer> enter = Enter(60);
    PutText(*enter, 48, "hello");
    Offer(std::move(enter));

    ASSERT_EQ(built.size(), 1u);
    const EnterRecord& record = built[0];
    EXPECT_EQ(record.dwActorId, 0x00400001u);
    EXPECT_EQ(record.byAppearance[0], 1);
    EXPECT_EQ(record.byAppearance[31], 32);
    EXPECT_EQ(record.wAppearance, 0x1234);
    EXPECT_EQ(record.byClass, 3);
    EXPECT_EQ(record.byValue, 7);
    EXPECT_EQ(record.dwValues, (std::array<std::uint32_t, 3>{11, 22, 33}));
    EXPECT_EQ(record.byStatus, (std::array<std::uint8_t, 8>{5, 0, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(record.strName, "Aria");
    EXPECT_EQ(record.strTitle, "") << "a shape packet of 96 bytes holds no title";
    EXPECT_EQ(record.stAction.GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(record.stAction.GetTime(), 4000u);
    EXPECT_EQ(record.strBubble, "hello");
    EXPECT_FALSE(queue.HasShape());
    EXPECT_FALSE(queue.HasStatus());

    // A second enter without new shape and status data builds nothing.
    Offer(Enter());
    // The second enter is still taken out of its message, as Offer checks, but the count stays at
    // one because the first enter used up both slots.
    EXPECT_EQ(built.size(), 1u);
}

// Tries each missing half in turn. An unmatched enter must discard the kept half, or the shape of
// one character could later be joined with the status of another.
TEST_F(EnterQueueTest, AnEnterWithASlotEmptyIsDroppedAndClearsTheOther)
{
    Offer(Shape(0x00400001, "Aria"));
    Offer(Enter());
    EXPECT_TRUE(built.empty());
    EXPECT_FALSE(queue.HasShape());

    // This also proves that the shape above is gone: had it stayed, this status and enter would
    // complete a character.
    Offer(Status());
    Offer(Enter());
    EXPECT_TRUE(built.empty());
    EXPECT_FALSE(queue.HasStatus());
}

// Two shapes arrive before the status. The slot holds one, so the id and the name both come from
// the second.
TEST_F(EnterQueueTest, NewerShapeAndStatusReplaceTheKeptOnes)
{
    Offer(Shape(0x00400001, "Aria"));
    Offer(Shape(0x00400002, "Bran"));
    Offer(Status());
    Offer(Enter());
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].dwActorId, 0x00400002u);
    EXPECT_EQ(built[0].strName, "Bran");
}

TEST_F(EnterQueueTest, NamesTitlesAndBubblesFollowTheirTextRules)
{
    // A name keeps at most 31 bytes. Cutting there would split the two-byte character, so the
    // whole character goes and 30 letters remain.
    const std::string accented = std::string(30, 'n') + "\xC3\xA9xyz"; // the é spans bytes 30 and 31
    struct Case {
        std::string name;
        std::string title; // empty: the shape packet ends before the title
        std::uint16_t enterLength;
        std::string bubble;
        std::string expectedName;
        std::string expectedTitle;
    };
    // Names are cut but titles are not: 40 letters become 31, while a title of 24 bytes is kept
    // and one of 25 is dropped entirely. The enter length of 49 gives the bubble a single byte, a
    // zero, which reads as an empty text.
    const Case cases[] = {
        {std::string(40, 'a'), "", 48, "", std::string(31, 'a'), ""},
        {"Aria", std::string(24, 't'), 49, "", "Aria", std::string(24, 't')},
        {"Aria", std::string(25, 't'), 48, "", "Aria", ""},
        {accented, "Lord", 60, "hi", std::string(30, 'n'), "Lord"},
    };
    for (const Case& c : cases) {
        built.clear();
        // A length of 130 leaves 34 bytes from 96 on, enough for the longest title here and its
        // closing zero. The title is therefore judged by its own size and not by the end of the
        // packet.
        std::unique_ptr<Network::PacketBuffer> shape = Shape(0x00400001, c.name, c.title.empty() ? 96 : 130);
        PutText(*shape, 96, c.title);
        Offer(std::move(shape));
        Offer(Status());
        std::unique_ptr<Network::PacketBuffer> enter = Enter(c.enterLength);
        PutText(*enter, 48, c.bubble);
        Offer(std::move(enter));
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].strName, c.expectedName);
        EXPECT_EQ(built[0].strTitle, c.expectedTitle);
        EXPECT_EQ(built[0].strBubble, c.bubble);
    }

    // A name that runs to the end of the packet ends there.
    built.clear();
    // The length 64 includes only the bytes 60 to 63 of the name. The filling runs on to 79, so a
    // reader that looked for a zero and ignored the length would return more than four letters.
    std::unique_ptr<Network::PacketBuffer> shape = Shape(0x00400001, "", 64);
    std::fill(shape->bytes + 60, shape->bytes + 80, static_cast<std::uint8_t>('z'));
    Offer(std::move(shape));
    Offer(Status());
    Offer(Enter());
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].strName, "zzzz");
}

// Each packet is too short for its kind: 59 ends before the name at 60, and 43 cuts off the last
// status byte. A malformed enter leaves the slots filled, unlike a well-formed one that finds a
// slot empty.
TEST_F(EnterQueueTest, ShortPacketsAreReportedTakenAndChangeNothing)
{
    Offer(Shape(0x00400001, "Aria"));
    Offer(Status());
    kernel.logs.clear();
    Offer(Shape(0x00400002, "Bran", 59));
    Offer(Status(43));
    Offer(Enter(31));
    EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, "Malformed packet 05080000 (59 bytes)"},
                                                                {2, "Malformed packet 05090000 (43 bytes)"},
                                                                {2, "Malformed packet 05070000 (31 bytes)"}}));
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(queue.HasShape() && queue.HasStatus()) << "the kept packets stay";
    // A complete enter now builds from the first shape, which shows that the short one with the id
    // 0x00400002 did not overwrite it.
    Offer(Enter());
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].dwActorId, 0x00400001u);
}

// A bad action record does not stop the character: it is built with an empty action.
TEST_F(EnterQueueTest, ARecordThatNamesNoTypeOrRunsPastThePacketIsLeftEmpty)
{
    const std::pair<std::uint8_t, std::uint16_t> cases[] = {
        {static_cast<std::uint8_t>(Packet::ActionType::MAX), 48}, // no type
        {static_cast<std::uint8_t>(Packet::ActionType::FLY), 47}, // 28 bytes from 20 need 48
    };
    for (const auto& [type, length] : cases) {
        built.clear();
        Offer(Shape(0x00400001, "Aria"));
        Offer(Status());
        std::unique_ptr<Network::PacketBuffer> enter = Enter(length);
        // Only the type byte changes. The time 4000 of the stand record is still in the packet, so
        // reading time 0 below shows that the whole record was refused and not just its type.
        enter->bytes[20 + Packet::ActionRecord::kTypeAt] = type;
        Offer(std::move(enter));
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].stAction.GetType(), Packet::ActionType{}) << int{type};
        EXPECT_EQ(built[0].stAction.GetTime(), 0u) << int{type};
    }
}

// A refused message must keep its packet, because the caller still has to handle it.
TEST_F(EnterQueueTest, OtherOpcodesAreLeftToTheHandler)
{
    CReceivePacketMsg message(0x050D0000, MakePacket(0x050D0000, 48).release());
    EXPECT_FALSE(queue.Take(message));
    EXPECT_NE(message.m_pPacket, nullptr);
}

} // namespace
