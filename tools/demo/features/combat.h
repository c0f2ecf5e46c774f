#pragma once
// The fight in the world: the player's moves, its blows and skills on the monster and their
// battle results, the monster's walks and blows on the player, the deaths, the monster's loot and
// return, and the player's respawn. A blow of the player's deals what the client's character
// window shows: a damage within the melee range its class, level, strength and worn weapons give
// (BlowRange). Demonstration rules besides: the monster's fixed damage, one monster, no misses or
// defence; the monster goes for the player who struck it, and rises again, a few cells from its
// loot, to go for the one who felled it: a new monster under a new id, whom a fight of the fallen
// one's does not reach.

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "share/logicobject/article/istate.h"
#include "share/packet/actionrecord.h"
#include "tools/demo/world.h"

namespace Demo {

// The fixed rules of the fight (times in ms, lengths in cells).
namespace Fight {
// A blow of the monster's: about a tenth of a new character's HP, so that a player whose blows
// come slowly (a busy machine draws few frames a second) still fells it before it fells him.
inline constexpr std::int32_t kMonsterDamage = 6;
inline constexpr std::uint32_t kMonsterBlowEvery = 1500;
inline constexpr std::uint32_t kMonsterBlowLands = 400;  // after the blow starts
inline constexpr float kMonsterReach = 1.6f;
inline constexpr float kMonsterLeash = 8.0f;          // it gives up this far from where it rose
inline constexpr float kMonsterSpeed = 1.5f;          // cells a second
inline constexpr float kWanderReach = 2.0f;           // its strolls around where it rose
inline constexpr std::uint32_t kWanderEvery = 6000;
inline constexpr std::uint32_t kHurtFor = 300;        // the length of a hit's motion
inline constexpr std::uint32_t kBodyStays = 3000;     // from the death to the body's leave
inline constexpr std::uint32_t kRisesAfter = 5000;    // from the death to the monster's return
// It rises at the one of these places (cells from where it first stood) that lies farthest from
// where it fell, so that its loot lies a few cells from it: a player picks it up unharmed.
inline constexpr float kRisePlaces[][2] = {{3.0f, -2.0f}, {-3.0f, -2.0f}};
inline constexpr std::uint32_t kLootMoney = 30;
inline constexpr std::uint32_t kMonsterExp = 20;      // the experience a kill gives
} // namespace Fight

// The range of a blow of the player's, as the client reckons it (Framework::Article::State::Melee)
// from the class's melee damage per level and point of strength, the level, the strength and the
// damage of what the player wears, as the sample set's class and item tables give them.
Framework::Article::StateRecord::Range BlowRange(const World& world);

// The battle packets, from the game server.
namespace Battle {
inline constexpr std::uint32_t kMeleeHit = 0x06000000;     // request
inline constexpr std::uint32_t kRangedHit = 0x06020001;    // request
inline constexpr std::uint32_t kSlide = 0x06000003;
inline constexpr std::uint32_t kKnockDown = 0x06000004;
inline constexpr std::uint32_t kDeath = 0x06000005;
inline constexpr std::uint32_t kSkillOnActor = 0x06030007;
inline constexpr std::uint16_t kSlideLength = 52;
inline constexpr std::uint16_t kKnockDownLength = 63;
inline constexpr std::uint16_t kDeathLength = 52;
inline constexpr std::uint16_t kSkillOnActorLength = 32;
} // namespace Battle

class Combat : public Feature {
public:
    std::vector<std::pair<std::uint32_t, std::uint16_t>> Requests() const override;
    void Handle(World& world, const Network::PacketBuffer& request) override;
    // The monster rises anew where it first stood, whole, as the entrance shows it.
    void Enter(World& world) override;
    // The monster thinks (walks, strikes, dies away and rises again); a respawned player's scene
    // fills again.
    void Tick(World& world) override;

    // The player's attack of the damage on the monster (a skill's when skill is not 0, whose
    // effect then shows on it): the battle result, and its death when its HP runs out. False,
    // and nothing happens, when the monster is not there to be hurt.
    bool HurtMonster(World& world, std::int32_t damage, std::uint16_t skill = 0);
    // Where the player stands now (cells), as its latest action puts it.
    std::pair<float, float> PlayerAt(std::uint32_t now) const;
    // Where the monster stands now (cells); its HP; whether it lives.
    std::pair<float, float> MonsterAt(std::uint32_t now) const;
    std::int32_t MonsterHp() const { return m_Monster.hp; }
    bool MonsterAlive() const { return m_Monster.alive; }

private:
    struct Monster {
        bool alive = true;
        bool there = true;        // entered (its body not gone)
        std::int32_t hp = 0;
        float x = 0, y = 0;       // where its walk started (or where it stands)
        float toX = 0, toY = 0;   // where its walk ends
        std::uint32_t walkFrom = 0;
        bool walking = false;
        bool angry = false;       // it goes for the player while he stays near where it rose
        std::uint32_t nextBlow = 0;
        std::uint32_t blowLands = 0;  // 0 while no blow is on its way
        std::uint32_t nextWander = 0;
        std::uint32_t died = 0;
        float fellX = 0, fellY = 0;  // where it died
    };

    // The monster as it rises at the place (cells), whole.
    void Rise(World& world, float x, float y);
    void Move(World& world, const Network::PacketBuffer& request);
    void Hit(World& world, const Network::PacketBuffer& request, std::uint32_t victim);
    void Respawn(World& world, const Network::PacketBuffer& request);
    void Think(World& world);
    void WalkTo(World& world, float x, float y);
    void Stand(World& world);
    void Strike(World& world);
    void Land(World& world);
    // Sends the monster's action to the player.
    void Announce(World& world, const Packet::ActionRecord& record) const;

    Monster m_Monster;
    std::minstd_rand m_Rolls;              // the blows' damage within their range
    Packet::ActionRecord m_PlayerAction;  // the latest action the player reported
    std::size_t m_nStroll = 0;             // the next of the monster's strolls
};

// The fight and the skills, to the game server's features.
void AddCombat(std::vector<std::unique_ptr<Feature>>& features);

} // namespace Demo
