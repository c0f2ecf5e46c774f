#pragma once
// The local player's own requests: revive, respawn, level-up, logic mode, the melee and ranged hit
// reports, and the flush request. Each is a new packet handed to the sending path
// (CSenderSelector), which owns it from then on; bytes that a layout does not name are 0.

#include <cstdint>

namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2::GameUser {

// The fields of a melee hit report from byte 16 on.
struct MeleeHitReport {
    std::uint32_t attacker = 0;  // the own id
    std::uint32_t victim = 0;
    std::uint8_t rowA = 0;       // the two bytes of the attack's action-table row
    std::uint8_t rowB = 0;
    std::uint8_t style = 0;      // the weapon style
    std::uint8_t combo = 0;      // the combo step
    std::uint8_t weaponKind = 0;
    std::uint8_t direction = 0;  // encoded, from the attacker toward the victim
    std::uint8_t argument = 0;
};

class CPacketSender {
public:
    static constexpr std::uint32_t kFlushOpcode = 0x04000004;
    static constexpr std::uint32_t kReviveOpcode = 0x05060004;  // revive and respawn alike
    static constexpr std::uint32_t kLevelUpOpcode = 0x08000005;
    static constexpr std::uint32_t kLogicModeOpcode = 0x0506000B;
    static constexpr std::uint32_t kMeleeHitOpcode = 0x06000000;
    static constexpr std::uint32_t kRangedHitOpcode = 0x06020001;
    static constexpr std::uint32_t kTalkOpcode = 0x05050001;

    virtual ~CPacketSender() = default;

    // The revive and the respawn request: 16 bytes with the time; the same bytes. True.
    bool SendRevive(std::uint32_t time);
    bool SendRespawn(std::uint32_t time);
    // 20 bytes: the added level points at 16. True.
    bool SendLevelUp(std::uint32_t time, std::uint8_t points);
    // 32 bytes with the hit time: the report's fields at 16 to 30. True.
    bool SendMeleeHit(std::uint32_t hitTime, const MeleeHitReport& report);
    // 32 bytes with the hit time: the attacker at 16, a point target at 20 (x and z encoded as
    // positions are, direction 0), the argument at 28. True.
    bool SendRangedHitAt(std::uint32_t hitTime, std::uint32_t attacker, float x, float z, std::uint8_t argument);
    // The same with an actor target at 20 (kind 1 and the id at bytes 4 to 7). True.
    bool SendRangedHitOn(std::uint32_t hitTime, std::uint32_t attacker, std::uint32_t target, std::uint8_t argument);
    // 20 bytes stamped with the server time now: the mode at 16. True.
    bool SendLogicMode(std::uint8_t mode);

    // The flush request: 16 bytes, time 0.
    static void SendFlush();
    // The NPC talk request: 20 bytes stamped with the server time now, the NPC's actor id at 16.
    static void SendTalk(std::uint32_t npc);
    // The action packet of the player's own action: 48 bytes with the record's time, the own id
    // at 16 and the record (its type's length) from 20.
    static void SendAction(std::uint32_t self, const Packet::ActionRecord& record);
};

} // namespace Framework::ModelCenter::Model2::GameUser
