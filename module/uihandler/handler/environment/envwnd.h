#pragma once
// The environment editor (window 53): the developers' window over the day cycle's light, fog,
// bloom, weather and sky values and the camera's limits. Three pages: 0 the light page (light and
// time rows), 1 the camera page and 2 the time and bloom page. The light page edits the day's
// current value live, stores and deletes key frames and lists their times in "list_time"; the
// camera page sets the environment's camera; the window saves and loads the key frames as a light
// file.

#include <cstdint>
#include <memory>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Environment {

class CameraWnd;
class EnvInputData;
class LightWnd;

class EnvWnd final : public Base {
public:
    static constexpr std::int32_t kId = 53;
    // The pages of "combo_select_type".
    static constexpr std::int32_t kLightPage = 0;
    static constexpr std::int32_t kCameraPage = 1;
    static constexpr std::int32_t kTimePage = 2;

    // Builds "UI/EnvironmentWindow/ui_envwnd.txt", asks the factory for the map-title window (31),
    // hides "pan_cam" and "pan_etc" and makes the pages, which copy their rows and show the day's
    // and the camera's values; page 0.
    EnvWnd();
    ~EnvWnd() override;

    // On the tick the light page shows the day's current value while the day runs. Never takes a
    // message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The window stays as it is.
    void Show(bool) override {}
    // The shown page's events first (the light page's for pages 0 and 2, the camera page's for
    // 1); then "btn_exit" posts the editor's hide, "btn_plus" and "btn_minus" set the alpha of
    // "pan_bg" to 10 and 246, "btn_open" loads a light file and shows the light page's state,
    // "btn_save" saves one, "combo_select_type" selects the page of its param (0 to 2; others
    // are taken and change nothing), and a camera slider ("sld_cam_...") is taken without effect.
    // True when taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::int32_t GetPage() const { return m_nPage; }

private:
    void SelectPage(std::int32_t page);

    std::unique_ptr<EnvInputData> m_pInput;
    std::unique_ptr<LightWnd> m_pLight;
    std::unique_ptr<CameraWnd> m_pCamera;
    std::int32_t m_nPage = kLightPage;
};

} // namespace Framework::UIHandler::Handler::Environment
