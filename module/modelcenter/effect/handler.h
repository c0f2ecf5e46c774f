/*
 * Declares the concrete handler that passes play and stop calls on to effect objects. It has no
 * data of its own: packs, registration ids and playing marks belong to the reference, so the
 * handler can be used only while a reference exists.
 */
#pragma once
// The front through which the game plays and stops effects on dolls (see ieffect.h). It
// registers through the reference singleton and does nothing without one.

#include <cstdint>
#include <string>

#include "module/modelcenter/effect/ieffect.h"

namespace Framework::ModelCenter::Effect {

// Holds no pack between calls; each call looks its pack up again, so removals at the reference
// leave no stale pointer here.
class Handler final : public IEffect::IHandler {
public:
    Handler() = default;
    ~Handler() override = default;
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void PlayStandAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t p1,
                     std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) override;
    void OnNotifyEnd(const Framework::DollStage::Message::Effect::NotifyEnd& notice) override;
    // Same as the instance form with instance 0: repeated calls restart one registered effect and
    // do not add more.
    void Play(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
              std::uint32_t p4) override;
    void PlayActor(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
                   std::uint32_t p4) override;
    void PlayLine(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2,
                  const std::string& line) override;
    void PlayPosToDollAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t value,
                         const Platform::Vector3& position, std::uint32_t q1, std::uint32_t q2, std::uint32_t q3,
                         std::uint32_t q4) override;
    void PlayPosToPosAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t r0,
                        const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t q1, std::uint32_t q2,
                        std::uint32_t q3) override;
    void Stop(std::uint32_t doll, std::uint32_t effect) override;
    // The registration id comes first here, while the reference's lookup takes the doll first;
    // both are plain integers, so a swap compiles unnoticed.
    void StopById(std::uint32_t registration, std::uint32_t doll) override;
};

} // namespace Framework::ModelCenter::Effect
