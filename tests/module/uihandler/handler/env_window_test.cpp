// The environment editor window: its three pages, the row copies, the light page's sliders,
// switches, combos and key-frame list over a real day cycle, and the camera page over a recording
// camera.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/environment/daycycle.h"
#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/label.h"
#include "module/ui/control/listbox.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/scroll.h"
#include "module/uihandler/handler/environment/envwnd.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/message/envwndmsg.h"
#include "platform/dialog.h"
#include "platform/memory_dialog.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Environment::EnvWnd;
using SystemModel::Environment::LightValue;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

// One degree in radians. The camera keeps its angles in radians, while the sliders and labels show
// degrees.
constexpr float kEnvDegree = 0.017453292f;

// The last name, `sld_misc_v`, stands for no light value; it is there for the case of a slider the
// window has no field for.
const char* const kEnvLightSliders[] = {"sld_amb_r",  "sld_amb_g",  "sld_amb_b",    "sld_dir_r",   "sld_dir_g",   "sld_dir_b",
                                     "sld_fog_r",  "sld_fog_g",  "sld_fog_b",    "sld_dir_x",   "sld_dir_y",   "sld_dir_z",
                                     "sld_fog_near", "sld_fog_far", "sld_shade_d", "sld_bloom_p", "sld_bloom_w", "sld_bloom_f",
                                     "sld_time",   "sld_misc_v"};
// These act on the camera page alone. The `_min` and `_max` sliders show an angle lifted by 90, so
// that -90 degrees would sit at 0.
const char* const kEnvCameraSliders[] = {"sld_cam_h",   "sld_cam_v",  "sld_cam_d",    "sld_near_d", "sld_near_min",
                                      "sld_near_max", "sld_near_h", "sld_far_d",   "sld_far_min", "sld_far_max",
                                      "sld_far_h",   "sld_cull_d"};
// Each switch is a panel whose visibility is its state: shown is on, hidden is off.
const char* const kEnvSwitches[] = {"pan_bloom_enable", "pan_weather_enable", "pan_skybox_enable", "pan_night_enable",
                                 "pan_anim_enable"};
const char* const kEnvButtons[] = {"btn_add", "btn_del", "btn_weather_s", "btn_exit", "btn_plus", "btn_minus", "btn_open", "btn_save"};

// A slider of 0 to 400 over 400 pixels, so that its value is its bar's left edge, and its label.
void AddEnvSlider(std::vector<std::string>& layout, const std::string& name, int y)
{
    // Left open on purpose: the bar in the next line has to be nested in the slider, and that line
    // closes it.
    layout.push_back(Util::Format("<slidebar> id %s rect 10 %d 400 20 min 0 max 400 minmaxpos 0 400", name.c_str(), y));
    layout.push_back(Util::Format("<panel> id %s_bar rect 0 0 0 20 moveable true </panel> </slidebar>", name.c_str()));
    layout.push_back(Util::Format("<label> id %s_lbl rect 420 %d 60 20 </label>", name.c_str(), y));
}

// A combo whose items at positions 0 to 3 hold the data 1 to 4.
void AddEnvCombo(std::vector<std::string>& layout, const std::string& name)
{
    // Position and data differ by one, so a test that mixes them up fails: the item at position 2
    // holds the data 3.
    std::string combo = "<combobox> id " + name +
                        " rect 500 0 106 20 <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 20 </nodeinfo> <iteminfo> rect 0 20 90 18";
    for (int i = 0; i < 4; ++i)
        combo += Util::Format(" <item> index %d data %d text item%d </item>", i, i + 1, i);
    layout.push_back(combo + " </iteminfo> </combobox>");
}

class EnvLayoutTest : public WindowHandlersTest {
protected:
    EnvLayoutTest()
    {
        // A panel that is left open holds the ones after it until it closes. The row templates
        // need these parents, because their copies are expected in the same parent.
        std::vector<std::string> layout = {"<window> name envwnd rect 0 0 700 900 </window>",
                                           "<panel> id pan_bg rect 0 0 700 900 </panel>",
                                           "<panel> id pan_light rect 0 0 700 300",
                                           "<panel> id pan_amb_line rect 0 10 700 20 </panel>",
                                           "<panel> id pan_dir_line rect 0 80 700 20 </panel>",
                                           "<panel> id pan_fog_line rect 0 200 700 20 </panel> </panel>",
                                           "<panel> id pan_time rect 0 300 700 100 </panel>",
                                           "<panel> id pan_cam rect 0 400 700 300",
                                           "<panel> id pan_cam_base_line rect 0 0 700 20 </panel>",
                                           "<panel> id pan_near_line rect 0 70 700 20 </panel>",
                                           "<panel> id pan_far_line rect 0 160 700 20 </panel> </panel>",
                                           "<panel> id pan_etc rect 0 700 700 100",
                                           "<panel> id pan_bloom_line rect 0 5 700 20 </panel> </panel>",
                                           "<edit> id edit_time rect 600 40 80 20 </edit>",
                                           "<edit> id edit_weather_s rect 600 70 80 20 </edit>",
                                           "<listbox> id list_time rect 600 100 100 200 nodewidth 100 nodeheight 20 </listbox>"};
        // Runs on through the loops below. It is raised in the argument itself, so the first
        // slider stands at 22 and the second at 44.
        int y = 0;
        for (const char* slider : kEnvLightSliders)
            AddEnvSlider(layout, slider, y += 22);
        for (const char* slider : kEnvCameraSliders)
            AddEnvSlider(layout, slider, y += 22);
        for (const char* name : kEnvSwitches)
            layout.push_back(Util::Format("<panel> id %s rect 600 %d 20 20 </panel>", name, y += 22));
        for (const char* button : kEnvButtons)
            layout.push_back(Util::Format("<button> id %s rect 640 %d 40 20 </button>", button, y += 22));
        for (const char* combo : {"combo_size", "combo_weather_s", "combo_skybox_type", "combo_select_type"})
            AddEnvCombo(layout, combo);
        shelf.PutScript("UI/EnvironmentWindow/ui_envwnd.txt", layout);
        // Set before a test opens the editor, because the camera page reads the camera on opening.
        // The near and far limits hold different numbers, so a mix-up of the two shows.
        camera.verticalAngle = 2.0f;
        camera.distance = 40.0f;
        camera.option = 300.0f;
        camera.nearLimit = {10.0f, 30.0f * kEnvDegree, 60.0f * kEnvDegree, 2.0f};
        camera.farLimit = {90.0f, 0.0f, 80.0f * kEnvDegree, 6.0f};
    }

    // Null if no editor was made, which the tests assert before they use it.
    EnvWnd* OpenEditor() { return dynamic_cast<EnvWnd*>(Factory().Create(EnvWnd::kId)); }

    // A key frame whose sliders, combos and switches show distinct values.
    static LightValue Frame(std::uint32_t time)
    {
        LightValue v;
        v.time = time;
        v.ambientColor[0] = 0.5f;
        v.sunColor[2] = 0.25f;
        v.sunDirection[0] = 0.75f;
        v.fogStart = 30.0f;
        v.shadeDistance = 12.0f;
        v.bloom[1] = 2.0f;
        // The combos find these numbers by item data: 3 is at position 2, the weather 2 below at
        // position 1 and the sky type 4 at position 3.
        v.bloom[3] = 3.0f;
        v.bloomOn = 1;
        v.night = 1;
        v.weatherParameter = 2;
        v.skyType = 4;
        return v;
    }
    float Slider(const EnvWnd& wnd, const std::string& name) const
    {
        // The control is used unchecked, as in the helpers below: a name missing from the layout
        // ends the test run, not just the check.
        return FindControl<Framework::UI::Control::SlideBar>(wnd, name)->GetValueF();
    }
    // Moves the bar without telling the window; `Slide` adds the event.
    static void Move(const EnvWnd& wnd, const std::string& slider, std::int32_t value)
    {
        FindControl<Framework::UI::Control::SlideBar>(wnd, slider)->SetValue(value);
    }
    static bool Slide(EnvWnd& wnd, const std::string& slider, std::int32_t value)
    {
        Move(wnd, slider, value);
        // The result tells whether the window took the event, not whether a value changed: some
        // sliders are taken without effect.
        return wnd.OnEvent(IControl::kSlideBar, slider, 7, 0);
    }
    static std::string Label(const EnvWnd& wnd, const std::string& name)
    {
        return FindControl<Framework::UI::Control::Label>(wnd, name)->GetTitle().text;
    }
    static std::string Edit(const EnvWnd& wnd, const std::string& name)
    {
        return FindControl<Framework::UI::Control::Edit>(wnd, name)->GetText();
    }
    // Only sets the text and sends no event, so the window sees it when a button makes it read the
    // edit.
    static void Type(const EnvWnd& wnd, const std::string& name, const std::string& text)
    {
        FindControl<Framework::UI::Control::Edit>(wnd, name)->SetText(text);
    }
    static std::int32_t ComboPosition(const EnvWnd& wnd, const std::string& name)
    {
        // The position in the list, not the data of the item.
        return FindControl<Framework::UI::Control::ComboBox>(wnd, name)->GetSelectedPosition();
    }
    static bool Visible(const EnvWnd& wnd, const std::string& name) { return FindComposite(wnd, name)->GetDesc().visible; }
    static bool Click(EnvWnd& wnd, const std::string& name) { return wnd.OnEvent(IControl::kButton, name, 1, 0); }
    // Sends the page number as the event's last value; the combo's own selection is not moved.
    static bool Page(EnvWnd& wnd, std::int32_t page) { return wnd.OnEvent(IControl::kComboBox, "combo_select_type", 1, page); }
    static std::vector<std::string> ListRows(const EnvWnd& wnd)
    {
        const auto* list = FindControl<Framework::UI::Control::ListBox>(wnd, "list_time");
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < list->GetRowCount(); ++i)
            rows.push_back(list->GetRow(i)->GetComposite()->GetName());
        return rows;
    }

    FakeEnvironment environment;
    // A short name for the camera inside `environment`, so that a test's settings and the recorded
    // calls concern the same object.
    FakeCamera& camera = environment.camera;
};

// Over the day cycle itself.
class EnvWindowTest : public EnvLayoutTest {
protected:
    std::vector<std::uint32_t> Times() const
    {
        std::vector<std::uint32_t> times;
        // Asks for the frame that follows the current one's time until there is none, so the
        // result comes in the day's own order and is empty for a day without frames.
        for (const LightValue* frame = day.GetFirstKeyFrame(); frame != nullptr; frame = day.GetNextKeyFrame(frame->time))
            times.push_back(frame->time);
        return times;
    }

    SystemModel::Environment::Provider day;
};

// A day that keeps every value it is given whole (the day cycle keeps the weather only in the game
// and never the bloom size), with one key frame at 0 and a stood day.
class KeepingDay final : public SystemModel::IEnvironment {
public:
    std::int32_t GetId() const override { return -1; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Load(const std::string&) override {}
    // The one frame holds whatever `LightValue` starts with, unless a test changes it.
    const LightValue* GetFirstKeyFrame() const override { return &frame; }
    const LightValue* GetNextKeyFrame(std::uint32_t) const override { return nullptr; }
    const LightValue* GetKeyFrame(std::uint32_t time) const override { return time == 0 ? &frame : nullptr; }
    void SetDayLength(std::int32_t) override {}
    std::uint32_t GetDayLength() const override { return kDayUnits; }
    // Adding and removing frames is refused, so the tests over this day work on the current value
    // alone.
    bool AddKeyFrame(const LightValue&) override { return false; }
    bool RemoveKeyFrame(std::uint32_t) override { return false; }
    void Clear() override {}
    void Update(std::uint32_t) override {}
    const LightValue& GetCurrent() const override { return current; }
    float GetHour() const override { return 0.0f; }
    // Stores the value as given, so a test can read back a single field that the window changed.
    void Apply(const LightValue& value) override { current = value; }
    void SetEnable(bool) override {}
    // A day that stands from the start; `SetEnable` has no effect on it.
    bool IsEnabled() const override { return false; }

    LightValue frame;
    LightValue current;
};

// Takes the keeping day in place of the day cycle, for the fields the cycle would not give back.
class EnvValuesTest : public EnvLayoutTest {
protected:
    KeepingDay day;
};

TEST_F(EnvWindowTest, OpeningCopiesTheRowsHidesTheOtherPagesAndShowsTheFirstKeyFrame)
{
    day.AddKeyFrame(Frame(0));
    day.AddKeyFrame(Frame(120000));
    // The day has to stand before the editor opens: a standing day shows its first key frame, and
    // the values below come from `Frame(0)`.
    day.SetEnable(false);
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Registry().Find(EnvWnd::kId), wnd);
    // Opening the editor brings up the map title window as well.
    EXPECT_NE(Registry().Find(Framework::UIHandler::Handler::Loading::MapTitleWnd::kId), nullptr);
    EXPECT_EQ(wnd->GetPage(), EnvWnd::kLightPage);
    EXPECT_TRUE(Visible(*wnd, "pan_light"));
    EXPECT_TRUE(Visible(*wnd, "pan_time"));
    EXPECT_FALSE(Visible(*wnd, "pan_cam"));
    EXPECT_FALSE(Visible(*wnd, "pan_etc"));

    // Copy k is the template moved down 22 x k in the template's parent; there are as many as asked.
    struct Rows {
        const char* row;
        const char* parent;
        int copies;
    };
    for (const Rows& rows : {Rows{"pan_amb_line", "pan_light", 2}, Rows{"pan_dir_line", "pan_light", 5},
                             Rows{"pan_fog_line", "pan_light", 4}, Rows{"pan_cam_base_line", "pan_cam", 2},
                             Rows{"pan_near_line", "pan_cam", 3}, Rows{"pan_far_line", "pan_cam", 3},
                             Rows{"pan_bloom_line", "pan_etc", 2}}) {
        const Framework::UI::Rect source = FindComposite(*wnd, rows.row)->GetDesc().rect;
        // `pan_amb_line` has its top at 10, so its two copies are expected at 32 and 54.
        for (int k = 1; k <= rows.copies; ++k) {
            const auto* copy = FindComposite(*wnd, rows.row + std::to_string(k));
            ASSERT_NE(copy, nullptr) << rows.row << k;
            EXPECT_EQ(copy->GetParent()->GetName(), rows.parent);
            EXPECT_EQ(copy->GetDesc().rect.top, source.top + 22 * k);
            EXPECT_EQ(copy->GetDesc().rect.bottom, source.bottom + 22 * k);
            EXPECT_EQ(copy->GetDesc().rect.left, source.left);
        }
        // The name after the last copy must be missing, which proves that no more were made than
        // asked for.
        EXPECT_EQ(FindComposite(*wnd, rows.row + std::to_string(rows.copies + 1)), nullptr) << rows.row;
    }

    // The stood day shows its first key frame: colours x 256, other numbers as stored.
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_amb_r"), 128.0f);
    EXPECT_EQ(Label(*wnd, "sld_amb_r_lbl"), "128.000");
    EXPECT_EQ(Label(*wnd, "sld_dir_b_lbl"), "64.000");
    // A direction is shown as stored, 0.75, with neither the colour factor nor a change to
    // degrees.
    EXPECT_EQ(Label(*wnd, "sld_dir_x_lbl"), "0.750");
    EXPECT_EQ(Label(*wnd, "sld_fog_near_lbl"), "30.000");
    EXPECT_EQ(Label(*wnd, "sld_shade_d_lbl"), "12.000");
    EXPECT_EQ(Label(*wnd, "sld_bloom_w_lbl"), "2.000");
    EXPECT_EQ(ComboPosition(*wnd, "combo_size"), 2);
    EXPECT_EQ(ComboPosition(*wnd, "combo_weather_s"), 1);
    EXPECT_EQ(ComboPosition(*wnd, "combo_skybox_type"), 3);
    EXPECT_TRUE(Visible(*wnd, "pan_bloom_enable"));
    EXPECT_TRUE(Visible(*wnd, "pan_night_enable"));
    // `Frame` sets neither the weather switch nor the sky flag, so these two stay hidden beside
    // the two that are on.
    EXPECT_FALSE(Visible(*wnd, "pan_weather_enable"));
    EXPECT_FALSE(Visible(*wnd, "pan_skybox_enable"));
    EXPECT_FALSE(Visible(*wnd, "pan_anim_enable"));
    EXPECT_EQ(Edit(*wnd, "edit_time"), "0");
    EXPECT_THAT(ListRows(*wnd), testing::SizeIs(2));

    // The camera page reads the camera: the limits' angles in degrees lifted by 90.
    EXPECT_NEAR(Slider(*wnd, "sld_near_min"), 120.0f, 1.0f);
    EXPECT_NEAR(Slider(*wnd, "sld_near_max"), 150.0f, 1.0f);
    EXPECT_NEAR(Slider(*wnd, "sld_far_max"), 170.0f, 1.0f);
    // The far minimum is 0 in radians as in degrees, so nothing is lost and 90 is expected
    // exactly.
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_far_min"), 90.0f);
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_cam_d"), 40.0f);
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_near_d"), 10.0f);
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_far_h"), 6.0f);
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_cull_d"), 300.0f);
    // The vertical angle is shown as the camera holds it, without the lift of the limits.
    EXPECT_FLOAT_EQ(Slider(*wnd, "sld_cam_v"), 2.0f);
}

TEST_F(EnvWindowTest, ARunningDayShowsItsSwitchAndNoKeyFrameLeavesTheControlsAlone)
{
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    // No test code enables the day: it runs from the start, and opening the editor leaves it
    // running.
    EXPECT_TRUE(Visible(*wnd, "pan_anim_enable"));
    // With no key frame there is nothing to copy into the controls, so the edit stays blank and
    // does not show 0.
    EXPECT_EQ(Edit(*wnd, "edit_time"), "");
    EXPECT_THAT(ListRows(*wnd), IsEmpty());
}

TEST_F(EnvWindowTest, PagesShowTheirPanelsAndCameraSlidersWorkOnlyOnTheCameraPage)
{
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    struct Shown {
        std::int32_t page;
        bool light, time, cam, etc;
    };
    // Page 0 comes last so that it is a real change; the editor opens on it. The time panel
    // belongs to pages 0 and 2.
    for (const Shown& shown : {Shown{1, false, false, true, false}, Shown{2, false, true, false, true},
                               Shown{0, true, true, false, false}}) {
        EXPECT_TRUE(Page(*wnd, shown.page));
        EXPECT_EQ(wnd->GetPage(), shown.page);
        EXPECT_EQ(Visible(*wnd, "pan_light"), shown.light) << shown.page;
        EXPECT_EQ(Visible(*wnd, "pan_time"), shown.time) << shown.page;
        EXPECT_EQ(Visible(*wnd, "pan_cam"), shown.cam) << shown.page;
        EXPECT_EQ(Visible(*wnd, "pan_etc"), shown.etc) << shown.page;
    }
    // A page the combo does not have changes nothing.
    EXPECT_TRUE(Page(*wnd, 3));
    EXPECT_EQ(wnd->GetPage(), 0);
    EXPECT_TRUE(Visible(*wnd, "pan_light"));

    // Pages 0 and 2 take a camera slider without effect.
    camera.log.clear();
    EXPECT_TRUE(Slide(*wnd, "sld_cam_h", 2));
    EXPECT_TRUE(Page(*wnd, 2));
    EXPECT_TRUE(Slide(*wnd, "sld_cam_d", 50));
    EXPECT_THAT(camera.log, IsEmpty());
    EXPECT_EQ(camera.horizontalAngle, 0.0f);

    // The camera page: a "_min" slider at 120 gives 30 degrees, a "_max" at 150 gives 60.
    EXPECT_TRUE(Page(*wnd, 1));
    // 120 less the lift of 90 is 30 degrees. The label shows the angle, not the slider's own
    // number.
    EXPECT_TRUE(Slide(*wnd, "sld_near_min", 120));
    EXPECT_EQ(Label(*wnd, "sld_near_min_lbl"), "30.000");
    // 150 - 90 = 60 degrees, in place of the 80 set by the fixture.
    EXPECT_TRUE(Slide(*wnd, "sld_far_max", 150));
    EXPECT_EQ(Label(*wnd, "sld_far_max_lbl"), "60.000");
    EXPECT_TRUE(Slide(*wnd, "sld_cam_d", 50));
    EXPECT_TRUE(Slide(*wnd, "sld_cull_d", 300));
    EXPECT_EQ(Label(*wnd, "sld_cull_d_lbl"), "300.000");
    // A limit is handed over whole: the far slider changed the maximum, and the distance 90 and
    // the minimum 0 go along as they were.
    EXPECT_THAT(camera.log, ElementsAre(CameraFake::Line("SetNearLimit", 10.0f, 30.0f * kEnvDegree, 60.0f * kEnvDegree),
                                        CameraFake::Line("SetFarLimit", 90.0f, 0.0f, 60.0f * kEnvDegree),
                                        CameraFake::Line("SetDistance", 50.0f), CameraFake::Line("SetOption", 300.0f)));
    // A light slider is not the camera page's: the light value stays.
    EXPECT_FALSE(Slide(*wnd, "sld_amb_r", 128));
    EXPECT_EQ(day.GetCurrent().ambientColor[0], 0.0f);
}

TEST_F(EnvWindowTest, LightSlidersChangeTheCurrentValueByTheirWord)
{
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    // 128 / 256 = 0.5, and the ending `_g` picks index 1 of the colour.
    EXPECT_TRUE(Slide(*wnd, "sld_amb_g", 128));
    EXPECT_FLOAT_EQ(day.GetCurrent().ambientColor[1], 0.5f);
    EXPECT_EQ(Label(*wnd, "sld_amb_g_lbl"), "128.000");
    // A direction slider is read in degrees.
    EXPECT_TRUE(Slide(*wnd, "sld_dir_y", 90));
    // 90 degrees are stored as half of pi; the tolerance covers the rounding of the float
    // conversion.
    EXPECT_THAT(day.GetCurrent().sunDirection[1], FloatNear(1.5707963f, 1e-6f));
    EXPECT_TRUE(Slide(*wnd, "sld_fog_far", 300));
    EXPECT_FLOAT_EQ(day.GetCurrent().fogEnd, 300.0f);
    EXPECT_TRUE(Slide(*wnd, "sld_bloom_p", 3));
    EXPECT_FLOAT_EQ(day.GetCurrent().bloom[0], 3.0f);
    EXPECT_TRUE(Slide(*wnd, "sld_shade_d", 25));
    EXPECT_FLOAT_EQ(day.GetCurrent().shadeDistance, 25.0f);
    // A slider of another word shows its integer value and, having no kind, changes nothing.
    EXPECT_TRUE(Slide(*wnd, "sld_misc_v", 7));
    EXPECT_EQ(Label(*wnd, "sld_misc_v_lbl"), "7");
    EXPECT_FLOAT_EQ(day.GetCurrent().ambientColor[1], 0.5f);
}

TEST_F(EnvWindowTest, TheTimeSliderActsOnlyWhileTheDayStands)
{
    LightValue dawn = Frame(0);
    LightValue dusk = Frame(180000);
    // Differs from the 30 of `dawn`, so the fog label tells which of the two frames is being
    // shown.
    dusk.fogStart = 90.0f;
    day.AddKeyFrame(dawn);
    day.AddKeyFrame(dusk);
    day.SetDayLength(7);  // 420000 ms: the slider's time is a time of day, not a server time
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(day.IsEnabled());
    // Taken without effect while the day runs: the time stays 0 and even the slider's label stays
    // blank.
    EXPECT_TRUE(Slide(*wnd, "sld_time", 120));
    EXPECT_EQ(day.GetCurrentTime(), 0u);
    EXPECT_EQ(Label(*wnd, "sld_time_lbl"), "");

    // The animation switch stops the day; the time then follows the slider.
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_anim_enable", 1, 0));
    EXPECT_FALSE(day.IsEnabled());
    EXPECT_FALSE(Visible(*wnd, "pan_anim_enable"));
    // One step of the slider is 1000 units of time: 180 gives 180000, exactly the time of `dusk`,
    // so its fog start is expected unmixed.
    EXPECT_TRUE(Slide(*wnd, "sld_time", 180));
    EXPECT_EQ(day.GetCurrentTime(), 180000u);
    EXPECT_EQ(Label(*wnd, "sld_time_lbl"), "180000");
    EXPECT_FLOAT_EQ(day.GetCurrent().fogStart, 90.0f);
    EXPECT_EQ(Label(*wnd, "sld_fog_near_lbl"), "90.000");

    // The tick shows the current value only while the day runs.
    day.Apply(dawn);
    CTimeMsg tick(10, 0, 0);
    EXPECT_FALSE(wnd->OnMessage(&tick));
    EXPECT_EQ(Label(*wnd, "sld_fog_near_lbl"), "90.000");
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_anim_enable", 1, 0));
    EXPECT_TRUE(day.IsEnabled());
    // The same tick as before, now with the day running: the label catches up with the 30 of
    // `dawn`.
    EXPECT_FALSE(wnd->OnMessage(&tick));
    EXPECT_EQ(Label(*wnd, "sld_fog_near_lbl"), "30.000");
}

TEST_F(EnvWindowTest, AddAndDeleteStoreAndRemoveAKeyFrameAndRebuildTheList)
{
    day.AddKeyFrame(Frame(0));
    day.SetEnable(false);
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    // 64 / 256 = 0.25, the green fog colour expected in the stored frame.
    Slide(*wnd, "sld_fog_g", 64);
    Slide(*wnd, "sld_dir_z", 45);
    Slide(*wnd, "sld_bloom_f", 5);
    // Position 3 holds the data 4 and position 0 below the data 1; the stored frame must carry the
    // data. No event is sent, so the add button has to read the combos itself.
    FindControl<Framework::UI::Control::ComboBox>(*wnd, "combo_size")->SelectItem(3);
    FindControl<Framework::UI::Control::ComboBox>(*wnd, "combo_weather_s")->SelectItem(0);
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_weather_enable", 1, 0));
    // The new frame's time comes from this edit, which still held the 0 of the first frame.
    Type(*wnd, "edit_time", "60000");
    EXPECT_TRUE(Click(*wnd, "btn_add"));
    EXPECT_THAT(Times(), ElementsAre(0u, 60000u));
    const LightValue* stored = day.GetKeyFrame(60000);
    ASSERT_NE(stored, nullptr);
    EXPECT_FLOAT_EQ(stored->fogColor[1], 0.25f);
    EXPECT_FLOAT_EQ(stored->ambientColor[0], 0.5f) << "from the label the first key frame put there";
    EXPECT_FLOAT_EQ(stored->sunDirection[2], 45.0f) << "the label's number as it stands";
    EXPECT_FLOAT_EQ(stored->bloom[2], 5.0f);
    EXPECT_FLOAT_EQ(stored->bloom[3], 4.0f);
    EXPECT_EQ(stored->weatherParameter, 1);
    // Nothing in this test enters 100 or 100000; the stored frame is expected to carry them all
    // the same.
    EXPECT_EQ(stored->weatherEffect, 100);
    EXPECT_EQ(stored->weatherValue, 100000u);
    // The combo was not touched: it still stands where opening the editor put it for the sky type
    // of the first frame.
    EXPECT_EQ(stored->skyType, 4u);
    EXPECT_EQ(stored->weatherOn, 1);
    EXPECT_EQ(stored->bloomOn, 1);
    EXPECT_EQ(stored->night, 1);
    EXPECT_FLOAT_EQ(stored->sunIntensity, 1.0f);
    EXPECT_THAT(ListRows(*wnd), testing::SizeIs(2));

    // Picking the second entry selects its time and makes its key frame the current value.
    EXPECT_TRUE(wnd->OnEvent(IControl::kListBox, "list_time", 1, 1));
    EXPECT_EQ(Edit(*wnd, "edit_time"), "60000");
    EXPECT_FLOAT_EQ(day.GetCurrent().fogColor[1], 0.25f);
    EXPECT_EQ(Label(*wnd, "sld_dir_z_lbl"), "45.000");
    // An entry past the list is taken and changes nothing.
    EXPECT_TRUE(wnd->OnEvent(IControl::kListBox, "list_time", 1, 5));
    EXPECT_EQ(Edit(*wnd, "edit_time"), "60000");

    // Removes the selected time, 60000; the frame at 0 stays.
    EXPECT_TRUE(Click(*wnd, "btn_del"));
    EXPECT_THAT(Times(), ElementsAre(0u));
    EXPECT_THAT(ListRows(*wnd), testing::SizeIs(1));
    // Deleting the last one empties the list.
    EXPECT_TRUE(wnd->OnEvent(IControl::kListBox, "list_time", 1, 0));
    EXPECT_TRUE(Click(*wnd, "btn_del"));
    EXPECT_THAT(Times(), IsEmpty());
    EXPECT_THAT(ListRows(*wnd), IsEmpty());
}

TEST_F(EnvValuesTest, SwitchesCombosAndTheWeatherButtonChangeTheirFields)
{
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    struct Switch {
        const char* panel;
        // A pointer to the member lets one loop check four fields, each next to the panel that
        // switches it.
        std::uint8_t LightValue::*field;
    };
    for (const Switch& s : {Switch{"pan_bloom_enable", &LightValue::bloomOn}, Switch{"pan_weather_enable", &LightValue::weatherOn},
                            Switch{"pan_skybox_enable", &LightValue::skyFlag}, Switch{"pan_night_enable", &LightValue::night}}) {
        // The starting frame has these switches off, so the first event must turn each on and the
        // second off again, with panel and field in step.
        ASSERT_FALSE(Visible(*wnd, s.panel));
        EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, s.panel, 1, 0));
        EXPECT_TRUE(Visible(*wnd, s.panel));
        EXPECT_EQ(day.GetCurrent().*s.field, 1) << s.panel;
        EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, s.panel, 1, 0));
        EXPECT_FALSE(Visible(*wnd, s.panel));
        EXPECT_EQ(day.GetCurrent().*s.field, 0) << s.panel;
    }
    // A panel that is no switch is not taken.
    EXPECT_FALSE(wnd->OnEvent(IControl::kPanel, "pan_bg", 1, 0));

    // The event carries the item's data and not its position, so 3 is stored as 3.
    EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "combo_weather_s", 1, 3));
    EXPECT_EQ(day.GetCurrent().weatherParameter, 3);
    // A size above 512 is held at 512; 700 shows the upper bound.
    EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "combo_size", 1, 700));
    EXPECT_FLOAT_EQ(day.GetCurrent().bloom[3], 512.0f);
    EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "combo_skybox_type", 1, 2));
    EXPECT_EQ(day.GetCurrent().skyType, 2u);

    // The weather button applies its edit as the weather value, in 16 bits.
    Type(*wnd, "edit_weather_s", "70000");
    EXPECT_TRUE(Click(*wnd, "btn_weather_s"));
    // 70000 - 65536 = 4464 is what 16 bits keep of the number.
    EXPECT_EQ(day.GetCurrent().weatherEffect, 70000 & 0xFFFF);
}

TEST_F(EnvWindowTest, TheWindowsButtonsHideFadeAndAskForLightFiles)
{
    auto owned = std::make_unique<Platform::ScriptedDialogBackend>();
    // The plain pointer stays usable after the move, for as long as the backend is installed; it
    // is not used after the call at the end that takes the backend out.
    Platform::ScriptedDialogBackend* dialog = owned.get();
    Platform::InstallDialogBackend(std::move(owned));
    day.SetEnable(false);
    EnvWnd* wnd = OpenEditor();
    ASSERT_NE(wnd, nullptr);
    const auto alpha = [wnd] {
        // The alpha is the top byte of the image colour.
        return FindControl<Framework::UI::Control::Panel>(*wnd, "pan_bg")->GetImage().color >> 24;
    };
    EXPECT_TRUE(Click(*wnd, "btn_plus"));
    EXPECT_EQ(alpha(), 10u);
    EXPECT_TRUE(Click(*wnd, "btn_minus"));
    // 246 is what -10 leaves in eight bits (256 - 10).
    EXPECT_EQ(alpha(), 246u);

    // Both dialogs are cancelled: nothing is read or written.
    day.AddKeyFrame(Frame(0));
    EXPECT_TRUE(Click(*wnd, "btn_save"));
    EXPECT_TRUE(Click(*wnd, "btn_open"));
    ASSERT_EQ(dialog->FileRequests().size(), 2u);
    EXPECT_EQ(dialog->FileRequests()[0].title, "File Save");
    EXPECT_EQ(dialog->FileRequests()[1].title, "File Load");
    // A cancelled load leaves the key frames as they were and does not clear them first.
    EXPECT_THAT(Times(), ElementsAre(0u));
    // The light page then shows its state: the stood day's first key frame.
    EXPECT_EQ(Label(*wnd, "sld_amb_r_lbl"), "128.000");
    EXPECT_FALSE(Click(*wnd, "btn_unknown"));

    // Leaves nothing but the messages of the exit button for `Deliver` to hand on.
    kernel.posted.clear();
    EXPECT_TRUE(Click(*wnd, "btn_exit"));
    // The button only posts its request, and the editor goes away when that is delivered. `wnd`
    // must not be used after this.
    Deliver();
    EXPECT_EQ(Registry().Find(EnvWnd::kId), nullptr);
    Platform::InstallDialogBackend(nullptr);
}

TEST_F(EnvWindowTest, TheEditorOpensAndClosesOnItsMessages)
{
    // No factory call here: the message alone has to bring the editor up, and the next one has to
    // take it out of the registry.
    Offer(new ::Model::Message::EnvWnd::ShowEnvWnd());
    EXPECT_NE(dynamic_cast<EnvWnd*>(Registry().Find(EnvWnd::kId)), nullptr);
    Offer(new ::Model::Message::EnvWnd::HideEnvWnd());
    EXPECT_EQ(Registry().Find(EnvWnd::kId), nullptr);
}

} // namespace
} // namespace WindowHandlers
