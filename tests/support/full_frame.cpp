/*
 * Makes a complete scene out of generated files and describes it as one frame. The constructor
 * writes the map, textures, texture pack and mesh; Load then reads them back through the resource
 * manager and fills the frame with pointers to them. The object holds those resources until its
 * destructor releases them, so the frame may be used only while the object lives. The record pools
 * are made first and outlast the resources.
 */
#include "full_frame.h"

#include "data_installation.h"
#include "dds_file.h"
#include "framework/common/factory/smallfactory.h"
#include "mesh_file.h"
#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "platform/render.h"

namespace TestFiles {

namespace {

std::string Plain(std::uint32_t color)
{
    // Sixteen equal texels fill the 4 x 4 image, so a sample gives the same colour wherever it
    // falls.
    return Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, 4, 4, std::vector<std::uint32_t>(16, color));
}

// A wall of two quads standing on the ground facing -z, one metre wide each, the left one the
// first part.
std::string WallMesh()
{
    std::vector<Writers::MeshPart> parts;
    for (const float left : {-1.0f, 0.0f}) {
        Writers::MeshPart part;
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of the corner picks the side and bit 1 the height: for left = -1 the corners 0
            // to 3 are (-1, 0), (0, 0), (-1, 2) and (0, 2).
            const float x = left + static_cast<float>(corner & 1);
            const float y = 2.0f * static_cast<float>(corner >> 1);
            part.vertices.push_back({{x, y, 0.0f}, {0.0f, 0.0f, -1.0f}, 0.5f, 0.5f});
        }
        // Both triangles share the diagonal from corner 1 to corner 2 and wind clockwise as seen
        // from -z, the side the normals face.
        part.triangles = {0, 2, 1, 1, 2, 3};
        // Both parts use entry 0, the only one in wall.tpack.
        part.texture = 0;
        parts.push_back(part);
    }
    return Writers::MeshOf(parts);
}

} // namespace

// Holds only the pools this object had to make; a null member means that one existed already and
// belongs to someone else.
struct FullFrame::Pools {
    template <typename Record>
    using Pool = Framework::System::SmallFactory<Record>;
    template <typename Record>
    static std::unique_ptr<Pool<Record>> MakeIfAbsent()
    {
        return Pool<Record>::ms_pInstance == nullptr ? std::make_unique<Pool<Record>>() : nullptr;
    }
    std::unique_ptr<Pool<Renderer::RenderCore::RenderContext::Bone::SBoneAnimParameter>> bodies =
        MakeIfAbsent<Renderer::RenderCore::RenderContext::Bone::SBoneAnimParameter>();
    std::unique_ptr<Pool<Renderer::RenderCore::RenderContext::Bone::SBoneMeshData>> meshes =
        MakeIfAbsent<Renderer::RenderCore::RenderContext::Bone::SBoneMeshData>();
    std::unique_ptr<Pool<Renderer::RenderCore::RenderContext::Bone::StatusMeshData>> overlays =
        MakeIfAbsent<Renderer::RenderCore::RenderContext::Bone::StatusMeshData>();
};

// When the blank map cannot be made or saved, its file is not written and nothing is reported
// here.
FullFrame::FullFrame(const DataInstallation& data) : m_pPools(std::make_unique<Pools>())
{
    namespace Data = Framework::DriverKernel::Data;
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(64, 64);
    Data::Buffer buffer(400000);
    if (map != nullptr)
        map->GetStock().strTileFolder = "maptile\\fullframe\\";
    // GetCurrent gives the length, so only the filled part of the 400000-byte buffer goes into the
    // file.
    if (map != nullptr && map->Save(buffer))
        data.Write("Map/fullframe.map", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    // These lie in the folder set as the map's strTileFolder above; the two must be changed
    // together.
    for (const char* name : {"maptile/fullframe/maptex_first.dds", "maptile/fullframe/maptex_second.dds"})
        data.Write(std::string("Texture/") + name, Plain(kTerrainColor));
    data.Write("Texture/Environment/Sky/sky_dawn.dds", Plain(kSkyColor));
    data.Write("Texture/Environment/Sky/cloud01.dds", Plain(kSkyColor));
    data.Write("Texture/shmask.dds", Plain(0x00FFFFFFu));  // a mask that keeps every caster
    data.Write("Texture/wall.dds", Plain(kMeshColor));
    data.Write("Texture/panel.dds", Plain(kPanelColor));
    data.Write("TexturePack/wall.tpack", "0 wall.dds\n");
    data.Write("Mesh/wall.msh", WallMesh());
}

FullFrame::~FullFrame()
{
    using Framework::ResManager::IResource;
    // Runs before the members are destroyed, so the pools are still there during the releases.
    // Without a repository there is nothing to give the resources back to.
    for (IResource* resource : m_Held) {
        if (IResource::IRepository::ms_pInstance != nullptr)
            IResource::IRepository::ms_pInstance->Release(resource);
    }
}

// Call it once per object: a second successful pass would append to the same frame, reach 32
// patches and return false.
bool FullFrame::Load()
{
    namespace Units = Framework::ResManager::Resource::Units;
    namespace ResManager = Framework::ResManager;
    // Notes the resource before its type is checked, so one that fails the cast, or is loaded
    // beside a missing one, is still released.
    const auto hold = [this](ResManager::IResource* resource) {
        if (resource != nullptr)
            m_Held.push_back(resource);
        return resource;
    };
    auto* map = dynamic_cast<Units::Map*>(hold(ResManager::LoadMap("fullframe.map")));
    auto* mesh = dynamic_cast<Units::Mesh*>(hold(ResManager::LoadMesh("wall.msh")));
    auto* pack = dynamic_cast<Units::TexturePack*>(hold(ResManager::LoadTexturePack("wall.tpack")));
    ResManager::IResource* panelTexture = hold(ResManager::LoadTexture("panel.dds"));
    if (map == nullptr || mesh == nullptr || pack == nullptr || panelTexture == nullptr)
        return false;

    SFrameDescription& frame = m_Frame;
    // From behind the map's near edge, looking over it to the horizon.
    frame.camera = {{32, 8, -16}, {32, 0, 40}, {0, 1, 0}, 0.8f, 1.0f, 1000.0f};
    frame.mapBounds = {0, 0, 63, 63};
    frame.ambient = {{1, 1, 1}, 0.4f};
    frame.directional = {{1, 1, 1}, {0.0f, 1.0f, 1.0f}, 0.6f};
    frame.fog = {{0, 0, 0}, 0.0f, 900.0f, 1000.0f};
    frame.skyType = 1;
    frame.mapGeometry.map = map;
    // Only leaves are listed, by their index in the node array; inner nodes are passed over.
    for (std::uint32_t i = 0; i < map->GetMapStock().vecNodes.size(); ++i) {
        if (map->GetNode(i)->bIsLeafNode)
            frame.mapGeometry.visiblePatches.push_back(i);
    }
    frame.mapGeometry.showTerrain = 1;

    SMeshInstance wall;
    // The mesh spans x from -1 to 1, so the wall stands from x = 31 to 33 at z = 4.
    wall.position = {32, 0, 4};
    wall.rotation = Platform::QuaternionIdentity();
    wall.scale = 1.0f;
    SMeshBody body;
    body.matrix = Platform::MatrixIdentity();
    body.shadowMode = 1;
    SMeshPart part;
    part.mesh = mesh;
    part.texturePack = pack;
    part.color = 0xFFFFFFFFu;
    // Each push_back copies, so part, body and wall must be filled before they are added to the
    // next level.
    body.parts.push_back(part);
    wall.bodies.push_back(body);
    frame.meshes.push_back(wall);

    // The panels keep pointers to these lines. Without the reserve, a growing vector would move
    // them and leave the earlier panels' pointers dangling.
    m_Lines.reserve(3);
    for (std::int32_t k = 0; k < 3; ++k) {
        m_Lines.push_back({"Talmire", 4, 4, 0, 0xFFFFFFFFu});
        SPanelInstance panel;
        // The panels start at x = 10, 110 and 210; the last ends at 270, inside the 320 x 240 clip
        // area.
        panel.left = 10 + 100 * k;
        panel.top = kPanelTop;
        panel.right = panel.left + kPanelWidth;
        panel.bottom = kPanelTop + kPanelHeight;
        panel.clipRight = 320;
        panel.clipBottom = 240;
        panel.order = static_cast<std::uint32_t>(k);
        panel.visible = 1;
        panel.color = 0xFFFFFFFFu;
        panel.texture = panelTexture;
        // Covers the whole 4 x 4 texture.
        panel.sourceRight = panel.sourceBottom = 4;
        panel.texts = {&m_Lines.back()};
        frame.panels.push_back(panel);
    }
    // The draw count in the header rests on exactly 16 terrain patches, so any other split of the
    // map counts as a failure.
    return frame.mapGeometry.visiblePatches.size() == 16;
}

} // namespace TestFiles
