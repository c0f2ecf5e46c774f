// The set's smaller pieces: the number sheet the damage numbers are drawn from and the layout of
// the environment editor's window.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "blockletters.h"
#include "dds_file.h"
#include "layouttext.h"
#include "module/renderer/rendercontext/texturenumberrenderer.h"
#include "sampledata.h"

namespace SampleData {

namespace {
// Inside a name of their own: the set's files are built as one unit.
namespace Extras {

constexpr std::uint32_t kSheetEdge = static_cast<std::uint32_t>(CTextureNumberRenderer::kSheetSize);
// The dark rim around every glyph, in texels, so that the numbers read over any ground.
constexpr int kRim = 2;
constexpr std::uint32_t kRimColour = 0xFF101010u;

// The glyphs' texels: transparent, with lit blocks and their rims.
class Sheet {
public:
    Sheet() : m_Texels(static_cast<std::size_t>(kSheetEdge) * kSheetEdge, 0u) {}

    // The glyphs in a row across the texel rectangle (the left and top edges inside, the right and
    // bottom outside), each block the same size, the whole in the middle and clear of the edges.
    void Draw(const std::vector<BlockGlyph>& glyphs, float left, float top, float right, float bottom, std::uint32_t colour)
    {
        const int x0 = std::max(0, static_cast<int>(left)), y0 = std::max(0, static_cast<int>(top));
        PaintBlockLetters(glyphs, x0, y0, static_cast<int>(right) - x0, static_cast<int>(bottom) - y0, kRim,
                          [this, colour](int x, int y, int w, int h, bool lit) { Fill(x, y, w, h, lit ? colour : kRimColour, lit); });
    }

    std::string Dds() const { return Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, kSheetEdge, kSheetEdge, m_Texels); }

private:
    // A rectangle of the colour; a rim does not cover a lit block.
    void Fill(int x, int y, int w, int h, std::uint32_t colour, bool lit)
    {
        for (int ty = std::max(0, y); ty < std::min<int>(kSheetEdge, y + h); ++ty)
            for (int tx = std::max(0, x); tx < std::min<int>(kSheetEdge, x + w); ++tx) {
                std::uint32_t& texel = m_Texels[static_cast<std::size_t>(ty) * kSheetEdge + static_cast<std::size_t>(tx)];
                if (lit || texel == 0u)
                    texel = colour;
            }
    }

    std::vector<std::uint32_t> m_Texels;
};

// The number sheet: every digit row of the kinds that draw digits, each in its own colour (the
// record's colour tints it), and the hit words of the kinds that draw one image: "MISS" (0),
// "BLOCK" (1) and "CRITICAL" (4).
std::string DamageSheet()
{
    Sheet sheet;
    struct Row {
        std::int32_t kind;
        std::uint32_t colour;
    };
    constexpr Row kDigitRows[] = {{2, 0xFF80C0FFu}, {3, 0xFFFFFFFFu}, {5, 0xFFFFE060u}, {6, 0xFFFF9040u},
                                  {7, 0xFF80FF80u}, {8, 0xFFFF6060u}, {9, 0xFFE0A0FFu}};
    for (const Row& row : kDigitRows) {
        const float* rows = CTextureNumberRenderer::kGlyphRows[row.kind];
        for (int digit = 0; digit < 10; ++digit) {
            const float* columns = CTextureNumberRenderer::kDigitColumns[digit];
            sheet.Draw({BlockLetter(static_cast<char>('0' + digit))}, columns[0], rows[0], columns[1], rows[1], row.colour);
        }
    }
    struct Word {
        std::int32_t kind;
        const char* text;
        std::uint32_t colour;
    };
    constexpr Word kWords[] = {{0, "MISS", 0xFFD0D0D0u}, {1, "BLOCK", 0xFF80C0FFu}, {4, "CRITICAL", 0xFFFFC040u}};
    for (const Word& word : kWords) {
        const std::vector<BlockGlyph> letters = BlockLetters(word.text);
        const float* rows = CTextureNumberRenderer::kGlyphRows[word.kind];
        for (const auto& [kind, right] : CTextureNumberRenderer::kFixedImages) {
            if (static_cast<float>(word.kind) == kind)
                sheet.Draw(letters, CTextureNumberRenderer::kFixedLeft, rows[0], right, rows[1], word.colour);
        }
    }
    return sheet.Dds();
}

// The environment editor's window: the background, the page chooser and the file and window
// buttons along the top; below, the pages' panels. The light page holds the light rows (ambient,
// sun and fog, each row a template the page copies down by the row step) and the sky, weather and
// night switches; the time panel beside it the key frames' times, the time to store at and the
// day's time slider; the camera page the camera's rows; the time and bloom page the bloom rows.
constexpr int kWidth = 560, kHeight = 420, kPagesTop = 56;

// A slider of the row with its track and bar, and its value's label ("<slider>_lbl") at the right.
void Slider(LayoutText& layout, const std::string& name, const std::string& caption, int y, int min, int max)
{
    layout.Caption(name + "_cap", 8, y + 2, 76, caption)
        .SlideBar(name, 86, y + 2, 144, 14, min, max, 10)
        .Caption(name + "_lbl", 236, y + 2, 60, "0.000");
}

// The rows of a group: the template row panel (which the page copies below it) and one slider per
// entry, one row step apart.
struct SliderRow {
    const char* name;
    const char* caption;
    int min, max;
};
int Rows(LayoutText& layout, const std::string& line, int y, const std::vector<SliderRow>& rows)
{
    layout.Add("panel", line, 4, y, 296, 20, "intersect false " + LayoutText::Picture("wnd", 0));
    for (const SliderRow& row : rows) {
        Slider(layout, row.name, row.caption, y, row.min, row.max);
        y += 22;
    }
    return y + 6;
}

// A switch: the box and, over it, the mark the editor shows and hides.
void Switch(LayoutText& layout, const std::string& name, const std::string& caption, int x, int y)
{
    layout.Add("panel", name + "_box", x, y, 16, 16, "intersect true " + LayoutText::Picture("check", 0))
        .Add("panel", name, x, y, 16, 16, "intersect true " + LayoutText::Picture("check", 1))
        .Caption(name + "_cap", x + 20, y, 90, caption);
}

std::string EnvironmentWindow(Captions& captions)
{
    LayoutText env(captions, "envwnd", 20, 20, 20 + kWidth, 20 + kHeight);
    env.Add("panel", "pan_bg", 0, 0, kWidth, kHeight, LayoutText::Picture("wnd", 0))
        .Caption("lbl_title", 10, 6, 160, "Environment");
    env.Combo("combo_select_type", 10, 26, 140, {"Light", "Camera", "Time and glow"}, 0);
    const char* const buttons[][2] = {{"btn_open", "Open"}, {"btn_save", "Save"}, {"btn_plus", "+"}, {"btn_minus", "-"}};
    for (int i = 0; i < 4; ++i)
        env.Button(buttons[i][0], 170 + i * 62, 26, 58, 20, buttons[i][1]);
    env.Button("btn_exit", kWidth - 30, 4, 24, 18, "X");

    // The light page.
    env.Group("pan_light", 0, kPagesTop, 304, kHeight - kPagesTop);
    int y = 4;
    y = Rows(env, "pan_amb_line", y, {{"sld_amb_r", "Ambient R", 0, 256}, {"sld_amb_g", "Ambient G", 0, 256},
                                      {"sld_amb_b", "Ambient B", 0, 256}});
    y = Rows(env, "pan_dir_line", y, {{"sld_dir_r", "Sun R", 0, 256}, {"sld_dir_g", "Sun G", 0, 256}, {"sld_dir_b", "Sun B", 0, 256},
                                      {"sld_dir_x", "Sun X", -1, 1}, {"sld_dir_y", "Sun Y", -1, 1}, {"sld_dir_z", "Sun Z", -1, 1}});
    y = Rows(env, "pan_fog_line", y, {{"sld_fog_r", "Fog R", 0, 256}, {"sld_fog_g", "Fog G", 0, 256}, {"sld_fog_b", "Fog B", 0, 256},
                                      {"sld_fog_near", "Fog near", 0, 500}, {"sld_fog_far", "Fog far", 0, 1000}});
    Slider(env, "sld_shade_d", "Shade", y, 0, 200);
    env.Close();

    // The time panel (with the light page and the time and bloom page): the switches, sky and
    // weather, the key frames.
    env.Group("pan_time", 308, kPagesTop, kWidth - 312, kHeight - kPagesTop);
    Switch(env, "pan_anim_enable", "Day runs", 4, 4);
    Switch(env, "pan_night_enable", "Night", 124, 4);
    Switch(env, "pan_skybox_enable", "Sky", 4, 26);
    env.Combo("combo_skybox_type", 124, 24, 100, {"Sky 1", "Sky 2", "Sky 3"});
    Switch(env, "pan_weather_enable", "Weather", 4, 50);
    env.Combo("combo_weather_s", 124, 48, 100, {"Rain", "Snow"});
    env.Edit("edit_weather_s", 4, 74, 110, 18, 8)
        .Button("btn_weather_s", 124, 72, 70, 20, "Weather");
    env.Caption("lbl_time", 4, 100, 40, "Time")
        .Edit("edit_time", 48, 98, 70, 18, 8)
        .Button("btn_add", 124, 96, 50, 20, "Add")
        .Button("btn_del", 178, 96, 50, 20, "Delete")
        .Add("listbox", "list_time", 4, 124, 230, 150,
             "nodewidth 220 nodeheight 18 offset 2 " + LayoutText::Picture("wnd", 0) + " " + LayoutText::Title());
    env.Caption("sld_time_cap", 4, 284, 40, "Day")
        .SlideBar("sld_time", 48, 284, 130, 14, 0, 86, 10)
        .Caption("sld_time_lbl", 182, 284, 60, "0");
    env.Close();

    // The camera page.
    env.Group("pan_cam", 0, kPagesTop, 304, kHeight - kPagesTop, "visible false");
    y = 4;
    y = Rows(env, "pan_cam_base_line", y, {{"sld_cam_v", "Pitch", -2, 2}, {"sld_cam_h", "Turn", -4, 4}, {"sld_cam_d", "Distance", 1, 60}});
    y = Rows(env, "pan_near_line", y, {{"sld_near_d", "Near dist", 1, 60}, {"sld_near_min", "Near low", 0, 180},
                                       {"sld_near_max", "Near high", 0, 180}, {"sld_near_h", "Near height", 0, 10}});
    y = Rows(env, "pan_far_line", y, {{"sld_far_d", "Far dist", 1, 60}, {"sld_far_min", "Far low", 0, 180},
                                      {"sld_far_max", "Far high", 0, 180}, {"sld_far_h", "Far height", 0, 10}});
    Slider(env, "sld_cull_d", "Cull", y, 0, 500);
    env.Close();

    // The time and bloom page's bloom rows.
    env.Group("pan_etc", 0, kPagesTop, 304, kHeight - kPagesTop, "visible false");
    y = Rows(env, "pan_bloom_line", 4, {{"sld_bloom_p", "Glow power", 0, 4}, {"sld_bloom_w", "Glow weight", 0, 4},
                                        {"sld_bloom_f", "Glow fade", 0, 4}});
    Switch(env, "pan_bloom_enable", "Glow", 8, y);
    env.Caption("lbl_size", 124, y, 40, "Size");
    env.Combo("combo_size", 168, y - 2, 100, {"Small", "Medium", "Large"});
    env.Close();
    return env.Text();
}

} // namespace Extras
} // namespace

void AddExtras(Files& files, Captions& captions)
{
    using namespace Extras;
    files[std::string("Data/Texture/") + CTextureNumberRenderer::kSheetName] = DamageSheet();
    files["Data/UI/EnvironmentWindow/ui_envwnd.txt"] = EnvironmentWindow(captions);
}

} // namespace SampleData
