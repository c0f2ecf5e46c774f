// The terrain, water and object-grid renderers on the recording device.

#include <cstring>
#include <sstream>

#include "surfaces_fixture.h"

namespace TerrainTesting {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Platform::Vector4;

// Copies the four bytes of the float instead of converting its value, because the sampler state
// for the mip bias takes a float as a raw 32-bit word and the log prints that word in decimal. For
// example -1.5f is 0xBFC00000, so the text to look for is "3217031168".
std::string Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return std::to_string(bits);
}

class TerrainTest : public SurfaceTest {};

TEST_F(TerrainTest, AFrameWithoutVisiblePatchesTouchesNoDeviceState)
{
    SFrameDescription frame = Frame(LoadField());
    frame.mapGeometry.visiblePatches.clear();
    core->Update(frame);
    // Update may log calls of its own. Emptying the log here makes the check below speak for Pass1
    // alone.
    Render().calls.clear();
    parts.geometry->Pass1();
    EXPECT_TRUE(Render().calls.empty());
}

TEST_F(TerrainTest, EachPatchIsDrawnLayerByLayerWithTheTechniqueOfItsPointLights)
{
    Map* map = LoadField();
    SFrameDescription frame = Frame(map);
    const std::uint32_t patch = PatchAt(*map, 0, 0);
    frame.mapGeometry.visiblePatches = {patch};
    // Five lights in a row, at x = 5 to 9, all near the patch at the map's origin. The technique
    // expected below still ends in 3, so the number in its name stops growing before the number of
    // lights does.
    for (int i = 0; i < 5; ++i)
        frame.pointLights.push_back({{5.0f + i, 1, 5}, {1, 0, 0}, 1.0f, 3.0f});
    core->Update(frame);
    Render().calls.clear();
    parts.geometry->Pass1();
    const std::string fx = EffectName(kEffectGeometry);
    // ElementsAre wants exactly one match: the technique is set once for the patch, not again for
    // each of its layers.
    EXPECT_THAT(Render().CallsStartingWith("SetTechnique " + fx), ElementsAre("SetTechnique " + fx + " MapLight3"));
    const std::vector<std::string> draws = Take("DrawIndexedPrimitive");
    std::size_t indices = 0;
    // Each entry of mapBatch is one layer with its own index list. Summing the lists here gives
    // the renderer's expected counter without asking the renderer.
    for (const auto& [key, batch] : map->GetNode(patch)->mapBatch)
        indices += batch.vecIndex.size();
    EXPECT_EQ(draws.size(), map->GetNode(patch)->mapBatch.size());
    // Despite its name the counter holds indices, three to a triangle. The statistics test further
    // down divides it by 3 before it compares.
    EXPECT_EQ(parts.geometry->GetTriangleCount(), indices);

    // Without point lights near it, the same patch takes MapLight0.
    frame.pointLights.clear();
    core->Update(frame);
    parts.geometry->Pass1();
    EXPECT_THAT(Render().CallsStartingWith("SetTechnique " + fx), ElementsAre("SetTechnique " + fx + " MapLight0"));

    // The light-space matrix is followed by the texture matrix, half a texel of 512 off centre.
    Platform::Matrix expected = core->GetCamera()->GetShadowMatrix(core->GetLights()->GetDirection());
    Platform::Matrix texture;
    texture.m[0][0] = 0.5f;
    // Clip space runs from -1 to 1 with y upwards, a texture from 0 to 1 with v downwards. Hence
    // the scale of one half on both axes and the minus sign on y.
    texture.m[1][1] = -0.5f;
    // 0.5 moves the centre of clip space to the centre of the texture, and the rest is 0.5 / 512 =
    // 0.0009765625. The translation sits in row 3 because vectors are multiplied from the left.
    texture.m[3][0] = texture.m[3][1] = 0.5009765625f;
    texture.m[3][3] = 1.0f;
    // With row vectors the matrix on the right is applied last, so a point goes to light space
    // first and to texture space second. Swapping the factors would give another matrix.
    expected = expected * texture;
    Platform::Matrix set;
    Platform::IRenderEffect& effect = *core->GetEffects()->GetEffect(kEffectGeometry)->GetEffect();
    ASSERT_EQ(effect.GetValue(core->GetEffects()->GetEffect(kEffectGeometry)->GetHandle(58), &set, sizeof(set)),
              Platform::D3D_OK);
    // The matrices are compared for equality, without a tolerance. The renderer therefore has to
    // multiply the same factors in the same order as the lines above.
    EXPECT_EQ(set, expected);
}

TEST_F(TerrainTest, TheTerrainsOwnMipMapBiasLeavesTheGlobalOneAlone)
{
    using namespace Platform;
    SFrameDescription frame = Frame(LoadField());
    core->Update(frame);
    const float global = core->GetDxMgr()->GetSwitches().mipBias;
    // The space at the end closes the number of the state, so the prefix cannot also match a state
    // whose number merely begins with the same digits.
    const std::string mipFilter = "SetSamplerState 0 " + std::to_string(D3DSAMP_MIPFILTER) + " ";
    const std::string bias = "SetSamplerState 0 " + std::to_string(D3DSAMP_MIPMAPLODBIAS) + " ";
    // expected[0] is the first matching call of the pass, the terrain's own value; expected[1] is
    // the last one, the value left behind for whatever draws next.
    struct Case {
        std::string words;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"rc_geomipmap 0 3", {mipFilter + "0", mipFilter + "1"}},
        {"rc_geomipmap 1 -1.5", {bias + Bits(-1.5f), bias + Bits(global)}},
    };
    for (const Case& c : cases) {
        Run(c.words);
        Render().calls.clear();
        parts.geometry->Pass1();
        std::vector<std::string> seen;
        for (const std::string& call : Render().calls) {
            // rfind with position 0 can match only at the start of the string, so this is a test
            // for a prefix. Calls for other samplers and states are passed over.
            if (call.rfind(c.expected[0], 0) == 0 || call.rfind(c.expected[1], 0) == 0)
                seen.push_back(call);
        }
        ASSERT_FALSE(seen.empty()) << c.words;
        // Only the two ends of the sequence are fixed. What the pass sets in between may change
        // without failing the test, as long as it opens with the terrain's value and closes with
        // the restored one.
        EXPECT_EQ(seen.front(), c.expected[0]) << c.words;
        EXPECT_EQ(seen.back(), c.expected[1]) << c.words;
        // The stored switch is checked as well as the device call, since a pass could restore the
        // device correctly and still have overwritten the value that others read.
        EXPECT_EQ(core->GetDxMgr()->GetSwitches().mipBias, global) << c.words;
    }
}

// A patch cache that counts how often it is emptied.
class CountingGeoBuffer final : public IGeoBuffer {
public:
    // Only a reference is kept, so the wrapped cache has to outlive this object. Everything is
    // forwarded to it and the renderer works as usual.
    explicit CountingGeoBuffer(IGeoBuffer& real) : m_Real(real) {}
    void Rebind() override { m_Real.Rebind(); }
    Placement Place(const Patch* patch) override { return m_Real.Place(patch); }
    void Reset() override
    {
        // The count goes up and the real cache is still emptied. Without forwarding, patches of
        // the old map would stay in it.
        ++resets;
        m_Real.Reset();
    }
    int resets = 0;

private:
    IGeoBuffer& m_Real;
};

class CountingBuffers final : public GeometryBufferManager {
public:
    using GeometryBufferManager::GeometryBufferManager;
    IGeoBuffer* GetGeometryBuffers() override
    {
        // The wrapper is made on the first call that finds a real cache and is handed out from
        // then on; until then the caller gets null. The calls name the base class explicitly, as
        // an unqualified call would come back into this override and never end.
        if (counting == nullptr && GeometryBufferManager::GetGeometryBuffers() != nullptr)
            counting = std::make_unique<CountingGeoBuffer>(*GeometryBufferManager::GetGeometryBuffers());
        return counting.get();
    }
    // Being a member of the derived class, the wrapper is destroyed before the base class part it
    // refers into.
    std::unique_ptr<CountingGeoBuffer> counting;
};

class CountingParts final : public CRenderCore::Parts {
public:
    GeometryBufferManager* CreateGeometryBufferManager(CDxMgr& dxMgr) override
    {
        // Keeps a plain pointer next to the one returned, so that the test can reach the manager.
        // It may be used only while the core lives.
        return buffers = new CountingBuffers(dxMgr);
    }
    CountingBuffers* buffers = nullptr;
};

TEST_F(TerrainTest, OnlyAChangeOfMapEmptiesThePatchCache)
{
    Map* first = LoadField("first");
    Map* second = LoadField("second");
    // The old core goes before the new one is built. Assigning straight away would construct the
    // second while the first still exists, and the class has a single ms_pInstance.
    core.reset();
    CountingParts counting;
    core = std::make_unique<CRenderCore>(&counting);
    ASSERT_TRUE(core->Initialize(Settings()));
    core->Update(Frame(first));
    core->Update(Frame(first));
    ASSERT_NE(counting.buffers->counting, nullptr);
    // Two frames of one map count as one change, from no map to the first. The second frame must
    // find its map already current and leave the cache alone.
    EXPECT_EQ(counting.buffers->counting->resets, 1);
    core->Update(Frame(second));
    EXPECT_EQ(counting.buffers->counting->resets, 2);
    // The core was given a pointer to the local parts object but is itself a member of the
    // fixture. It has to go here, before the parts leave scope.
    core.reset();
}

TEST_F(TerrainTest, TheGridOutlinesEveryCellAndTheBorderInRed)
{
    Map* map = LoadField();
    SFrameDescription frame = Frame(map);
    frame.mapGeometry.visiblePatches = {PatchAt(*map, 0, 0)};
    frame.mapGeometry.showTerrain = 0;
    frame.mapGeometry.showGrid = 1;
    core->Update(frame);
    Render().calls.clear();
    parts.geometry->Pass1();
    std::vector<std::string> lines;
    for (const std::string& draw : Render().CallsStartingWith("DrawIndexedPrimitive 2 ")) {
        std::istringstream words(draw.substr(std::strlen("DrawIndexedPrimitive 2 ")));
        // The numbers follow the order of the arguments of DrawIndexedPrimitive: base vertex,
        // lowest index, vertex count, first index, primitive count. Only the two counts are kept,
        // since the offsets depend on where the buffers place the data.
        std::uint32_t base = 0, min = 0, count = 0, start = 0, primitives = 0;
        words >> base >> min >> count >> start >> primitives;
        lines.push_back(std::to_string(count) + " " + std::to_string(primitives));
    }
    // A patch is 16 x 16 cells with four vertices each, which makes 1024 vertices. Four edges for
    // each of the 256 cells give 1024 lines, and the border has 4 x 16 = 64.
    EXPECT_THAT(lines, ElementsAre("1024 1024", "1024 64"));
}

TEST_F(TerrainTest, HighlightsOfOneCellAddOverOneAnotherAndCellsInNoLeafAreDropped)
{
    Map* map = LoadField();
    // Cell numbers count along rows of 64, so 65 is row 1, column 1. Inside its 16-cell-wide patch
    // the same cell is 1 x 16 + 1 = 17, the number that the sets below hold.
    map->SetMarkedCells({65});
    SFrameDescription frame = Frame(map);
    frame.mapGeometry.visiblePatches = {PatchAt(*map, 0, 0)};
    frame.mapGeometry.showTerrain = 0;
    frame.mapGeometry.showMapCells = 1;
    // The map has 64 * 64 = 4096 cells, so 4099 belongs to no patch. It has to vanish from the set
    // instead of appearing under some other patch.
    frame.mapGeometry.selectedCells = {65, 64 * 64 + 3};  // cell (1, 1); one past the map
    frame.mapGeometry.warnedCells = {65};
    frame.mapGeometry.colouredCells[0xFF00FF00u] = {65, 80};  // (1, 1), (16, 1): the next patch
    core->Update(frame);
    const std::uint32_t patch = PatchAt(*map, 0, 0);
    using Cells = CGeometryRenderer::CellSet;
    EXPECT_EQ(parts.geometry->GetWhiteCells(), (Cells{{patch, {17}}}));
    EXPECT_EQ(parts.geometry->GetMapCells(), (Cells{{patch, {17}}}));
    EXPECT_EQ(parts.geometry->GetRedCells(), (Cells{{patch, {17}}}));
    // Cell 80 is row 1, column 16, just over the edge of the first patch, so the colour is filed
    // under two patches. The second is not among the visible ones, which is why only one green
    // draw follows.
    ASSERT_EQ(parts.geometry->GetColouredCells().size(), 2u);
    EXPECT_EQ(parts.geometry->GetColouredCells().at(patch).at(0xFF00FF00u), std::vector<std::uint32_t>{17});

    Render().calls.clear();
    parts.geometry->Pass1();
    // White, blue, red and green: four additive draws of two triangles over the patch's vertices.
    EXPECT_EQ(Render().CallsStartingWith("DrawIndexedPrimitive 4 ").size(), 4u);
    EXPECT_THAT(Render().calls, Contains("SetRenderState " + std::to_string(Platform::D3DRS_DESTBLEND) + " " +
                                         std::to_string(Platform::D3DBLEND_ONE)));
    // Lowest index 0 and 1024 vertices: each highlight names the whole vertex range of the patch,
    // and its indices alone pick out the cell.
    for (const std::string& draw : Render().CallsStartingWith("DrawIndexedPrimitive 4 "))
        EXPECT_THAT(draw, HasSubstr(" 0 1024 ")) << draw;
}

TEST_F(TerrainTest, TheTriangleCountIsPublishedOnlyWithTheStatisticsSwitch)
{
    core->Update(Frame(LoadField()));
    parts.geometry->Pass1();
    EXPECT_EQ(Info("[R]Geometry triangle count"), "");
    Run("rc_renderinfo 1");
    // The figure is written during the pass, so turning the switch on is not enough; another pass
    // has to run before it can be read.
    parts.geometry->Pass1();
    EXPECT_EQ(Info("[R]Geometry triangle count"), std::to_string(parts.geometry->GetTriangleCount() / 3));
    EXPECT_NE(parts.geometry->GetTriangleCount(), 0u);
}

// ---- Water ----

class WaterTest : public SurfaceTest {
protected:
    // Reads the colour back from the effect, so it shows what the last water pass left there. Call
    // it after Pass2, not just after Update.
    Vector4 WaterColor()
    {
        Vector4 color;
        EffectWrapper& effect = *core->GetEffects()->GetEffect(kEffectGeoEnvWater);
        effect.GetEffect()->GetValue(effect.GetHandle(45), &color, sizeof(color));
        return color;
    }
};

TEST_F(WaterTest, AKindIsReflectiveOnlyWithPixelShadersTheSwitchAndItsFlag)
{
    Map* map = LoadField("field", "time 100\nbump 1\n");
    const auto* lake = map->GetWaterUnit(10, 10);
    ASSERT_NE(lake, nullptr);
    // The capabilities are handed out as const. Casting that away changes the manager's own
    // record, and the change stays in force for the rest of the test.
    DeviceCapabilities& caps = const_cast<DeviceCapabilities&>(core->GetDxMgr()->GetCaps());
    struct Case {
        bool shaders;
        std::uint8_t envWater;
        bool reflective;
    };
    // The first case has all conditions met; each of the others takes away one. The flag of the
    // kind itself comes from "bump 1" in the map.
    for (const Case& c : {Case{true, 1, true}, Case{false, 1, false}, Case{true, 0, false}}) {
        caps.pixelShader11 = c.shaders;
        core->GetDxMgr()->GetSwitches().envWater = c.envWater;
        EXPECT_EQ(parts.water->IsReflective(*lake), c.reflective) << c.shaders << " " << int{c.envWater};
    }
    // With the switch off every kind is plain water, drawn opaque with "WaterFx" in one draw.
    core->Update(Frame(map));
    // This half relies on the last case of the loop, which left the shaders on and the switch at
    // 0.
    EXPECT_TRUE(parts.water->GetReflectiveBatches().empty());
    ASSERT_EQ(parts.water->GetPlainBatches().size(), 1u);
    // Two triangles for each cell: 6 x 2 = 12. Both patches hold the same kind of water, so they
    // share one batch and one draw.
    EXPECT_EQ(parts.water->GetPlainBatches().begin()->second.triangles, 12u);  // 6 cells over 2 patches
    Render().calls.clear();
    parts.water->Pass2();
    const std::string fx = EffectName(kEffectGeoEnvWater);
    EXPECT_THAT(Render().CallsStartingWith("SetTechnique " + fx), Contains("SetTechnique " + fx + " WaterFx"));
    EXPECT_THAT(Render().CallsStartingWith("DrawPrimitive "), ElementsAre(::testing::EndsWith(" 12")));
    EXPECT_EQ(WaterColor(), (Vector4{1, 1, 1, 1}));

    core->GetDxMgr()->GetSwitches().envWater = 1;
    caps.pixelShader11 = true;
    core->Update(Frame(map));
    EXPECT_EQ(parts.water->GetReflectiveBatches().size(), 1u);
    parts.water->Pass2();
    // Reflective water is drawn with an alpha of 0.3, where the plain water above had 1.
    EXPECT_EQ(WaterColor(), (Vector4{1, 1, 1, 0.3f}));
}

TEST_F(WaterTest, TheBumpAnimationAndThePlainTexturesFollowTheGameTime)
{
    EXPECT_EQ(CGeoWaterRenderer::BumpFrame(1000), 11u);
    EXPECT_EQ(CGeoWaterRenderer::BumpFrame(1440), 0u);
    // At 0.1 a second, steady growth would reach 32 after 320000 ms. The exact zeros expected
    // below show that the offset wraps at that point.
    EXPECT_FLOAT_EQ(CGeoWaterRenderer::BumpOffset(1000), 0.1f);
    EXPECT_EQ(CGeoWaterRenderer::BumpOffset(320000), 0.0f);
    EXPECT_EQ(CGeoWaterRenderer::BumpOffset(640000), 0.0f);

    // A kind without textures or without a frame time draws with its first texture, or none.
    Write("Texture/water/a.dds", "a");
    Write("Texture/water/b.dds", "b");
    Map* map = LoadField("animated", "texture 2 water/a.dds water/b.dds\ntime 100\n");
    const auto& lake = *map->GetWaterUnit(10, 10);
    ASSERT_EQ(lake.GetTextures().size(), 2u);
    // 150 / 100 is frame 1, hence the second texture; 250 / 100 is frame 2, which wraps to the
    // first because there are two.
    EXPECT_EQ(CGeoWaterRenderer::PlainTexture(lake, 150), lake.GetTextures()[1]);
    EXPECT_EQ(CGeoWaterRenderer::PlainTexture(lake, 250), lake.GetTextures()[0]);
    Map* still = LoadField("still", "texture 1 water/a.dds\n");
    EXPECT_EQ(CGeoWaterRenderer::PlainTexture(*still->GetWaterUnit(10, 10), 12345),
              still->GetWaterUnit(10, 10)->GetTextures()[0]);
    Map* bare = LoadField("bare", "time 0\n");
    // No textures and a frame time of 0: the answer has to be null, with neither a division by the
    // time nor an access to the empty list.
    EXPECT_EQ(CGeoWaterRenderer::PlainTexture(*bare->GetWaterUnit(10, 10), 12345), nullptr);
}

TEST_F(WaterTest, WavesMakeFoamOnlyOverWaterInsideTheMap)
{
    Map* map = LoadField();
    SFrameDescription frame = Frame(map);
    frame.mapGeometry.waves = {{30.5f, 2.0f, 30.5f, 1.0f, 1.0f}};  // centred on a dry cell
    core->Update(frame);
    EXPECT_TRUE(parts.water->GetWaveQuads().empty());

    // Centre (10.5, 10.5), level 2, radius 3, strength 0.5. The square reaches from 7.5 to 13.5,
    // which is how cells 7 to 13 come to be asked on both axes.
    frame.mapGeometry.waves = {{10.5f, 2.0f, 10.5f, 3.0f, 0.5f}};
    core->Update(frame);
    // Cells 7..13 x 7..13 are asked; only the six water cells have water at the level.
    EXPECT_EQ(parts.water->GetWaveQuads().size(), 6u);
    const auto& quad = parts.water->GetWaveQuads().front();
    EXPECT_EQ(quad.vertices[0].x, 10.0f);
    EXPECT_EQ(quad.vertices[0].y, 2.0f);
    // The wave's square is mapped to 0..1 with the centre at 0.5: -0.5 / 3 + 1 = 0.8333, halved
    // 0.4167. The v axis runs the other way, so the same distance gives 0.5833.
    EXPECT_FLOAT_EQ(quad.vertices[0].u, ((10.0f - 10.5f) / 3.0f + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(quad.vertices[0].v, (1.0f - (10.0f - 10.5f) / 3.0f) * 0.5f);
    // The strength becomes the alpha byte: 0.5 x 255 = 127.5 has to come out as 128, not cut down
    // to 127.
    EXPECT_EQ(quad.vertices[0].color >> 24, 128u);
    Render().calls.clear();
    parts.water->Pass2();
    // One draw for the water itself, then one for each foam quad.
    EXPECT_EQ(Render().CallsStartingWith("DrawPrimitive 4 ").size(), 1u + 6u);
    parts.water->EndFrame();
    EXPECT_TRUE(parts.water->GetWaveQuads().empty());

    // At the map's corner only the cells inside it are asked.
    Map* corner = LoadField("corner");
    // Borrows the lake's water for the four cells at the origin. The cell lists are row by row
    // with 64 to a row, so row 1 starts at index 64.
    for (std::uint32_t row = 0; row < 2; ++row) {
        for (std::uint32_t col = 0; col < 2; ++col)
            corner->GetMapStock().vecWater[row * 64 + col] = corner->GetWaterUnit(10, 10);
    }
    // The height has to match the wave's level of 2, otherwise the cells would hold water and
    // still give no foam.
    std::fill(corner->GetMapStock().vecWaterHeight.begin(), corner->GetMapStock().vecWaterHeight.begin() + 2, 2.0f);
    std::fill(corner->GetMapStock().vecWaterHeight.begin() + 64, corner->GetMapStock().vecWaterHeight.begin() + 66, 2.0f);
    frame = Frame(corner);
    // Radius 1.5 around 0.2 reaches from -1.3 to 1.7. Cells with negative coordinates drop out and
    // 0 and 1 remain on each axis, so 2 x 2 = 4 quads.
    frame.mapGeometry.waves = {{0.2f, 2.0f, 0.2f, 1.5f, 1.0f}};
    core->Update(frame);
    EXPECT_EQ(parts.water->GetWaveQuads().size(), 4u);
}

TEST_F(WaterTest, ABatchTooLargeForTheDynamicBufferIsSkipped)
{
    Map* map = LoadField();
    const std::uint32_t patch = PatchAt(*map, 10, 10);
    auto& surface = map->GetNode(patch)->mapWater.begin()->second;
    // At 24 bytes a vertex, 87384 vertices take 2097216 bytes, 64 more than 0x200000. The later
    // size, 87381 vertices, takes 2097144 and just fits.
    surface.vecVertex.resize(29128 * 3);  // 0x200000 bytes and a little more
    SFrameDescription frame = Frame(map);
    // The lake lies over two patches. With one of them visible, the batch holds the vertices of
    // this surface alone, so the resize decides its exact size.
    frame.mapGeometry.visiblePatches = {patch};
    core->Update(frame);
    Render().calls.clear();
    parts.water->Pass2();
    EXPECT_TRUE(Render().CallsStartingWith("DrawPrimitive").empty());
    // One triangle fewer and the batch is drawn again, so the skip above is a matter of size and
    // leaves nothing blocked for later frames.
    surface.vecVertex.resize(29127 * 3);
    core->Update(frame);
    parts.water->Pass2();
    EXPECT_EQ(Render().CallsStartingWith("DrawPrimitive").size(), 1u);
}

// ---- Object grid ----

TEST_F(TerrainTest, TheObjectGridDrawsItsLinesAndCellsOnlyWhileVisible)
{
    SFrameDescription frame;
    frame.objectGrid.cells = {{1, 2}, {-3, 4}};
    core->Update(frame);
    Render().calls.clear();
    parts.grid->Pass1();
    EXPECT_TRUE(Render().calls.empty());

    frame.objectGrid.visible = 1;
    core->Update(frame);
    Render().calls.clear();
    parts.grid->Pass1();
    std::vector<std::string> draws = Render().CallsStartingWith("DrawPrimitive ");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].rfind("DrawPrimitive 2 ", 0), 0u);
    EXPECT_THAT(draws[0], ::testing::EndsWith(" 34"));
    EXPECT_EQ(draws[1].rfind("DrawPrimitive 4 ", 0), 0u);
    // Two cells with two triangles each. The draw before it, of primitive type 2, holds the lines.
    EXPECT_THAT(draws[1], ::testing::EndsWith(" 4"));
    parts.grid->EndFrame();
    // The end of the frame clears both the flag and the cells, so a grid that should stay on
    // screen has to be supplied with every frame.
    EXPECT_EQ(parts.grid->GetGrid().visible, 0);
    EXPECT_TRUE(parts.grid->GetGrid().cells.empty());
}

} // namespace TerrainTesting
