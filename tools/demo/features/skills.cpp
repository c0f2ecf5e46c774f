/*
 * Answers the player's skill requests: level-ups, quick slots and the use of a skill on the
 * monster. A use takes two steps: Use checks the skill, takes the MP and remembers the skill's key
 * and its target; Fire, naming the same key, turns them into one blow through the combat feature.
 * What the player has learnt, its points and its slots lie in the world's player, while only the
 * use under way is kept here. Enter teaches the first skill, without which the other requests find
 * nothing to work on.
 */
#include "tools/demo/features/skills.h"

#include <memory>
#include <string>

#include "share/packet/catalogue.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/servers.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {

namespace Header = Network::PacketHeader;

// A skill on the wire: its index above four bits of its level.
std::uint16_t Key(std::uint16_t index, std::uint8_t level) { return static_cast<std::uint16_t>(index << 4 | (level & 0xF)); }
// Undoes Key: 0x0123 is index 0x12 at level 3.
std::uint16_t IndexOf(std::uint16_t key) { return static_cast<std::uint16_t>(key >> 4); }

// An answer of the opcode whose first byte is the result, and, when given, a skill index at 18.
Network::PacketBuffer Result(std::uint32_t opcode, std::uint8_t result, std::uint16_t index = 0)
{
    Network::PacketBuffer packet = Answer(opcode, 20);
    packet.bytes[16] = result;
    Network::PutU16(packet, 18, index);
    return packet;
}

// A notice of the opcode that names the skill.
Network::PacketBuffer Notice(std::uint32_t opcode, std::uint16_t key)
{
    Network::PacketBuffer packet = Answer(opcode, 20);
    Network::PutU16(packet, 16, key);
    return packet;
}

std::string Named(std::uint16_t key)
{
    return "skill " + std::to_string(IndexOf(key)) + " level " + std::to_string(key & 0xF);
}

// The use request's target: its kind byte at 18, a creature's id at 22.
constexpr std::size_t kTargetKindAt = 18;
constexpr std::size_t kTargetIdAt = 22;
constexpr std::uint8_t kOnCreature = 1;

} // namespace

// The size beside each opcode covers what its handler reads: SetSlot reads up to byte 19 of 20,
// Use up to byte 25 of 33. Handle passes any opcode it does not name to Fire, so one added here
// needs its own case there.
std::vector<std::pair<std::uint32_t, std::uint16_t>> Skills::Requests() const
{
    return {{SKILLPACKETS::CQ_LevelUp, 18}, {SKILLPACKETS::CQ_SetSlot, 20}, {SKILLPACKETS::CQ_ClearSlot, 18},
            {SKILLPACKETS::CQ_Use, 33},     {SKILLPACKETS::CQ_Cast, 28},    {SKILLPACKETS::CQ_Fire, 18}};
}

void Skills::Enter(World& world)
{
    // Added once only, as a second callback would grant the points of each level twice. It holds
    // the world by reference, so the world must stay in place as long as the callback is listed.
    if (!m_bListening) {
        m_bListening = true;
        world.leveled.push_back([&world](std::uint16_t levels) {
            world.player.skillPoints = static_cast<std::uint16_t>(world.player.skillPoints + levels);
        });
    }
    // A use begun before this entry can no longer be fired.
    m_wUsing = 0;
    // A player that knows a skill already keeps its skills and points as they are.
    if (!world.player.skills.empty())
        return;
    // A class outside the table gets the skill of class 0.
    const std::uint8_t classId = world.player.classId < SampleData::kClasses ? world.player.classId : 0;
    const std::uint16_t index = SampleData::kClassSkills[classId];
    world.player.skills[index] = 1;
    // The skill learnt here takes one of the starting points.
    world.player.skillPoints = kStartSkillPoints - 1;
    world.Send(Notice(SKILLPACKETS::SN_Learn, Key(index, 1)));
    if (world.log)
        world.log("game: the player learns skill " + std::to_string(index) + ", " + std::to_string(world.player.skillPoints) +
                  " skill points left");
}

void Skills::Handle(World& world, const Network::PacketBuffer& request)
{
    switch (Header::GetOpcode(request)) {
    case SKILLPACKETS::CQ_LevelUp: LevelUp(world, request); return;
    case SKILLPACKETS::CQ_SetSlot: SetSlot(world, request); return;
    case SKILLPACKETS::CQ_ClearSlot: ClearSlot(world, request); return;
    case SKILLPACKETS::CQ_Use: Use(world, request); return;
    // A cast changes nothing here: the MP went with the use, and the damage comes with the fire.
    case SKILLPACKETS::CQ_Cast:
        world.Say(request, "cast of " + Named(Network::GetU16(request, 16)) + ": shown by the client");
        return;
    default: Fire(world, request); return;
    }
}

// Gives the level only when the key names exactly the one the player has, otherwise 0. With a
// skill known at level 3, a key of level 2 gives 0, so a key from before a level-up is refused.
std::uint8_t Skills::KnownLevel(const World& world, std::uint16_t key)
{
    const auto known = world.player.skills.find(IndexOf(key));
    return known != world.player.skills.end() && known->second == (key & 0xF) ? known->second : 0;
}

void Skills::LevelUp(World& world, const Network::PacketBuffer& request)
{
    // The request carries the plain index, not a key with the level in its low bits.
    const std::uint16_t index = Network::GetU16(request, 16);
    const auto known = world.player.skills.find(index);
    std::string why;
    // This test must come first, as the next one reads the entry found.
    if (known == world.player.skills.end())
        why = "not learnt";
    else if (known->second >= SampleData::kSkillLevels)
        why = "at its top level";
    else if (world.player.skillPoints == 0)
        why = "no skill points left";
    if (!why.empty()) {
        world.Send(Result(SKILLPACKETS::SA_LevelUp, SkillRules::kRefused, index));
        world.Say(request, "level-up of skill " + std::to_string(index) + ": refused, " + why);
        return;
    }
    ++known->second;
    --world.player.skillPoints;
    world.Send(Result(SKILLPACKETS::SA_LevelUp, SkillRules::kDone, index));
    world.Say(request, "level-up of skill " + std::to_string(index) + " to level " + std::to_string(known->second) + ", " +
                           std::to_string(world.player.skillPoints) + " skill points left: accepted");
}

void Skills::SetSlot(World& world, const Network::PacketBuffer& request)
{
    const std::uint16_t key = Network::GetU16(request, 16);
    const std::uint8_t page = request.bytes[18];
    const std::uint8_t slot = request.bytes[19];
    // Page and slot are checked apart, since a slot number too large for its page would land in
    // the next page's places. The key's level is not checked and not stored, so a slot stays valid
    // when its skill gains a level.
    const bool placed = page < SkillRules::kPages && slot < SkillRules::kSlots && world.player.skills.count(IndexOf(key)) != 0;
    if (placed)
        world.player.skillSlots[static_cast<std::uint8_t>(page * SkillRules::kSlots + slot)] = IndexOf(key);
    world.Send(Result(SKILLPACKETS::SA_SetSlot, placed ? SkillRules::kDone : SkillRules::kRefused));
    world.Say(request, "quick slot " + std::to_string(slot) + " of page " + std::to_string(page) + " to skill " +
                           std::to_string(IndexOf(key)) + ": " + (placed ? "accepted" : "refused"));
}

void Skills::ClearSlot(World& world, const Network::PacketBuffer& request)
{
    const std::uint8_t page = request.bytes[16];
    const std::uint8_t slot = request.bytes[17];
    // Clearing a slot that is already empty is accepted too.
    const bool cleared = page < SkillRules::kPages && slot < SkillRules::kSlots;
    if (cleared)
        world.player.skillSlots.erase(static_cast<std::uint8_t>(page * SkillRules::kSlots + slot));
    world.Send(Result(SKILLPACKETS::SA_ClearSlot, cleared ? SkillRules::kDone : SkillRules::kRefused));
    world.Say(request, "quick slot " + std::to_string(slot) + " of page " + std::to_string(page) + " cleared: " +
                           (cleared ? "accepted" : "refused"));
}

void Skills::Use(World& world, const Network::PacketBuffer& request)
{
    const std::uint16_t key = Network::GetU16(request, 16);
    World::Player& player = world.player;
    std::string why;
    if (player.dead)
        why = "the player has fallen";
    else if (KnownLevel(world, key) == 0)
        why = "not a skill the player knows at that level";
    else if (player.mp < SampleData::kSkillMp)
        why = "too little MP";
    if (!why.empty()) {
        // A refused use also drops an earlier one not yet fired, whose fire is then ignored.
        m_wUsing = 0;
        Network::PacketBuffer stop = Answer(SKILLPACKETS::SN_FORCESTOP, 20);
        world.Send(stop);
        world.Say(request, "use of " + Named(key) + ": refused, " + why);
        return;
    }
    // The MP is spent here, whether or not a fire follows or finds its target.
    player.mp -= SampleData::kSkillMp;
    m_wUsing = key;
    // For a target of another kind the id is not read, and 0 is kept.
    m_dwTarget = request.bytes[kTargetKindAt] == kOnCreature ? Network::GetU32(request, kTargetIdAt) : 0;
    world.Send(Notice(SKILLPACKETS::SN_Consume, key));
    world.Say(request, "use of " + Named(key) + " on " + Hex(m_dwTarget) + ", MP " + std::to_string(player.mp) + " left: accepted");
}

void Skills::Fire(World& world, const Network::PacketBuffer& request)
{
    const std::uint16_t key = Network::GetU16(request, 16);
    // Zero means that nothing is in use, so it needs its own test: a request with key 0 would
    // otherwise match it.
    if (key != m_wUsing || m_wUsing == 0) {
        world.Say(request, "fire of " + Named(key) + " that is not in use: ignored");
        return;
    }
    // Cleared before the blow, so each use gives one fire at most, even when that fire finds no
    // monster.
    m_wUsing = 0;
    // Level 1 does the base damage and each further level adds one step: level 3 does kDamage plus
    // twice kDamageALevel. The level is at least 1 here, because Use refuses a key of level 0.
    const std::int32_t damage = SkillRules::kDamage + SkillRules::kDamageALevel * ((key & 0xF) - 1);
    // The target is compared first, so a fire at something else never reaches the monster.
    if (m_dwTarget != world.monsterId || !m_Combat.HurtMonster(world, damage, IndexOf(key))) {
        world.Say(request, "fire of " + Named(key) + " on " + Hex(m_dwTarget) + ": no living monster there");
        return;
    }
    world.Say(request, "fire of " + Named(key) + " on the monster for " + std::to_string(damage) + ": " +
                           (m_Combat.MonsterAlive() ? "HP " + std::to_string(m_Combat.MonsterHp()) + " left" : "it dies"));
}

} // namespace Demo
