/*
 * Builds the local player's requests as packets and hands each one to CSenderSelector. Plain
 * requests with at most one payload byte go through SendRequest, and both ranged hit forms first
 * build a target record and then meet in SendRangedHit. The melee hit and the talk request fill
 * their own buffers, while the action packet is laid out by Packet::Action::Make. Nothing is kept
 * between calls, and the constant true results say nothing about delivery.
 */
#include "module/modelcenter/model2/gameuser/packetsender.h"

#include <algorithm>
#include <iterator>

#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "share/logicobject/support/target/factory.h"
#include "share/packet/actionpacket.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::GameUser {

namespace {

// The lengths include the 16-byte header, so a packet with one payload word is 16 + 4 = 20 bytes.
// In a ranged hit the attacker takes 16 to 19, the target record 20 to 27 and the argument 28.
constexpr std::uint16_t kHeaderOnly = 16;
constexpr std::uint16_t kOneWord = 20;
constexpr std::uint16_t kHitLength = 32;
constexpr std::size_t kPayloadAt = 16;
constexpr std::size_t kHitTargetAt = 20;
constexpr std::size_t kHitArgumentAt = 28;

void SendRequest(std::uint32_t opcode, std::uint16_t length, std::uint32_t time, std::uint8_t byteAt16 = 0)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, length, time);
    // A header-only packet ends before byte 16, so the payload byte is written only into longer
    // ones.
    if (length > kHeaderOnly)
        packet->bytes[kPayloadAt] = byteAt16;
    CSenderSelector::SendThroughInstance(packet);
}

void SendRangedHit(std::uint32_t hitTime, std::uint32_t attacker, const Framework::Support::ITarget& target,
                   std::uint8_t argument)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(CPacketSender::kRangedHitOpcode, kHitLength, hitTime);
    Network::PutU32(*packet, kPayloadAt, attacker);
    const Framework::Support::ITarget::Record& record = *target.Data();
    // The record has the eight bytes from 20 to 27 to itself; a longer one would run into the
    // argument at 28.
    std::copy(record.begin(), record.end(), packet->bytes + kHitTargetAt);
    packet->bytes[kHitArgumentAt] = argument;
    CSenderSelector::SendThroughInstance(packet);
}

} // namespace

bool CPacketSender::SendRevive(std::uint32_t time)
{
    SendRequest(kReviveOpcode, kHeaderOnly, time);
    return true;
}

bool CPacketSender::SendRespawn(std::uint32_t time)
{
    SendRequest(kReviveOpcode, kHeaderOnly, time);
    return true;
}

bool CPacketSender::SendLevelUp(std::uint32_t time, std::uint8_t points)
{
    SendRequest(kLevelUpOpcode, kOneWord, time, points);
    return true;
}

bool CPacketSender::SendLogicMode(std::uint8_t mode)
{
    SendRequest(kLogicModeOpcode, kOneWord, Actor::ServerNow(), mode);
    return true;
}

bool CPacketSender::SendMeleeHit(std::uint32_t hitTime, const MeleeHitReport& report)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kMeleeHitOpcode, kHitLength, hitTime);
    Network::PutU32(*packet, 16, report.attacker);
    Network::PutU32(*packet, 20, report.victim);
    // The order of this array is the wire order: the seven bytes land at 24 to 30, so moving an
    // entry changes the layout.
    const std::uint8_t tail[] = {report.rowA,       report.rowB,      report.style,   report.combo,
                                 report.weaponKind, report.direction, report.argument};
    std::copy(std::begin(tail), std::end(tail), packet->bytes + 24);
    CSenderSelector::SendThroughInstance(packet);
    return true;
}

bool CPacketSender::SendRangedHitAt(std::uint32_t hitTime, std::uint32_t attacker, float x, float z,
                                    std::uint8_t argument)
{
    const Packet::WirePosition wire = Packet::EncodePosition(x, z, 0.0f);
    Framework::Support::Target::Position target;
    target.Reset(Framework::Support::ITarget::POSITION);
    // The point goes into the target record in encoded wire units, not as the floats the caller
    // passed.
    target.Set({wire.wX, wire.wY, static_cast<std::uint16_t>(wire.wDirection)});
    SendRangedHit(hitTime, attacker, target, argument);
    return true;
}

bool CPacketSender::SendRangedHitOn(std::uint32_t hitTime, std::uint32_t attacker, std::uint32_t target,
                                    std::uint8_t argument)
{
    Framework::Support::Target::Creature creature;
    creature.Reset(Framework::Support::ITarget::CREATURE);
    creature.Set(target);
    SendRangedHit(hitTime, attacker, creature, argument);
    return true;
}

void CPacketSender::SendFlush() { SendRequest(kFlushOpcode, kHeaderOnly, 0); }

void CPacketSender::SendTalk(std::uint32_t npc)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kTalkOpcode, kOneWord, Actor::ServerNow());
    Network::PutU32(*packet, kPayloadAt, npc);
    CSenderSelector::SendThroughInstance(packet);
}

void CPacketSender::SendAction(std::uint32_t self, const Packet::ActionRecord& record)
{
    // The header takes its time from the record, so the two cannot disagree.
    CSenderSelector::SendThroughInstance(Packet::Action::Make(self, record, record.GetTime()));
}

} // namespace Framework::ModelCenter::Model2::GameUser
