#pragma once
// The remote controller: places, moves and animates a doll through its sender. Every animation
// command it builds takes the next command serial, under which the doll reports the animation's
// events.

#include <cstdint>
#include <string>
#include <utility>

#include "module/dollstage/message/dollcommand.h"
#include "platform/math/math3d.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

class IDollCommandSender;

class CRemoteController {
public:
    // The sender is kept, not owned; the factor goes into every set-position command.
    CRemoteController(IDollCommandSender* sender, float factor);

    // The serial of the last animation command built; 0 before the first.
    std::uint32_t GetSerial() const { return m_dwSerial; }
    float GetFactor() const { return m_fFactor; }

    // Places the doll (one set-position command).
    void SetPosition(const Platform::Vector2& position, const Platform::Vector2& direction, float value);
    // Slides the doll along the vector (one batch).
    void Slide(const Platform::Vector2& vector, float a, float b);
    // Walks to the destination along a found path and plays the move animation at the speed (world
    // units per second), in one batch. The path record carries p, (r is 0), q, r.
    void MoveTo(const TDoll::AnimationKey& key, float speed, const Platform::Vector2& destination, std::uint8_t p,
                std::uint8_t q, std::uint8_t r);
    // Moves along the direction and plays the move animation at the speed, in one batch.
    void MoveAlong(const TDoll::AnimationKey& key, float speed, const Platform::Vector2& direction, std::uint8_t flag);
    // Moves along the direction in mode 1 with the count and value, and plays the animation for
    // the seconds, in one batch.
    void MoveDirection(const TDoll::AnimationKey& key, const Platform::Vector2& direction, float seconds,
                       std::int32_t count, float value);
    // Splits the doll's body (one split command, which stores w1, w3, w2, w4, w5 and 1025).
    void Split(const std::string& name1, const std::string& name2, const std::pair<std::uint32_t, std::uint32_t>& pair,
               std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5);

private:
    // Sends the move animation at the speed under the next serial.
    void SendMoveAnimation(const TDoll::AnimationKey& key, float speed);

    IDollCommandSender* m_pSender;
    std::uint32_t m_dwSerial = 0;
    float m_fFactor;
};

} // namespace Framework::ModelCenter::Model2::RemoteDoll
