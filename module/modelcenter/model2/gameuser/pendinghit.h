#pragma once
// The hit that the local player's last normal or directional attack will deliver: built by the
// attack, kept by the player's data holder, reported when its hit time is near.

#include <cstdint>

namespace Framework::ModelCenter::Model2::GameUser {

struct PendingHit {
    // The target id of an attack toward a point.
    static constexpr std::uint32_t kNoTarget = 0xFFFFFFFFu;

    std::uint32_t start = 0;  // server time the attack began
    std::uint32_t end = 0;    // server time its motion ends
    std::uint32_t hit = 0;    // server time the hit lands
    std::uint32_t target = kNoTarget;
    float point[2] = {0.0f, 0.0f};  // x and z on the ground plane
    std::uint8_t argument = 0;      // 1: player characters and servants are the victims, 0 monsters
    std::uint8_t melee = 0;         // 1 melee, 0 bow or crossbow
    std::uint8_t rowA = 0;          // the two bytes of the attack's action-table row
    std::uint8_t rowB = 0;
    std::uint8_t style = 0;         // the weapon style
    std::uint8_t combo = 0;         // 0 for a combo's first blow
    std::uint8_t direction = 0;     // encoded, from the player toward the target point
    float reach = 0.0f;             // the attack's reach × 1.2
    bool sent = false;              // true once the hit was handled
};

} // namespace Framework::ModelCenter::Model2::GameUser
