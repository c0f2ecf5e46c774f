// The set's interface pictures: the image table "UI\Com\ImageTable.txt" (name, index, atlas,
// left, top, width, height and the four border widths of a nine-part picture, a line each) and
// the three procedural atlases it names: the window parts and icons, the start map's picture, and
// the classes' pictures with the map titles' and the help topics' bands.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "blockletters.h"
#include "dds_file.h"
#include "sampledata.h"
#include "sheet_writer.h"

namespace SampleData {

namespace {
// Inside a name of their own: the set's files are built as one unit.
namespace UiPictures {

constexpr std::uint32_t kAtlasEdge = 256;
constexpr const char* kPartsAtlas = "ui_game.dds";
constexpr const char* kMapAtlas = "ui_minimap.dds";
constexpr const char* kPicturesAtlas = "ui_pictures.dds";
// The map picture's side, one texel a unit of the map.
constexpr std::uint32_t kMapPictureEdge = 512;

// A rectangle of atlas texels: left, top, width, height.
struct Part {
    std::uint32_t x, y, w, h;
};

// A picture of the table: its name and index, the atlas part and its border widths (all four the
// same; 0 stretches it whole).
struct Picture {
    std::string name;
    int index;
    const char* atlas;
    Part part;
    int border = 0;
};

// A square atlas being painted, 256 texels a side unless told otherwise.
class Canvas {
public:
    explicit Canvas(std::uint32_t edge = kAtlasEdge) : m_dwEdge(edge), m_Texels(edge * edge, 0u) {}

    void Put(std::uint32_t x, std::uint32_t y, std::uint32_t color)
    {
        if (x < m_dwEdge && y < m_dwEdge)
            m_Texels[y * m_dwEdge + x] = color;
    }
    // The part filled, with a rim of the width in the rim colour.
    void Frame(const Part& part, std::uint32_t fill, std::uint32_t rim, std::uint32_t width)
    {
        for (std::uint32_t y = 0; y < part.h; ++y)
            for (std::uint32_t x = 0; x < part.w; ++x) {
                const bool edge = x < width || y < width || x + width >= part.w || y + width >= part.h;
                Put(part.x + x, part.y + y, edge ? rim : fill);
            }
    }
    // A disc of the colour in the part, or only its ring of the width when width is not 0.
    void Disc(const Part& part, std::uint32_t color, float width = 0.0f)
    {
        const float cx = static_cast<float>(part.w) / 2.0f, cy = static_cast<float>(part.h) / 2.0f;
        const float outer = std::fmin(cx, cy) - 0.5f;
        for (std::uint32_t y = 0; y < part.h; ++y)
            for (std::uint32_t x = 0; x < part.w; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                if (d <= outer && (width == 0.0f || d >= outer - width))
                    Put(part.x + x, part.y + y, color);
            }
    }
    // An arrow pointing up.
    void Arrow(const Part& part, std::uint32_t color)
    {
        for (std::uint32_t y = 0; y < part.h; ++y) {
            const std::uint32_t half = (y * part.w) / (2 * part.h);
            for (std::uint32_t x = part.w / 2 - half; x <= part.w / 2 + half && x < part.w; ++x)
                Put(part.x + x, part.y + y, color);
        }
    }
    // A day strip: dark blue at the ends, bright in the middle.
    void Sky(const Part& part)
    {
        for (std::uint32_t x = 0; x < part.w; ++x) {
            const float day = std::sin(3.14159265f * static_cast<float>(x) / static_cast<float>(part.w));
            const auto channel = [day](float night, float noon) { return static_cast<std::uint32_t>(night + (noon - night) * day); };
            const std::uint32_t color = 0xFF000000u | channel(20, 120) << 16 | channel(30, 180) << 8 | channel(80, 240);
            for (std::uint32_t y = 0; y < part.h; ++y)
                Put(part.x + x, part.y + y, color);
        }
    }

    std::string Dds() const { return Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, m_dwEdge, m_dwEdge, m_Texels); }

private:
    std::uint32_t m_dwEdge;
    std::vector<std::uint32_t> m_Texels;
};

// A colour of the hue (0..5, fractions between) at full brightness.
std::uint32_t HueColor(float hue)
{
    const auto channel = [hue](float offset) {
        const float h = std::fmod(hue + offset, 6.0f);
        const float v = h < 1.0f ? h : h < 3.0f ? 1.0f : h < 4.0f ? 4.0f - h : 0.0f;
        return static_cast<std::uint32_t>(60.0f + 195.0f * v);
    };
    return 0xFF000000u | channel(2.0f) << 16 | channel(0.0f) << 8 | channel(4.0f);
}

// The map windows' markers, as large as they are drawn (10 x 10) and each a disc of its own
// colour with a dark rim, which reads on the meadow: an NPC of any kind gold, a monster red,
// another player blue and a party member green, with the party member's edge indicator, a green
// arrow pointing up.
template <typename Add>
void AddMapMarkers(Canvas& canvas, const Add& add)
{
    // They stand in the free band right of the tool-tip's frame and the arrow: the NPCs' row,
    // then the others' row.
    constexpr std::uint32_t kRim = 0xFF101010u, kLeft = 180, kNpcRow = 26, kOtherRow = 40, kStep = 12;
    const auto marker = [&](int index, std::uint32_t x, std::uint32_t y, std::uint32_t color) {
        const Part part{x, y, kMapMarkerSize, kMapMarkerSize};
        canvas.Disc(part, kRim);
        canvas.Disc({part.x + 2, part.y + 2, part.w - 4, part.h - 4}, color);
        add("mainbar_minimap", index, part);
    };
    for (std::uint32_t kind = 0; kind < kNpcMarkerKinds; ++kind)
        marker(kNpcMarkers + static_cast<int>(kind), kLeft + kind * kStep, kNpcRow, kNpcMarkerColor);
    marker(kCreatureMarkers, kLeft, kOtherRow, 0xFFE83828u);
    marker(kCreatureMarkers + 1, kLeft + kStep, kOtherRow, 0xFF50A0FFu);
    marker(kPartyMarker, kLeft + 2 * kStep, kOtherRow, 0xFF40E060u);
    const Part indicator{kLeft + 3 * kStep, kOtherRow, 12, 10};
    canvas.Arrow(indicator, 0xFF40E060u);
    add("mainbar_minimap", kPartyIndicator, indicator);
}

// The parts atlas with the pictures it holds.
std::string PartsAtlas(std::vector<Picture>& pictures)
{
    Canvas canvas;
    const auto add = [&pictures](const std::string& name, int index, const Part& part, int border = 0) {
        pictures.push_back({name, index, kPartsAtlas, part, border});
    };
    // The window frame, the minimap ring, the check box and the tool-tip frame.
    canvas.Frame({0, 0, 64, 64}, 0xD8182430u, 0xFF8CA0B8u, 2);
    add("wnd", 0, {0, 0, 64, 64}, 8);
    // The minimap's frame: a plate with a round window whose ring lies over the map's edge; the
    // plate covers the corners of the square map panel, so that the map shows round.
    canvas.Frame({64, 0, 64, 64}, 0xFF182430u, 0xFF8CA0B8u, 2);
    canvas.Disc({64, 0, 64, 64}, 0x00000000u);
    canvas.Disc({64, 0, 64, 64}, 0xFF9AB0C8u, 3.0f);
    add("mainbar_minimap", 110, {64, 0, 64, 64});
    add("mainbar_minimap", 111, {64, 0, 64, 64});
    canvas.Frame({128, 0, 16, 16}, 0xFF202830u, 0xFFB0C0D0u, 1);
    canvas.Frame({144, 0, 16, 16}, 0xFF202830u, 0xFFB0C0D0u, 1);
    canvas.Frame({148, 4, 8, 8}, 0xFF70E070u, 0xFF40A040u, 1);
    add("check", 0, {128, 0, 16, 16});
    add("check", 1, {144, 0, 16, 16});
    // The quest tree's buttons that open a title (a plus) and close it (a minus).
    for (std::uint32_t i = 0; i < 2; ++i) {
        const Part part{128 + i * 12, 24, 12, 12};
        canvas.Frame(part, 0xFF202830u, 0xFFB0C0D0u, 1);
        canvas.Frame({part.x + 3, part.y + 5, 6, 2}, 0xFFE8E8E8u, 0xFFE8E8E8u, 0);
        if (i == 0)
            canvas.Frame({part.x + 5, part.y + 3, 2, 6}, 0xFFE8E8E8u, 0xFFE8E8E8u, 0);
        add("tree", static_cast<int>(i), part);
    }
    // The tool-tip's frame in nine pieces (row x 3 + column), each the part of one framed square
    // that holds its own edges, drawn in nine parts so that the edges keep their width.
    canvas.Frame({160, 0, 16, 16}, 0xE8101820u, 0xFFD0C080u, 1);
    for (std::uint32_t piece = 0; piece < 9; ++piece)
        add("tip", static_cast<int>(piece), {160 + (piece % 3) * 4, (piece / 3) * 4, 8, 8}, 2);
    canvas.Arrow({176, 0, 14, 21}, kPlayerArrowColor);
    add("arrow", 0, {176, 0, 14, 21});
    // The clock strip: the sky, the sun and the moon.
    canvas.Sky({192, 0, 64, 8});
    add("timebar", 0, {192, 0, 64, 8});
    canvas.Disc({192, 8, 16, 16}, 0xFFFFD040u);
    add("timebar", 1, {192, 8, 16, 16});
    canvas.Disc({208, 8, 16, 16}, 0xFFD8E0F0u);
    add("timebar", 2, {208, 8, 16, 16});

    // The button states: none, over, down, disabled and checked.
    const std::uint32_t fills[] = {0xFF2E4660u, 0xFF3E6080u, 0xFF1C2C3Cu, 0xFF3A3A3Au, 0xFF2E6048u};
    const std::uint32_t rims[] = {0xFF90A8C0u, 0xFFC0D8F0u, 0xFF6080A0u, 0xFF686868u, 0xFF90D0A0u};
    for (std::uint32_t i = 0; i < 5; ++i) {
        const Part part{i * 48, 64, 48, 24};
        canvas.Frame(part, fills[i], rims[i], 2);
        add("btn", static_cast<int>(i) + 1, part, 4);
        add("emotion", static_cast<int>(i) + 1, part, 4);
    }
    // The Skill tree's buttons (150 on: a frame round the skill's icon, which shows through it, in
    // its none, over and down looks), caption (160) and level-up buttons (170 on).
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Part part{128 + i * 16, 16, 16, 16};
        canvas.Frame(part, 0x00000000u, rims[i], 2);
        add("Skill", 150 + static_cast<int>(i), part, 4);
    }
    for (int i = 0; i < 5; ++i)
        add("Skill", 170 + i, {static_cast<std::uint32_t>(i) * 48, 64, 48, 24}, 4);
    add("Skill", 160, {0, 0, 64, 64}, 8);

    // The bars: the track, hit points, mana, experience and the rest.
    const std::uint32_t bars[] = {0xFF101418u, 0xFFC83030u, 0xFF3050D0u, 0xFFD8B030u, 0xFF40B050u};
    for (std::uint32_t i = 0; i < 5; ++i) {
        const Part part{i * 48, 88, 48, 8};
        canvas.Frame(part, bars[i], 0xFF000000u | (bars[i] & 0xFFFFFFu) / 2, 1);
        add("bar", static_cast<int>(i), part);
    }
    // The item cells, the party slots, the class pictures and the map markers.
    canvas.Frame({0, 96, 32, 32}, 0xC0101820u, 0xFF708090u, 1);
    add("slot", 0, {0, 96, 32, 32});
    canvas.Frame({32, 96, 32, 32}, 0xA0101820u, 0xFF506070u, 1);
    add("slot", 1, {32, 96, 32, 32});
    canvas.Frame({64, 96, 32, 32}, 0xC0182430u, 0xFF708090u, 1);
    add("slot", 2, {64, 96, 32, 32}, 4);
    canvas.Frame({96, 96, 32, 32}, 0xC0304860u, 0xFFB0C8E0u, 1);
    add("slot", 3, {96, 96, 32, 32}, 4);
    // The tint an item window lays over an item cell: plain white, coloured by the window.
    canvas.Frame({144, 112, 8, 8}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
    add("slot", 4, {148, 116, 1, 1});
    for (std::uint32_t i = 0; i < kClasses; ++i) {
        const Part part{128 + i * 16, 96, 16, 16};
        canvas.Disc(part, HueColor(static_cast<float>(i) * 1.5f));
        add("cls", 80 + static_cast<int>(i), part);
    }
    // The cool-time shade and the socket stone.
    canvas.Frame({224, 96, 32, 32}, 0x90000000u, 0x90000000u, 0);
    for (int i = 0; i < 36; ++i)
        add("cooltime", i, {224, 96, 32, 32});
    canvas.Disc({128, 112, 16, 16}, 0xFF60D0E0u);
    for (int i = 0; i < 6; ++i)
        add("Socket", i, {128, 112, 16, 16});

    // Sixty-four icons of sixteen texels in four rows: the statuses, the skills (also greyed, from
    // 1000), the guild marks and the servants' portraits and commands.
    for (std::uint32_t i = 0; i < 64; ++i) {
        const Part part{(i % 16) * 16, 128 + (i / 16) * 16, 16, 16};
        canvas.Frame(part, HueColor(static_cast<float>(i) * 0.37f), 0xFF202020u, 1);
        canvas.Disc({part.x + 4, part.y + 4, 8, 8}, 0xFFF8F8F8u);
        add("icon", static_cast<int>(i), part);
        if (i < 32) {
            add("skill_icon", static_cast<int>(i), part);
            add("skill_icon", 1000 + static_cast<int>(i), part);
        }
        if (i < 8) {
            for (const char* mark : {"guildbg", "guildicon", "guildbg_s", "guildicon_s"})
                add(mark, static_cast<int>(i), part);
        }
    }
    for (std::uint32_t i = 0; i < 5; ++i) {
        const Part part{i * 24, 192, 24, 24};
        canvas.Frame(part, HueColor(static_cast<float>(i) + 0.5f), 0xFF101010u, 2);
        add("servant", 10 + static_cast<int>(i), part);
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        const Part part{128 + i * 32, 192, 32, 32};
        canvas.Frame(part, 0xFF303840u, 0xFF101010u, 1);
        canvas.Disc({part.x + 4, part.y + 4, 24, 24}, HueColor(static_cast<float>(i) * 1.2f + 0.3f));
        add("servant", static_cast<int>(i), part);
    }
    // The opaque window frame of the boxes.
    canvas.Frame({32, 224, 32, 32}, 0xFF182430u, 0xFF8CA0B8u, 2);
    add("wnd", 1, {32, 224, 32, 32}, 8);
    // The quick slot's frames round its icon: none, over and down, then the same three in gold
    // while its skill is the chosen one.
    const std::uint32_t slotRims[] = {0xFFB0C0D0u, 0xFFE8F0FFu, 0xFF708090u, 0xFFE0B030u, 0xFFFFE070u, 0xFFA07818u};
    for (std::uint32_t i = 0; i < 6; ++i) {
        const Part part = i == 0 ? Part{0, 224, 32, 32} : Part{64 + (i - 1) * 32, 224, 32, 32};
        canvas.Frame(part, 0x00000000u, slotRims[i], i < 3 ? 2 : 3);
        add("skill_line", 100 + static_cast<int>(i), part);
    }
    AddMapMarkers(canvas, add);
    return canvas.Dds();
}

// A small hash of a texel, so that the picture is the same every run.
std::uint32_t Speckle(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 2654435761u ^ (y + 0x9E3779B9u) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

// The map picture: the whole 512 x 512 units a map spans, one unit a texel, as the map windows
// lay it out: a texel's column runs along the map's rows and its row along the map's columns. The
// start map's meadow in spots of four units with its closed rim, the rock and the fence; beyond a
// smaller map's edge dark ground.
std::string MapAtlas(std::vector<Picture>& pictures)
{
    Canvas canvas(kMapPictureEdge);
    const auto inside = [](const CellBlock& block, std::uint32_t column, std::uint32_t row) {
        return column >= block.firstColumn && column <= block.lastColumn && row >= block.firstRow && row <= block.lastRow;
    };
    for (std::uint32_t y = 0; y < kMapPictureEdge; ++y)
        for (std::uint32_t x = 0; x < kMapPictureEdge; ++x) {
            const std::uint32_t column = y, row = x;
            const std::uint32_t shade = Speckle(x / 4, y / 4) % 24;
            std::uint32_t color = 0xFF141C24u;
            if (column < kStartMapSize && row < kStartMapSize) {
                color = 0xFF000000u | (50 + shade) << 16 | (110 + shade) << 8 | (40 + shade / 2);
                if (column < 2 || row < 2 || column + 2 >= kStartMapSize || row + 2 >= kStartMapSize)
                    color = 0xFF2E4A22u;
                if (inside(kStartRock, column, row))
                    color = 0xFF8A8A82u;
                if (inside(kStartFence, column, row))
                    color = 0xFF7D5A36u;
            }
            canvas.Put(x, y, color);
        }
    for (std::uint16_t map : {kStartMap, kStageMap})
        pictures.push_back({"minimap", map, kMapAtlas, {0, 0, kMapPictureEdge, kMapPictureEdge}});
    return canvas.Dds();
}

// A title across the part: the name in light block letters with dark rims, in the middle and
// clear of both ends by the margin, its blocks no wider than they are tall.
void PaintTitle(Canvas& canvas, const Part& part, const std::string& name, std::uint32_t margin)
{
    constexpr int kLetterHeight = 24, kRim = 1;
    const std::vector<BlockGlyph> glyphs = BlockLetters(name);
    const int blocksAcross = static_cast<int>(glyphs.size()) * 6 - 1;
    const int squareWidth = blocksAcross * ((kLetterHeight - 2 * kRim) / 7) + 2 * kRim;
    const int width = std::min(static_cast<int>(part.w - 2 * margin), squareWidth);
    PaintBlockLetters(glyphs, static_cast<int>(part.x + part.w / 2) - width / 2, static_cast<int>(part.y + (part.h - kLetterHeight) / 2), width,
                      kLetterHeight, kRim, [&canvas](int x, int y, int w, int h, bool lit) {
                          for (int ty = y; ty < y + h; ++ty)
                              for (int tx = x; tx < x + w; ++tx)
                                  canvas.Put(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), lit ? 0xFFF0E0A0u : 0xFF080808u);
                      });
}

// The larger pictures of the road's windows: each class's picture on the creation window (the
// names and indexes the creation scene shows for classes 0 to 3), the band under each map's
// title, which the title window tints and fades, and the help topics' titles.
std::string PicturesAtlas(std::vector<Picture>& pictures)
{
    Canvas canvas(2 * kAtlasEdge);
    struct ClassPicture {
        const char* name;
        int index;
        float hue;
    };
    constexpr ClassPicture kClassPictures[] = {{"character_04", 1, 0.2f}, {"character_04", 2, 2.0f},
                                               {"character_03", 2, 4.6f}, {"character_03", 1, 1.0f}};
    for (std::uint32_t classId = 0; classId < kClasses; ++classId) {
        const Part part{(classId % 2) * 128, (classId / 2) * 96, 128, 96};
        const std::uint32_t hue = HueColor(kClassPictures[classId].hue);
        // A dark ground of the class's colour with a light rim, and the class's sign in the middle.
        const std::uint32_t dark = 0xFF000000u | ((hue >> 2) & 0x3F3F3Fu);
        canvas.Frame(part, dark, 0xFF000000u | ((hue >> 1) & 0x7F7F7Fu), 3);
        const Part sign{part.x + 34, part.y + 18, 60, 60};
        switch (classId) {
        case 0:  // the warden's shield
            canvas.Disc(sign, 0xFFB8C0C8u);
            canvas.Disc({sign.x + 14, sign.y + 14, 32, 32}, hue);
            break;
        case 1:  // the ranger's arrow
            canvas.Arrow({sign.x + 18, sign.y, 24, 30}, 0xFFE0E0D0u);
            canvas.Frame({sign.x + 27, sign.y + 30, 6, 30}, 0xFFA07040u, 0xFFA07040u, 0);
            break;
        case 2:  // the mystic's moon
            canvas.Disc(sign, 0xFFF0F0FFu);
            canvas.Disc({sign.x + 16, sign.y - 4, 56, 56}, dark);
            break;
        default:  // the tinker's wheel
            canvas.Disc(sign, 0xFFD8B060u, 10.0f);
            canvas.Disc({sign.x + 22, sign.y + 22, 16, 16}, 0xFFD8B060u);
            break;
        }
        pictures.push_back({kClassPictures[classId].name, kClassPictures[classId].index, kPicturesAtlas, part});
    }
    // The map titles: the map's name on a dark band that fades out towards both ends.
    const std::pair<std::uint16_t, const char*> kTitles[] = {{kStartMap, kStartMapName}, {kStageMap, kStageMapName}};
    for (std::uint32_t i = 0; i < std::size(kTitles); ++i) {
        const Part part{0, 192 + i * 32, kAtlasEdge, 32};
        for (std::uint32_t x = 0; x < part.w; ++x) {
            const std::uint32_t reach = std::min(x, part.w - 1 - x);
            const std::uint32_t alpha = std::min<std::uint32_t>(0xB0, reach * 4);
            for (std::uint32_t y = 0; y < part.h; ++y)
                canvas.Put(part.x + x, part.y + y, alpha << 24 | 0x00101820u);
        }
        PaintTitle(canvas, part, kTitles[i].second, 24);
        pictures.push_back({"maptitle", kTitles[i].first, kPicturesAtlas, part});
    }
    // The help topics' titles, in two columns below the rest: the topic's name on a framed band
    // of the help window's shape (284 x 40).
    const std::vector<HelpTopic>& topics = HelpTopics();
    for (std::uint32_t i = 0; i < topics.size(); ++i) {
        const Part part{(i % 2) * kAtlasEdge, kAtlasEdge + (i / 2) * 36, kAtlasEdge, 36};
        canvas.Frame(part, 0xFF1E3048u, 0xFFC0A860u, 2);
        PaintTitle(canvas, part, topics[i].name, 12);
        pictures.push_back({"wnd", kHelpTitlePictures + static_cast<int>(i), kPicturesAtlas, part});
    }
    return canvas.Dds();
}

} // namespace UiPictures
} // namespace

void AddImageTable(Files& files)
{
    using namespace UiPictures;
    std::vector<Picture> pictures;
    files[std::string("Data/Texture/") + kPartsAtlas] = PartsAtlas(pictures);
    files[std::string("Data/Texture/") + kMapAtlas] = MapAtlas(pictures);
    files[std::string("Data/Texture/") + kPicturesAtlas] = PicturesAtlas(pictures);
    SheetWriter table;
    for (const Picture& picture : pictures) {
        const std::string border = std::to_string(picture.border);
        table.Row({picture.name, std::to_string(picture.index), picture.atlas, std::to_string(picture.part.x), std::to_string(picture.part.y),
                   std::to_string(picture.part.w), std::to_string(picture.part.h), border, border, border, border});
    }
    files["Data/UI/Com/ImageTable.txt"] = table.Text();
}

} // namespace SampleData
