// The skinned-mesh renderer on the recording device: technique tables, collecting instances into
// records and queues, the draws of the queues, edge overlays and the shadow pass, and the reuse of
// the per-frame records. Meshes, textures and texture packs are files of a temporary installation.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dds_file.h"
#include "framework/common/factory/smallfactory.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/envtexture/envtexture.h"
#include "module/renderer/rendercontext/bone/normal.h"
#include "module/renderer/rendercontext/bone/shader.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resource/boneid.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "renderer_fixture.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace BoneTesting {

using namespace Platform;
namespace Bone = Renderer::RenderCore::RenderContext::Bone;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::Mesh;
using Framework::ResManager::Resource::Units::TexturePack;
using Framework::System::SmallFactory;

// One sub-mesh of a test mesh: a triangle whose vertices blend bones 0 and 1 half and half.
struct SubsetSpec {
    // A negative slot is written as its 32-bit pattern, so -1 goes into the file as 0xFFFFFFFF.
    std::int32_t slot = 0;           // the texture slot in the pack; negative: none
    std::uint32_t influence = 0;     // bone-influence count of its range
    std::vector<std::string> bones;
};

// The bytes of a mesh file, in the order the loader reads them: one header with the number of
// subsets, then for each subset its bounds, index range, vertices, bone names and texture slot.
// Nothing marks where a field starts, so adding, dropping or reordering one shifts all that
// follows.
std::string MeshBytes(const std::vector<SubsetSpec>& subsets)
{
    Sample sample;
    sample.U32(0x20031117).Raw(std::string(108, '\0'));
    sample.U32(0).U32(0).U32(0).U32(static_cast<std::uint32_t>(subsets.size()));
    for (const SubsetSpec& subset : subsets) {
        sample.Floats({-1, -1, -1, 1, 1, 1});
        // One range per subset, carrying the influence count of the spec, and the three indices 0,
        // 1, 2 of the single triangle.
        sample.U32(1).U32(subset.influence).U32(0).U32(0).U32(3).U32(3).U16(0).U16(1).U16(2);
        sample.U32(3);
        // Each corner becomes a vertex of 14 floats. The two coordinates serve as position and,
        // after the normal (0, 0, -1), again as texture coordinates; the last four floats are the
        // bones 0 and 1 with a weight of 0.5 each.
        const float corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (const auto& corner : corners)
            sample.Floats({corner[0], corner[1], 0, 0, 0, -1, corner[0], corner[1], 0, 0, 0, 1, 0.5f, 0.5f});
        // The order of the names matters: the bone numbers in the vertices are positions in this
        // list, not global bone ids.
        sample.U32(static_cast<std::uint32_t>(subset.bones.size()));
        for (const std::string& bone : subset.bones)
            sample.Text(bone);
        sample.U32(static_cast<std::uint32_t>(subset.slot));
    }
    return sample.Bytes();
}

// Sixteen equal texels fill one 4 x 4 image. All test textures use them, so the tests can tell
// textures apart by format and name but not by content.
const std::vector<std::uint32_t> kTexels(16, 0xFF808080u);

// A test calls Start, sets the switches, builds scenes with Instance, files them with Collect,
// runs the passes and then looks at the queues or at the call log of the recording device.
// EndFrame closes a frame before the next Collect.
class BoneRendererTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        // Set before any mesh is loaded: the tests name meshes without their folder, while the
        // files are written under Mesh.
        kernel->GetPropertyManager()->SetValue("path_bonemesh", "Mesh\\");
        WriteEffects();
        Write("Texture/plain.dds", Writers::DdsOf(D3DFMT_X8R8G8B8, 4, 4, kTexels));
        Write("Texture/mask.dds", Writers::DdsOf(D3DFMT_DXT1, 4, 4, kTexels));
        Write("Texture/blend.dds", Writers::DdsOf(D3DFMT_DXT5, 4, 4, kTexels));
        // The same format and texels as blend.dds. The # in the name is the sole difference, and
        // it is what the additive blending test relies on.
        Write("Texture/glow#.dds", Writers::DdsOf(D3DFMT_DXT5, 4, 4, kTexels));
        Write("Texture/specular.dds", Writers::DdsOf(D3DFMT_X8R8G8B8, 4, 4, kTexels));
        Write("Texture/shmask.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, kTexels));
        // Slots 0 to 3 by format; the masked pack has a specular map on slot 0.
        Write("TexturePack/plain.txt", "0 plain.dds\n1 mask.dds\n2 blend.dds\n3 glow#.dds\n");
        // The line beginning with s gives slot 0 a specular map beside its diffuse texture. The
        // pack has no slots 2 and 3, so it suits meshes that use slots 0 and 1.
        Write("TexturePack/masked.txt", "0 plain.dds\ns0 specular.dds\n1 mask.dds\n");
        // The first subset has slot 0 and two influences and is opaque; the second has slot 1, the
        // DXT1 mask, and one influence. One instance therefore fills two queues.
        Write("Mesh/two.mesh", MeshBytes({{0, 2, {"Root", "Arm"}}, {1, 1, {"Root"}}}));
        Write("Mesh/slot2.mesh", MeshBytes({{2, 0, {}}}));
        Write("Mesh/slot3.mesh", MeshBytes({{3, 0, {}}}));
        Write("Mesh/none.mesh", MeshBytes({{-1, 0, {}}}));
        Write("Mesh/plain.mesh", MeshBytes({{0, 0, {}}}));
        Write("Mesh/arm.mesh", MeshBytes({{0, 2, {"Root", "Arm"}}}));
        // 49 bones, Bone0 to Bone48, are one more than the palette of 48 can take.
        std::vector<std::string> many(49, "");
        for (std::size_t i = 0; i < many.size(); ++i)
            many[i] = "Bone" + std::to_string(i);
        Write("Mesh/many.mesh", MeshBytes({{0, 2, many}}));
        pools.push_back(std::make_unique<SmallFactory<Bone::SBoneAnimParameter>>());
        pools.push_back(std::make_unique<SmallFactory<Bone::SBoneMeshData>>());
        pools.push_back(std::make_unique<SmallFactory<Bone::StatusMeshData>>());
    }

    void TearDown() override
    {
        // The order counts: the renderer goes first, while the meshes its batch keys point to, the
        // core and the pools still exist. The pools go last, after the base class has torn down
        // its part.
        renderer.reset();
        // LoadMesh and LoadPack add an entry on each call, even for a name loaded before, so each
        // load is matched by one release.
        for (IResource* resource : held)
            IResource::IRepository::ms_pInstance->Release(resource);
        held.clear();
        ResourceRendererTest::TearDown();
        pools.clear();
    }

    // The core with its camera looking down the z axis from (0, 0, -10), and the renderer.
    void Start(const DeviceSettings& settings)
    {
        // The core has to exist before its camera can be set and before the renderer is built on
        // it.
        MakeCore(settings);
        SCameraBlock camera;
        camera.eye = {0, 0, -10};
        camera.up = {0, 1, 0};
        camera.fieldOfView = 0.65f;
        camera.nearPlane = 1.0f;
        camera.farPlane = 1000.0f;
        core->GetCamera()->SetCamera(camera, 4.0f / 3.0f);
        SMapBounds bounds{0, 0, 100, 100};
        core->GetCamera()->SetBounds(bounds);
        renderer = std::make_unique<Bone::Normal>();
    }
    void Start() { Start(Settings()); }

    // Collects a scene that stays alive, as a frame does, until the next one.
    void Collect(std::vector<SMeshInstance> scene)
    {
        // The move destroys the former scene, so a test calls EndFrame before it collects again.
        // Otherwise the queues would still describe instances that are gone.
        frame = std::move(scene);
        renderer->Collect(frame);
    }

    // The switches belong to the device manager of the current core. A test sets them after Start,
    // and again when it has made a new core.
    RenderSwitches& Switches() { return core->GetDxMgr()->GetSwitches(); }

    Mesh* LoadMesh(const std::string& name)
    {
        IResource* mesh = Framework::ResManager::LoadMesh(name);
        EXPECT_NE(mesh, nullptr) << name;
        held.push_back(mesh);
        return static_cast<Mesh*>(mesh);
    }
    TexturePack* LoadPack(const std::string& name)
    {
        IResource* pack = Framework::ResManager::LoadTexturePack(name);
        EXPECT_NE(pack, nullptr) << name;
        held.push_back(pack);
        return static_cast<TexturePack*>(pack);
    }

    // An instance of one body of one opaque white part, unrotated at the origin, of scale 1.
    SMeshInstance Instance(const std::string& mesh, const std::string& pack = "plain.txt")
    {
        // With the default pack and a mesh of slot 0 this lands in the opaque queue: the colour
        // has full alpha and the texture has no alpha channel. Tests change single fields of the
        // result to reach the other cases.
        SMeshInstance instance;
        instance.rotation = QuaternionIdentity();
        instance.scale = 1.0f;
        SMeshBody body;
        body.matrix = MatrixIdentity();
        SMeshPart part;
        part.mesh = LoadMesh(mesh);
        part.texturePack = LoadPack(pack);
        part.color = 0xFFFFFFFFu;
        body.parts.push_back(part);
        instance.bodies.push_back(body);
        return instance;
    }

    // Every sub-mesh of a queue: (technique kind, key, record) in the order filed.
    struct Filed {
        std::uint32_t kind;
        Bone::BatchKey key;
        // Points to a record of the renderer that a later frame reuses, so it is valid until
        // EndFrame.
        const Bone::SBoneMeshData* data;
    };
    // The entries come grouped by technique kind, lowest first; filing order holds within one
    // kind. With instances of different kinds, index 0 is the lowest kind and not the first
    // instance collected.
    std::vector<Filed> Queue(std::uint32_t queue) const
    {
        std::vector<Filed> filed;
        for (std::uint32_t kind = 0; kind < Bone::kTechniqueKinds; ++kind)
            for (const auto& entry : renderer->GetQueue(queue).GetMap(kind).Entries())
                filed.push_back({kind, entry.key, entry.data});
        return filed;
    }

    EffectWrapper& BoneEffect() { return *core->GetEffects()->GetEffect(kEffectBoneAnimation); }
    EffectWrapper& ShadowEffect() { return *core->GetEffects()->GetEffect(kEffectShadowObject); }

    // The log's technique names set on an effect, in order.
    std::vector<std::string> Techniques() const
    {
        std::vector<std::string> names;
        // The name is what follows the last space: "SetTechnique effect3 ShadowBone0" gives
        // "ShadowBone0". The effect is dropped, so techniques of the bone and the shadow effect
        // appear in one list.
        for (const std::string& call : backend->Render().CallsStartingWith("SetTechnique "))
            names.push_back(call.substr(call.rfind(' ') + 1));
        return names;
    }
    // Finds the text anywhere in a call. Searches for a numbered state end in a space for that
    // reason: "SetRenderState 20 " does not match a state 205.
    std::vector<std::string> Matching(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& call : backend->Render().calls)
            if (call.find(text) != std::string::npos)
                found.push_back(call);
        return found;
    }

    // Holding them as void lets factories of three types share one list; the shared pointer still
    // destroys each as its own type. They are created in SetUp, before a renderer exists that
    // draws records from them.
    std::vector<std::shared_ptr<void>> pools;
    std::vector<IResource*> held;
    std::unique_ptr<Bone::Normal> renderer;
    std::vector<SMeshInstance> frame;
};

// ---- Techniques ----

TEST(BoneTechniqueKind, FollowsSpecularMapShadowLightingDirectionAndSkinning)
{
    struct Case {
        bool specular, shadowed, direction, skinned;
        std::uint32_t kind;
    };
    // The expected numbers add up: 3 for a shadowed part or 6 for an unshadowed one, 6 more with
    // directional light, and 2 more when skinned. Shadowed, directional and skinned is 3 + 6 + 2 =
    // 11. A specular map overrides shadow and direction and leaves 0 or 2.
    const Case cases[] = {
        {true, false, false, false, 0},  {true, true, true, true, 2},     {false, true, false, false, 3},
        {false, true, false, true, 5},   {false, false, false, false, 6}, {false, false, false, true, 8},
        {false, true, true, false, 9},   {false, true, true, true, 11},   {false, false, true, false, 12},
        {false, false, true, true, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bone::TechniqueKind(c.specular, c.shadowed, c.direction, c.skinned), c.kind);
    // Runs through all 16 combinations of the four flags, one bit each. The middle entry of each
    // group of three, the Bone1 technique, is in the table but is not chosen by any of them.
    std::set<std::uint32_t> chosen;
    for (int bits = 0; bits < 16; ++bits)
        chosen.insert(Bone::TechniqueKind(bits & 1, bits & 2, bits & 4, bits & 8));
    for (std::uint32_t never : {1u, 4u, 7u, 10u, 13u})
        EXPECT_EQ(chosen.count(never), 0u) << never;
}

TEST_F(BoneRendererTest, TheTechniqueTablesResolveByNameAndTheFirstThreeFollowPixelShaders)
{
    for (const bool pixelShaders : {true, false}) {
        SCOPED_TRACE(pixelShaders);
        // Set before the core is made, since the technique names are resolved against the
        // capabilities the device reports at start. Changing them on a running core would not test
        // the other table.
        Render().adapters[0].caps.pixelShaderVersion = pixelShaders ? PixelShaderVersion(2, 0) : PixelShaderVersion(1, 0);
        core.reset();
        Start();
        // Looked up again in each round, after Start has built the new core and renderer.
        auto* shader = Bone::IShader::ms_pInstance;
        ASSERT_NE(shader, nullptr);
        // Drops the calls of the start, so the log holds just the techniques set below.
        Render().calls.clear();
        for (std::uint32_t kind = 0; kind < 15; ++kind)
            shader->SetTechnique(kind);
        shader->SetTechnique(15);  // outside the table: nothing
        shader->SetEdgeTechnique(0);
        shader->SetEdgeTechnique(1);
        shader->SetShadowTechnique(0);
        shader->SetShadowTechnique(1);
        const char* const first[] = {"Bone0AnimationEnv", "Bone1AnimationEnv", "Bone2AnimationEnv"};
        const char* const without[] = {"Bone0AnimationBlinn0", "Bone1AnimationBlinn0", "Bone2AnimationBlinn0"};
        std::vector<std::string> expected;
        for (const char* name : pixelShaders ? first : without)
            expected.push_back(name);
        // Continues the table from kind 3 in groups of three. Kind 10 is 3 + 2 x 3 + 1, so the
        // third family with one bone: "Bone1AnimationMAXShadow".
        for (const char* family : {"BacklightShadow", "Diffuse", "MAXShadow", "MaxDirection"})
            for (int bones = 0; bones < 3; ++bones)
                expected.push_back("Bone" + std::to_string(bones) + "Animation" + family);
        // The edge and shadow tables have two entries each, where index 1 means the Bone2
        // technique; there is no Bone1 variant between them.
        for (const char* name : {"EdgeBone0", "EdgeBone2", "ShadowBone0", "ShadowBone2"})
            expected.push_back(name);
        EXPECT_THAT(Techniques(), ElementsAreArray(expected));
    }
}

// ---- Collect ----

TEST_F(BoneRendererTest, ABodyIsPlacedScrolledAndLitFromTheInstance)
{
    Start();
    // The clock counts milliseconds; this is the 2.5 in the scroll offsets below.
    clock->Set(2500);
    SMeshInstance instance = Instance("plain.mesh");
    instance.position = {1, 2, 3};
    instance.rotation = QuaternionRotationAxis({0, 1, 0}, 0.5f);
    instance.scale = 2.0f;
    instance.bodies[0].matrix = MatrixTranslation(0, 1, 0);
    instance.scrollDirection = {1.0f, -0.5f};
    instance.scrollSpeed = 0.1f;
    instance.specular = 1;
    SMeshInstance still = Instance("plain.mesh");
    Collect({instance, still});

    const auto filed = Queue(Bone::Mesh::MeshImpl::kOpaque);
    ASSERT_EQ(filed.size(), 2u);
    const Bone::SBoneAnimParameter& body = *filed[0].data->body;
    // Vectors are rows, so the leftmost matrix acts first: body, scale, rotation, position. The
    // body's origin goes to (0, 1, 0), is scaled to (0, 2, 0), stays there under the turn about y
    // and ends at (1, 4, 3). Another order would give another place.
    const Matrix world = MatrixTranslation(0, 1, 0) * MatrixScaling(2, 2, 2) * MatrixRotationAxis({0, 1, 0}, 0.5f) *
                         MatrixTranslation(1, 2, 3);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(body.world(row, column), world(row, column), 1e-5f);
    // Compared exactly, unlike the world matrix, because the test repeats the same product on the
    // record's own matrix.
    EXPECT_EQ(filed[0].data->worldViewProjection, body.world * core->GetCamera()->GetViewProjection());
    // frac(1 x 0.1 x 2.5) and frac(-0.5 x 0.1 x 2.5).
    EXPECT_NEAR(body.uvOffset.x, 0.25f, 1e-5f);
    // The raw offset is -0.125. Taking the fraction wraps it upwards into 0 to 1, which gives
    // 0.875 and not 0.125.
    EXPECT_NEAR(body.uvOffset.y, 0.875f, 1e-5f);
    EXPECT_EQ(filed[0].data->specularColor, (Vector4{0.05f, 0.05f, 0.05f, 1.0f}));
    EXPECT_EQ(filed[1].data->body->uvOffset, (Vector2{0, 0}));
    EXPECT_EQ(filed[1].data->specularColor, (Vector4{0, 0, 0, 1}));
    // The eye in the body's own space.
    const Vector3 eye = Vec3TransformCoord(filed[0].data->eyePosition, world);
    // The record holds the eye in body space, so taking it through the world matrix must lead back
    // to the camera at z = -10.
    EXPECT_NEAR(eye.z, -10.0f, 1e-4f);
}

TEST_F(BoneRendererTest, PartsNotLoadedWaitAndANegativeSlotGivesNoTexture)
{
    Start();
    SMeshInstance instance = Instance("none.mesh");
    SMeshInstance noPack = Instance("plain.mesh");
    noPack.bodies[0].parts[0].texturePack = nullptr;
    Collect({instance, noPack});
    const auto filed = Queue(Bone::Mesh::MeshImpl::kOpaque);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].key.diffuse, nullptr);
    // Tells which of the two instances was filed: the one with a pack but no texture slot, not the
    // one without a pack.
    EXPECT_EQ(filed[0].key.mesh, instance.bodies[0].parts[0].mesh);
    renderer->EndFrame();

    Mesh* mesh = instance.bodies[0].parts[0].mesh;
    // Makes the mesh look as if it were still loading. The flag is put back at the end, so the
    // mesh is in its normal state when TearDown releases it.
    mesh->GetStock().bLoaded = 0;
    Collect({instance});
    EXPECT_THAT(Queue(Bone::Mesh::MeshImpl::kOpaque), IsEmpty());
    mesh->GetStock().bLoaded = 1;
}

TEST_F(BoneRendererTest, EachSubMeshGoesToTheQueueItsBlendingNeeds)
{
    Start();
    // Without the switch no caster is filed, and the check of the caster's key below would have
    // nothing to look at.
    Switches().shadow = 1;
    struct Case {
        const char* mesh;
        std::uint32_t color;
        std::uint8_t late;
        std::uint32_t queue;
    };
    const Case cases[] = {
        {"plain.mesh", 0xFFFFFFFFu, 0, Bone::Mesh::MeshImpl::kOpaque},
        {"plain.mesh", 0xFEFFFFFFu, 0, Bone::Mesh::MeshImpl::kTranslucent},   // colour alpha below 0xFF
        {"slot2.mesh", 0xFFFFFFFFu, 0, Bone::Mesh::MeshImpl::kTranslucent},   // DXT5
        {"two.mesh", 0xFFFFFFFFu, 0, Bone::Mesh::MeshImpl::kAlphaTested},     // its second subset: DXT1
        {"plain.mesh", 0xFFFFFFFFu, 1, Bone::Mesh::MeshImpl::kLate},          // late, though opaque
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh + std::to_string(c.queue));
        SMeshInstance instance = Instance(c.mesh);
        instance.bodies[0].parts[0].color = c.color;
        instance.bodies[0].shadowMode = 1;
        instance.late = c.late;
        Collect({instance});
        const auto filed = Queue(c.queue);
        ASSERT_FALSE(filed.empty());
        // The last entry is the one meant: in the alpha-tested case it is the second subset of
        // two.mesh, whose caster is also the last one filed.
        const Bone::BatchKey& key = filed.back().key;
        // A caster keys its colour with a one-bit alpha texture only.
        const auto& casters = renderer->GetShadowTree(false).Entries();
        ASSERT_FALSE(casters.empty());
        EXPECT_EQ(casters.back().key.diffuse, c.queue == Bone::Mesh::MeshImpl::kAlphaTested ? key.diffuse : nullptr);
        renderer->EndFrame();
    }
}

TEST_F(BoneRendererTest, ShadowModesCastByTheInstanceKind)
{
    Start();
    Switches().shadow = 1;
    struct Case {
        std::uint32_t mode, kind;
        bool casts;
    };
    // Mode 1 casts for kinds 0 and 2. Mode 3 casts for kind 1 and not for 0 or 2. Mode 2 does not
    // cast even for kind 1, the kind that mode 3 accepts.
    const Case cases[] = {{1, 0, true}, {1, 2, true}, {3, 1, true}, {3, 0, false}, {3, 2, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SMeshInstance instance = Instance("plain.mesh");
        instance.kind = c.kind;
        instance.bodies[0].shadowMode = c.mode;
        Collect({instance});
        EXPECT_EQ(renderer->GetShadowTree(false).Size(), c.casts ? 1u : 0u) << c.mode << " " << c.kind;
        renderer->EndFrame();
    }
    // The global switch outranks the body: mode 1, which cast above, now files nothing.
    Switches().shadow = 0;
    SMeshInstance instance = Instance("plain.mesh");
    instance.bodies[0].shadowMode = 1;
    Collect({instance});
    EXPECT_TRUE(renderer->GetShadowTree(false).Empty());
}

TEST_F(BoneRendererTest, SpecularMapsShadowingAndPosesChooseTheTechnique)
{
    Start();
    auto posed = [this](const char* pack, std::uint32_t kind, std::uint8_t isStatic) {
        SMeshInstance instance = Instance("two.mesh", pack);
        instance.kind = kind;
        instance.isStatic = isStatic;
        // A pose entry is what makes the body skinned; isStatic overrides it. In both cases the
        // pose is present, so the static cases show that the flag alone decides.
        instance.bodies[0].bonePose[1] = MatrixTranslation(0, 5, 0);
        return instance;
    };
    struct Case {
        std::uint8_t specularMaps;
        const char* pack;
        std::uint32_t kind;
        std::uint8_t isStatic;
        std::uint32_t technique;  // of the first subset
    };
    // The shadowed family needs three things at once: the specular map switch on, an instance of
    // kind 2, and a slot without a specular map. With the pose, 3 + 2 gives 5; with the switch off
    // the same instance gets 6 + 2 = 8.
    const Case cases[] = {
        {0, "plain.txt", 2, 0, 8},    // no specular maps: never the shadowed family
        {0, "plain.txt", 2, 1, 6},    // static: the Bone0 techniques
        {1, "plain.txt", 2, 0, 5},    // shadowed
        {1, "masked.txt", 2, 0, 2},   // a specular map is never shadowed
        {1, "masked.txt", 0, 1, 0},
    };
    for (const Case& c : cases) {
        Switches().specularMap = c.specularMaps;
        Collect({posed(c.pack, c.kind, c.isStatic)});
        const auto filed = Queue(Bone::Mesh::MeshImpl::kOpaque);
        ASSERT_FALSE(filed.empty());
        EXPECT_EQ(filed[0].kind, c.technique) << c.pack << " " << c.kind << " " << int(c.isStatic);
        // The value is 2 and not 1, which is also the step from a Bone0 to a Bone2 technique in
        // the table.
        EXPECT_EQ(filed[0].data->skinned, c.isStatic != 0 ? 0u : 2u);
        renderer->EndFrame();
    }
}

TEST_F(BoneRendererTest, ASkinnedSubMeshBeyondThePaletteIsLeftOutWithOneReport)
{
    Start();
    SMeshInstance instance = Instance("many.mesh");
    // An identity matrix is still a pose, so the mesh counts as skinned and needs a palette.
    instance.bodies[0].bonePose[1] = MatrixIdentity();
    // Takes away the lines printed so far, so the comparison below sees what Collect reports and
    // nothing earlier.
    TakeConsoleLines();
    // The mesh is filed twice on purpose: both instances are left out, but a single line is
    // reported.
    Collect({instance, instance});
    EXPECT_THAT(Queue(Bone::Mesh::MeshImpl::kOpaque), IsEmpty());
    EXPECT_THAT(TakeConsoleLines(), ElementsAre("many.mesh: a subset of 49 bones is not drawn (at most 48)"));
    renderer->EndFrame();
    instance.isStatic = 1;  // unskinned it needs no palette
    Collect({instance});
    EXPECT_EQ(Queue(Bone::Mesh::MeshImpl::kOpaque).size(), 1u);
}

// ---- Drawing ----

TEST_F(BoneRendererTest, BatchesDrawInKeyOrderAndChangeStateOnlyAtTheirBoundaries)
{
    Start();
    SMeshInstance a = Instance("plain.mesh");
    SMeshInstance c = Instance("two.mesh");
    // The instances are mixed so that drawing in the order of collection would give c, a, a, c and
    // fail the order check below.
    Collect({c, a, a, c});
    Render().calls.clear();
    renderer->Pass1();
    // The opaque queue holds "plain" (twice) and the first subset of "two" (twice), both on plain.dds
    // and in one technique; the alpha-tested queue the second subset of "two".
    EXPECT_THAT(Techniques(), ElementsAre("Bone0AnimationDiffuse", "Bone0AnimationDiffuse"));
    // Six draws: two of plain.mesh, two of the first subset of two.mesh and two of its second.
    // Each has its own matrices to commit, even where technique and texture stay the same.
    EXPECT_EQ(Matching("CommitChanges").size(), 6u);
    EXPECT_EQ(Matching("DrawIndexedPrimitive").size(), 6u);
    EXPECT_EQ(Matching("SetTexture effect2 diffuseTex1").size(), 2u);  // once per queue
    EXPECT_THAT(Matching("SetRenderState 24 "), ElementsAre("SetRenderState 24 240"));  // alpha test above 240

    // Draws follow the key order: the mesh resource's address, then the subset.
    std::vector<std::uint32_t> order;
    const std::vector<std::string> draws = Matching("DrawIndexedPrimitive");
    IMeshBuffer& buffers = *core->GetGeometryBufferManager()->GetMeshBuffers();
    // Draw calls name no mesh, so a mesh is recognised by the first vertex of its subset 0 in the
    // shared buffer.
    std::map<std::int32_t, const Mesh*> meshAt;
    for (const SMeshInstance* instance : {&a, &c}) {
        const Mesh* mesh = instance->bodies[0].parts[0].mesh;
        meshAt[static_cast<std::int32_t>(buffers.Place(mesh->GetSubset(0)).firstVertex)] = mesh;
    }
    std::vector<const Mesh*> drawn;
    // The first four draws are those of the opaque queue. The other two draw the second subset,
    // whose first vertex is not in the map.
    for (std::size_t i = 0; i < 4; ++i) {
        // Reads the number after the primitive type 4, the triangle list; stoi stops at the space
        // behind it.
        const std::int32_t base = std::stoi(draws[i].substr(std::string("DrawIndexedPrimitive 4 ").size()));
        drawn.push_back(meshAt[base]);
    }
    // Which mesh has the lower address differs from run to run, so the expected order is worked
    // out here and cannot be written down as a and c.
    const Mesh* first = std::min(a.bodies[0].parts[0].mesh, c.bodies[0].parts[0].mesh);
    const Mesh* second = std::max(a.bodies[0].parts[0].mesh, c.bodies[0].parts[0].mesh);
    EXPECT_THAT(drawn, ElementsAre(first, first, second, second));

    // A queue with nothing in it sets nothing; the shadow target without casters is only cleared.
    renderer->EndFrame();
    Render().calls.clear();
    Switches().shadow = 1;
    renderer->Pass1();
    renderer->Pass2();
    renderer->DrawLate();
    EXPECT_THAT(Render().calls, ElementsAre("EndScene", "GetRenderTarget 0", "GetDepthStencilSurface", "SetRenderTarget 0 texture1.0",
                                            "BeginScene", "Clear 1 ffffffff 1 0", "EndScene", "SetRenderTarget 0 backbuffer",
                                            "BeginScene"));
}

TEST_F(BoneRendererTest, ATranslucentHashTextureIsAdditiveWithoutDepthWrites)
{
    Start();
    for (const bool additive : {true, false}) {
        Collect({Instance(additive ? "slot3.mesh" : "slot2.mesh")});
        Render().calls.clear();
        renderer->Pass2();
        ASSERT_FALSE(Matching("SetRenderState 20 ").empty());
        // State 20 is the destination blend factor: 2 is one, which adds, and 6 is the inverse
        // source alpha. State 14 is depth writing. The last value set counts, since the pass may
        // set a default first.
        EXPECT_EQ(Matching("SetRenderState 20 ").back(), additive ? "SetRenderState 20 2" : "SetRenderState 20 6");
        EXPECT_EQ(Matching("SetRenderState 14 ").back(), additive ? "SetRenderState 14 0" : "SetRenderState 14 1");
        renderer->EndFrame();
    }
}

TEST_F(BoneRendererTest, AShadowedKeyBetweenUnshadowedOnesClampsSamplerOneAndWrapsAgain)
{
    Start();
    Switches().shadow = 1;
    Switches().specularMap = 1;
    SMeshInstance specular = Instance("plain.mesh", "masked.txt");  // kind 0
    SMeshInstance shadowed = Instance("plain.mesh");               // kind 3
    shadowed.kind = 2;
    SMeshInstance plain = Instance("plain.mesh");                  // kind 6
    // Collected in the reverse of the technique order; the draws must come out as kinds 0, 3 and
    // 6.
    Collect({plain, shadowed, specular});
    Render().calls.clear();
    renderer->Pass1();
    EXPECT_THAT(Techniques(), ElementsAre("Bone0AnimationEnv", "Bone0AnimationBacklightShadow", "Bone0AnimationDiffuse"));
    // Sampler 1, state 1 is the horizontal address mode: 1 wraps and 3 clamps. The clamping must
    // not last beyond the shadowed key, or the next technique would sample its texture clamped.
    EXPECT_THAT(Matching("SetSamplerState 1 1 "),
                ElementsAre("SetSamplerState 1 1 1", "SetSamplerState 1 1 3", "SetSamplerState 1 1 1"));
    // Only the Env technique takes the mesh cube; every other leaves it empty.
    EXPECT_EQ(Matching("SetTexture effect2 envTexture").size(), 4u);  // per technique, and once to end
}

TEST_F(BoneRendererTest, BonesComeFromThePoseWithTheIdentityForBonesItLacks)
{
    Start();
    // The pose is keyed by the global id of the bone's name, whereas the palette follows the
    // mesh's own list, in which Root is 0 and Arm is 1.
    const int arm = Framework::ResManager::IResource::IBoneID::ms_pInstance->GetId("Arm");
    // The skinned round comes first and leaves a rotation in palette entry 1. The identity
    // expected in the static round must therefore have been written anew and cannot be a leftover.
    for (const std::uint8_t isStatic : {0, 1}) {
        SMeshInstance instance = Instance("arm.mesh");  // bones "Root" and "Arm"
        instance.isStatic = isStatic;
        instance.bodies[0].bonePose[static_cast<std::uint32_t>(arm)] = MatrixRotationZ(1.0f);
        Collect({instance});
        renderer->Pass1();
        EXPECT_THAT(Techniques(), ::testing::Contains(isStatic != 0 ? "Bone0AnimationDiffuse" : "Bone2AnimationDiffuse"));
        Matrix palette[2];
        BoneEffect().GetEffect()->GetValue(BoneEffect().GetHandle(10), palette, sizeof(palette));
        EXPECT_EQ(palette[0], MatrixIdentity()) << "Root is not posed";
        EXPECT_EQ(palette[1], isStatic != 0 ? MatrixIdentity() : MatrixRotationZ(1.0f));
        renderer->EndFrame();
        // Empties the log, so the technique found in the next round is not one of this round.
        Render().calls.clear();
    }
}

TEST_F(BoneRendererTest, ALateInstanceDrawsOnlyInTheLateQueueWithItsFadeAlpha)
{
    Start();
    SMeshInstance instance = Instance("plain.mesh");
    instance.late = 1;
    instance.fadeAlpha = 51;
    Collect({instance});
    Render().calls.clear();
    renderer->Pass1();
    renderer->Pass2();
    EXPECT_THAT(Matching("DrawIndexedPrimitive"), IsEmpty());
    renderer->DrawLate();
    EXPECT_EQ(Matching("DrawIndexedPrimitive").size(), 1u);
    Vector4 color;
    BoneEffect().GetEffect()->GetValue(BoneEffect().GetHandle(11), &color, sizeof(color));
    // The fade alpha is a byte: 51 / 255 = 0.2, times the full alpha of the white part.
    EXPECT_NEAR(color.w, 0.2f, 1e-6f);
    EXPECT_EQ(color.x, 1.0f);
}

// ---- Edge overlays ----

TEST_F(BoneRendererTest, EdgeOverlaysChooseTheirTextureCullingAndBlending)
{
    Start();
    Switches().specularMap = 1;
    struct Case {
        std::uint32_t kind;
        const char* pack;
        std::uint8_t outline;
        std::uint32_t blend;
        bool drawn;
    };
    const Case cases[] = {
        {5, "plain.txt", 0, 1, false},  // kind 9 or less without a specular map
        {5, "masked.txt", 1, 1, true},  // the specular map; front faces culled; blended
        {10, "plain.txt", 0, 0, true},  // the diffuse texture; back faces culled; added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SMeshInstance instance = Instance("plain.mesh", c.pack);
        SMeshPart& part = instance.bodies[0].parts[0];
        part.hasOverlay = 1;
        part.overlay.kind = c.kind;
        part.overlay.outline = c.outline;
        part.overlay.blend = c.blend;
        part.overlay.color = 0x80FF0000u;
        part.overlay.scale = 0.1f;
        Collect({instance});
        // The overlay is filed in each case, also in the one that is not drawn; whether it has a
        // texture to use is decided while drawing.
        ASSERT_EQ(renderer->GetOverlays().GetCount(), 1u);
        Render().calls.clear();
        renderer->Pass2();
        // The part itself is opaque and belongs to Pass1, so any draw in Pass2 is the overlay's.
        EXPECT_EQ(Matching("DrawIndexedPrimitive").size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_THAT(Techniques(), ElementsAre("EdgeBone0"));
            // State 22 is the cull mode. The second value is the return to 3, so the outline's
            // culling does not reach what is drawn next.
            EXPECT_THAT(Matching("SetRenderState 22 "), ElementsAre(c.outline ? "SetRenderState 22 2" : "SetRenderState 22 3",
                                                                    "SetRenderState 22 3"));
            EXPECT_THAT(Matching("SetRenderState 20 "), ElementsAre(c.blend == 1 ? "SetRenderState 20 6" : "SetRenderState 20 2"));
            float scale = 0.0f;
            BoneEffect().GetEffect()->GetValue(BoneEffect().GetHandle(21), &scale, sizeof(scale));
            EXPECT_EQ(scale, 0.1f);
        }
        renderer->EndFrame();
    }
    // A late instance has no overlay.
    SMeshInstance late = Instance("plain.mesh");
    late.late = 1;
    late.bodies[0].parts[0].hasOverlay = 1;
    late.bodies[0].parts[0].overlay.kind = 10;
    Collect({late});
    EXPECT_EQ(renderer->GetOverlays().GetCount(), 0u);
}

// ---- Shadows ----

TEST(BoneShadowShade, FollowsTheDirectionalLight)
{
    EXPECT_FLOAT_EQ(Bone::ShadowShade(-1.0f, 0.5f), 0.95f);
    EXPECT_FLOAT_EQ(Bone::ShadowShade(0.5f, 0.9f), 0.7f);
    EXPECT_FLOAT_EQ(Bone::ShadowShade(1.0f, 0.2f), 0.8f);
}

TEST_F(BoneRendererTest, TheShadowPassDrawsCastersIntoTheClearedTargetAndLaysTheMaskOverItsNominalSize)
{
    struct Case {
        std::uint8_t highShadow;
        std::set<std::uint32_t> failing;
        std::uint32_t size;  // 0: no target, no pass
    };
    // The setting asks for 512 or 1024. In the third case 1024 cannot be created, yet the pass
    // runs and the mask still spans 1024. In the last case 512 and the smaller 256 both fail,
    // which leaves no target.
    const Case cases[] = {{0, {}, 512}, {1, {}, 1024}, {1, {1024}, 1024}, {0, {512, 256}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        renderer.reset();
        core.reset();
        // Option and failing sizes are in place before Start, because the target is created there.
        // The failures are lifted right after, so they touch no later texture.
        options->record.high_shadow = c.highShadow;
        Render().failTextureSizes = c.failing;
        Start();
        Render().failTextureSizes.clear();
        Switches().shadow = 1;
        // A direction with y = -1 and the value 0.5 are the inputs of the first ShadowShade case,
        // which gives the 0.95 checked below.
        core->GetLights()->SetDirectional({1, 1, 1}, {0, -1, 0}, 0.5f);
        SMeshInstance instance = Instance("plain.mesh");
        instance.bodies[0].shadowMode = 1;
        Collect({instance});
        IRenderDevice& device = *core->GetDxMgr()->GetDevice();
        // Pass1 ends the running scene to change the target and begins it again, so one has to be
        // open. The log is cleared after this call, which is why its BeginScene is not among the
        // two counted.
        device.BeginScene();
        Render().calls.clear();
        renderer->Pass1();
        device.EndScene();
        if (c.size == 0) {
            EXPECT_EQ(Matching("EndScene").size(), 1u);  // the test's own
            EXPECT_EQ(Matching("DrawIndexedPrimitive").size(), 1u);  // the opaque queue only
            renderer->EndFrame();
            continue;
        }
        const std::vector<std::string>& calls = Render().calls;
        // The position of the first call that starts with the text. If there is none the result is
        // the number of calls, larger than any position, so a missing call fails where it stands
        // on the left of a comparison.
        const auto at = [&calls](const std::string& start) {
            return std::find_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(start, 0) == 0; }) -
                   calls.begin();
        };
        EXPECT_LT(at("EndScene"), at("SetRenderTarget 0 texture"));
        EXPECT_LT(at("SetRenderTarget 0 texture"), at("Clear 1 ffffffff"));
        EXPECT_LT(at("Clear 1 ffffffff"), at("SetTechnique effect3 ShadowBone0"));
        EXPECT_LT(at("SetTechnique effect3 ShadowBone0"), at("DrawPrimitive 5"));
        EXPECT_LT(at("DrawPrimitive 5"), at("SetRenderTarget 0 backbuffer"));
        EXPECT_EQ(Matching("BeginScene").size(), 2u);  // the target's and the main scene again
        Vector4 color;
        ShadowEffect().GetEffect()->GetValue(ShadowEffect().GetHandle(78), &color, sizeof(color));
        EXPECT_EQ(color, (Vector4{0.95f, 0.95f, 0.95f, 1.0f}));

        // The mask's corners in the dynamic buffer.
        CNormalBuffer& normal = *core->GetGeometryBufferManager()->GetNormalBuffer();
        const std::string draw = Matching("DrawPrimitive 5").front();
        // "DrawPrimitive 5 " is 16 characters long, so the number read is the first vertex of the
        // strip.
        const std::uint32_t first = static_cast<std::uint32_t>(std::stoul(draw.substr(16)));
        void* bytes = nullptr;
        // A vertex is 28 bytes, seven floats. The four of the strip are locked and the fourth, at
        // 3 x 28, is copied: the corner farthest from the origin.
        ASSERT_EQ(normal.GetVertexBuffer()->Lock(first * 28, 4 * 28, bytes, 0), D3D_OK);
        float corner[7];
        std::memcpy(corner, static_cast<const char*>(bytes) + 3 * 28, sizeof(corner));
        normal.GetVertexBuffer()->Unlock();
        // Half a pixel less than the size, 511.5 for 512, because Direct3D 9 puts pixel centres on
        // whole coordinates and texel centres halfway between them.
        EXPECT_EQ(corner[0], static_cast<float>(c.size) - 0.5f);
        EXPECT_EQ(corner[1], static_cast<float>(c.size) - 0.5f);
        EXPECT_NE(renderer->GetShadowPass().GetMask(), nullptr);
        renderer->EndFrame();
    }
}

// The map's shading samples the shadow target on every frame: a frame without casters clears it,
// so that the ground never shows a former frame's shadows nor the content of a new target; with
// shadows off the target is left alone.
TEST_F(BoneRendererTest, AFrameWithoutCastersClearsTheShadowTargetToWhite)
{
    Start();
    IRenderDevice& device = *core->GetDxMgr()->GetDevice();
    for (const std::uint8_t shadow : {1, 0}) {
        SCOPED_TRACE(static_cast<int>(shadow));
        Switches().shadow = shadow;
        SMeshInstance unshadowed = Instance("plain.mesh");
        // The instance is drawn but casts nothing, so the shadow tree stays empty while the opaque
        // queue does not.
        unshadowed.bodies[0].shadowMode = 0;
        Collect({unshadowed});
        device.BeginScene();
        Render().calls.clear();
        renderer->Pass1();
        device.EndScene();
        const std::vector<std::string>& calls = Render().calls;
        const auto at = [&calls](const std::string& start) {
            return std::find_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(start, 0) == 0; }) -
                   calls.begin();
        };
        EXPECT_TRUE(Matching("SetTechnique effect3").empty()) << "no caster drawn";
        EXPECT_TRUE(Matching("DrawPrimitive 5").empty()) << "no mask laid";
        if (shadow == 0) {
            EXPECT_TRUE(Matching("SetRenderTarget").empty());
            EXPECT_TRUE(Matching("Clear 1 ffffffff").empty());
        } else {
            // Three comparisons fix the order: end the scene, switch to the target, clear it, and
            // switch back before the first mesh is drawn. A draw before the switch back would land
            // in the shadow target.
            EXPECT_LT(at("EndScene"), at("SetRenderTarget 0 texture"));
            EXPECT_LT(at("SetRenderTarget 0 texture"), at("Clear 1 ffffffff"));
            EXPECT_LT(at("Clear 1 ffffffff"), at("SetRenderTarget 0 backbuffer"));
            EXPECT_LT(at("SetRenderTarget 0 backbuffer"), at("DrawIndexedPrimitive")) << "the main scene goes on";
            EXPECT_EQ(Matching("BeginScene").size(), 2u);  // the target's and the main scene again
        }
        renderer->EndFrame();
    }
}

// ---- Records ----

TEST_F(BoneRendererTest, ASteadySceneReusesItsRecordsFrameAfterFrame)
{
    Start();
    Switches().shadow = 1;
    SMeshInstance instance = Instance("two.mesh");
    instance.bodies[0].shadowMode = 1;
    instance.bodies[0].parts[0].hasOverlay = 1;
    instance.bodies[0].parts[0].overlay.kind = 10;
    // Three copies share the mesh and the pack but need records of their own.
    const std::vector<SMeshInstance> scene(3, instance);
    std::set<const void*> first;
    for (int frameIndex = 0; frameIndex < 3; ++frameIndex) {
        Collect(scene);
        std::set<const void*> records;
        for (std::uint32_t queue = 0; queue < 4; ++queue)
            for (const Filed& filed : Queue(queue)) {
                records.insert(filed.data);
                records.insert(filed.data->body);
            }
        for (std::uint32_t map = 0; map < 2; ++map)
            for (const auto& entry : renderer->GetOverlays().GetMap(map).Entries())
                records.insert(entry.data);
        // Three bodies, six sub-mesh records (3 x 2 subsets) and six overlay records (3 x 2). The
        // set keeps distinct addresses, so a record used twice would lower the sum.
        EXPECT_EQ(records.size(), 3u + 6u + 6u);
        if (frameIndex == 0)
            first = records;
        else
            EXPECT_EQ(records, first) << frameIndex;
        renderer->Pass1();
        renderer->Pass2();
        // Gives the records back. The next Collect must fill the same ones, which the comparison
        // with the first frame's addresses shows.
        renderer->EndFrame();
    }
}

} // namespace BoneTesting
