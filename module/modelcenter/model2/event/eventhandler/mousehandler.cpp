#include "module/modelcenter/model2/event/eventhandler/mousehandler.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/environment/environment.h"
#include "module/system/message/message.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

namespace {

// Zoom steps per wheel unit (a notch of 120 is 0.12 steps, toward the user zooming out).
constexpr float kZoomPerWheelUnit = -0.001f;

bool OnDrag(C3DCamera& camera, const CDragNDropMsg& drag)
{
    if (drag.m_dwOwner != 0)
        return false;
    switch (drag.m_dwButton) {
    case CDragNDropMsg::kMiddle:
        if (drag.m_dwPhase == 1)
            camera.UpdateSlide(drag.m_fA, drag.m_fB);
        else
            camera.Slide(drag.m_fA[0], drag.m_fA[1], drag.m_fB[0], drag.m_fB[1]);
        return true;
    case CDragNDropMsg::kRight:
        camera.UpdateSlide(drag.m_fA, drag.m_fB);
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
        if (wheel.m_dwOwnerKind == CMouseWheelMsg::kOwnerWindow)
            return false;
        camera->Zoom(static_cast<float>(wheel.m_nDelta) * kZoomPerWheelUnit);
        return true;
    }
    return false;
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
