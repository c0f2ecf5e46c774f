// The set's map extras: beside each map its placed objects (with the simple objects they name) and
// effects, its keep-out grid (the path finder's grid), its light key frames and its pre-load list;
// and the Lua scripts of the split on death and of the emote macros, with the pieces the split
// script names.

#include <bit>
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

// A rectangle of cells, both corners inside.
struct CellBlock {
    std::uint32_t firstColumn, firstRow, lastColumn, lastRow;
};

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

// A light key frame at the hour: the sun's and the sky's colours, and the fog from near to far in
// its colour.
LightValue KeyFrame(std::uint32_t hour, const float (&sun)[3], const float (&ambient)[3], const float (&fog)[3], float fogNear,
                    float fogFar)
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
    return frame;
}

// The light file of the day: a cool night that is never dark, a golden morning, a white noon and
// a warm evening.
std::string LightFile(float fogNear, float fogFar)
{
    const std::vector<LightValue> day = {
        KeyFrame(0, {0.45f, 0.5f, 0.65f}, {0.45f, 0.48f, 0.6f}, {0.3f, 0.35f, 0.45f}, fogNear, fogFar),
        KeyFrame(6, {0.9f, 0.8f, 0.6f}, {0.55f, 0.52f, 0.5f}, {0.75f, 0.7f, 0.65f}, fogNear, fogFar),
        KeyFrame(12, {1.0f, 1.0f, 0.95f}, {0.6f, 0.62f, 0.65f}, {0.7f, 0.78f, 0.85f}, fogNear, fogFar),
        KeyFrame(18, {0.95f, 0.7f, 0.5f}, {0.55f, 0.5f, 0.5f}, {0.7f, 0.6f, 0.55f}, fogNear, fogFar),
    };
    return Writers::BytesOf(*Framework::UIHandler::Handler::Environment::WriteLightFile(day));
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
                     {"anim", {kStandAnimation, kWalkAnimation, kRunAnimation}},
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
    // The start map: a rock of 4 x 4 cells and a fence to walk around, both well away from the
    // start so that the ground around it is open.
    const CellBlock rock{40, 36, 43, 39}, fence{24, 30, 24, 44};
    AddMapSides(files, {kStartMapFile, kStartMapSize, {rock, fence}, StartMapObjects(rock, fence),
                        {"body0", "body1", "body2", "body3", "npc", "monster"}, 40.0f, 140.0f});
    AddPlacedObjects(files);
    // The stage map: the classes' bodies stand on it.
    AddMapSides(files, {kStageMapFile, kStageMapSize, {}, {}, {"body0", "body1", "body2", "body3"}, 30.0f, 90.0f});

    // The environment map: a sky above the horizon, the ground below it.
    const std::uint32_t sky = 0xFF8FB8DEu, zenith = 0xFFB8D4EEu, ground = 0xFF4E6A3Au;
    files[std::string("Data/Texture/") + kSkyCube] =
        Writers::DdsCube(Platform::D3DFMT_A8R8G8B8, 16, {sky, sky, zenith, ground, sky, sky});

    files["Data/Lua/split_mesh.lua"] = kSplitScript;
    files["Data/Lua/motion_macro.lua"] = kMotionMacroScript;
    // The monster's pieces: its upper and its lower half (the monster is 0.9 high).
    files["Data/Mesh/monster_a.mesh"] = SplitPiece(0.45f, 0.45f);
    files["Data/Mesh/monster_b.mesh"] = SplitPiece(0.0f, 0.45f);
    files["Data/TexturePack/monster_a.tpack"] = "0 body.dds\n";
    files["Data/TexturePack/monster_b.tpack"] = "0 body.dds\n";
}

} // namespace SampleData
