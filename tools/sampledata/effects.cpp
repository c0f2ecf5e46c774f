// The set's effects and item shapes: the effect units, the composed effects and the effect models
// of the effect tables; the sound and model effects of the game's events; how damage numbers rise
// and fade; the sky's lens flare; and how the items of the item table look in the hand, in the
// inventory and on the ground.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mesh_file.h"
#include "sampledata.h"
#include "sheet_writer.h"
#include "wav_file.h"

namespace SampleData {

namespace {

// A soft white spot: white in the middle, its light and its cover fading out towards the rim.
std::string FlareTexture(std::uint32_t edge)
{
    return RoundTexture(edge, [](float reach) {
        const float light = reach >= 1.0f ? 0.0f : (1.0f - reach) * (1.0f - reach);
        const auto level = static_cast<std::uint32_t>(light * 255.0f);
        return level << 24 | level << 16 | level << 8 | level;
    });
}

// The quick slot's shade: black, three parts opaque, over the whole square.
std::string ShadeTexture(std::uint32_t edge)
{
    return PaintedTexture(edge, edge, [](std::uint32_t, std::uint32_t) { return 0xC0000000u; });
}

// A short click: a high tone dying away within the milliseconds, at 22050 Hz.
std::string ClickSound(float pitch, std::uint32_t milliseconds)
{
    constexpr std::uint32_t kRate = 22050;
    const std::uint32_t count = kRate * milliseconds / 1000;
    std::vector<std::int16_t> samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        samples[i] = static_cast<std::int16_t>(std::sin(6.2831853f * pitch * t) * fade * fade * 0.3f * 32767.0f);
    }
    return WavFile(samples, 1, kRate);
}

// One sprite unit: its name, size (a unit is 50 pixels on a panel), texture and blend.
std::string SpriteUnit(const char* name, const char* size, const char* texture, const char* blend)
{
    return "<effectdata>\n"
           "name " + std::string(name) + "\n"
           "unittype sprite\n"
           "billboardtype camera\n"
           "size " + size + "\n"
           "texturefile " + texture + "\n"
           "blendtype " + blend + "\n"
           "lifetime 1000 500\n"
           "</effectdata>\n";
}

// The effect units by category (the category code goes with the names' first two letters): the
// sprites of the glow, the quick slot's shade (as large as its 32-pixel icon) and its flash, and
// the click sound.
std::string EffectUnits()
{
    return "# The effect units, by category.\n"
           "<cate> 1\n" + SpriteUnit(kGlowUnit, "0.6", kFlareTexture, "add") + SpriteUnit(kShadeUnit, "0.64", kShadeTexture, "modulate") +
           SpriteUnit(kFlashUnit, "1.0", kFlareTexture, "add") +
           "</cate>\n"
           "<cate> 6\n"
           "<effectdata>\n"
           "name " + kClickUnit + "\n"
           "unittype sound\n"
           "sound " + kClickSound + " 1 10 10 60\n"
           "</effectdata>\n"
           "</cate>\n";
}

// One composed effect of one unit, played once by scene 1 with the unit placed at the height.
std::string OneUnitEffect(std::uint16_t id, const char* name, const char* unit, const char* height)
{
    return "<effect>\n"
           "id " + std::to_string(id) + "\n"
           "name " + name + "\n"
           "<list>\n"
           "res 1 " + unit + "\n"
           "</list>\n"
           "<scene>\n"
           "sceneid 1\n"
           "name play\n"
           "<control>\n"
           "active true\n"
           "unitid 1\n"
           "lifetime 0 1000\n"
           "startposition 0 " + height + " 0\n"
           "</control>\n"
           "</scene>\n"
           "</effect>\n";
}

// A control of a scene: it plays the unit of the number over the whole time the scene is given,
// its look following the key lines (tracks over that time, in thousandths of it); or, not active,
// it hides the unit (which another scene of the effect plays: a scene leaves the units it does not
// name as they are).
std::string Control(int unit, bool active, const std::string& keys = "")
{
    return "<control>\n"
           "active " + std::string(active ? "true" : "false") + "\n"
           "unitid " + std::to_string(unit) + "\n"
           "lifetime 0 1000\n" +
           keys +
           "</control>\n";
}

std::string Scene(int sceneId, const char* name, const std::string& controls)
{
    return "<scene>\n"
           "sceneid " + std::to_string(sceneId) + "\n"
           "name " + name + "\n" + controls + "</scene>\n";
}

// The quick slot's effects: the cool time (scene 1: the shade over the icon shrinks from the top
// and the bottom to nothing as the time runs; scene 2: while its skill is chosen, a glow that
// swells and fades), and the flash of the icon when the time is over (a glow that fades).
std::string SlotEffects()
{
    return "<effect>\n"
           "id " + std::to_string(kSlotCoolEffect) + "\n"
           "name slot_cool\n"
           "<list>\n"
           "res 1 " + kShadeUnit + "\n"
           "res 2 " + kFlashUnit + "\n"
           "</list>\n" +
           Scene(1, "cool", Control(1, true, "scale 0 (1,1,1) 1000 (1,1,0)\n") + Control(2, false)) +
           Scene(2, "ready", Control(1, false) + Control(2, true, "alpha 0 0 500 0.5 1000 0\n")) +
           "</effect>\n"
           "<effect>\n"
           "id " + std::to_string(kSlotFlashEffect) + "\n"
           "name slot_flash\n"
           "<list>\n"
           "res 1 " + kFlashUnit + "\n"
           "</list>\n" +
           Scene(1, "flash", Control(1, true, "alpha 0 1 1000 0\n")) +
           "</effect>\n";
}

// The composed effects: the quest mark above an NPC, the click sound, the glow of an item on the
// ground and the quick slot's.
std::string EffectScenes()
{
    return "<cate> " + std::to_string(kMarkCategory) + " mark\n" + OneUnitEffect(kQuestMarkEffect, "quest_mark", kGlowUnit, "2.4") +
           "</cate>\n"
           "<cate> " + std::to_string(kSoundCategory) + " sound\n" + OneUnitEffect(kClickEffect, "click", kClickUnit, "0") +
           "</cate>\n"
           "<cate> " + std::to_string(kItemCategory) + " item\n" + OneUnitEffect(kItemGlowEffect, "item_glow", kGlowUnit, "0.2") +
           "</cate>\n"
           "<cate> " + std::to_string(kPanelCategory) + " panel\n" + SlotEffects() + "</cate>\n";
}

// The effect model: the item glow, its first scene, one second, played once.
std::string EffectModels()
{
    return "<model>\n"
           "modelID 1\n"
           "effectID " + std::to_string(kItemCategory) + " " + std::to_string(kItemGlowEffect) + "\n"
           "sceneID 1\n"
           "playTime 1000\n"
           "playLoop 0\n"
           "</model>\n";
}

// The sky of every map: under each sky type of the day (1 to 6) one lens flare of three spots
// along the line from the sun.
std::string SkyFile()
{
    std::string text = "# The lens flare of the sky, by sky type.\n";
    for (int skyType = 1; skyType <= 6; ++skyType)
        text += "<SKYEFFECT>\n"
                "timeofday " + std::to_string(skyType) + "\n"
                "<LENSFLARE>\n"
                "texturefile " + std::string(kFlareTexture) + "\n"
                "<FLARE>\nsize 0.25\nlinepos 0\ncolor 255 240 200\nobscured true\ntextureid 0\n</FLARE>\n"
                "<FLARE>\nsize 0.08\nlinepos 0.5\ncolor 200 220 255\nobscured true\ntextureid 0\n</FLARE>\n"
                "<FLARE>\nsize 0.12\nlinepos 1.2\ncolor 255 200 160\nobscured true\ntextureid 0\n</FLARE>\n"
                "</LENSFLARE>\n"
                "</SKYEFFECT>\n";
    return text;
}

// One item's look: its mesh and texture pack on the ground (lying flat, at its own size) and in
// the hand when it is worn, and its picture in the bag's cells (across x down).
struct ItemLook {
    std::uint16_t index;
    const char* name;
    std::vector<Writers::MeshPart> parts;
    std::uint32_t colours[2];
    bool worn;
    int cellsAcross = 1;
    int cellsDown = 1;
};

// The mesh of an item's picture in the bag: its parts flat on the screen, centred, and as large as
// its cells less a margin. A bag draws a still item's mesh at half a pixel per unit (a unit is a
// back-buffer's width or height in normalised coordinates), its middle at its cells' middle.
std::string InventoryMesh(const ItemLook& look)
{
    constexpr float kUnitsPerPixel = 2.0f;
    constexpr float kCellPixels = 32.0f;
    constexpr float kMarginPixels = 6.0f;
    float low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (const Writers::MeshPart& part : look.parts)
        for (const Writers::MeshPartVertex& vertex : part.vertices) {
            low[0] = std::fmin(low[0], vertex.position.x), high[0] = std::fmax(high[0], vertex.position.x);
            low[1] = std::fmin(low[1], vertex.position.y), high[1] = std::fmax(high[1], vertex.position.y);
        }
    const float across = static_cast<float>(look.cellsAcross) * kCellPixels - kMarginPixels;
    const float down = static_cast<float>(look.cellsDown) * kCellPixels - kMarginPixels;
    const float scale = kUnitsPerPixel * std::fmin(across / (high[0] - low[0]), down / (high[1] - low[1]));
    std::vector<Writers::MeshPart> parts = look.parts;
    for (Writers::MeshPart& part : parts)
        for (Writers::MeshPartVertex& vertex : part.vertices) {
            vertex.position.x = (vertex.position.x - (low[0] + high[0]) / 2.0f) * scale;
            vertex.position.y = (vertex.position.y - (low[1] + high[1]) / 2.0f) * scale;
            vertex.position.z *= scale;
        }
    return Writers::MeshOf(parts);
}

std::string ShapeFile(const ItemLook& look)
{
    const std::string mesh = std::string(look.name) + ".mesh", pack = std::string(look.name) + ".tpack";
    std::string text = "inv_mesh " + std::string(look.name) + "_inv.mesh\ninv_tpack " + pack + "\nfield_mesh " + mesh + "\n";
    if (look.worn)
        text += "game_mesh " + mesh + "\ngame_tpack " + pack + "\n";
    return text + "field_pos 0 0.05 0\nfield_rot X 90\nfield_scale 200\nfield_effectid " + std::to_string(kItemGlowEffect) + "\n";
}

} // namespace

void AddEffects(Files& files)
{
    files[std::string("Data/Texture/") + kFlareTexture] = FlareTexture(32);
    files[std::string("Data/Texture/") + kShadeTexture] = ShadeTexture(8);
    files[std::string("Data/Sound/") + kClickSound] = ClickSound(1760.0f, 60);
    files["Data/Effect/PD/effectdata.txt"] = EffectUnits();
    files["Data/Effect/PD/effectscene.txt"] = EffectScenes();
    files["Data/Effect/PD/effectmodel.txt"] = EffectModels();

    // The events: a button's click (of the buttons' sound 2) and an item picked up sound the
    // click; the NPC's first quest icon shows the mark above it.
    const std::string click = std::to_string(kClickEffect);
    files["Data/Effect/soundscript.csv"] = SheetWriter()
                                               .Rows({{"Kind", "A", "B", "C", "Effect", "Scene", "Time"},
                                                      {"15", "0", "2", "0", click, "1", "300"},
                                                      {"12", "0", "0", "0", click, "1", "300"}})
                                               .Text();
    files["Data/Effect/modeleffect.csv"] =
        SheetWriter()
            .Rows({{"Kind", "A", "B", "C", "Category", "Effect", "Scene", "Time", "Flag"},
                   {"18", "1", "0", "0", std::to_string(kMarkCategory), std::to_string(kQuestMarkEffect), "1", "0", "1"}})
            .Text();
    // Damage numbers pop large, settle, rise and fade in their last third.
    files["Data/Effect/damageeffect.csv"] = SheetWriter()
                                                .Rows({{"Track", "Key", "Value"},
                                                       {"alpha", "0", "1", "700", "1", "1000", "0"},
                                                       {"scale", "0", "1.6", "150", "1", "1000", "1"},
                                                       {"height", "0", "0", "1000", "1.2"},
                                                       {"move", "0", "0", "1000", "0.4"},
                                                       {"duration", "1200"},
                                                       {"longduration", "2000"},
                                                       {"secondscale", "0.8"}})
                                                .Text();
    files["Data/Environment/sky.txt"] = SkyFile();

    const ItemLook looks[] = {
        {kItemSword,
         "sword",
         {BoxPart(0.04f, 0.16f, 0.04f), BoxPart(0.25f, 0.04f, 0.05f, 0.16f), BoxPart(0.06f, 0.9f, 0.02f, 0.2f)},
         {0xFFB8BCC4u, 0xFF9098A4u},
         true,
         kSwordCellsAcross,
         kSwordCellsDown},
        {kItemArrows, "arrows", {BoxPart(0.12f, 0.7f, 0.12f)}, {0xFF8A6A44u, 0xFF6E5236u}, true},
        {kItemPotion, "potion", {BoxPart(0.12f, 0.18f, 0.12f), BoxPart(0.05f, 0.06f, 0.05f, 0.18f)}, {0xFFC03030u, 0xFFE05050u}, false},
        {kItemStone, "whetstone", {BoxPart(0.25f, 0.05f, 0.1f)}, {0xFF6A6E72u, 0xFF7E8286u}, false},
        {kItemFineSword,
         "finesword",
         {BoxPart(0.04f, 0.16f, 0.04f), BoxPart(0.3f, 0.05f, 0.06f, 0.16f), BoxPart(0.07f, 0.95f, 0.02f, 0.21f)},
         {0xFFE8E4D0u, 0xFFC8B070u},
         true,
         kSwordCellsAcross,
         kSwordCellsDown},
        {kItemTemperStone, "temperstone", {BoxPart(0.15f, 0.1f, 0.15f)}, {0xFF3A5A8Au, 0xFF6A8ABAu}, false},
        // The coat is worn in the place of the bare body, a little wider than the widest.
        {kItemCoat, "coat", {BoxPart(0.62f, 1.7f, 0.42f)}, {0xFFA04028u, 0xFFC06040u}, true, kCoatCellsAcross, kCoatCellsDown},
    };
    for (const ItemLook& look : looks) {
        char file[16];
        std::snprintf(file, sizeof(file), "%04d.txt", int{look.index});
        files[std::string("Data/Property/Item/") + file] = ShapeFile(look);
        files["Data/Mesh/" + std::string(look.name) + ".mesh"] = Writers::MeshOf(look.parts);
        files["Data/Mesh/" + std::string(look.name) + "_inv.mesh"] = InventoryMesh(look);
        files["Data/TexturePack/" + std::string(look.name) + ".tpack"] = "0 " + std::string(look.name) + ".dds\n";
        files["Data/Texture/" + std::string(look.name) + ".dds"] = Checks(32, look.colours[0], look.colours[1]);
    }
}

} // namespace SampleData
