// The set's binary data: the two maps, the skeleton with its animations, the meshes of the classes,
// the NPC and the monster, procedural textures and sounds.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data_bytes.h"
#include "dds_file.h"
#include "mesh_file.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "sampledata.h"
#include "skeleton_file.h"
#include "wav_file.h"

namespace SampleData {

namespace {

namespace Data = Framework::DriverKernel::Data;

// A small hash of a texel or cell, so that the set holds the same bytes every run.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

} // namespace

std::string MapFile(std::uint32_t size)
{
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(size, size);
    if (map == nullptr)
        return {};
    Data::MAPDATA& stock = map->GetStock();
    for (std::uint32_t row = 0; row < stock.dwHeight; ++row)
        for (std::uint32_t col = 0; col < stock.dwWidth; ++col)
            stock.vecTexPattern[row * stock.dwWidth + col] = static_cast<std::uint16_t>(Hash(col, row, size) % Data::MAPDATA::_dwNumPattern);
    return Writers::BytesOf(*map);
}

namespace {

Platform::Quaternion TurnAbout(float x, float y, float z, float turns)
{
    const float half = turns * 3.14159265f;
    const float s = std::sin(half);
    return {x * s, y * s, z * s, std::cos(half)};
}

// The body: a pelvis with a spine and head above it and two legs below, and the bones a worn
// weapon hangs at (a mesh stands along the bone's y axis): in the right or the left hand raised
// beside the body, across the back (a sword the blade up over the shoulder) and at the left hip
// (the blade down). They follow the legs, so that the body's own bones keep their numbers.
std::vector<Writers::SkeletonBone> Body()
{
    const Platform::Quaternion rest{0.0f, 0.0f, 0.0f, 1.0f};
    const Platform::Matrix identity = Platform::MatrixIdentity();
    Writers::SkeletonBone head{"Head", "", {0.0f, 0.5f, 0.0f}, rest, identity, {}};
    Writers::SkeletonBone spine{"Spine", "", {0.0f, 0.4f, 0.0f}, rest, identity, {head}};
    Writers::SkeletonBone left{"LeftLeg", "", {-0.15f, -0.1f, 0.0f}, rest, identity, {}};
    Writers::SkeletonBone right{"RightLeg", "", {0.15f, -0.1f, 0.0f}, rest, identity, {}};
    std::vector<Writers::SkeletonBone> children{spine, left, right};
    const Platform::Quaternion raisedRight = TurnAbout(0.0f, 0.0f, 1.0f, -0.03f);
    const Platform::Quaternion raisedLeft = TurnAbout(0.0f, 0.0f, 1.0f, 0.03f);
    const Platform::Quaternion overShoulder = TurnAbout(0.0f, 0.0f, 1.0f, 0.07f);
    const Platform::Quaternion down = TurnAbout(1.0f, 0.0f, 0.0f, 0.47f);
    const struct {
        const char* name;
        Platform::Vector3 at;
        Platform::Quaternion turn;
    } weapons[] = {{"weaponR", {0.34f, 0.0f, 0.1f}, raisedRight},  {"weaponR01", {0.34f, 0.0f, 0.1f}, raisedRight},
                   {"weaponL", {-0.34f, 0.0f, 0.1f}, raisedLeft},  {"weaponB1", {0.1f, -0.2f, -0.26f}, overShoulder},
                   {"weaponB2", {0.1f, -0.2f, -0.26f}, overShoulder}, {"weaponS1", {-0.36f, 0.1f, 0.0f}, down},
                   {"weaponS2", {-0.36f, 0.1f, 0.0f}, down}};
    for (const auto& weapon : weapons)
        children.push_back({weapon.name, "", weapon.at, weapon.turn, identity, {}});
    return {Writers::SkeletonBone{"Pelvis", "", {0.0f, 0.9f, 0.0f}, rest, identity, children}};
}

// An animation over the phases 0 to 1: the legs swing by the amount (a part of a turn) and the
// body moves ahead by the distance (ahead is -z in the animation's own space, the way a doll of
// yaw 0 faces); the spine bows by the bow.
std::string Motion(float swing, float distance, float bow)
{
    const auto legs = [swing](const char* bone, float sign) {
        return Writers::AnimationBoneTrack{bone,
                                           {},
                                           {{0.0f, TurnAbout(1.0f, 0.0f, 0.0f, sign * swing)},
                                            {0.5f, TurnAbout(1.0f, 0.0f, 0.0f, -sign * swing)},
                                            {1.0f, TurnAbout(1.0f, 0.0f, 0.0f, sign * swing)}},
                                           {}};
    };
    Writers::AnimationBoneTrack spine{
        "Spine", {}, {{0.0f, TurnAbout(1.0f, 0.0f, 0.0f, 0.0f)}, {0.5f, TurnAbout(1.0f, 0.0f, 0.0f, bow)}, {1.0f, TurnAbout(1.0f, 0.0f, 0.0f, 0.0f)}}, {}};
    Writers::AnimationMotion motion{{{0.0f, {0.0f, 0.0f}}, {1.0f, {0.0f, -distance}}}, {}};
    return Writers::AnimationOf({legs("LeftLeg", 1.0f), legs("RightLeg", -1.0f), spine}, motion);
}

// An animation over the phases 0 to 1 that bows the spine by the bow and keeps it bowed at its
// end, the legs buckling by half of it.
std::string Fall(float bow)
{
    const auto bend = [](const char* bone, float turns) {
        return Writers::AnimationBoneTrack{
            bone, {}, {{0.0f, TurnAbout(1.0f, 0.0f, 0.0f, 0.0f)}, {1.0f, TurnAbout(1.0f, 0.0f, 0.0f, turns)}}, {}};
    };
    Writers::AnimationMotion still{{{0.0f, {0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f}}}, {}};
    return Writers::AnimationOf({bend("LeftLeg", -bow / 2), bend("RightLeg", -bow / 2), bend("Spine", bow)}, still);
}

// A box of the width, height and depth standing on the ground, one render part with the texture.
std::string BoxMesh(float width, float height, float depth) { return Writers::MeshOf({BoxPart(width, height, depth)}); }

// The colours of the four ground layers: grass, meadow, dirt and stone.
constexpr std::uint32_t kGroundLayers[4] = {0xFF4E7A32u, 0xFF6E9A48u, 0xFF8A6A40u, 0xFF8A8A84u};

// A ground atlas of 8 x 8 tiles of 64 texels, laid out as the terrain reads it: in the first, the
// plain tiles of each layer (four patterns each: layers 0 and 1 in row 0, layers 2 and 3 in row
// 1, the second of each pair from column 4) and the blends of layer 0 with layers 1, 2 and 3 (two
// rows each); in the second, the blends of layers 1 and 2, 1 and 3, and 2 and 3. A blend tile of
// type t fades to its higher layer towards the corners that the type's corner mask marks.
std::string GroundAtlas(bool second)
{
    constexpr std::uint32_t kTile = 64;
    // The layer pair of each pair of rows (the plain rows: none).
    constexpr std::int32_t kFirstPairs[4][2] = {{-1, -1}, {0, 1}, {0, 2}, {0, 3}};
    constexpr std::int32_t kSecondPairs[4][2] = {{1, 2}, {1, 3}, {2, 3}, {-1, -1}};
    // The corners (u, v) of a tile and the corners each type marks.
    constexpr float kCorners[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    constexpr std::uint8_t kMasks[4][4] = {{0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}};
    return PaintedTexture(8 * kTile, 8 * kTile, [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t column = x / kTile, row = y / kTile;
        const std::int32_t (&pair)[2] = second ? kSecondPairs[row / 2] : kFirstPairs[row / 2];
        // The share of the higher layer: 0 on a plain tile, across a blend tile the corner mask's
        // bilinear weight.
        std::uint32_t low = second ? 0 : (row % 2) * 2 + (column >= 4 ? 1 : 0), high = low;
        float share = 0.0f;
        if (pair[0] >= 0) {
            low = static_cast<std::uint32_t>(pair[0]);
            high = static_cast<std::uint32_t>(pair[1]);
            const std::uint32_t type = (column >= 4 ? 1 : 0) + (row % 2) * 2;
            const float u = (static_cast<float>(x % kTile) + 0.5f) / kTile, v = (static_cast<float>(y % kTile) + 0.5f) / kTile;
            for (std::size_t corner = 0; corner < 4; ++corner)
                share += kMasks[type][corner] * (kCorners[corner][0] != 0.0f ? u : 1.0f - u) * (kCorners[corner][1] != 0.0f ? v : 1.0f - v);
        }
        const std::uint32_t shade = Hash(x / 2, y / 2, column % 4 + 1) % 48;
        const auto channel = [&](int shift) {
            const float mixed = static_cast<float>((kGroundLayers[low] >> shift) & 0xFF) * (1.0f - share) +
                                static_cast<float>((kGroundLayers[high] >> shift) & 0xFF) * share;
            const auto value = static_cast<std::uint32_t>(mixed + 0.5f);
            return (value > shade / 2 ? value - shade / 2 + shade / 4 : value) << shift;
        };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    });
}

// A soft round mask: opaque black in the middle fading out at the rim.
std::string RoundMask(std::uint32_t edge)
{
    return RoundTexture(edge, [](float reach) {
        const auto alpha = static_cast<std::uint32_t>(reach >= 1.0f ? 0.0f : (1.0f - reach) * 255.0f);
        return alpha << 24;
    });
}

// The mask laid over the shadow target after the casters: clear in the middle, where the
// shadows stay, and white towards the rim and beyond it, so that the shadows fade out before the
// edge of the ground they are cast on (white is no shadow).
std::string ShadowMask(std::uint32_t edge)
{
    return RoundTexture(edge, [](float reach) {
        constexpr float kClear = 0.7f;  // the share of the radius left clear
        const float rise = std::clamp((reach - kClear) / (1.0f - kClear), 0.0f, 1.0f);
        return static_cast<std::uint32_t>(rise * 255.0f) << 24 | 0x00FFFFFFu;
    });
}

// A mono tone of the pitches (Hz) one after the other, each of the milliseconds, at 22050 Hz,
// fading in and out so that it loops without a click.
std::string Tune(const std::vector<float>& pitches, std::uint32_t milliseconds, float loudness)
{
    constexpr std::uint32_t kRate = 22050;
    const std::uint32_t each = kRate * milliseconds / 1000;
    std::vector<std::int16_t> samples;
    samples.reserve(each * pitches.size());
    for (const float pitch : pitches)
        for (std::uint32_t i = 0; i < each; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float edge = std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(each - i)) / 400.0f);
            const float value = std::sin(6.2831853f * pitch * t) * loudness * edge;
            samples.push_back(static_cast<std::int16_t>(value * 32767.0f));
        }
    return WavFile(samples, 1, kRate);
}

} // namespace

std::string PaintedTexture(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(std::uint32_t x, std::uint32_t y)>& colour)
{
    std::vector<std::uint32_t> texels(width * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            texels[y * width + x] = colour(x, y);
    return Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, width, height, texels);
}

std::string Checks(std::uint32_t edge, std::uint32_t first, std::uint32_t second)
{
    return PaintedTexture(edge, edge, [=](std::uint32_t x, std::uint32_t y) { return ((x / 8 + y / 8) % 2 == 0) ? first : second; });
}

std::string RoundTexture(std::uint32_t edge, std::uint32_t (*colour)(float reach))
{
    const float middle = (static_cast<float>(edge) - 1.0f) / 2.0f;
    return PaintedTexture(edge, edge, [=](std::uint32_t x, std::uint32_t y) {
        const float dx = static_cast<float>(x) - middle, dy = static_cast<float>(y) - middle;
        return colour(std::sqrt(dx * dx + dy * dy) / middle);
    });
}

Writers::MeshPart BoxPart(float width, float height, float depth, float base)
{
    const float x = width / 2.0f, z = depth / 2.0f, top = base + height;
    Writers::MeshPart part;
    part.texture = 0;
    const Platform::Vector3 corners[8] = {{-x, base, -z}, {x, base, -z}, {x, top, -z}, {-x, top, -z},
                                          {-x, base, z},  {x, base, z},  {x, top, z},  {-x, top, z}};
    for (int i = 0; i < 8; ++i)
        part.vertices.push_back({corners[i], {corners[i].x, 0.0f, corners[i].z}, (i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f});
    part.triangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return part;
}

void AddModels(Files& files)
{
    files[std::string("Data/Map/") + kStartMapFile] = MapFile(kStartMapSize);
    files[std::string("Data/Map/") + kStageMapFile] = MapFile(kStageMapSize);

    files[std::string("Data/Skel/") + kSkeleton] = Writers::SkeletonOf(Body());
    files[std::string("Data/Anim/") + kStandAnimation] = Motion(0.0f, 0.0f, 0.01f);
    files[std::string("Data/Anim/") + kSpecialAnimation] = Motion(0.02f, 0.0f, 0.1f);
    files[std::string("Data/Anim/") + kWalkAnimation] = Motion(0.06f, 1.5f, 0.0f);
    files[std::string("Data/Anim/") + kRunAnimation] = Motion(0.1f, 4.0f, 0.03f);
    // A blow bows the body deep toward the foe, a hit throws it back, a death bows it to the ground.
    files[std::string("Data/Anim/") + kAttackAnimation] = Motion(0.04f, 0.0f, 0.18f);
    files[std::string("Data/Anim/") + kHitAnimation] = Motion(0.0f, 0.0f, -0.1f);
    files[std::string("Data/Anim/") + kDeathAnimation] = Fall(0.24f);

    // The classes differ in build; the NPC stands tall, the monster low and wide.
    const float builds[kClasses][3] = {{0.6f, 1.8f, 0.4f}, {0.5f, 1.7f, 0.3f}, {0.45f, 1.75f, 0.3f}, {0.55f, 1.6f, 0.35f}};
    for (std::uint8_t classId = 0; classId < kClasses; ++classId)
        files["Data/Mesh/body" + std::to_string(classId) + ".mesh"] =
            BoxMesh(builds[classId][0], builds[classId][1], builds[classId][2]);
    files["Data/Mesh/npc.mesh"] = BoxMesh(0.5f, 2.0f, 0.5f);
    files["Data/Mesh/monster.mesh"] = BoxMesh(1.2f, 0.9f, 1.6f);
    files["Data/Mesh/coin.mesh"] = BoxMesh(0.1f, 0.05f, 0.1f);
    // Each mesh's texture pack: its one texture in slot 0.
    for (const std::string mesh : {"body0", "body1", "body2", "body3", "npc", "monster", "coin"})
        files["Data/TexturePack/" + mesh + ".tpack"] = "0 body.dds\n";

    // The ground atlases of the blank maps' tile folder (under the texture folder).
    const std::string tiles = "Data/Texture/" + SetName(Data::Helper::kDefaultTileFolder);
    files[tiles + Data::Map::kFirstAtlas] = GroundAtlas(false);
    files[tiles + Data::Map::kSecondAtlas] = GroundAtlas(true);
    files["Data/Texture/empty.dds"] = Checks(16, 0xFF808080u, 0xFF909090u);
    files["Data/Texture/body.dds"] = Checks(64, 0xFF4060A0u, 0xFF6080C0u);
    files["Data/Texture/shmask.dds"] = ShadowMask(32);
    files["Data/Texture/mapeffect.dds"] = RoundMask(64);

    files[std::string("Data/Sound/") + kLoginSound] = Tune({392.0f, 440.0f, 523.25f, 440.0f}, 400, 0.2f);
    files[std::string("Data/Sound/") + kStageSound] = Tune({261.63f, 329.63f, 392.0f}, 500, 0.15f);
    files[std::string("Data/Sound/") + kStartSound] = Tune({293.66f, 349.23f, 440.0f, 349.23f}, 450, 0.15f);
}

} // namespace SampleData
