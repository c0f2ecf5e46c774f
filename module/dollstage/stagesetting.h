#pragma once
// The stage's settings that others read: its camera and its mouse.

#include "framework/common/singleton.h"
#include "module/dollstage/sketch.h"
#include "module/system/math/math_util.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage {

class IStageSetting {
public:
    // The stage's one viewpoint; the instance exists while the stage has a camera.
    class ICamera : public Framework::Common::Singleton<ICamera> {
    public:
        virtual ~ICamera() = default;
        // Takes its object id, registers its render unit (always drawn) and its console words.
        virtual void Init() = 0;
        // True when it took the message; it acts on the tick without taking it.
        virtual bool OnMessage(Framework::System::IMessage* message) = 0;
        // The per-frame step: follows the owner, recomputes the view, refreshes its render unit.
        virtual void Update() = 0;
        // The six planes of the current view.
        virtual void GetFrustum(Sketch::Frustum& planes) = 0;
        // The camera ray through a point in normalised device coordinates (x from -1 at the left
        // to 1 at the right, y from -1 at the bottom to 1 at the top), its direction of unit length.
        virtual Math::Ray GetRay(float x, float y) const = 0;
    };

    // The cursor: picks under it, posts the mouse messages and shows its shapes.
    class IMouse : public Framework::Common::Singleton<IMouse> {
    public:
        virtual ~IMouse() = default;
        // Takes its object id and registers its render unit (always drawn).
        virtual void Init() = 0;
        // True when it took one of the forwarded input messages.
        virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    };
};

} // namespace Framework::DollStage
