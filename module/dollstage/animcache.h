#pragma once
// The doll stage's animation cache: bone matrices sampled from bone animations, kept per
// animation.

#include "framework/common/singleton.h"

namespace Framework::ResManager::Resource::Units {
class BoneAnimation;
}

namespace Framework::DollStage {

class IAnimCache : public Framework::Common::Singleton<IAnimCache> {
public:
    virtual ~IAnimCache() = default;
    // Drops everything sampled from the animation, which is being destroyed.
    virtual void RemoveAnimation(const Framework::ResManager::Resource::Units::BoneAnimation* animation) = 0;
};

} // namespace Framework::DollStage
