#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/environment/daycycle.h"
#include "module/modelcenter/environment/environment.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/listbox.h"
#include "module/ui/control/scroll.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handler/environment/envinputdata.h"
#include "module/uihandler/handler/environment/envpages.h"
#include "module/uihandler/handler/environment/envtype.h"
#include "module/uihandler/handler/wndtools.h"

// The light page's events:
//
// | event (type, subtype) | control | action |
// |---|---|---|
// | panel 0, 1 | the switch panels "pan_bloom_enable", "pan_weather_enable", "pan_skybox_enable", "pan_night_enable" | the panel's visibility flips; the page keeps it and the current value's field takes it |
// | panel 0, 1 | "pan_anim_enable" | the visibility flips; the animation flag and the day's switch take it |
// | button 1, 1 | "btn_add" | a key frame at the time in "edit_time" from the controls; the time list rebuilt |
// | button 1, 1 | "btn_del" | the key frame at the selected time deleted; the time list rebuilt; the current value shown |
// | button 1, 1 | "btn_weather_s" | the text of "edit_weather_s" becomes the current weather value |
// | slide bar 19, 7 | any slider | by the name's second word, below |
// | combo 20, 1 | a combo of a light kind | the current value's field takes the item's data |
// | list box 21, 1 | "list_time" | the entry's time selected, shown on "edit_time"; its key frame shown and applied |
//
// A slider of "bloom", "fog", "shade", "amb" or "dir" gives its value ("%.3f") to the current
// value's field and its label; a "time" slider sets the day's time to its value x 1000 while the
// day stands; a "cam" slider is left; any other gives its integer value ("%d").

namespace Framework::UIHandler::Handler::Environment {

namespace {

using Framework::UI::IControl;
using Framework::UI::Control::ComboBox;
using Framework::UI::Control::Edit;
using Framework::UI::Control::ListBox;
using Framework::UI::Control::SlideBar;

// Colour components show on their sliders as 0 to 256.
constexpr float kColourSteps = 256.0f;
// A time slider's step in time units.
constexpr std::int64_t kTimeSliderStep = 1000;
// The weather value and weather time of a stored key frame.
constexpr std::uint16_t kStoredWeatherValue = 100;
constexpr std::uint32_t kStoredWeatherTime = 100000;
// The light kind that "btn_weather_s" applies "edit_weather_s" with: the weather value (the kind
// of "btn_weather_e"; the button's own name has no kind and would change nothing).
constexpr std::int32_t kWeatherValueKind = 25;

SystemModel::IEnvironment* LightDay() { return SystemModel::IEnvironment::ms_pInstance; }

// The light page's sliders with the number each shows for the value: colours x 256, the rest as
// stored.
std::array<std::pair<const char*, float>, 18> SliderNumbers(const LightValue& v)
{
    return {{{"sld_amb_r", v.ambientColor[0] * kColourSteps},
             {"sld_amb_g", v.ambientColor[1] * kColourSteps},
             {"sld_amb_b", v.ambientColor[2] * kColourSteps},
             {"sld_dir_r", v.sunColor[0] * kColourSteps},
             {"sld_dir_g", v.sunColor[1] * kColourSteps},
             {"sld_dir_b", v.sunColor[2] * kColourSteps},
             {"sld_fog_r", v.fogColor[0] * kColourSteps},
             {"sld_fog_g", v.fogColor[1] * kColourSteps},
             {"sld_fog_b", v.fogColor[2] * kColourSteps},
             {"sld_dir_x", v.sunDirection[0]},
             {"sld_dir_y", v.sunDirection[1]},
             {"sld_dir_z", v.sunDirection[2]},
             {"sld_fog_near", v.fogStart},
             {"sld_fog_far", v.fogEnd},
             {"sld_shade_d", v.shadeDistance},
             {"sld_bloom_p", v.bloom[0]},
             {"sld_bloom_w", v.bloom[1]},
             {"sld_bloom_f", v.bloom[2]}}};
}

float LabelNumber(const Framework::UI::IUIHandler& window, const std::string& slider)
{
    return Util::ToFloat(LabelText(window, SliderLabel(slider)));
}

// The combo's selected item's data; -1 without a selection or a combo.
std::int32_t ComboData(const Framework::UI::IUIHandler& window, const char* name)
{
    const auto* combo = FindControl<ComboBox>(window, name);
    return combo != nullptr ? combo->GetSelectedData() : -1;
}

// Selects the combo's item (value - 1), kept within the int range.
void SelectComboItem(const Framework::UI::IUIHandler& window, const char* name, std::int64_t value)
{
    if (auto* combo = FindControl<ComboBox>(window, name)) {
        const std::int64_t position = std::clamp<std::int64_t>(value - 1, INT32_MIN, INT32_MAX);
        combo->SelectItem(static_cast<std::int32_t>(position));
    }
}

std::string EditText(const Framework::UI::IUIHandler& window, const char* name)
{
    const auto* edit = FindControl<Edit>(window, name);
    return edit != nullptr ? edit->GetText() : std::string();
}

void SetEditText(const Framework::UI::IUIHandler& window, const char* name, const std::string& text)
{
    if (auto* edit = FindControl<Edit>(window, name))
        edit->SetText(text);
}

// Flips the composite's visibility (a shown one hides, any other shows); the new state as a byte.
std::uint8_t FlipSwitch(const Framework::UI::IUIHandler& window, const std::string& name)
{
    const Framework::UI::IControl::IComposite* composite = FindComposite(window, name);
    const std::uint8_t flipped = composite != nullptr && composite->GetDesc().visible ? 0 : 1;
    ShowComposite(window, name, flipped != 0);
    return flipped;
}

} // namespace

LightWnd::LightWnd(const Framework::UI::IUIHandler& window, EnvInputData& input) : m_Window(window), m_Input(input)
{
    LightWnd::Init();
}

void LightWnd::Init()
{
    CopyRows(m_Window, "pan_amb_line", "pan_light", 2);
    CopyRows(m_Window, "pan_dir_line", "pan_light", 5);
    CopyRows(m_Window, "pan_fog_line", "pan_light", 4);
    ShowCurrentState();
    const SystemModel::IEnvironment* day = LightDay();
    m_bAnimation = day != nullptr && day->IsEnabled() ? 1 : 0;
    ShowComposite(m_Window, "pan_anim_enable", m_bAnimation != 0);
}

void LightWnd::ShowValue(const LightValue& value)
{
    for (const auto& [name, number] : SliderNumbers(value))
        PutSlider(m_Window, name, number, true);
    m_bBloom = value.bloomOn;
    m_bWeather = value.weatherOn;
    m_bSkyBox = value.skyFlag;
    m_bNight = value.night;
    ShowComposite(m_Window, "pan_bloom_enable", m_bBloom != 0);
    ShowComposite(m_Window, "pan_weather_enable", m_bWeather != 0);
    ShowComposite(m_Window, "pan_skybox_enable", m_bSkyBox != 0);
    ShowComposite(m_Window, "pan_night_enable", m_bNight != 0);
    SelectComboItem(m_Window, "combo_size", Math::TruncSaturate(value.bloom[3]));
    SelectComboItem(m_Window, "combo_weather_s", value.weatherParameter);
    SelectComboItem(m_Window, "combo_skybox_type", value.skyType);
    SetEditText(m_Window, "edit_time", Util::Format("%d", static_cast<int>(value.time)));
}

void LightWnd::ShowCurrentState()
{
    const SystemModel::IEnvironment* day = LightDay();
    if (day == nullptr)
        return;
    if (m_bAnimation != 0) {
        ShowValue(day->GetCurrent());
        return;
    }
    if (const LightValue* first = day->GetFirstKeyFrame()) {
        ShowValue(*first);
        RebuildTimes();
    }
}

void LightWnd::Refresh()
{
    if (m_bAnimation != 0 && LightDay() != nullptr)
        ShowValue(LightDay()->GetCurrent());
}

std::uint8_t* LightWnd::SwitchByte(const std::string& name)
{
    if (name == "pan_bloom_enable")
        return &m_bBloom;
    if (name == "pan_weather_enable")
        return &m_bWeather;
    if (name == "pan_skybox_enable")
        return &m_bSkyBox;
    if (name == "pan_night_enable")
        return &m_bNight;
    return nullptr;
}

LightValue LightWnd::ValueFromControls() const
{
    LightValue v;
    v.time = static_cast<std::uint32_t>(m_nSelectedTime);
    for (int i = 0; i < 3; ++i) {
        static constexpr const char* kSuffix[] = {"_r", "_g", "_b"};
        v.ambientColor[i] = LabelNumber(m_Window, std::string("sld_amb") + kSuffix[i]) / kColourSteps;
        v.sunColor[i] = LabelNumber(m_Window, std::string("sld_dir") + kSuffix[i]) / kColourSteps;
        v.fogColor[i] = LabelNumber(m_Window, std::string("sld_fog") + kSuffix[i]) / kColourSteps;
        static constexpr const char* kAxis[] = {"sld_dir_x", "sld_dir_y", "sld_dir_z"};
        v.sunDirection[i] = LabelNumber(m_Window, kAxis[i]);
        static constexpr const char* kBloom[] = {"sld_bloom_p", "sld_bloom_w", "sld_bloom_f"};
        v.bloom[i] = LabelNumber(m_Window, kBloom[i]);
    }
    v.fogStart = LabelNumber(m_Window, "sld_fog_near");
    v.fogEnd = LabelNumber(m_Window, "sld_fog_far");
    v.shadeDistance = LabelNumber(m_Window, "sld_shade_d");
    v.bloom[3] = static_cast<float>(ComboData(m_Window, "combo_size"));
    v.weatherParameter = static_cast<std::uint16_t>(ComboData(m_Window, "combo_weather_s"));
    v.weatherEffect = kStoredWeatherValue;
    v.weatherValue = kStoredWeatherTime;
    v.skyType = static_cast<std::uint32_t>(ComboData(m_Window, "combo_skybox_type"));
    v.bloomOn = m_bBloom;
    v.weatherOn = m_bWeather;
    v.skyFlag = m_bSkyBox;
    v.night = m_bNight;
    return v;
}

void LightWnd::RebuildTimes()
{
    m_Times.clear();
    for (const LightValue& frame : KeyFrames())
        m_Times.push_back(Util::Format("%d", static_cast<int>(frame.time)));
    // Filling the list selects its first row, whose event comes back here: nothing of the page is
    // touched after it.
    if (auto* list = FindControl<ListBox>(m_Window, "list_time"))
        list->SetItems(m_Times);
}

bool LightWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    if (type == IControl::kPanel && subtype == 1) {
        if (name == "pan_anim_enable") {
            m_bAnimation = FlipSwitch(m_Window, name);
            if (SystemModel::IEnvironment* day = LightDay())
                day->SetEnable(m_bAnimation != 0);
            return true;
        }
        std::uint8_t* byte = SwitchByte(name);
        if (byte == nullptr)
            return false;
        *byte = FlipSwitch(m_Window, name);
        m_Input.SetLightValue(Util::Format("%d", *byte), EnvType::LightKind(name));
        return true;
    }
    if (type == IControl::kButton && subtype == 1)
        return OnButton(name);
    if (type == IControl::kSlideBar && subtype == 7)
        return OnSlider(name);
    if (type == IControl::kComboBox && subtype == 1) {
        const std::int32_t kind = EnvType::LightKind(name);
        if (kind == 0)
            return false;
        m_Input.SetLightValue(Util::Format("%d", parameter), kind);
        return true;
    }
    if (type == IControl::kListBox && subtype == 1 && name == "list_time") {
        if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_Times.size())
            return true;
        const std::string entry = m_Times[static_cast<std::size_t>(parameter)];
        m_nSelectedTime = Util::ToIntClamped(entry);
        SetEditText(m_Window, "edit_time", entry);
        SystemModel::IEnvironment* day = LightDay();
        const LightValue* found = day != nullptr ? day->GetKeyFrame(static_cast<std::uint32_t>(m_nSelectedTime)) : nullptr;
        if (found != nullptr) {
            const LightValue frame = *found;
            ShowValue(frame);
            day->Apply(frame);
        }
        return true;
    }
    return false;
}

bool LightWnd::OnButton(const std::string& name)
{
    if (name == "btn_add") {
        m_nSelectedTime = Util::ToIntClamped(EditText(m_Window, "edit_time"));
        m_Input.AddKeyFrame(ValueFromControls());
        RebuildTimes();
        return true;
    }
    if (name == "btn_del") {
        SystemModel::IEnvironment* day = LightDay();
        if (day != nullptr)
            day->RemoveKeyFrame(static_cast<std::uint32_t>(m_nSelectedTime));
        RebuildTimes();
        if (LightDay() != nullptr)
            ShowValue(LightDay()->GetCurrent());
        return true;
    }
    if (name == "btn_weather_s") {
        m_Input.SetLightValue(EditText(m_Window, "edit_weather_s"), kWeatherValueKind);
        return true;
    }
    return false;
}

bool LightWnd::OnSlider(const std::string& name)
{
    const std::string word = NameWord(name, 1);
    if (word == "cam")
        return false;
    const auto* slider = FindControl<SlideBar>(m_Window, name);
    if (word == "time") {
        SystemModel::IEnvironment* day = LightDay();
        if (m_bAnimation != 0 || day == nullptr)
            return true;
        const std::int64_t t = (slider != nullptr ? slider->GetValue() : 0) * kTimeSliderStep;
        PutLabel(m_Window, SliderLabel(name), Util::Format("%lld", static_cast<long long>(t)));
        const auto time = static_cast<std::uint32_t>(std::clamp<std::int64_t>(t, 0, SystemModel::IEnvironment::kDayUnits - 1));
        day->Update(SystemModel::Environment::ServerTimeAt(time, day->GetDayLength()));
        ShowValue(day->GetCurrent());
        return true;
    }
    const bool number = word == "bloom" || word == "fog" || word == "shade" || word == "amb" || word == "dir";
    std::string text;
    if (number)
        text = Util::Format("%.3f", slider != nullptr ? slider->GetValueF() : 0.0f);
    else
        text = Util::Format("%d", slider != nullptr ? slider->GetValue() : 0);
    m_Input.SetLightValue(text, EnvType::LightKind(name));
    PutLabel(m_Window, SliderLabel(name), text);
    return true;
}

} // namespace Framework::UIHandler::Handler::Environment
