#pragma once
// The doll stage's animation cache: bone matrices sampled from bone animations, kept per
// animation, bone index and time slot so that a sampler that asks again gets the stored matrix.
// One second is kept at 60 slots a second; slot 59 also answers for every later time and slot 0 for
// every earlier one.

#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {
class BoneAnimation;
}

namespace Framework::DollStage {

class IAnimCache : public Framework::Common::Singleton<IAnimCache> {
public:
    using Animation = Framework::ResManager::Resource::Units::BoneAnimation;

    virtual ~IAnimCache() = default;
    // True when a matrix is stored for the animation and index in the slot of the time (seconds).
    virtual bool Has(const Animation* animation, std::uint32_t index, float time) const = 0;
    // Stores the matrix for the animation and index in the slot of the time, when the cache keeps
    // anything.
    virtual void Store(const Animation* animation, std::uint32_t index, float time, const Platform::Matrix& matrix) = 0;
    // The matrix stored in the slot of the time; asked only after Has answered true.
    virtual const Platform::Matrix& Get(const Animation* animation, std::uint32_t index, float time) const = 0;
    // Drops everything sampled from the animation, which is being destroyed.
    virtual void RemoveAnimation(const Animation* animation) = 0;
};

} // namespace Framework::DollStage
