// Weapon, blood and mesh trails on the recording device.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dds_file.h"
#include "mesh_file.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/bloodtracerenderer.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/resmanager/resource/units/mesh.h"
#include "platform/effect_file.h"
#include "platform/render_effect.h"
#include "renderer_fixture.h"

namespace TraceTesting {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Platform::Vector3;
using TraceVertex = CBloodTraceRenderer::TraceVertex;

class TraceParts final : public CRenderCore::Parts {
public:
    // Lets the base class make the renderer and notes the pointer on its way to the core. The
    // tests reach the renderer through it, so it is good only while the core lives.
    CBloodTraceRenderer* CreateBloodTraceRenderer() override { return traces = Parts::CreateBloodTraceRenderer(); }
    CBloodTraceRenderer* traces = nullptr;
};

std::vector<float> Us(const std::vector<TraceVertex>& vertices)
{
    std::vector<float> us;
    for (const TraceVertex& vertex : vertices)
        us.push_back(vertex.u);
    return us;
}

// A quad whose start edge runs from (x, 0, 0) up by width and whose end edge lies length further.
STraceQuadInstance Quad(TextureKey texture, float x, float length, float width, std::uint32_t blend = 1)
{
    STraceQuadInstance quad;
    // Corners 0 and 1 are the start edge, 2 and 3 the end edge. The index pattern 0 1 2, 2 1 3
    // checked below depends on this order.
    quad.corners[0] = {x, 0, 0};
    quad.corners[1] = {x, width, 0};
    quad.corners[2] = {x + length, 0, 0};
    quad.corners[3] = {x + length, width, 0};
    quad.texture = texture;
    quad.alpha = 0.5f;
    quad.blend = blend;
    return quad;
}

class TraceTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        // The effect files have to be on disk before the core is initialised.
        WriteEffects();
        core = std::make_unique<CRenderCore>(&parts);
        ASSERT_TRUE(core->Initialize(Settings()));
        for (const char* name : {"slash.dds", "blood.dds"})
            Write(std::string("Texture/") + name, Writers::DdsOf(Platform::D3DFMT_A8R8G8B8, 1, 1, {0xFFFFFFFFu}));
        slash = Held(Framework::ResManager::LoadTexture("slash.dds"));
        blood = Held(Framework::ResManager::LoadTexture("blood.dds"));
        ASSERT_NE(slash, nullptr);
        ASSERT_NE(blood, nullptr);
    }

    void TearDown() override
    {
        // The core goes first, while the textures and meshes its batches point to are still held.
        // It belongs to the base fixture and was given a pointer to parts, so left alone it would
        // also outlive that member.
        core.reset();
        for (Framework::ResManager::IResource* resource : held)
            Framework::ResManager::IResource::IRepository::ms_pInstance->Release(resource);
        ResourceRendererTest::TearDown();
    }

    // Notes each loaded resource so that TearDown can release it once. Null passes through without
    // being noted, which lets the caller assert on the result.
    Framework::ResManager::IResource* Held(Framework::ResManager::IResource* resource)
    {
        if (resource != nullptr)
            held.push_back(resource);
        return resource;
    }

    void Update(const std::vector<STraceQuadInstance>& quads, const std::vector<STraceRibbonInstance>& ribbons = {},
                const std::vector<STraceMeshRecord>& meshes = {})
    {
        // The renderer's own Update adds to the batches already there. Ending the frame first
        // makes each call of this helper start from nothing; a test that wants to add calls the
        // renderer directly.
        parts.traces->EndFrame();
        parts.traces->Update(quads, ribbons, meshes, SMapGeometry{});
    }

    // The log of one second pass.
    std::vector<std::string> Draw()
    {
        Render().calls.clear();
        parts.traces->Pass2();
        // The log is copied before it is cleared, so the caller's lines survive and the next pass
        // starts with an empty log.
        std::vector<std::string> calls = Render().calls;
        Render().calls.clear();
        return calls;
    }

    template <typename Value>
    Value Read(std::uint32_t effect, std::uint32_t parameter)
    {
        // Starts from zeros, so if GetValue writes nothing the caller compares zeros and not
        // leftover memory.
        Value value{};
        EffectWrapper& wrapper = *core->GetEffects()->GetEffect(effect);
        wrapper.GetEffect()->GetValue(wrapper.GetHandle(parameter), &value, sizeof(value));
        return value;
    }

    TraceParts parts;
    std::vector<Framework::ResManager::IResource*> held;
    TextureKey slash = nullptr;
    TextureKey blood = nullptr;
};

std::vector<std::string> Matching(const std::vector<std::string>& calls, const std::string& prefix)
{
    // Keeps the order of the log, so back() on the result is the state as the pass left it.
    std::vector<std::string> lines;
    for (const std::string& call : calls) {
        if (call.rfind(prefix, 0) == 0)
            lines.push_back(call);
    }
    return lines;
}

TEST_F(TraceTest, ConsecutiveQuadsContinueTheTextureAlongTheTrail)
{
    Update({Quad(slash, 0, 1, 1), Quad(slash, 1, 1, 1), Quad(slash, 2, 1, 1)});
    const auto& batch = parts.traces->GetTraceBatches().at(slash);
    // Each quad is as long as it is wide and adds one repeat: 0 to 1, 1 to 2, 2 to 3. Neighbours
    // do not share vertices, so every quad has four of its own and its indices start 4 higher.
    EXPECT_THAT(Us(batch.vertices), ElementsAre(0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3));
    EXPECT_THAT(batch.indices, ElementsAre(0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11));
    EXPECT_EQ(batch.vertices[1].v, 1.0f);
    EXPECT_EQ(batch.vertices[1].alpha, 0.5f);
    // The trail's u starts again every frame; a quad twice as long as wide spans two repeats, and
    // one without a start edge is left out.
    Update({Quad(slash, 0, 2, 1), Quad(slash, 2, 1, 0)});
    EXPECT_THAT(Us(parts.traces->GetTraceBatches().at(slash).vertices), ElementsAre(0, 0, 2, 2));
}

TEST_F(TraceTest, ARibbonWidensItsPairsAndItsUStepsAreHeldToTwo)
{
    STraceRibbonInstance ribbon;
    // Outer and inner ends of a blade of length 1; the third sample jumped far ahead.
    ribbon.points = {{0, 1, 0}, {0, 0, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}, {10, 1, 0}, {10, 0, 0}, {11, 1, 0}};
    ribbon.texture = blood;
    ribbon.extension = 0.25f;
    ribbon.widthScale = 2.0f;
    ribbon.alpha = 0.75f;
    Update({}, {ribbon});
    const auto& batch = parts.traces->GetTraceBatches().at(blood);
    // The odd last point is left out.
    EXPECT_THAT(Us(batch.vertices), ElementsAre(0, 0, 0.5f, 0.5f, 2.5f, 2.5f));
    EXPECT_THAT(batch.indices, ElementsAre(0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5));
    // Outer: 1 x 2 + 0.25 + 0.5 beyond the outer end; inner: 0.25 - 0.4 beyond the inner end.
    EXPECT_FLOAT_EQ(batch.vertices[0].y, 3.75f);
    EXPECT_FLOAT_EQ(batch.vertices[1].y, -0.15f);
    EXPECT_EQ(batch.vertices[1].alpha, 0.75f);

    // Ribbons that draw nothing.
    STraceRibbonInstance single = ribbon, flat = ribbon;
    single.points = {{0, 1, 0}};
    // The two ends of the first pair coincide, so the blade has no direction or length to widen or
    // to divide by. The sound second pair does not save the ribbon.
    flat.points = {{0, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    Update({}, {single, flat});
    // Not even an empty batch may be left for the texture, as the map itself has to be empty.
    EXPECT_THAT(parts.traces->GetTraceBatches(), IsEmpty());
}

TEST_F(TraceTest, TracesOfOneTextureShareABatchDrawnWithTheFirstRecordsBlend)
{
    // The two slash quads disagree on the blend. They still share a batch, and the 0 of the first
    // one wins. Blend 0 is the additive kind here.
    Update({Quad(slash, 0, 1, 1, 0), Quad(slash, 1, 1, 1, 1), Quad(blood, 0, 1, 1, 1)});
    ASSERT_EQ(parts.traces->GetTraceBatches().size(), 2u);
    EXPECT_EQ(parts.traces->GetTraceBatches().at(slash).blend, 0u);
    EXPECT_EQ(parts.traces->GetTraceBatches().at(slash).vertices.size(), 8u);

    const std::vector<std::string> calls = Draw();
    const auto draws = Matching(calls, "DrawIndexedPrimitive");
    EXPECT_EQ(draws.size(), 2u) << "one draw per batch";
    // The additive batch draws with the fourfold stage and ONE as destination; the blended batch
    // and everything after the traces see the stage modulate plainly.
    EXPECT_THAT(calls, Contains("SetRenderState 20 2"));
    std::vector<std::string> stage;
    for (const std::string& call : calls) {
        // The prefix is 25 characters long, so substr(25) leaves only the value: 4 is plain
        // modulation, 6 the fourfold one. The draws are woven in to show which value each of them
        // saw.
        if (call.rfind("SetTextureStageState 1 1 ", 0) == 0)
            stage.push_back(call.substr(25));
        else if (call.rfind("DrawIndexedPrimitive", 0) == 0)
            stage.push_back("draw");
    }
    // The batches are drawn in the order of their texture keys, which are addresses and can change
    // from run to run. std::less gives pointers to unrelated objects a defined order, so both
    // outcomes can be expected exactly.
    const bool slashFirst = std::less<TextureKey>()(slash, blood);
    std::vector<std::string> expected = slashFirst ? std::vector<std::string>{"6", "draw", "4", "draw"}
                                                   : std::vector<std::string>{"4", "draw", "6", "draw"};
    // The closing 4 is the stage put back after the last batch, whichever of the two came last.
    expected.push_back("4");
    EXPECT_THAT(stage, ElementsAreArray(expected));
    EXPECT_FLOAT_EQ(Read<Platform::Vector2>(kEffectTrace, 84).x, SceneDraw::FogValue(core->GetFog()).x);
}

TEST_F(TraceTest, TheSecondPassPutsItsStatesBackWithOrWithoutTraces)
{
    // One frame without traces and one with an additive quad. The additive kind is the one that
    // changes stage 1, so it shows that the stage really is put back.
    const std::vector<std::vector<STraceQuadInstance>> frames = {{}, {Quad(slash, 0, 1, 1, 0)}};
    for (const std::vector<STraceQuadInstance>& quads : frames) {
        Update(quads);
        const std::vector<std::string> calls = Draw();
        // Stops the test if the pass logged no fog state, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(Matching(calls, "SetRenderState 28 ").empty()) << quads.size();
        EXPECT_EQ(Matching(calls, "SetRenderState 28 ").back(), "SetRenderState 28 0") << "fog goes off";
        EXPECT_EQ(Matching(calls, "SetRenderState 14 ").back(), "SetRenderState 14 1") << "depth writes come back";
        EXPECT_EQ(Matching(calls, "SetTextureStageState 1 1 ").back(), "SetTextureStageState 1 1 4")
            << "stage 1 modulates plainly";
        EXPECT_EQ(Matching(calls, "DrawIndexedPrimitive").size(), quads.size());
    }
}

TEST_F(TraceTest, ABatchPastFortyThousandVerticesTakesNoMoreGeometry)
{
    STraceRibbonInstance ribbon;
    ribbon.texture = slash;
    // 20001 pairs make 40002 vertices in a single ribbon. The limit is asked before a trace is
    // added and does not cut one in the middle, so the batch may end up past it.
    for (int k = 0; k < 20001; ++k) {
        ribbon.points.push_back({static_cast<float>(k) * 0.01f, 1, 0});
        ribbon.points.push_back({static_cast<float>(k) * 0.01f, 0, 0});
    }
    Update({Quad(blood, 0, 1, 1)}, {ribbon});
    // Called on the renderer itself so that the batches stay. The full slash batch refuses its
    // quad while blood grows from 4 to 8 vertices, so the limit counts for each batch separately.
    parts.traces->Update({Quad(slash, 0, 1, 1), Quad(blood, 1, 1, 1)}, {}, {}, SMapGeometry{});
    EXPECT_EQ(parts.traces->GetTraceBatches().at(slash).vertices.size(), 40002u);
    EXPECT_EQ(parts.traces->GetTraceBatches().at(blood).vertices.size(), 8u);
    parts.traces->EndFrame();
    EXPECT_THAT(parts.traces->GetTraceBatches(), IsEmpty());
}

TEST_F(TraceTest, AMeshAfterImageDrawsTheFirstPartOfItsMeshScaledByInstanceAndBatch)
{
    // The two parts differ in vertex and triangle count, 3 and 1 against 4 and 2. A draw of the
    // wrong part would show in the numbers of the log.
    Writers::MeshPart blade, hilt;
    blade.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
    blade.triangles = {0, 1, 2};
    hilt.vertices = {{{0, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}, {{1, 1, 1}}};
    hilt.triangles = {0, 1, 2, 2, 1, 3};
    Write("Mesh/sword.msh", Writers::MeshOf({blade, hilt}));
    auto* mesh = static_cast<Framework::ResManager::Resource::Units::Mesh*>(
        Held(Framework::ResManager::LoadMesh("sword.msh")));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetSubsetCount(), 2u);

    STraceMeshRecord record;
    record.mesh = mesh;
    record.textures = {nullptr, slash};  // the first texture that exists selects the batch
    record.color = 0xFF336699u;
    record.scale = 2.0f;
    // A copy holds its own scale, its alpha and its placement. The batch's scale of 2 is
    // multiplied on top of the copy's.
    record.copies = {{3.0f, 0.5f, Platform::MatrixTranslation(1, 2, 3)}};
    STraceMeshRecord second = record;
    second.textures = {slash};
    second.copies = {{1.0f, 0.25f, Platform::MatrixIdentity()}};
    STraceMeshRecord bare = record, missing = record;
    // Two ways to have no texture: an empty list, and a list with nothing but null. Neither record
    // may make a batch.
    bare.textures.clear();
    missing.textures = {nullptr};
    Update({}, {}, {record, second, bare, missing});
    ASSERT_EQ(parts.traces->GetMeshBatches().size(), 1u);
    EXPECT_EQ(parts.traces->GetMeshBatches().at(slash).instances.size(), 2u);

    // An update with nothing in it, and no EndFrame before it: the two copies collected above have
    // to be drawn all the same.
    parts.traces->Update({}, {}, {}, SMapGeometry{});
    const std::vector<std::string> calls = Draw();
    // One draw of the blade's one group per copy; the hilt is never drawn.
    EXPECT_THAT(Matching(calls, "DrawIndexedPrimitive"),
                ElementsAre("DrawIndexedPrimitive 4 0 0 3 0 1", "DrawIndexedPrimitive 4 3 0 3 3 1"));
    // The last copy: scale 1 x 2, the batch colour with the copy's alpha.
    const Platform::Matrix matrix = Read<Platform::Matrix>(kEffectTraceMesh, 92);
    const Platform::Matrix scaled = Platform::MatrixScaling(2, 2, 2);
    // Compares the bytes, not the values within a tolerance, so the scaling has to be exact.
    EXPECT_EQ(std::memcmp(&matrix, &scaled, sizeof(matrix)), 0);
    const auto color = Read<Platform::Vector4>(kEffectTraceMesh, 93);
    // The colour is 0xFF336699: 0x33 / 255 = 0.2 and 0x99 / 255 = 0.6. Its alpha of 0xFF does not
    // count; the copy's 0.25 takes that place.
    EXPECT_FLOAT_EQ(color.x, 0.2f);
    EXPECT_FLOAT_EQ(color.z, 0.6f);
    EXPECT_FLOAT_EQ(color.w, 0.25f);
    EXPECT_TRUE(core->GetDxMgr()->IsDepthTest());
    EXPECT_THAT(Matching(calls, "SetRenderState 14 ").back(), "SetRenderState 14 1") << "depth writes come back";
}

} // namespace TraceTesting
