// The map decals and the bounding boxes on the recording device.

#include <cmath>

#include "module/system/math/math_util.h"
#include "share/collision/facade.h"
#include "surfaces_fixture.h"

namespace OverlayTesting {

using ::testing::ElementsAre;
using Key = CGeoEffectRenderer::BatchKey;

// A collision facade whose ground stands at a height the test sets.
class GroundFacade final : public Framework::Collision::Facade::Provider {
public:
    // The position is ignored, so the ground has the same height everywhere on the map.
    float GetHeight(const Framework::Collision::GroundPosition&) override { return height; }
    float height = 0.0f;
};

// Puts one set of decals at a time through the core and reads back the batches that the decal
// renderer built from them.
class DecalTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        // The base is set up before the map and the texture are loaded, and TearDown goes the
        // other way round.
        SurfaceTest::SetUp();
        map = LoadField();
        texture = Framework::ResManager::LoadTexture("decal.dds");
    }
    void TearDown() override
    {
        // The texture goes back to the repository before the base fixture is taken down. It is
        // null if loading failed or was never reached.
        if (texture != nullptr)
            Framework::ResManager::IResource::IRepository::ms_pInstance->Release(texture);
        SurfaceTest::TearDown();
    }

    // The batches of a frame with the decals.
    const std::map<Key, CGeoEffectRenderer::Batch>& Decals(const std::vector<SDecalInstance>& decals)
    {
        // Each call starts from a new frame description, so no decal carries over. The result
        // refers to the renderer's own map, which the next call or EndFrame changes, so read one
        // result before asking for another.
        SFrameDescription frame = Frame(map);
        frame.decals = decals;
        core->Update(frame);
        return parts.decals->GetBatches();
    }

    GroundFacade facade;
    Map* map = nullptr;
    TextureKey texture = nullptr;
};

TEST_F(DecalTest, ADecalCoversTheCellsUnderItsSquareOnTheVertexHeights)
{
    struct Case {
        SDecalInstance decal;
        std::size_t cells;  // 0: left out
    };
    // Both edges of the square are rounded down to a cell, and both cells count. A centre of 10
    // with radius 1 spans 9 to 11 and so takes rows 9, 10 and 11. Cells outside 0..63 are then cut
    // off.
    const Case cases[] = {
        {{10, 10, 0.05f}, 0},          // too small
        {{-0.5f, 10, 1}, 0},           // before the map
        {{65.5f, 10, 1}, 0},           // beyond one cell past the far side
        {{0.2f, 10, 1}, 2 * 3},        // columns 0..1, rows 9..11
        {{64.5f, 10, 1}, 1 * 3},       // one cell past the far side still counts, on the map's cells
        {{64.5f, 10, 0.5f}, 0},        // nothing of it on the map
        {{10, 65, 1.5f}, 4 * 1},       // columns 8..11, row 63
        {{32, 32, 1e30f}, 64 * 64},    // the whole map, however large the square
    };
    for (const Case& c : cases) {
        const auto& batches = Decals({c.decal});
        // A decal that is left out must not leave an empty batch behind either.
        if (c.cells == 0) {
            EXPECT_TRUE(batches.empty()) << c.decal.x << " " << c.decal.radius;
            continue;
        }
        // Stops here on a wrong count, because begin() of an empty map must not be dereferenced.
        ASSERT_EQ(batches.size(), 1u);
        const auto& batch = batches.begin()->second;
        // Cells share no vertices: each brings four corners and two triangles, so 2 * 3 cells give
        // 24 vertices and 36 indices.
        EXPECT_EQ(batch.vertices.size(), c.cells * 4) << c.decal.x;
        EXPECT_EQ(batch.indices.size(), c.cells * 6) << c.decal.x;
    }
    const auto& batch = Decals({{0.2f, 10, 1}}).begin()->second;
    // The start values lie outside the map, so the first vertex replaces both.
    float lowest = 100, highest = -100;
    for (const auto& vertex : batch.vertices) {
        lowest = std::min(lowest, vertex.x);
        highest = std::max(highest, vertex.x);
        // The vertices stand on whole coordinates, so the casts lose nothing. The facade's ground
        // is at 0 here and does not lift them.
        EXPECT_EQ(vertex.y, map->GetVertexHeight(static_cast<std::uint32_t>(vertex.x), static_cast<std::uint32_t>(vertex.z)));
    }
    // The square runs from -0.8 to 1.2 and so takes columns 0 and 1, whose corners reach from 0 to
    // 2. The decal is not cut at its own edge.
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 2.0f);
    // The first two cells: two triangles along the diagonal 0-2, then the same pattern moved on by
    // four vertices.
    EXPECT_THAT(std::vector<std::uint16_t>(batch.indices.begin(), batch.indices.begin() + 12),
                ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));
}

TEST_F(DecalTest, ADecalAtTheFarSidesLiesOnlyOnTheMapsVertices)
{
    // All four squares reach past x or z = 64. The first spans 62.3 to 65.3 and keeps only cells
    // 62 and 63. The last has its centre at 65, the furthest that still counts.
    for (const SDecalInstance& decal : {SDecalInstance{63.8f, 63.8f, 1.5f}, SDecalInstance{64.9f, 30, 2},
                                        SDecalInstance{30, 64.9f, 2}, SDecalInstance{65, 65, 1.2f}}) {
        const auto& batches = Decals({decal});
        ASSERT_EQ(batches.size(), 1u) << decal.x << " " << decal.z;
        for (const auto& vertex : batches.begin()->second.vertices) {
            // These assertions end the test before the map is asked for the height of a vertex
            // past its last one, 64.
            ASSERT_LE(vertex.x, 64.0f) << decal.x << " " << decal.z;
            ASSERT_LE(vertex.z, 64.0f) << decal.x << " " << decal.z;
            EXPECT_EQ(vertex.y,
                      map->GetVertexHeight(static_cast<std::uint32_t>(vertex.x), static_cast<std::uint32_t>(vertex.z)));
        }
    }
}

TEST_F(DecalTest, ADecalOnABridgeLiesFlatJustAboveIt)
{
    facade.height = 5.0f;  // above every terrain height of the field
    // The facade's ground wins over the lower terrain, and the decal lies 0.01 above it to give
    // 5.01.
    const auto& batch = Decals({{20.5f, 20.5f, 2}}).begin()->second;
    // Without this check the loop below would pass on an empty batch.
    ASSERT_FALSE(batch.vertices.empty());
    for (const auto& vertex : batch.vertices)
        EXPECT_FLOAT_EQ(vertex.y, 5.01f);
}

TEST_F(DecalTest, TheAngleTurnsTheTextureAboutTheCentre)
{
    // The vertex at (11, 10), half the side east of the centre (10, 10).
    const auto uvAt = [&](float angle) {
        // Cells that meet at this point each have their own vertex there; the first one found is
        // used.
        for (const auto& vertex : Decals({{10, 10, 1, nullptr, angle}}).begin()->second.vertices) {
            if (vertex.x == 11 && vertex.z == 10)
                return std::pair{vertex.u, vertex.v};
        }
        // Lies outside the expected coordinates, so a missing vertex fails the checks below.
        return std::pair{-1.0f, -1.0f};
    };
    // The offset of 1 is half of the side of 2, so u = 0.5 + 0.5 = 1, while v stays in the middle
    // at 0.5.
    const auto [u0, v0] = uvAt(0.0f);
    EXPECT_FLOAT_EQ(u0, 1.0f);
    EXPECT_FLOAT_EQ(v0, 0.5f);
    const auto [u1, v1] = uvAt(Math::kHalfPi);
    // A quarter turn moves the offset (0.5, 0) to (0, 0.5). A tolerance is needed because the
    // cosine of a float half pi is not exactly 0.
    EXPECT_NEAR(u1, 0.5f, 1e-6f);
    EXPECT_NEAR(v1, 1.0f, 1e-6f);
}

TEST_F(DecalTest, BatchesAreKeyedByTextureAndBlendAndTheAdditiveOneDrawsFirst)
{
    using namespace Platform;
    // The first and third decal share texture and blend, so they land in one batch although
    // another decal stands between them.
    const auto& batches = Decals({{10, 10, 1, texture, 0, 0xFFFFFFFFu, 1}, {20, 20, 1, texture, 0, 0xFFFFFFFFu, 0},
                                  {30, 30, 1, texture, 0, 0xFFFFFFFFu, 1}});
    ASSERT_EQ(batches.size(), 2u);
    // The map is sorted by key, so for one texture blend 0 comes before blend 1, and drawing
    // follows that order.
    EXPECT_EQ(batches.begin()->first, (Key{texture, 0}));
    // Radius 1 about a whole coordinate covers 3 x 3 = 9 cells of four vertices, here for two
    // decals.
    EXPECT_EQ(batches.at(Key{texture, 1}).vertices.size(), 2u * 9 * 4);

    // The space at the end keeps the prefix from matching a longer state number.
    const std::string destination = "SetRenderState " + std::to_string(D3DRS_DESTBLEND) + " ";
    struct Case {
        bool border;
        std::uint32_t mode;
    };
    for (const Case& c : {Case{true, D3DTADDRESS_BORDER}, Case{false, D3DTADDRESS_CLAMP}}) {
        // Changes the capability on the running device, so that one core can be tested with and
        // without border addressing.
        const_cast<DeviceCapabilities&>(core->GetDxMgr()->GetCaps()).borderAddressing = c.border;
        // Both rounds start from the same blend setting. The log is emptied afterwards, so that
        // this call is not counted.
        core->GetDxMgr()->SetBlendMode(0, D3DBLEND_ONE, D3DBLEND_ZERO);
        Render().calls.clear();
        parts.decals->Pass2();
        EXPECT_THAT(Render().CallsStartingWith(destination),
                    ElementsAre(destination + std::to_string(D3DBLEND_ONE), destination + std::to_string(D3DBLEND_INVSRCALPHA)));
        EXPECT_EQ(Render().CallsStartingWith("DrawIndexedPrimitive 4 ").size(), 2u);
        const std::string address = "SetSamplerState 0 " + std::to_string(D3DSAMP_ADDRESSU) + " ";
        EXPECT_EQ(Render().CallsStartingWith(address).front(), address + std::to_string(c.mode));
        // The border colour is set only when border addressing is in use.
        EXPECT_EQ(Render().CallsStartingWith("SetSamplerState 0 " + std::to_string(D3DSAMP_BORDERCOLOR)).size(),
                  c.border ? 1u : 0u);
    }
    EXPECT_EQ(Info("[R]GeoDecal triangle count"), "");
    Run("rc_renderinfo 1");
    parts.decals->Pass2();
    // Three decals of 9 cells with two triangles each give 54. Drawing does not use up the
    // batches; EndFrame empties them.
    EXPECT_EQ(Info("[R]GeoDecal triangle count"), std::to_string(2 * 9 * 2 + 9 * 2));
    parts.decals->EndFrame();
    EXPECT_TRUE(parts.decals->GetBatches().empty());
}

TEST_F(DecalTest, ADecalThatWouldCarryItsBatchPastSixteenBitIndicesIsLeftOut)
{
    // Each decal covers the whole 64 x 64 map: four of them fill the 65,536 vertices exactly, a
    // fifth would need 81,920.
    const SDecalInstance whole{32, 32, 63};
    // One decal brings 64 * 64 * 4 = 16,384 vertices. After four, the highest index is 65,535, and
    // the fifth is dropped whole instead of opening a second batch.
    const auto& batches = Decals({whole, whole, whole, whole, whole});
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches.begin()->second.vertices.size(), 4u * 64 * 64 * 4);
}

TEST_F(SurfaceTest, ABoxIsOutlinedByItsFacesAroundItsCentreWhileTheSwitchIsOn)
{
    SFrameDescription frame;
    // Three axes, the half extents, the centre and the colour as ARGB.
    frame.boxes = {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 2, 3}, {0, 5, 0}, 0xFF00FF00u}};
    core->Update(frame);
    // The switch is read during Update, so the box must be handed over again once it is on.
    EXPECT_TRUE(parts.boxes->GetEntries().empty());
    Run("rc_obb 1");
    core->Update(frame);
    ASSERT_EQ(parts.boxes->GetEntries().size(), 1u);
    const COBBRenderer::Entry& entry = parts.boxes->GetEntries().front();
    // Six faces with four corners each give 24 vertices; four edges per face with two indices each
    // give 48. Edges where two faces meet are therefore stored twice.
    EXPECT_EQ(entry.vertices.size(), 24u);
    EXPECT_EQ(entry.indices.size(), 48u);
    Platform::Vector3 low{100, 100, 100}, high{-100, -100, -100};
    for (const auto& vertex : entry.vertices) {
        const Platform::Vector4 at = Platform::Vec3Transform(vertex.position, entry.world);
        low = {std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z)};
    }
    // The centre (0, 5, 0) minus and plus the half extents (1, 2, 3).
    EXPECT_EQ(low, (Platform::Vector3{-1, 3, -3}));
    EXPECT_EQ(high, (Platform::Vector3{1, 7, 3}));
    EXPECT_EQ(entry.color, (Platform::Vector4{0, 1, 0, 1}));
    // Every edge of a face joins two corners of that face.
    for (std::size_t i = 0; i < entry.indices.size(); i += 2)
        EXPECT_EQ(entry.indices[i] / 4, entry.indices[i + 1] / 4);

    Render().calls.clear();
    parts.boxes->Pass2();
    const std::vector<std::string> draws = Render().CallsStartingWith("DrawIndexedPrimitive ");
    ASSERT_EQ(draws.size(), 1u);
    // Primitive type 2 is a line list, so the 48 indices make 24 lines.
    EXPECT_EQ(draws[0].rfind("DrawIndexedPrimitive 2 ", 0), 0u);
    EXPECT_THAT(draws[0], ::testing::EndsWith(" 24"));
    parts.boxes->EndFrame();
    EXPECT_TRUE(parts.boxes->GetEntries().empty());
}

} // namespace OverlayTesting
