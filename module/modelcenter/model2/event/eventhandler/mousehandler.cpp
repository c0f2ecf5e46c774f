/*
 * Moves the environment's camera from mouse messages. OnMessage tells a message's class by its
 * type value and casts only after that check; a drag goes on to OnDrag, a wheel turn is handled in
 * place. The result tells the caller whether the message was taken, and without a message or a
 * camera nothing is.
 */
#include "module/modelcenter/model2/event/eventhandler/mousehandler.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/environment/environment.h"
#include "module/system/message/message.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

namespace {

// Zoom steps per wheel unit (a notch of 120 is 0.12 steps, toward the user zooming out).
constexpr float kZoomPerWheelUnit = -0.001f;

// A drag slides the camera from the previous cursor position (A) to the current one (B).
bool OnDrag(C3DCamera& camera, const CDragNDropMsg& drag)
{
    if (drag.GetOwner() != 0)
        return false;
    const float a[2] = {static_cast<float>(drag.m_Mouse.previousX), static_cast<float>(drag.m_Mouse.previousY)};
    const float b[2] = {static_cast<float>(drag.m_Mouse.x), static_cast<float>(drag.m_Mouse.y)};
    switch (drag.m_Press.button) {
    case PressRecord::kMiddle:
        // Both calls get the same two points: UpdateSlide as arrays, Slide as four single
        // coordinates.
        if (drag.m_dwDropped == 1)
            camera.UpdateSlide(a, b);
        else
            camera.Slide(a[0], a[1], b[0], b[1]);
        return true;
    case PressRecord::kRight:
        camera.UpdateSlide(a, b);
        return true;
    default:
        return false;
    }
}

} // namespace

bool CMouseEventHandler::OnMessage(Framework::System::IMessage* message)
{
    C3DCamera* camera = EnvironmentCamera();
    if (message == nullptr || camera == nullptr)
        return false;
    if (message->GetType() == CDragNDropMsg::kType)
        return OnDrag(*camera, *static_cast<const CDragNDropMsg*>(message));
    if (message->GetType() == CMouseWheelMsg::kType) {
        const auto& wheel = *static_cast<const CMouseWheelMsg*>(message);
        if (wheel.m_Mouse.pickKind == MouseRecord::kPanel)
            return false;
        // The factor is negative, so the sign flips: a delta of 240 zooms by -0.24 and one of -120
        // by 0.12.
        camera->Zoom(static_cast<float>(wheel.m_nDelta) * kZoomPerWheelUnit);
        return true;
    }
    return false;
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
