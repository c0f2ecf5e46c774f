/*
 * Supplies do-nothing overrides as two class templates that sit between an effect interface and a
 * test's own double. They keep no state: calls return at once with false or null where an answer
 * is due, so the code under test meets a stage on which no effect exists. Each member is marked
 * override, so a changed signature in the interface stops the build here.
 */
#pragma once
// Bases for effect factory and reference doubles: every operation does nothing and finds
// nothing, so a double overrides only what its test watches. Base is the interface or a class
// derived from it.

#include <cstdint>
#include <string>

#include "module/dollstage/effect.h"

namespace EffectDoubles {

// Constructors are inherited from Base, so a double can pass on whatever arguments Base needs.
template <typename Base>
class QuietEffectFactory : public Base {
public:
    using Base::Base;
    // The effect is not deleted; a double whose test hands over ownership has to override this.
    void Release(Framework::DollStage::IEffect*) override {}
    void Register(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void RegisterLine(std::uint32_t, std::uint32_t, std::uint32_t, const std::string&) override {}
    void Unregister(std::uint32_t) override {}
};

template <typename Base>
class QuietEffectReference : public Base {
public:
    using Base::Base;
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Play(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void PlayActor(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void PlayStand(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void Stop(std::uint32_t) override {}
    void PlayPos(std::uint32_t, std::uint32_t, const Platform::Vector3&, const Platform::Vector3&, std::uint32_t,
                 std::uint32_t, std::uint32_t) override
    {
    }
    void PlayPosToPos(std::uint32_t, std::uint32_t, const Platform::Vector3&, const Platform::Vector3&, std::uint32_t,
                      std::uint32_t, std::uint32_t) override
    {
    }
    void PlayPosToDoll(std::uint32_t, std::uint32_t, const Platform::Vector3&, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) override
    {
    }
    Framework::DollStage::IEffect* Find(std::uint32_t) const override { return nullptr; }
    void Clear() override {}
    // False tells the caller that the effect was not registered, which agrees with Find returning
    // null afterwards.
    bool Register(std::uint32_t, Framework::DollStage::IEffect*) override { return false; }
    Framework::DollStage::IEffect* Unregister(std::uint32_t) override { return nullptr; }
    void Destroy(std::uint32_t) override {}
};

} // namespace EffectDoubles
