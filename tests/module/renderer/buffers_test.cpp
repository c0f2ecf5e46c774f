// The shared dynamic buffer pair, the static pair's checks, and the mesh and patch caches on the
// recording device.

#include <memory>
#include <string>
#include <vector>

#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/basebuffer.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/message/meshmsg.h"
#include "module/resmanager/resource/units/mesh.h"
#include "renderer_fixture.h"

namespace BufferTesting {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Framework::ResManager::Resource::Units::MeshSubset;
using Framework::ResManager::Resource::Units::Map;

class BufferTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        core = std::make_unique<CRenderCore>();
        ASSERT_TRUE(core->Initialize(Settings()));
        buffers = core->GetGeometryBufferManager();
        normal = buffers->GetNormalBuffer();
        Render().calls.clear();
    }

    void TearDown() override
    {
        core.reset();
        RendererTest::TearDown();
    }

    // The log's lines from the prefix on since the last call.
    std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> calls = Render().CallsStartingWith(prefix);
        Render().calls.clear();
        return calls;
    }

    // Locks, writes and unlocks bytes of vertices of the size; the first vertex.
    std::uint32_t Append(std::uint32_t vertexSize, std::uint32_t bytes)
    {
        if (!normal->HasRoom(vertexSize, bytes))
            normal->ResetVertices();
        const std::uint32_t first = normal->LockVertices(vertexSize, bytes);
        const std::vector<std::uint8_t> data(bytes, 7);
        normal->WriteVertices(bytes, data.data());
        normal->UnlockVertices();
        return first;
    }

    std::unique_ptr<CRenderCore> core;
    GeometryBufferManager* buffers = nullptr;
    CNormalBuffer* normal = nullptr;
};

TEST_F(BufferTest, TheDynamicPairAlignsAppendsAndDiscardsWhenItStartsAgain)
{
    constexpr std::uint32_t kCapacity = CNormalBuffer::kVertexBytes;
    EXPECT_EQ(normal->GetVertexCapacity(), kCapacity);
    EXPECT_EQ(Append(1, 30), 0u);
    // From offset 30, vertices of 28 bytes start at 56: 26 bytes of alignment, and the room is
    // strictly below the capacity.
    EXPECT_TRUE(normal->HasRoom(28, 112));
    EXPECT_TRUE(normal->HasRoom(28, kCapacity - 57));
    EXPECT_FALSE(normal->HasRoom(28, kCapacity - 56));
    Calls("");
    EXPECT_EQ(normal->LockVertices(28, 112), 2u);
    EXPECT_EQ(normal->LockVertices(28, 112), CBaseBuffer::kFailed);  // one lock at a time
    normal->UnlockVertices();
    // A lock of 0 bytes is the rest of the buffer.
    EXPECT_EQ(normal->LockVertices(4, 0), 14u);
    normal->UnlockVertices();
    EXPECT_THAT(Calls("Lock"), ElementsAre("Lock vertexbuffer1 56 112 1000",
                                            "Lock vertexbuffer1 56 " + std::to_string(kCapacity - 56) + " 1000"));

    // The first lock after a reset discards from 0; the next ones append.
    normal->ResetVertices();
    EXPECT_EQ(Append(24, 96), 0u);
    EXPECT_EQ(Append(24, 48), 4u);
    EXPECT_THAT(Calls("Lock"), ElementsAre("Lock vertexbuffer1 0 96 2000", "Lock vertexbuffer1 96 48 1000"));
    // A write larger than the whole buffer is refused even when it starts again.
    normal->ResetVertices();
    EXPECT_EQ(normal->LockVertices(4, kCapacity + 4), CBaseBuffer::kFailed);
    EXPECT_EQ(normal->WriteVertices(4, "abcd"), CBaseBuffer::kFailed);  // nothing is locked
    EXPECT_THAT(Calls("Lock"), IsEmpty());

    // Indices likewise, two bytes each.
    normal->ResetIndices();
    EXPECT_EQ(normal->LockIndices(12), 0u);
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(normal->WriteIndices(6, indices), 0u);
    EXPECT_EQ(normal->WriteIndices(1, indices), CBaseBuffer::kFailed);  // beyond the lock
    normal->UnlockIndices();
    EXPECT_EQ(normal->LockIndices(4), 6u);
    normal->UnlockIndices();
    EXPECT_THAT(Calls("Lock"), ElementsAre("Lock indexbuffer2 0 12 2000", "Lock indexbuffer2 12 4 1000"));
}

TEST_F(BufferTest, TheStaticPairsChecksStopAtTheirTexts)
{
    IRenderDevice& device = *core->GetDxMgr()->GetDevice();
    const std::uint16_t indices[2] = {0, 1};
    struct Case {
        const char* check;
        void (*run)(CStaticBuffer&, const std::uint16_t*);
    };
    const Case cases[] = {
        {"m_pVertexBuffer", [](CStaticBuffer& b, const std::uint16_t*) { b.WriteVertices(4, "abcd"); }},
        {"m_pIndexBuffer", [](CStaticBuffer& b, const std::uint16_t* i) { b.WriteIndices(2, i); }},
        {"m_pVertexBuffer == NULL",
         [](CStaticBuffer& b, const std::uint16_t*) {
             b.CreateSized(16, 8);
             b.CreateSized(16, 8);
         }},
        {"WINFALSE == ::IsBadReadPtr( pData, dwSize )",
         [](CStaticBuffer& b, const std::uint16_t*) {
             b.CreateSized(16, 8);
             b.WriteVertices(4, nullptr);
         }},
        {"WINFALSE == ::IsBadReadPtr( pIndices, sizeof(WORD)*dwNumIndex )",
         [](CStaticBuffer& b, const std::uint16_t*) {
             b.CreateSized(16, 8);
             b.LockIndices(0);
             b.WriteIndices(2, nullptr);
         }},
        {"m_pLockedIB",
         [](CStaticBuffer& b, const std::uint16_t* i) {
             b.CreateSized(16, 8);
             b.WriteIndices(2, i);
         }},
        {"m_pLockedVB == NULL",
         [](CStaticBuffer& b, const std::uint16_t*) {
             b.CreateSized(16, 8);
             b.LockVertices(4, 0);
             b.LockVertices(4, 0);
             b.UnlockVertices();
         }},
    };
    for (const Case& c : cases) {
        traps.clear();
        {
            CStaticBuffer buffer(device, 0);
            c.run(buffer, indices);
        }
        EXPECT_THAT(traps, ElementsAre(c.check)) << c.check;
    }
    // Deleted while its vertices are locked.
    traps.clear();
    {
        CStaticBuffer buffer(device, 0);
        buffer.CreateSized(16, 8);
        buffer.LockVertices(4, 0);
    }
    EXPECT_THAT(traps, ElementsAre("m_pLockedVB == NULL"));

    // Filled as meant: vertices with a lock each, indices into one lock.
    traps.clear();
    CStaticBuffer buffer(device, 5);
    buffer.CreateSized(16, 8);
    EXPECT_EQ(buffer.WriteVertices(8, "abcdefgh"), 0u);
    EXPECT_EQ(buffer.WriteVertices(8, "ijklmnop"), 8u);
    EXPECT_EQ(buffer.LockIndices(0), 0u);
    EXPECT_EQ(buffer.WriteIndices(2, indices), 0u);
    EXPECT_EQ(buffer.WriteIndices(2, indices), 4u);
    buffer.UnlockIndices();
    EXPECT_THAT(traps, IsEmpty());
}

// A mesh of vertexCount vertices and two groups of indices.
MeshSubset Mesh(std::size_t vertexCount)
{
    MeshSubset mesh;
    mesh.vecVertex.resize(vertexCount);
    mesh.vecGroup.resize(2);
    mesh.vecGroup[0].vecIndex = {0, 1, 2};
    mesh.vecGroup[1].vecIndex = {2, 1, 0};
    mesh.dwIndexCount = 6;
    return mesh;
}

TEST_F(BufferTest, AMeshIsUploadedOnceAndAVertexWrapKeepsItsIndices)
{
    IMeshBuffer& meshes = *buffers->GetMeshBuffers();
    const MeshSubset first = Mesh(10), second = Mesh(20);
    IMeshBuffer::Placement placed = meshes.Place(&first);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(placed.firstVertex, 0u);
    EXPECT_EQ(placed.firstIndex, 0u);
    placed = meshes.Place(&second);
    EXPECT_EQ(placed.firstVertex, 10u);
    EXPECT_EQ(placed.firstIndex, 6u);
    EXPECT_THAT(Calls("Lock"), ElementsAre("Lock vertexbuffer3 0 560 1000", "Lock indexbuffer4 0 12 1000",
                                            "Lock vertexbuffer3 560 1120 1000", "Lock indexbuffer4 12 12 1000"));
    placed = meshes.Place(&first);
    EXPECT_EQ(placed.firstVertex, 0u);
    EXPECT_THAT(Calls("Lock"), IsEmpty());

    // A mesh that does not fit behind the others wraps the vertex buffer: the first mesh's
    // vertices go again at its next placement, its indices stay where they are.
    const MeshSubset large = Mesh(BufferCache::kVertexBytes / 56 - 20);
    placed = meshes.Place(&large);
    EXPECT_EQ(placed.firstVertex, 0u);
    EXPECT_EQ(placed.firstIndex, 12u);
    Calls("");
    placed = meshes.Place(&first);
    EXPECT_EQ(placed.firstIndex, 0u);
    EXPECT_THAT(Calls("Lock"), ElementsAre("Lock vertexbuffer3 " + std::to_string(large.vecVertex.size() * 56) +
                                           " 560 1000"));

    // A mesh larger than the buffer cannot be placed.
    const MeshSubset huge = Mesh(BufferCache::kVertexBytes / 56 + 1);
    EXPECT_FALSE(meshes.Place(&huge).placed);

    // A mesh resource that goes takes its meshes out of both caches.
    CMeshResDeletedMsg deleted({&first});
    EXPECT_TRUE(core->OnMessage(&deleted));
    meshes.Place(&first);
    EXPECT_EQ(Calls("Lock").size(), 2u);
}

TEST_F(BufferTest, CachedPatchesBindOnlyWhenAskedAndAResetUploadsThemAgain)
{
    IGeoBuffer& patches = *buffers->GetGeometryBuffers();
    Map::SceneNode patch;
    patch.vecVertex.resize(4);
    patch.mapBatch[{nullptr, nullptr}].vecIndex = {0, 1, 2};
    patch.mapBatch[{reinterpret_cast<Framework::ResManager::Resource::Units::Texture*>(8), nullptr}].vecIndex = {2, 3};
    IGeoBuffer::Placement placed = patches.Place(&patch);
    ASSERT_TRUE(placed.placed);
    EXPECT_THAT(*placed.starts, ElementsAre(0u, 3u));
    EXPECT_THAT(Calls("Set"), ElementsAre("SetStreamSource 0 vertexbuffer5 0 36", "SetIndices indexbuffer6"));
    patches.Place(&patch);
    EXPECT_THAT(Calls("Set"), IsEmpty());
    patches.Rebind();
    patches.Place(&patch);
    patches.Place(&patch);
    EXPECT_THAT(Calls("Set"), ElementsAre("SetStreamSource 0 vertexbuffer5 0 36", "SetIndices indexbuffer6"));
    EXPECT_THAT(Calls("Lock"), IsEmpty());

    patches.Reset();
    placed = patches.Place(&patch);
    EXPECT_EQ(placed.firstVertex, 4u);
    EXPECT_THAT(*placed.starts, ElementsAre(5u, 8u));
    EXPECT_EQ(Calls("Lock").size(), 2u);
}

} // namespace BufferTesting
