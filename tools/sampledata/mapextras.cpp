// The set's map extras: beside each map its placed objects (with the simple objects they name) and
// effects, its keep-out grid (the path finder's grid), its light key frames and its pre-load list;
// and the Lua scripts of the split on death and of the emote macros, with the pieces the split
// script names.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data_bytes.h"
#include "dds_file.h"
#include "mesh_file.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/text2.h"
#include "module/uihandler/handler/environment/envinputdata.h"
#include "platform/math/math3d.h"
#include "sampledata.h"

namespace SampleData {

namespace {

namespace Data = Framework::DriverKernel::Data;
using LightValue = Framework::UIHandler::Handler::Environment::LightValue;

// The keep-out grid of a map of size x size cells: its rim closed, so that nobody walks off the
// map, and the blocks closed inside it.
std::string KeepoutFile(std::uint32_t size, const std::vector<CellBlock>& blocks)
{
    Data::MapKeepout keepout;
    keepout.Init(size, size);
    for (std::uint32_t i = 0; i < size; ++i) {
        keepout.SetCell(i, 0, kBlockedCell);
        keepout.SetCell(i, size - 1, kBlockedCell);
        keepout.SetCell(0, i, kBlockedCell);
        keepout.SetCell(size - 1, i, kBlockedCell);
    }
    for (const CellBlock& block : blocks)
        for (std::uint32_t row = block.firstRow; row <= block.lastRow; ++row)
            for (std::uint32_t column = block.firstColumn; column <= block.lastColumn; ++column)
                keepout.SetCell(column, row, kBlockedCell);
    return Writers::BytesOf(keepout);
}

// The skies of the day (the sky types the renderer knows).
enum SkyType : std::uint32_t { kDawnSky = 1, kNoonSky = 2, kDarkNoonSky = 3, kEveningSky = 4, kNightSky = 5, kDarkNightSky = 6 };

// A light key frame at the hour: the sun's and the sky's colours, the fog from near to far in its
// colour, and the sky shown from the hour on (with the sun's lens flare by day).
LightValue KeyFrame(std::uint32_t hour, const float (&sun)[3], const float (&ambient)[3], const float (&fog)[3], float fogNear,
                    float fogFar, SkyType sky)
{
    LightValue frame;
    frame.time = hour * 10000;  // a day of 24 hours is 240000 units
    frame.sunDirection[0] = 0.35f;
    frame.sunDirection[1] = 1.0f;
    frame.sunDirection[2] = 0.55f;
    for (int i = 0; i < 3; ++i) {
        frame.sunColor[i] = sun[i];
        frame.ambientColor[i] = ambient[i];
        frame.fogColor[i] = fog[i];
    }
    frame.fogStart = fogNear;
    frame.fogEnd = fogFar;
    frame.shadeDistance = 60.0f;
    frame.skyType = sky;
    frame.skyFlag = sky == kNightSky || sky == kDarkNightSky ? 0 : 1;
    return frame;
}

// The light file of the day: a cool night that is never dark, a golden dawn, a clear morning, a
// white noon, a warm evening and the night again, each under its sky.
std::string LightFile(float fogNear, float fogFar)
{
    const std::vector<LightValue> day = {
        KeyFrame(0, {0.45f, 0.5f, 0.65f}, {0.45f, 0.48f, 0.6f}, {0.3f, 0.35f, 0.45f}, fogNear, fogFar, kNightSky),
        KeyFrame(6, {0.9f, 0.8f, 0.6f}, {0.55f, 0.52f, 0.5f}, {0.75f, 0.7f, 0.65f}, fogNear, fogFar, kDawnSky),
        KeyFrame(9, {0.97f, 0.93f, 0.82f}, {0.58f, 0.58f, 0.6f}, {0.72f, 0.76f, 0.8f}, fogNear, fogFar, kNoonSky),
        KeyFrame(12, {1.0f, 1.0f, 0.95f}, {0.6f, 0.62f, 0.65f}, {0.7f, 0.78f, 0.85f}, fogNear, fogFar, kNoonSky),
        KeyFrame(18, {0.95f, 0.7f, 0.5f}, {0.55f, 0.5f, 0.5f}, {0.7f, 0.6f, 0.55f}, fogNear, fogFar, kEveningSky),
        KeyFrame(21, {0.55f, 0.55f, 0.68f}, {0.48f, 0.48f, 0.58f}, {0.35f, 0.37f, 0.47f}, fogNear, fogFar, kNightSky),
    };
    return Writers::BytesOf(*Framework::UIHandler::Handler::Environment::WriteLightFile(day));
}

// A colour between two (0xAARRGGBB) by the share of the second.
std::uint32_t Mix(std::uint32_t first, std::uint32_t second, float share)
{
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto a = static_cast<float>((first >> shift) & 0xFF), b = static_cast<float>((second >> shift) & 0xFF);
        mixed |= static_cast<std::uint32_t>(a + (b - a) * share + 0.5f) << shift;
    }
    return mixed;
}

// A sky dome's picture: the same all around; from the zenith (top) to the horizon (the middle)
// and on to the haze below it, which the dome reaches a sixth of the picture lower.
std::string SkyDome(std::uint32_t zenith, std::uint32_t horizon, std::uint32_t haze)
{
    constexpr std::uint32_t kHeight = 64;
    return PaintedTexture(8, kHeight, [=](std::uint32_t, std::uint32_t y) {
        const float v = static_cast<float>(y) / static_cast<float>(kHeight - 1);
        if (v <= 0.5f)
            return Mix(zenith, horizon, std::pow(v / 0.5f, 1.6f));
        return Mix(horizon, haze, std::min(1.0f, (v - 0.5f) * 6.0f));
    });
}

// The clouds: soft white puffs on clear sky that tile, for the cloud plane scrolls and repeats.
std::string Clouds(std::uint32_t edge)
{
    return PaintedTexture(edge, edge, [edge](std::uint32_t x, std::uint32_t y) {
        const float turn = 6.2831853f / static_cast<float>(edge);
        const float u = static_cast<float>(x) * turn, v = static_cast<float>(y) * turn;
        const float puff = std::sin(u * 2.0f + 0.7f) * std::sin(v * 3.0f + 1.3f) + 0.6f * std::sin(u * 5.0f + v * 3.0f) +
                           0.35f * std::sin(u * 9.0f - v * 7.0f + 2.0f);
        const float alpha = std::clamp((puff - 0.35f) * 0.45f, 0.0f, 0.5f);
        return static_cast<std::uint32_t>(alpha * 255.0f) << 24 | 0x00F4F6FAu;
    });
}

// The skies' pictures under the names the renderer asks for, and their clouds.
void AddSkies(Files& files)
{
    struct Sky {
        const char* name;
        std::uint32_t zenith, horizon, haze;
    };
    constexpr Sky kSkies[] = {{"sky_dawn", 0xFF4A6FA8u, 0xFFF0C8A0u, 0xFFB8A890u},
                              {"sky_noon", 0xFF3C78C8u, 0xFFB8CCE0u, 0xFFA8B8C8u},
                              {"sky_darknoon", 0xFF5A6470u, 0xFF9CA4ACu, 0xFF8C9298u},
                              {"sky_evening", 0xFF3A3E78u, 0xFFE8A070u, 0xFFB09080u},
                              {"sky_night", 0xFF0C1430u, 0xFF4A5A7Cu, 0xFF4C5670u},
                              {"sky_darknight", 0xFF04060Cu, 0xFF1C2434u, 0xFF202634u}};
    const std::string folder = "Data/Texture/Environment/Sky/";
    for (const Sky& sky : kSkies)
        files[folder + sky.name + ".dds"] = SkyDome(sky.zenith, sky.horizon, sky.haze);
    files[folder + "cloud01.dds"] = Clouds(64);
}

// A pre-load list: each tag's names in a block of the tag.
std::string PreloadFile(const std::vector<std::pair<const char*, std::vector<std::string>>>& blocks)
{
    Data::Text2 text;
    for (const auto& [tag, names] : blocks) {
        text.AddLine(std::string("<") + tag + ">");
        for (const std::string& name : names)
            text.AddLine(name);
        text.AddLine(std::string("</") + tag + ">");
    }
    return Writers::BytesOf(text);
}

// What lies beside a map: its size, the blocks its keep-out closes, the objects placed on it, the
// bodies whose meshes and texture packs its pre-load list names (every list names their skeleton
// and animations) and the fog of its light.
struct MapSides {
    const char* mapFile;
    std::uint32_t size;
    std::vector<CellBlock> blocks;
    std::vector<Data::MapObjectRecord> objects;
    std::vector<std::string> bodies;
    float fogNear, fogFar;
};

void AddMapSides(Files& files, const MapSides& sides)
{
    const std::string folder = "Data/Map/";
    Data::MapObject objects;
    for (const Data::MapObjectRecord& record : sides.objects)
        objects.AddRecord(record);
    files[folder + MapSideFile(sides.mapFile, kObjectsEnding)] = Writers::BytesOf(objects);
    Data::MapEffect effects;
    files[folder + MapSideFile(sides.mapFile, kEffectsEnding)] = Writers::BytesOf(effects);
    files[folder + MapSideFile(sides.mapFile, kKeepoutEnding)] = KeepoutFile(sides.size, sides.blocks);
    files[folder + MapSideFile(sides.mapFile, kLightEnding)] = LightFile(sides.fogNear, sides.fogFar);

    const std::string tiles = Data::Helper::kDefaultTileFolder;
    std::vector<std::string> meshes, packs;
    for (const std::string& body : sides.bodies) {
        meshes.push_back(body + ".mesh");
        packs.push_back(body + ".tpack");
    }
    files["Data/Preload/" + MapSideFile(sides.mapFile, kPreloadEnding)] =
        PreloadFile({{"texture", {tiles + Data::Map::kFirstAtlas, tiles + Data::Map::kSecondAtlas, "body.dds"}},
                     {"skel", {kSkeleton}},
                     {"anim", {kStandAnimation, kWalkAnimation, kRunAnimation, kAttackAnimation, kHitAnimation, kDeathAnimation}},
                     {"mesh", meshes},
                     {"tpack", packs}});
}

// The start map's placed objects (simple objects in their folder), each a box of its texture.
constexpr const char* kStoneObject = "greenfold\\stone.txt";
constexpr const char* kFence = "greenfold\\fence.txt";

// An object standing on the ground at the position (column, row), turned about the upright axis
// by the part of a whole turn and grown by the scale.
Data::MapObjectRecord PlacedObject(const char* object, float column, float row, float turns, float scale)
{
    Data::MapObjectRecord record;
    record.position = {column, row};
    record.orientation = Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, turns * 6.2831853f);
    record.firstValue = std::bit_cast<std::uint32_t>(0.0f);  // the height above the ground
    record.secondValue = std::bit_cast<std::uint32_t>(scale);
    record.name = object;
    return record;
}

// The simple objects of the start map: their descriptions, meshes, texture packs and textures.
void AddPlacedObjects(Files& files)
{
    // The object, the name of its mesh, texture pack and texture, and its kind.
    const std::tuple<const char*, std::string, const char*> descriptions[] = {{kStoneObject, "stone", "rock"},
                                                                              {kFence, "fence", "building_extra"}};
    for (const auto& [object, name, kind] : descriptions) {
        files["Data/Object/Static/" + SetName(object)] =
            "mesh " + name + ".mesh\ntexpack " + name + ".tpack\nmeshtype " + kind + "\nshadow 1\n";
        files["Data/TexturePack/" + name + ".tpack"] = "0 " + name + ".dds\n";
    }
    files["Data/Mesh/stone.mesh"] = Writers::MeshOf({BoxPart(1.0f, 0.7f, 1.0f)});
    files["Data/Mesh/fence.mesh"] = Writers::MeshOf({BoxPart(0.25f, 1.1f, 2.0f)});
    files["Data/Texture/stone.dds"] = Checks(32, 0xFF7A7A74u, 0xFF8E8C84u);
    files["Data/Texture/fence.dds"] = Checks(32, 0xFF6B4A2Bu, 0xFF7D5A36u);
}

// The start map's objects: stones on the rock of 4 x 4 cells and a fence along the fence's cells.
std::vector<Data::MapObjectRecord> StartMapObjects(const CellBlock& rock, const CellBlock& fence)
{
    const auto x = [](std::uint32_t cell) { return static_cast<float>(cell); };
    std::vector<Data::MapObjectRecord> objects = {
        PlacedObject(kStoneObject, x(rock.firstColumn) + 0.9f, x(rock.firstRow) + 0.8f, 0.1f, 1.8f),
        PlacedObject(kStoneObject, x(rock.lastColumn) - 0.1f, x(rock.firstRow) + 1.1f, 0.35f, 1.5f),
        PlacedObject(kStoneObject, x(rock.firstColumn) + 1.2f, x(rock.lastRow) - 0.1f, 0.6f, 1.6f),
        PlacedObject(kStoneObject, x(rock.lastColumn), x(rock.lastRow) + 0.2f, 0.8f, 1.2f),
    };
    // Segments two cells long from the fence's first row to its last.
    for (std::uint32_t row = fence.firstRow; row + 1 <= fence.lastRow; row += 2)
        objects.push_back(PlacedObject(kFence, x(fence.firstColumn) + 0.5f, x(row) + 1.0f, 0.0f, 1.0f));
    return objects;
}

// The script of the split on death. A normal finish leaves the body whole; a big or enormous one
// cuts it at the waist: the legs (piece "b") stay where they stood and the upper body (piece "a")
// flies off away from the blow, the farther, the higher and the faster the harder it was.
constexpr const char* kSplitScript =
    "-- The pieces a creature falls into when a finishing blow fells it.\n"
    "\n"
    "-- The flight (1 to 5, from right to left) away from each direction of the blow.\n"
    "local away = {\n"
    "  right_left = 5, left_right = 1, up_down = 3, down_up = 3,\n"
    "  upright_downleft = 4, downright_upleft = 4, upleft_downright = 2, downleft_upright = 2,\n"
    "}\n"
    "\n"
    "function SplitMesh(direction, attack, a, finish, b, weapon, build)\n"
    "  if finish ~= 'big_finish' and finish ~= 'enormous_finish' then\n"
    "    return { split_count = 0 }\n"
    "  end\n"
    "  local strength = 1\n"
    "  if finish == 'enormous_finish' then strength = 2 end\n"
    "  local spin = 'x+'\n"
    "  if attack == 'cut' then spin = 'z+' end\n"
    "  return {\n"
    "    split_count = 2,\n"
    "    { meshname = 'b', direction = 0, length = 0, height = 0, rotate_axis = 'y+',\n"
    "      rotate_speed = 0, rotate_point = 'bottom', speed = 0, property = 'preserve' },\n"
    "    { meshname = 'a', direction = away[direction] or 3, length = 2.5 * strength,\n"
    "      height = 1.2 * strength, rotate_axis = spin, rotate_speed = 270 * strength,\n"
    "      rotate_point = 'middle', speed = 3 * strength, property = 'reaction' },\n"
    "  }\n"
    "end\n";

// The emote macros: a chat line of exactly the shortcut plays the motion.
constexpr const char* kMotionMacroScript = "-- The emotes a chat line of exactly the shortcut plays, by motion number.\n"
                                           "emotimotion = {\n"
                                           "  { shortcut = '/bow', motion = 1 },\n"
                                           "  { shortcut = '/wave', motion = 2 },\n"
                                           "  { shortcut = '/cheer', motion = 3 },\n"
                                           "  { shortcut = '/nod', motion = 4 },\n"
                                           "}\n";

// A piece of the monster's split: the box of its part of the body, whose corners make the
// "EXBOX" part that gives the piece's box.
std::string SplitPiece(float base, float height)
{
    Writers::MeshPart part = BoxPart(1.2f, height, 1.6f, base);
    Writers::MeshExtra box{"EXBOX", {}, {"Pelvis"}};
    for (const Writers::MeshPartVertex& vertex : part.vertices)
        box.vertices.push_back({vertex.position, 0.0f, 0.0f});
    return Writers::MeshOf({part}, {}, {}, {box});
}

} // namespace

std::string MapSideFile(const std::string& mapFile, const char* ending)
{
    return mapFile.substr(0, mapFile.rfind('.')) + ending;
}

void AddMapExtras(Files& files)
{
    // The start map: a rock and a fence to walk around.
    const CellBlock rock = kStartRock, fence = kStartFence;
    AddMapSides(files, {kStartMapFile, kStartMapSize, {rock, fence}, StartMapObjects(rock, fence),
                        {"body0", "body1", "body2", "body3", "npc", "monster"}, 40.0f, 140.0f});
    AddPlacedObjects(files);
    // The stage map: the classes' bodies stand on it.
    AddMapSides(files, {kStageMapFile, kStageMapSize, {}, {}, {"body0", "body1", "body2", "body3"}, 30.0f, 90.0f});

    // The environment map: a sky above the horizon, the ground below it.
    const std::uint32_t sky = 0xFF8FB8DEu, zenith = 0xFFB8D4EEu, ground = 0xFF4E6A3Au;
    files[std::string("Data/Texture/") + kSkyCube] =
        Writers::DdsCube(Platform::D3DFMT_A8R8G8B8, 16, {sky, sky, zenith, ground, sky, sky});
    AddSkies(files);

    files["Data/Lua/split_mesh.lua"] = kSplitScript;
    files["Data/Lua/motion_macro.lua"] = kMotionMacroScript;
    // The monster's pieces: its upper and its lower half (the monster is 0.9 high).
    files["Data/Mesh/monster_a.mesh"] = SplitPiece(0.45f, 0.45f);
    files["Data/Mesh/monster_b.mesh"] = SplitPiece(0.0f, 0.45f);
    files["Data/TexturePack/monster_a.tpack"] = "0 body.dds\n";
    files["Data/TexturePack/monster_b.tpack"] = "0 body.dds\n";
}

} // namespace SampleData
