#pragma once
// The stage's settings that others read: its camera and its mouse.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/dollstage/sketch.h"
#include "module/system/math/math_util.h"
#include "platform/math/math3d.h"

struct MouseRecord;
struct PressRecord;

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage {

class IStageSetting {
public:
    // The stage's one viewpoint: an orbit around a target point at a distance and a pitch, turned
    // by a horizontal direction, kept above the ground, shaken by quakes and following an owner
    // creature when it has one. The instance exists while the stage has a camera; everything runs
    // on the main thread.
    class ICamera : public Framework::Common::Singleton<ICamera> {
    public:
        // What the camera allows at one end of its zoom range. Between the two ends (and beyond
        // them) the height, the least and the greatest pitch follow the distance linearly.
        struct CameraLimit {
            float distance = 0.0f;
            float minPitch = 0.0f;  // radians
            float maxPitch = 0.0f;  // radians
            float height = 0.0f;    // the look-at point's lift above the target
        };
        virtual ~ICamera() = default;

        // Takes an object id and registers the camera's render unit and console words.
        virtual void Init() = 0;
        // The camera's messages and console words; true when taken. The tick steps quakes and the
        // zoom restorer and is never taken.
        virtual bool OnMessage(Framework::System::IMessage* message) = 0;
        // The per-frame step: follows the owner creature and refreshes the render unit.
        virtual void Update() = 0;

        // The view's six planes; while the frustum switch is off, the planes last computed with it
        // on.
        virtual void GetFrustum(Sketch::Frustum& planes) = 0;
        // The creature followed; 0xFFFFFFFF for none.
        virtual std::uint32_t GetOwner() const = 0;

        // The saved zoom: SaveZoom keeps the distance and the pitch and marks them saved.
        virtual bool IsZoomSaved() const = 0;
        virtual void SaveZoom() = 0;
        virtual void ClearSavedZoom() = 0;
        virtual float GetSavedDistance() const = 0;
        virtual float GetSavedPitch() const = 0;

        // Eye, look-at point and up vector as last computed, quake shake included.
        virtual Platform::Vector3 GetEye() const = 0;
        virtual Platform::Vector3 GetLookAt() const = 0;
        virtual Platform::Vector3 GetUp() const = 0;
        // The unit vector from the eye to the look-at point.
        virtual Platform::Vector3 GetViewDirection() const = 0;

        // The camera ray through a point in normalised device coordinates (x from -1 at the left
        // to 1 at the right, y from -1 at the bottom to 1 at the top): its origin on the near plane,
        // its direction of unit length.
        virtual Math::Ray GetRay(float x, float y) const = 0;
        // The same through a point in client pixels of the current display size.
        virtual Math::Ray ScreenToRay(std::int32_t x, std::int32_t y) const = 0;

        virtual float GetDistance() const = 0;
        // Resets the zoom restorer, takes the distance (at most the far limit's) and recomputes.
        virtual void SetDistance(float distance) = 0;
        virtual float GetPitch() const = 0;
        // Takes the pitch within the least and greatest pitch at the current distance and
        // recomputes.
        virtual void SetPitch(float pitch) = 0;
        // The yaw of the horizontal direction (Math::YawFromDirection).
        virtual float GetYaw() const = 0;
        // Turns the horizontal direction to the yaw (Math::DirectionFromYaw) and recomputes.
        virtual void SetYaw(float yaw) = 0;

        // The distance-dependent values at a distance, and the height at the current one.
        virtual float GetHeightAt(float distance) const = 0;
        virtual float GetHeight() const = 0;
        virtual float GetMinPitchAt(float distance) const = 0;
        virtual float GetMaxPitchAt(float distance) const = 0;
        // The two ends of the zoom range, which the caller may change in place.
        virtual CameraLimit& GetNearLimit() = 0;
        virtual CameraLimit& GetFarLimit() = 0;

        virtual float GetCullDistance() const = 0;
        virtual void SetCullDistance(float distance) = 0;
        // True when the ground distance (x, z) from the look-at point to the position is at least
        // the cull distance less the radius.
        virtual bool IsBeyondCullDistance(float radius, const Platform::Vector3& position) const = 0;
    };

    // The cursor: picks what lies under it, posts the mouse messages, keeps the press and drag
    // of the buttons and shows the cursor shapes. The instance exists while the stage has a
    // mouse; everything runs on the main thread.
    class IMouse : public Framework::Common::Singleton<IMouse> {
    public:
        virtual ~IMouse() = default;
        // Takes its object id and registers its render unit (always drawn).
        virtual void Init() = 0;
        // True when it took one of the forwarded input messages (mouse events, wheel turns,
        // Escape, the forced drag cancel).
        virtual bool OnMessage(Framework::System::IMessage* message) = 0;
        // The cursor is over the doll of the id (MouseRecord::kNone: over none): a ground pick of
        // the record sets the walkable or blocked shape; a change of doll tells the doll left and
        // the doll entered (whose user value then picks the shape).
        virtual void Hover(std::uint32_t picked, const MouseRecord& mouse) = 0;
        // Replaces the press record.
        virtual void SetPress(const PressRecord& press) = 0;
        // The cursor position last received, in client pixels.
        virtual void GetCursor(std::int32_t& x, std::int32_t& y) const = 0;
    };
};

} // namespace Framework::DollStage
