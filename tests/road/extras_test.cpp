// The sample set's smaller pieces: the damage numbers' sheet decodes at the size the number
// renderer draws from and holds every glyph it draws; the environment editor's window builds from
// the set with every control its pages look for and without a report; money on the ground glows
// with an effect of the effect table.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/renderer/rendercontext/texturenumberrenderer.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/property.h"
#include "module/system/util/util.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/environment/envwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "platform/image.h"
#include "platform_fixture.h"
#include "road_driver.h"
#include "road_fixture.h"
#include "sample_set.h"
#include "sampledata.h"

namespace {

namespace Units = Framework::ResManager::Resource::Units;
using Framework::UIHandler::Handler::Environment::EnvWnd;

class SampleExtrasTest : public PlatformTest, protected SampleSet {};

// Whether any texel of the rectangle (left and top inside, right and bottom outside) is opaque.
bool Inked(const std::vector<std::uint32_t>& texels, std::uint32_t edge, float left, float top, float right, float bottom)
{
    // Negative starts are raised to 0 before the conversion, since converting a negative float to
    // an unsigned type is undefined. The texels are indexed without a check, so right and bottom
    // must not exceed the sheet's edge.
    for (auto y = static_cast<std::uint32_t>(std::max(0.0f, top)); y < static_cast<std::uint32_t>(bottom); ++y)
        for (auto x = static_cast<std::uint32_t>(std::max(0.0f, left)); x < static_cast<std::uint32_t>(right); ++x) {
            // The top byte is the alpha, and anything but zero counts, so even a faint texel is
            // taken as ink.
            if (texels[static_cast<std::size_t>(y) * edge + x] >> 24 != 0)
                return true;
        }
    return false;
}

TEST_F(SampleExtrasTest, DamageSheetHoldsEveryGlyphTheNumberRendererDraws)
{
    const std::string name = std::string("Data/Texture/") + CTextureNumberRenderer::kSheetName;
    ASSERT_TRUE(Has(name)) << name;
    EXPECT_FALSE(SampleData::StaysLoose(name)) << "it lies in the pack";
    const std::string& bytes = files.at(name);
    Platform::Image image;
    Platform::ImageInfo info;
    ASSERT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info));
    const auto edge = static_cast<std::uint32_t>(CTextureNumberRenderer::kSheetSize);
    // The square size has to hold before the texels are read, because they are addressed as y *
    // edge + x below.
    ASSERT_EQ(info.width, edge);
    ASSERT_EQ(info.height, edge);
    std::vector<std::uint32_t> texels;
    ASSERT_TRUE(Platform::DecodeTexels(image.format, edge, edge, image.Level(0, 0).data(), image.Level(0, 0).size(), texels));

    // Every digit of every kind that draws digits, and the image of every kind that draws one.
    for (std::int32_t kind = 0; kind < 10; ++kind) {
        SCOPED_TRACE(kind);
        float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
        ASSERT_TRUE(CTextureNumberRenderer::GlyphRows(kind, top, bottom));
        // A kind with a fixed image gets its columns from this call and has no digits to check.
        // For the other kinds the columns come from DigitColumns, one digit at a time, with the
        // same rows.
        if (CTextureNumberRenderer::FixedImage(kind, left, right)) {
            EXPECT_TRUE(Inked(texels, edge, left, top, right, bottom));
            continue;
        }
        for (std::int32_t digit = 0; digit < 10; ++digit) {
            ASSERT_TRUE(CTextureNumberRenderer::DigitColumns(digit, left, right));
            EXPECT_TRUE(Inked(texels, edge, left, top, right, bottom)) << digit;
        }
    }
    // The digits differ from one another, and the gaps between the glyphs stay clear.
    float top = 0.0f, bottom = 0.0f;
    // The rows of kind 3 stand for all in comparing the digits. The result needs no check, as the
    // loop above has asserted it for kinds 0 to 9.
    CTextureNumberRenderer::GlyphRows(3, top, bottom);
    // The gap is looked at over 512 rows, so ink between the rows of two kinds is found too. The
    // right edge is exclusive: columns 333 to 348 must be clear.
    EXPECT_FALSE(Inked(texels, edge, 333, 0, 349, 512)) << "between the digits and the images";
    EXPECT_FALSE(Inked(texels, edge, 482, 0, 512, 512)) << "right of the images";
    std::vector<std::vector<std::uint32_t>> glyphs;
    for (std::int32_t digit = 0; digit < 10; ++digit) {
        float left = 0.0f, right = 0.0f;
        CTextureNumberRenderer::DigitColumns(digit, left, right);
        std::vector<std::uint32_t> glyph;
        // Each digit is cut 20 texels wide instead of up to its right edge. All ten cuts then have
        // the same length, so a difference can come only from the texels and not from the widths.
        for (auto y = static_cast<std::uint32_t>(std::max(0.0f, top)); y < static_cast<std::uint32_t>(bottom); ++y)
            for (auto x = static_cast<std::uint32_t>(left); x < static_cast<std::uint32_t>(left) + 20; ++x)
                glyph.push_back(texels[static_cast<std::size_t>(y) * edge + x]);
        // Comparing with the digits collected so far covers each pair once, 45 in all.
        for (const std::vector<std::uint32_t>& other : glyphs)
            EXPECT_NE(glyph, other) << digit;
        glyphs.push_back(glyph);
    }
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

TEST_F(SampleExtrasTest, MoneyOnTheGroundGlowsWithAnEffectOfTheTable)
{
    Units::EffectScene scenes{"effectscene.txt"};
    ASSERT_TRUE(LoadFile("Data/Effect/PD/effectscene.txt", scenes));
    Units::Property money("Item\\Money.txt");
    ASSERT_TRUE(LoadFile("Data/Property/Item/Money.txt", money));
    const Units::Property::Item* effect = money.FindItem("effectid");
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(effect->values.empty());
    // The item shapes' category, the id the file gives.
    const auto category = scenes.GetCategories().find(SampleData::kItemCategory);
    // Asserted because the iterator is dereferenced next, which is undefined at the end of the
    // map.
    ASSERT_NE(category, scenes.GetCategories().end());
    EXPECT_TRUE(category->second.i_mapEffect.count(static_cast<std::uint16_t>(Util::ToInt(effect->values[0]))))
        << effect->values[0];
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

class EnvironmentWindowTest : public RoadDriverTest {};

TEST_F(EnvironmentWindowTest, BuildsWithEveryControlItsPagesLookFor)
{
    // The program is run until its login window exists, and only then is the editor's window asked
    // for. If that never happens, the message tells which scene was reached.
    ASSERT_TRUE(road->RunUntil([this] { return road->LoginWindow() != nullptr; })) << road->SceneName();
    auto* factory = Framework::UI::IUIHandler::IFactory::ms_pInstance;
    ASSERT_NE(factory, nullptr);
    // The cast gives null both when the factory creates nothing and when it creates a handler of
    // another type; the assertion below catches either.
    auto* env = dynamic_cast<EnvWnd*>(factory->Create(EnvWnd::kId));
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->GetWindow(), nullptr) << "built from its layout";
    // A few passes with the window up let anything reported while it runs reach the logs that are
    // checked at the end.
    for (int pass = 0; pass < 3; ++pass)
        road->Pass();

    std::vector<std::string> controls = {"pan_bg", "btn_exit", "btn_plus", "btn_minus", "btn_open", "btn_save", "combo_select_type",
                                         "pan_light", "pan_time", "pan_cam", "pan_etc", "pan_anim_enable", "pan_night_enable",
                                         "pan_skybox_enable", "pan_weather_enable", "pan_bloom_enable", "combo_skybox_type",
                                         "combo_weather_s", "combo_size", "edit_weather_s", "btn_weather_s", "edit_time",
                                         "btn_add", "btn_del", "list_time"};
    // Every slider with its value's label.
    for (const char* slider :
         {"sld_amb_r", "sld_amb_g", "sld_amb_b", "sld_dir_r", "sld_dir_g", "sld_dir_b", "sld_dir_x", "sld_dir_y", "sld_dir_z",
          "sld_fog_r", "sld_fog_g", "sld_fog_b", "sld_fog_near", "sld_fog_far", "sld_shade_d", "sld_bloom_p", "sld_bloom_w",
          "sld_bloom_f", "sld_time", "sld_cam_v", "sld_cam_h", "sld_cam_d", "sld_near_d", "sld_near_min", "sld_near_max",
          "sld_near_h", "sld_far_d", "sld_far_min", "sld_far_max", "sld_far_h", "sld_cull_d"}) {
        controls.emplace_back(slider);
        // The label's name is derived from the slider's, so "sld_amb_r" also asks for
        // "sld_amb_r_lbl".
        controls.push_back(std::string(slider) + "_lbl");
    }
    // The row templates and the copies the pages made of them.
    for (const auto& [row, copies] : {std::pair{"pan_amb_line", 2}, std::pair{"pan_dir_line", 5}, std::pair{"pan_fog_line", 4},
                                      std::pair{"pan_cam_base_line", 2}, std::pair{"pan_near_line", 3},
                                      std::pair{"pan_far_line", 3}, std::pair{"pan_bloom_line", 2}}) {
        controls.emplace_back(row);
        // The number in the pair is that of one copy to look for: "pan_dir_line" with 5 asks for
        // "pan_dir_line" and "pan_dir_line5", and the copies between them are not looked up.
        controls.push_back(row + std::to_string(copies));
    }
    for (const std::string& control : controls)
        EXPECT_NE(Framework::UIHandler::Handler::FindComposite(*env, control), nullptr) << control;

    // The page chooser shows the camera page alone, then the time and bloom page with the time panel.
    EXPECT_TRUE(env->OnEvent(Framework::UI::IControl::kComboBox, "combo_select_type", 1, EnvWnd::kCameraPage));
    EXPECT_EQ(env->GetPage(), EnvWnd::kCameraPage);
    // A control that cannot be found counts as not shown, so a misspelt name would satisfy the
    // checks for hidden panels. The four names used below are also in the list searched above,
    // which rules that out.
    const auto shown = [env](const char* name) {
        const auto* composite = Framework::UIHandler::Handler::FindComposite(*env, name);
        return composite != nullptr && composite->GetDesc().visible;
    };
    EXPECT_TRUE(shown("pan_cam"));
    EXPECT_FALSE(shown("pan_light"));
    EXPECT_TRUE(env->OnEvent(Framework::UI::IControl::kComboBox, "combo_select_type", 1, EnvWnd::kTimePage));
    EXPECT_TRUE(shown("pan_etc"));
    EXPECT_TRUE(shown("pan_time"));
    EXPECT_FALSE(shown("pan_cam"));

    // The whole program has been running, so the logs may hold lines that do not concern this
    // window. Only lines with "envwnd" fail here, and in the debug output only the wordings listed
    // below.
    for (const std::string& line : diagnostics)
        EXPECT_EQ(line.find("envwnd"), std::string::npos) << line;
    EXPECT_THAT(traps, testing::IsEmpty());
    for (const std::string& line : debugOutput) {
        for (const char* report : {" has no ", " lacks ", " is missing", "cannot be built", "not a control", "Empty File",
                                   "Image table line", "<< cannot open file >>", "<< invalid file format >>"})
            EXPECT_EQ(line.find(report), std::string::npos) << line;
    }
    // The handler is destroyed through the factory by its id, so env must not be used after this
    // line.
    factory->Destroy(EnvWnd::kId);
}

} // namespace
