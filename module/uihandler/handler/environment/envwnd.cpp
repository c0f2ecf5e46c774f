/*
 * Runs the environment editor window and holds the helpers its pages share for copying rows and
 * for reading and writing labels and sliders. An event goes first to the page being shown; what
 * that page does not take is tried against the window's own buttons and the page combo. Time
 * messages go to the light page whichever page is shown. The window owns the value side and both
 * pages, and the pages work on its controls through references.
 */
#include "module/uihandler/handler/environment/envwnd.h"

#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/party.h"
#include "module/ui/control/scroll.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/environment/envinputdata.h"
#include "module/uihandler/handler/environment/envpages.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "module/uihandler/message/envwndmsg.h"

namespace Framework::UIHandler::Handler::Environment {

namespace {

using Framework::UI::IControl;

// The alpha of "pan_bg" after "btn_plus" and after "btn_minus".
constexpr std::uint8_t kClearBackground = 10;
constexpr std::uint8_t kSolidBackground = 246;

void SetBackgroundAlpha(const Framework::UI::IUIHandler& window, std::uint8_t alpha)
{
    if (auto* panel = FindControl<Framework::UI::Control::Panel>(window, "pan_bg"))
        panel->SetAlpha(alpha);
}

} // namespace

void CopyRows(const Framework::UI::IUIHandler& window, const std::string& row, const std::string& parent, std::int32_t count)
{
    IControl::IComposite* owner = FindComposite(window, parent);
    Framework::UI::IWindow* built = window.GetWindow();
    const IControl::IComposite* root = built != nullptr ? built->GetComposite() : nullptr;
    if (owner == nullptr || root == nullptr)
        return;
    // The template itself is row 0, so the copies start at 1: with a step of 22, copy 3 lies 66
    // pixels below the template.
    for (std::int32_t k = 1; k <= count; ++k) {
        IControl::IComposite* copy = Framework::UI::Control::CloneChild(owner, row + std::to_string(k), IControl::kPanel, row, root);
        // The first failed copy ends the loop; the copies made before it stay.
        if (copy == nullptr)
            return;
        // Top and bottom move by the same amount, which keeps the row's height; the changed desc
        // takes effect only through SetDesc.
        Framework::UI::ControlDesc desc = copy->GetDesc();
        desc.rect.top += kRowStep * k;
        desc.rect.bottom += kRowStep * k;
        copy->SetDesc(desc);
    }
}

std::string NameWord(const std::string& name, std::size_t index)
{
    std::vector<std::string> words;
    Util::Split(name, words, "_");
    return index < words.size() ? words[index] : std::string();
}

std::string SliderLabel(const std::string& slider) { return slider + "_lbl"; }

std::string LabelText(const Framework::UI::IUIHandler& window, const std::string& label)
{
    const auto* control = FindControl<Framework::UI::Control::Label>(window, label);
    return control != nullptr ? control->GetTitle().text : std::string();
}

void PutLabel(const Framework::UI::IUIHandler& window, const std::string& label, const std::string& text)
{
    if (auto* control = FindControl<Framework::UI::Control::Label>(window, label))
        control->SetText(text);
}

void PutSlider(const Framework::UI::IUIHandler& window, const std::string& slider, float number, bool label)
{
    if (auto* control = FindControl<Framework::UI::Control::SlideBar>(window, slider))
        control->SetValueF(number);
    // The label is written even when the slider is missing. The light page reads these labels back
    // when it stores a key frame, so a stored number has only the three decimals shown here.
    if (label)
        PutLabel(window, SliderLabel(slider), Util::Format("%.3f", number));
}

EnvWnd::EnvWnd() : Base(kId, "UI/EnvironmentWindow/ui_envwnd.txt")
{
    if (UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        UI::IUIHandler::IFactory::ms_pInstance->Create(Loading::MapTitleWnd::kId);
    // The panels hidden here match the starting page, the light page, as SelectPage is not run.
    ShowComposite(*this, "pan_cam", false);
    ShowComposite(*this, "pan_etc", false);
    // The value side comes first because both pages keep a reference to it. Their constructors
    // already copy rows and fill controls, so the window must be built by then.
    m_pInput = std::make_unique<EnvInputData>();
    m_pLight = std::make_unique<LightWnd>(*this, *m_pInput);
    m_pCamera = std::make_unique<CameraWnd>(*this, *m_pInput);
}

// Defined here, where the page types are complete: the header only declares them forward, and
// unique_ptr needs the full type to delete its object.
EnvWnd::~EnvWnd() = default;

bool EnvWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CTimeMsg::kType && m_pLight != nullptr)
        m_pLight->Refresh();
    return false;
}

bool EnvWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    // The pages are made after the window: an event their making raises finds none of them.
    const bool taken = m_nPage == kCameraPage ? m_pCamera != nullptr && m_pCamera->OnEvent(type, name, subtype, parameter)
                                              : m_pLight != nullptr && m_pLight->OnEvent(type, name, subtype, parameter);
    if (taken)
        return true;
    if (type == IControl::kButton && subtype == 1) {
        if (name == "btn_exit") {
            PostMessageToKernel(new ::Model::Message::EnvWnd::HideEnvWnd());
        } else if (name == "btn_plus") {
            SetBackgroundAlpha(*this, kClearBackground);
        } else if (name == "btn_minus") {
            SetBackgroundAlpha(*this, kSolidBackground);
        } else if (name == "btn_open") {
            // Load returns no result, so the state is shown again even after a cancelled or failed
            // load.
            m_pInput->Load();
            if (m_pLight != nullptr)
                m_pLight->ShowCurrentState();
        } else if (name == "btn_save") {
            m_pInput->Save();
        } else {
            return false;
        }
        return true;
    }
    if (type == IControl::kComboBox && subtype == 1 && name == "combo_select_type") {
        SelectPage(parameter);
        return true;
    }
    // A camera slider while another page is shown.
    return type == IControl::kSlideBar && subtype == 7 && NameWord(name, 1) == "cam";
}

void EnvWnd::SelectPage(std::int32_t page)
{
    if (page != kLightPage && page != kCameraPage && page != kTimePage)
        return;
    m_nPage = page;
    ShowComposite(*this, "pan_light", page == kLightPage);
    // The time rows serve two pages: page 2 hides "pan_light" but shows "pan_time" together with
    // "pan_etc".
    ShowComposite(*this, "pan_time", page != kCameraPage);
    ShowComposite(*this, "pan_cam", page == kCameraPage);
    ShowComposite(*this, "pan_etc", page == kTimePage);
}

} // namespace Framework::UIHandler::Handler::Environment
