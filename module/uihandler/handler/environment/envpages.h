#pragma once
// The environment editor's pages, made and owned by the editor window: the light page (with the
// time and bloom rows) and the camera page. Each copies its template row panels when it is made and
// reads and writes the controls of the editor's window by name; a missing control is left out.

#include <cstdint>
#include <string>
#include <vector>

#include "module/uihandler/handler/environment/envinputdata.h"

namespace Framework::UI {
class IUIHandler;
}

namespace Framework::UIHandler::Handler::Environment {

// The distance in pixels between two rows of a page.
constexpr std::int32_t kRowStep = 22;

// Copies the window's template row panel count times into the named parent panel: copy k (from 1)
// has the template's desc and panel settings, the template's name with k appended and its
// rectangle moved down by kRowStep x k. Nothing without the template or the parent.
void CopyRows(const Framework::UI::IUIHandler& window, const std::string& row, const std::string& parent, std::int32_t count);

// The word at the index of the "_"-separated control name ("sld_amb_r" has "amb" at 1); "" past
// its last word.
std::string NameWord(const std::string& name, std::size_t index);

// The name of the slider's label: the slider's name followed by "_lbl".
std::string SliderLabel(const std::string& slider);
// The text of the named label; "" without one.
std::string LabelText(const Framework::UI::IUIHandler& window, const std::string& label);
// Sets the text of the named label, when there is one.
void PutLabel(const Framework::UI::IUIHandler& window, const std::string& label, const std::string& text);
// Moves the named slider to the number (SetValueF), when there is one; with label, its label (the
// slider's name followed by "_lbl") shows the number as "%.3f".
void PutSlider(const Framework::UI::IUIHandler& window, const std::string& slider, float number, bool label);

// The light page: the light, fog, bloom, weather, sky and time controls, the four switch panels
// and the key-frame list "list_time".
class LightWnd {
public:
    // Keeps the window and the value side (neither owned) and runs Init.
    LightWnd(const Framework::UI::IUIHandler& window, EnvInputData& input);
    virtual ~LightWnd() = default;
    LightWnd(const LightWnd&) = delete;
    LightWnd& operator=(const LightWnd&) = delete;

    // Copies the light rows ("pan_amb_line" 2, "pan_dir_line" 5 and "pan_fog_line" 4 times into
    // "pan_light"), shows the current state, then reads the day's switch as the animation flag,
    // which "pan_anim_enable" shows.
    virtual void Init();
    // The page's controls (see the table in the .cpp); true when taken.
    virtual bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter);

    // Puts the value on the controls: the sliders and their "_lbl" labels ("%.3f"; colours x 256,
    // the other numbers as stored), the switch panels' visibility (kept by the page), the combos
    // "combo_size", "combo_weather_s" and "combo_skybox_type" at item (value - 1) and the time on
    // "edit_time".
    void ShowValue(const LightValue& value);
    // While the day runs its current value; else, with key frames, the first one, and the list of
    // key-frame times rebuilt. Without key frames nothing.
    void ShowCurrentState();
    // The tick: the day's current value shown while the day runs.
    void Refresh();

private:
    // The switch panel's byte kept by the page; null for another name.
    std::uint8_t* SwitchByte(const std::string& name);
    // The value's key frame from the labels, combos and switches at the selected time.
    LightValue ValueFromControls() const;
    // Every key-frame time as "%d", in the day's order, to "list_time".
    void RebuildTimes();
    bool OnSlider(const std::string& name);
    bool OnButton(const std::string& name);

    const Framework::UI::IUIHandler& m_Window;
    EnvInputData& m_Input;
    std::uint8_t m_bAnimation = 0;
    std::uint8_t m_bNight = 0;
    std::uint8_t m_bBloom = 0;
    std::uint8_t m_bWeather = 0;
    std::uint8_t m_bSkyBox = 0;
    std::int32_t m_nSelectedTime = 0;
    std::vector<std::string> m_Times;
};

// The camera page: the environment camera's angles, distance, limits, heights and cull distance.
class CameraWnd {
public:
    // Keeps the window and the value side (neither owned) and runs Init.
    CameraWnd(const Framework::UI::IUIHandler& window, EnvInputData& input);
    virtual ~CameraWnd() = default;
    CameraWnd(const CameraWnd&) = delete;
    CameraWnd& operator=(const CameraWnd&) = delete;

    // Copies the rows ("pan_cam_base_line" 2, "pan_near_line" 3 and "pan_far_line" 3 times into
    // "pan_cam", "pan_bloom_line" 2 times into "pan_etc"), then puts the camera's settings on the
    // sliders: angles and distances as read, the limits' angles in degrees plus 90.
    virtual void Init();
    // Takes a slider's move (19, 7) of a "cam", "near", "far" or "cull" slider: its value, less 90
    // for a "min" or "max" one, shows on its label ("%.3f") and sets the slider's camera kind.
    virtual bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter);

private:
    const Framework::UI::IUIHandler& m_Window;
    EnvInputData& m_Input;
};

} // namespace Framework::UIHandler::Handler::Environment
