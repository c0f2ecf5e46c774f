#pragma once
// The stage's settings that others read: its camera.

#include "framework/common/singleton.h"
#include "module/system/math/math_util.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage {

class IStageSetting {
public:
    // The stage's one viewpoint; the instance exists while the stage has a camera.
    class ICamera : public Framework::Common::Singleton<ICamera> {
    public:
        virtual ~ICamera() = default;
        // The camera ray through a point in normalised device coordinates (x from -1 at the left
        // to 1 at the right, y from -1 at the bottom to 1 at the top), its direction of unit length.
        virtual Math::Ray ScreenToRay(float x, float y) const = 0;
        // The eye position and the look-at point in world coordinates.
        virtual Platform::Vector3 GetEye() const = 0;
        virtual Platform::Vector3 GetLookAt() const = 0;
    };
};

} // namespace Framework::DollStage
