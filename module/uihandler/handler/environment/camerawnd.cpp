/*
 * Ties the camera page's sliders to the environment camera. Init puts the camera's present values
 * on the sliders; OnEvent takes a moved slider's value, shows it in its label and hands it to the
 * shared EnvInputData, which sets the camera. Limit angles are radians in the camera and lifted
 * degrees on the sliders, so the two directions must undo each other.
 */
#include <cstdint>
#include <string>

#include "module/modelcenter/environment/environment.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/scroll.h"
#include "module/uihandler/handler/environment/envinputdata.h"
#include "module/uihandler/handler/environment/envpages.h"
#include "module/uihandler/handler/environment/envtype.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Environment {

namespace {

// The limits' angles show on their sliders in degrees, lifted by 90.
constexpr float kDegreesPerRadian = 57.29578f;
// The lift turns -90 to 90 degrees into 0 to 180 on the slider.
constexpr float kAngleLift = 90.0f;

// For example, -0.5 radians is -28.648 degrees and stands at 61.352 on the slider.
float LimitAngleOnSlider(float radians) { return radians * kDegreesPerRadian + kAngleLift; }

} // namespace

CameraWnd::CameraWnd(const Framework::UI::IUIHandler& window, EnvInputData& input) : m_Window(window), m_Input(input)
{
    CameraWnd::Init();
}

void CameraWnd::Init()
{
    // The rows are copied before the camera is looked up, so this happens even when there is no
    // camera and the sliders stay unset.
    CopyRows(m_Window, "pan_cam_base_line", "pan_cam", 2);
    CopyRows(m_Window, "pan_near_line", "pan_cam", 3);
    CopyRows(m_Window, "pan_far_line", "pan_cam", 3);
    CopyRows(m_Window, "pan_bloom_line", "pan_etc", 2);
    const C3DCamera* camera = EnvironmentCamera();
    if (camera == nullptr)
        return;
    PutSlider(m_Window, "sld_cam_v", camera->GetVerticalAngle(), false);
    PutSlider(m_Window, "sld_cam_h", camera->GetHorizontalAngle(), false);
    PutSlider(m_Window, "sld_cam_d", camera->GetDistance(), false);
    const C3DCamera::CameraLimit nearest = camera->GetNearLimit();
    const C3DCamera::CameraLimit farthest = camera->GetFarLimit();
    PutSlider(m_Window, "sld_near_d", nearest.distance, false);
    PutSlider(m_Window, "sld_far_d", farthest.distance, false);
    // Only the limits' lowest and highest angles are converted; the distances, the heights and the
    // camera's own two angles go to their sliders as they are.
    PutSlider(m_Window, "sld_near_min", LimitAngleOnSlider(nearest.lowest), false);
    PutSlider(m_Window, "sld_near_max", LimitAngleOnSlider(nearest.highest), false);
    PutSlider(m_Window, "sld_far_min", LimitAngleOnSlider(farthest.lowest), false);
    PutSlider(m_Window, "sld_far_max", LimitAngleOnSlider(farthest.highest), false);
    PutSlider(m_Window, "sld_near_h", nearest.height, false);
    PutSlider(m_Window, "sld_far_h", farthest.height, false);
    PutSlider(m_Window, "sld_cull_d", camera->GetOption(), false);
}

bool CameraWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kSlideBar || subtype != 7)
        return false;
    const std::string word = NameWord(name, 1);
    // The second word of the name picks the group, such as "near" in "sld_near_min"; sliders of
    // other groups are left unhandled.
    if (word != "cam" && word != "near" && word != "far" && word != "cull")
        return false;
    const auto* slider = FindControl<Framework::UI::Control::SlideBar>(m_Window, name);
    float value = slider != nullptr ? slider->GetValueF() : 0.0f;
    const std::string end = NameWord(name, 2);
    // The lift comes off before both the label and the camera get the value: 61.352 becomes
    // -28.648, and SetCameraValue turns that back into -0.5 radians.
    if (end == "min" || end == "max")
        value -= kAngleLift;
    PutLabel(m_Window, SliderLabel(name), Util::Format("%.3f", value));
    // CameraKind turns the slider's name into the kind number that SetCameraValue switches on.
    m_Input.SetCameraValue(value, EnvType::CameraKind(name));
    return true;
}

} // namespace Framework::UIHandler::Handler::Environment
