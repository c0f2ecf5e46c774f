// The hits that controlled monsters and servants owe the server: when they go, when they are
// dropped, and the bytes they go as.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "module/modelcenter/model2/actor/info/hit.h"
#include "module/network/packet.h"
#include "share/logicobject/support/target/factory.h"
#include "share/packet/actionrecord.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;
using Packet::ActionType;

// Checks when a pending hit falls due, what drops it, and the packets made from monster and
// servant hits. PendingHit owns the hit handed to Set, and Due only lends a pointer to it. Whoever
// sends the hit has to mark it as sent, because Due goes on returning it until then.
std::unique_ptr<Info::MonsterHit> HitAt(std::uint32_t time)
{
    auto hit = std::make_unique<Info::MonsterHit>();
    hit->time = time;
    return hit;
}

TEST(PendingHitTest, AHitIsDueOneHundredMillisecondsEarly)
{
    Info::PendingHit<Info::MonsterHit> pending;
    // 10150 less 100 is 10050: at 10049 the hit is still held back, one millisecond later it is
    // due.
    pending.Set(HitAt(10150));
    const auto attack = static_cast<std::uint8_t>(ActionType::ATTACK);
    EXPECT_EQ(pending.Due(10000, attack), nullptr);
    EXPECT_EQ(pending.Due(10049, attack), nullptr);
    Info::MonsterHit* hit = pending.Due(10050, attack);
    ASSERT_NE(hit, nullptr);
    // The mark is written into the kept hit itself, so the next Due sees it. The hit stays stored
    // until another takes its place.
    hit->sent = true;
    EXPECT_EQ(pending.Due(10200, attack), nullptr); // sent once
    EXPECT_FALSE(pending.Clear());                // a sent hit is not cleared
    EXPECT_NE(pending.Get(), nullptr);
}

TEST(PendingHitTest, AHitTimedJustAfterTheClockWrapsComesDueBeforeAndAfterTheWrap)
{
    Info::PendingHit<Info::MonsterHit> pending;
    pending.Set(HitAt(50)); // due at 50 - 100, before the wrap
    const auto attack = static_cast<std::uint8_t>(ActionType::ATTACK);
    // In 32 bits 50 - 100 is 0xFFFFFFCE, and this clock is 206 before it.
    EXPECT_EQ(pending.Due(0xFFFFFF00u, attack), nullptr);
    EXPECT_NE(pending.Due(0xFFFFFFCEu, attack), nullptr);
    pending.Set(HitAt(50));
    // The clock has wrapped and stands 60 after the due time. Compared as plain numbers, 10 would
    // look earlier than 0xFFFFFFCE and the hit would wait for nearly a whole turn of the clock.
    EXPECT_NE(pending.Due(10, attack), nullptr);
}

TEST(PendingHitTest, KnockDownsDropTheHitUnsentOtherActionsKeepIt)
{
    const std::vector<std::pair<ActionType, bool>> cases = {
        {ActionType::DEFEAT, true},   {ActionType::DEAD, true},    {ActionType::LEAVE, true},
        {ActionType::BLOCKING, true}, {ActionType::GUARDING, true}, {ActionType::BLOCKED, false},
        {ActionType::MOVE, false},    {ActionType::SKILL, false},
    };
    for (const auto& [type, drops] : cases) {
        Info::PendingHit<Info::ServantHit> pending;
        auto hit = std::make_unique<Info::ServantHit>();
        // Due from 900 on, so at 1000 a null answer can only come from the action type.
        hit->time = 1000;
        pending.Set(std::move(hit));
        EXPECT_EQ(pending.Due(1000, static_cast<std::uint8_t>(type)) == nullptr, drops) << int(type);
        // A dropping action deletes the hit during Due, so it does not come back once the action
        // is over. Other actions leave it stored.
        EXPECT_EQ(pending.Get() == nullptr, drops) << int(type);
    }
}

TEST(PendingHitTest, ClearDropsOnlyAnUnsentHitAndSetReplaces)
{
    Info::PendingHit<Info::MonsterHit> pending;
    // Clear answers whether it dropped something, so an empty holder gives false.
    EXPECT_FALSE(pending.Clear());
    pending.Set(HitAt(5));
    pending.Set(HitAt(7));
    EXPECT_EQ(pending.Get()->time, 7u);
    EXPECT_TRUE(pending.Clear());
    EXPECT_EQ(pending.Get(), nullptr);
}

TEST(HitPacketTest, AMonsterHitCarriesItsTargetRecord)
{
    // The factory is not passed on, but it has to be alive when MonsterHitTarget is called;
    // without one there is no target.
    Framework::Support::Target::Factory targets;
    Info::MonsterHit hit;
    hit.time = 0x12345678;
    hit.target = 0xA1B2C3D4;
    hit.a = 1;
    hit.b = 2;
    hit.c = 3;
    hit.attack = 4;

    const auto creature = Info::MonsterHitTarget(hit);
    ASSERT_TRUE(creature);
    // The maker returns a plain pointer that the caller has to delete, hence the unique_ptr.
    const std::unique_ptr<Network::PacketBuffer> packet(Info::MakeMonsterHit(0x2001, hit, 9, *creature));
    EXPECT_EQ(Network::PacketHeader::GetOpcode(*packet), 0x0600000Bu);
    EXPECT_EQ(Network::PacketHeader::GetLength(*packet), 36u);
    EXPECT_EQ(Network::PacketHeader::GetTime(*packet), 0x12345678u);
    // The target record starts at 16 with its kind and has the creature's id at 20. The attacker's
    // id follows at 24.
    EXPECT_EQ(packet->bytes[16], Framework::Support::ITarget::CREATURE);
    EXPECT_EQ(Network::GetU32(*packet, 20), 0xA1B2C3D4u);
    EXPECT_EQ(Network::GetU32(*packet, 24), 0x2001u);
    // The last eight bytes are a, b, c, the 9 passed to the maker, the attack, and three zeros.
    const std::vector<std::uint8_t> tail(packet->bytes + 28, packet->bytes + 36);
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{1, 2, 3, 9, 4, 0, 0, 0}));

    // This special id makes the target a point taken from x and y instead of a creature.
    hit.target = Info::MonsterHit::kPositionTarget;
    hit.x = 10.5f;
    hit.y = 2.0f;
    const auto point = Info::MonsterHitTarget(hit);
    ASSERT_TRUE(point);
    EXPECT_EQ((*point)[0], Framework::Support::ITarget::POSITION);
    // The point is kept in units of 128 with the low byte first: 10.5 becomes 1344, stored as 0x40
    // and 0x05.
    EXPECT_EQ((*point)[2] | (*point)[3] << 8, 10.5 * 128);
    EXPECT_EQ((*point)[4] | (*point)[5] << 8, 2 * 128);
}

TEST(HitPacketTest, AServantHitCarriesTheTargetId)
{
    Info::ServantHit hit;
    hit.time = 777;
    hit.target = 0x3003;
    hit.a = 5;
    hit.b = 6;
    hit.c = 7;
    hit.attack = 2;
    // A servant's hit has no target record, only the plain target id at 20 after the servant's own
    // id at 16. That makes it 32 bytes, four fewer than a monster's.
    const std::unique_ptr<Network::PacketBuffer> packet(Info::MakeServantHit(0x4004, hit, 8));
    EXPECT_EQ(Network::PacketHeader::GetOpcode(*packet), 0x0600000Cu);
    EXPECT_EQ(Network::PacketHeader::GetLength(*packet), 32u);
    EXPECT_EQ(Network::PacketHeader::GetTime(*packet), 777u);
    EXPECT_EQ(Network::GetU32(*packet, 16), 0x4004u);
    EXPECT_EQ(Network::GetU32(*packet, 20), 0x3003u);
    const std::vector<std::uint8_t> tail(packet->bytes + 24, packet->bytes + 32);
    // The order differs from a monster's tail: a zero byte stands between the 8 passed in and the
    // attack, so the two layouts cannot share one writer as they are.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{5, 6, 7, 8, 0, 2, 0, 0}));
}

TEST(HitPacketTest, NoTargetFactoryNoTarget)
{
    Info::MonsterHit hit;
    // No factory is made in this test, and the answer is an empty target that callers must check
    // before they build a packet.
    EXPECT_FALSE(Info::MonsterHitTarget(hit));
}

} // namespace
