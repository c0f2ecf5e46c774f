#pragma once
// The player's skills: the class's attack skill taught at the first entrance, its levels bought
// with skill points in the skill tree, the quick slots it is put in (all three kept with the
// character, World::Player), and its use on the monster (the use, the cast and the fire, whose
// effect the fight shows). Demonstration rules: a skill's damage is fixed by its level; the cool
// time is the client's own.

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/demo/world.h"

namespace Demo {

class Combat;

// The fixed rules of the skills.
namespace SkillRules {
inline constexpr std::int32_t kDamage = 12;        // at the first level
inline constexpr std::int32_t kDamageALevel = 6;   // more at each level after it
inline constexpr std::uint8_t kPages = 3;          // of the quick slots
inline constexpr std::uint8_t kSlots = 6;          // on a page
// The results the answers carry.
inline constexpr std::uint8_t kDone = 0;
inline constexpr std::uint8_t kRefused = 1;
} // namespace SkillRules

class Skills : public Feature {
public:
    // Hurts the monster through the fight.
    explicit Skills(Combat& combat) : m_Combat(combat) {}

    std::vector<std::pair<std::uint32_t, std::uint16_t>> Requests() const override;
    void Handle(World& world, const Network::PacketBuffer& request) override;
    // A player who knows no skill yet (a character just locked) learns the class's attack skill.
    // Each level the player passes gives a skill point, as the client reckons it.
    void Enter(World& world) override;

private:
    void LevelUp(World& world, const Network::PacketBuffer& request);
    void SetSlot(World& world, const Network::PacketBuffer& request);
    void ClearSlot(World& world, const Network::PacketBuffer& request);
    void Use(World& world, const Network::PacketBuffer& request);
    void Fire(World& world, const Network::PacketBuffer& request);
    // The level of the skill of the key's index when the player knows it at the key's level; 0
    // otherwise.
    static std::uint8_t KnownLevel(const World& world, std::uint16_t key);

    Combat& m_Combat;
    bool m_bListening = false;      // the level listener is in the world
    std::uint16_t m_wUsing = 0;      // the key of the skill in use (between its use and its fire); 0 for none
    std::uint32_t m_dwTarget = 0;    // the creature it was used on
};

} // namespace Demo
