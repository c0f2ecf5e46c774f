/*
 * Decides which actions cancel a pending hit and builds the packets that report hits to the
 * server. A monster's hit first needs its target record from MonsterHitTarget, which
 * MakeMonsterHit then copies into the packet; a servant's hit carries the plain target id and
 * needs no record. Both packets are stamped with the time the hit lands, not the earlier time at
 * which it is sent.
 */
#include "module/modelcenter/model2/actor/info/hit.h"

#include <cstring>

#include "module/network/packet.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

constexpr std::uint32_t kMonsterHitOpcode = 0x0600000B;
constexpr std::uint16_t kMonsterHitLength = 36;
constexpr std::uint32_t kServantHitOpcode = 0x0600000C;
constexpr std::uint16_t kServantHitLength = 32;

void PutBytes(Network::PacketBuffer& packet, std::size_t at, std::uint8_t first, std::uint8_t second, std::uint8_t third)
{
    packet.bytes[at] = first;
    packet.bytes[at + 1] = second;
    packet.bytes[at + 2] = third;
}

} // namespace

bool IsHitStopper(std::uint8_t actionType)
{
    // Any other action type, unknown values included, leaves the hit pending.
    switch (static_cast<Packet::ActionType>(actionType)) {
    case Packet::ActionType::DEFEAT:
    case Packet::ActionType::DEAD:
    case Packet::ActionType::LEAVE:
    case Packet::ActionType::BLOCKING:
    case Packet::ActionType::GUARDING:
        return true;
    default:
        return false;
    }
}

std::optional<Framework::Support::ITarget::Record> MonsterHitTarget(const MonsterHit& hit)
{
    using Framework::Support::ITarget;
    ITarget::IFactory* factory = ITarget::IFactory::GetInstance();
    if (factory == nullptr)
        return std::nullopt;
    ITarget* target = nullptr;
    // The marker id must be caught here, or it would be looked up as a creature. The position is
    // encoded with direction 0, since a hit has none of its own.
    if (hit.target == MonsterHit::kPositionTarget) {
        const Packet::WirePosition position = Packet::EncodePosition(hit.x, hit.y, 0.0f);
        target = factory->CreatePosition({position.wX, position.wY, position.wDirection});
    } else {
        target = factory->CreateCreature(hit.target);
    }
    if (target == nullptr)
        return std::nullopt;
    // Copied before the release, because the target belongs to the factory again afterwards.
    const ITarget::Record record = *target->Data();
    factory->Release(target);
    return record;
}

Network::PacketBuffer* MakeMonsterHit(std::uint32_t monsterId, const MonsterHit& hit, std::uint8_t attackByte,
                                      const Framework::Support::ITarget::Record& target)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kMonsterHitOpcode, kMonsterHitLength, hit.time);
    // The record has the eight bytes from 16 to 23; the monster id follows directly.
    std::memcpy(packet->bytes + 16, target.data(), target.size());
    Network::PutU32(*packet, 24, monsterId);
    PutBytes(*packet, 28, hit.a, hit.b, hit.c);
    packet->bytes[31] = attackByte;
    packet->bytes[32] = hit.attack;
    return packet;
}

Network::PacketBuffer* MakeServantHit(std::uint32_t servantId, const ServantHit& hit, std::uint8_t attackByte)
{
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kServantHitOpcode, kServantHitLength, hit.time);
    Network::PutU32(*packet, 16, servantId);
    Network::PutU32(*packet, 20, hit.target);
    PutBytes(*packet, 24, hit.a, hit.b, hit.c);
    packet->bytes[27] = attackByte;
    // This byte has no counterpart in the monster packet, where the attack index directly follows
    // the attack byte.
    packet->bytes[28] = 0;
    packet->bytes[29] = hit.attack;
    return packet;
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
