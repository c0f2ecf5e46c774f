/*
 * Maps the name of an editor control to the number of the value it edits, which the light page
 * then hands to the value side with the control's text. Both lookups scan their own constant table
 * from the top through one shared search, so a new control needs a row and a higher count on that
 * table.
 */
#include "module/uihandler/handler/environment/envtype.h"

#include <array>
#include <string_view>
#include <utility>

namespace Framework::UIHandler::Handler::Environment {

namespace {

using Kind = std::pair<std::string_view, std::int32_t>;

// No row has kind 1, so the 27 rows cover 2 to 28.
constexpr std::array<Kind, 27> kLightKinds = {{
    {"sld_shade_d", 2},         {"sld_amb_r", 3},         {"sld_amb_g", 4},           {"sld_amb_b", 5},
    {"sld_dir_x", 6},           {"sld_dir_y", 7},         {"sld_dir_z", 8},           {"sld_dir_r", 9},
    {"sld_dir_g", 10},          {"sld_dir_b", 11},        {"sld_fog_r", 12},          {"sld_fog_g", 13},
    {"sld_fog_b", 14},          {"sld_fog_near", 15},     {"sld_fog_far", 16},        {"pan_night_enable", 17},
    {"combo_skybox_type", 18},  {"pan_skybox_enable", 19}, {"sld_bloom_p", 20},       {"sld_bloom_w", 21},
    {"sld_bloom_f", 22},        {"combo_size", 23},       {"pan_bloom_enable", 24},   {"btn_weather_e", 25},
    {"combo_weather_s", 26},    {"edit_weather_time", 27}, {"pan_weather_enable", 28},
}};

// The near and far limits keep the same order four apart: "sld_near_min" is 5 and "sld_far_min" is
// 9.
constexpr std::array<Kind, 12> kCameraKinds = {{
    {"sld_cam_h", 1},    {"sld_cam_v", 2},    {"sld_cam_d", 3},     {"sld_near_d", 4},
    {"sld_near_min", 5}, {"sld_near_max", 6}, {"sld_near_h", 7},    {"sld_far_d", 8},
    {"sld_far_min", 9},  {"sld_far_max", 10}, {"sld_far_h", 11},    {"sld_cull_d", 12},
}};

template <std::size_t N>
std::int32_t Find(const std::array<Kind, N>& table, const std::string& name)
{
    for (const auto& [control, kind] : table) {
        if (control == name)
            return kind;
    }
    return 0;
}

} // namespace

std::int32_t EnvType::LightKind(const std::string& name) { return Find(kLightKinds, name); }

std::int32_t EnvType::CameraKind(const std::string& name) { return Find(kCameraKinds, name); }

} // namespace Framework::UIHandler::Handler::Environment
