// The recording back end of the device layer: what its device keeps of clears and targets.

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/render_recording.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace RecordingRenderTesting {

using namespace Platform;
using ::testing::ElementsAre;

// Gives each test a device with an 8 by 4 back buffer and a 16-bit depth buffer. The test and the
// render system share `state`, through which a test reads the logged calls and live resources and
// chooses which calls fail.
class RecordingRenderTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        system = CreateRecordingRenderSystem(state, kWindow);
        PresentParameters parameters;
        parameters.backBufferWidth = 8;
        parameters.backBufferHeight = 4;
        parameters.backBufferFormat = D3DFMT_X8R8G8B8;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, kWindow, 0, parameters, device), D3D_OK);
    }

    // The colour of the surface's top-left pixel; 0 when it cannot be read.
    static std::uint32_t Pixel(IRenderSurface* surface)
    {
        std::vector<std::uint32_t> pixels;
        return surface->ReadPixels(Rect{0, 0, 1, 1}, pixels) ? pixels[0] : 0;
    }

    // Only a number to hand over: the fixture creates no window for it.
    static constexpr WindowHandle kWindow = 0x77;
    std::shared_ptr<RecordingRender> state = std::make_shared<RecordingRender>();
    std::unique_ptr<IRenderSystem> system;
    // Declared last and so destroyed first, before the system that made it and before the
    // fixture's hold on the state.
    std::unique_ptr<IRenderDevice> device;
};

TEST_F(RecordingRenderTest, ClearsFillTheTargetInUseAndATargetThatGoesIsUnset)
{
    IRenderSurface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, back), D3D_OK);
    EXPECT_EQ(device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00123456u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(back), 0xFF123456u);  // X8R8G8B8 reads opaque

    std::unique_ptr<IRenderTexture> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(0, texture->GetSurfaceLevel(0)), D3D_OK);
    device->Clear(D3DCLEAR_TARGET, 0x80FF0000u, 1.0f, 0);
    // A8R8G8B8 keeps its alpha of 0x80, unlike the back buffer, which the second clear must leave
    // alone.
    EXPECT_EQ(Pixel(texture->GetSurfaceLevel(0)), 0x80FF0000u);
    EXPECT_EQ(Pixel(back), 0xFF123456u);

    // The texture is destroyed while its surface is still the render target. The device has to
    // fall back to the back buffer instead of keeping a dangling pointer.
    texture.reset();
    IRenderSurface* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, target), D3D_OK);
    EXPECT_EQ(target, back);
    EXPECT_EQ(state->liveResources, 0);
}

TEST_F(RecordingRenderTest, AStretchRectCopiesTheNearestPixelsIntoARenderTargetOnly)
{
    IRenderSurface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, back), D3D_OK);
    // One colour all over, so the shrinking copy below gives the same result whatever the filter.
    device->Clear(D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    std::unique_ptr<IRenderTexture> target, plain;
    ASSERT_EQ(device->CreateTexture(4, 2, 0, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target), D3D_OK);
    EXPECT_EQ(target->GetLevelCount(), 1u) << "a render target has one level whatever chain was asked for";
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, plain), D3D_OK);
    const std::uint32_t texels[2] = {0xFFFF0000u, 0xFF0000FFu};
    ASSERT_TRUE(plain->GetSurfaceLevel(0)->WriteTexels(texels, sizeof(texels)));

    ASSERT_EQ(device->StretchRect(back, target->GetSurfaceLevel(0), D3DTEXF_LINEAR), D3D_OK);
    EXPECT_EQ(Pixel(target->GetSurfaceLevel(0)), 0xFF00FF00u);
    // Two pixels are stretched over 4 by 2: columns 0 and 1 take the first, columns 2 and 3 the
    // second, and the single source row fills both rows.
    ASSERT_EQ(device->StretchRect(plain->GetSurfaceLevel(0), target->GetSurfaceLevel(0), D3DTEXF_POINT), D3D_OK);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(target->GetSurfaceLevel(0)->ReadPixels(Rect{0, 0, 4, 2}, pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u,
                                                  0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu}));
    // Refused because the destination was made without the render target usage; the next two calls
    // fail for copying a surface onto itself and for having no source.
    EXPECT_EQ(device->StretchRect(back, plain->GetSurfaceLevel(0), D3DTEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(back, back, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(nullptr, back, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    // The log names the surfaces by role or by texture number and level; the closing 2 is the
    // value of D3DTEXF_LINEAR.
    EXPECT_EQ(state->CallsStartingWith("StretchRect").front(), "StretchRect backbuffer texture1.0 2");
}

TEST_F(RecordingRenderTest, ChosenCallsFailAndAResetWaitsForTheResourcesToGo)
{
    // Makes creation fail for textures of this size, so the next call is refused though its
    // arguments are otherwise ordinary.
    state->failTextureSizes.insert(64);
    std::unique_ptr<IRenderTexture> texture;
    EXPECT_NE(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    // An explicit second level on a render target is refused, whereas asking for 0 levels gives
    // one.
    EXPECT_NE(device->CreateTexture(32, 32, 2, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    ASSERT_EQ(device->CreateTexture(32, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture), D3D_OK);
    // A full chain halves down to a single pixel: 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(texture->GetLevelCount(), 6u);
    // A managed texture lives through resets.
    std::unique_ptr<IRenderTexture> managed;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed), D3D_OK);

    PresentParameters parameters;
    parameters.backBufferWidth = 16;
    parameters.backBufferHeight = 16;
    parameters.backBufferFormat = D3DFMT_X8R8G8B8;
    // The default-pool texture is still alive and blocks the reset. The managed one is alive too
    // but does not count, so releasing the first is enough.
    EXPECT_EQ(device->Reset(parameters), D3DERR_INVALIDCALL);
    texture.reset();
    EXPECT_EQ(device->Reset(parameters), D3D_OK);
    IRenderSurface* depth = nullptr;
    // These parameters ask for no automatic depth buffer, so the one made in SetUp is gone after
    // the reset.
    EXPECT_EQ(device->GetDepthStencilSurface(depth), D3DERR_NOTAVAILABLE);

    state->failBeginScene = true;
    EXPECT_NE(device->BeginScene(), D3D_OK);
    state->presentResult = D3DERR_DEVICELOST;
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    // A reset is logged before it is judged, so the refused attempt leaves two lines and the
    // accepted one a single line. The 22 is the value of D3DFMT_X8R8G8B8.
    EXPECT_THAT(state->CallsStartingWith("Reset"),
                ElementsAre("Reset 16 16 22 0 0", "Reset refused: 1 resources alive", "Reset 16 16 22 0 0"));
}

TEST_F(RecordingRenderTest, AStateThatKeepsNoCallsLogsNoneWhileTheDeviceStillAnswers)
{
    // Creating the device may already have logged calls; clearing them means that whatever is
    // found later comes from this test.
    state->calls.clear();
    state->keepCalls = false;
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->SetRenderState(7, 1), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_TRUE(state->calls.empty());
    state->keepCalls = true;
    EXPECT_EQ(device->SetRenderState(7, 2), D3D_OK);
    // Only the call made after logging was switched back on is there; the earlier ones are not
    // added afterwards.
    EXPECT_THAT(state->calls, ElementsAre("SetRenderState 7 2"));
}

TEST_F(RecordingRenderTest, BuffersKeepTheirBytesAndDrawsThatWouldReadPastThemAreRefused)
{
    std::unique_ptr<IRenderVertexBuffer> vertices;
    std::unique_ptr<IRenderIndexBuffer> indices;
    // 48 bytes are four vertices of 12, and the 12 bytes of the index buffer are six 16-bit
    // indices.
    ASSERT_EQ(device->CreateVertexBuffer(48, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, vertices), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices), D3D_OK);
    void* data = nullptr;
    // A lock of 0 bytes is the rest of the buffer; one lock at a time; none past the end.
    ASSERT_EQ(vertices->Lock(8, 0, data, D3DLOCK_DISCARD), D3D_OK);
    // The first lock is still held, so even a range that does not overlap it is refused.
    EXPECT_EQ(vertices->Lock(0, 4, data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(vertices->Unlock(), D3D_OK);
    EXPECT_EQ(vertices->Unlock(), D3DERR_INVALIDCALL);
    // 40 + 12 = 52, which is past the 48 bytes of the buffer.
    EXPECT_EQ(vertices->Lock(40, 12, data, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(indices->Lock(0, 12, data, 0), D3D_OK);
    // Two triangles sharing the edge between vertices 1 and 2. The highest index, 3, is the last
    // vertex the buffer holds.
    const std::uint16_t written[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(data, written, sizeof(written));
    indices->Unlock();

    // Vertices of 12 bytes (a position); the buffer holds four.
    const VertexElement layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    std::unique_ptr<IRenderVertexDeclaration> declaration;
    ASSERT_EQ(device->CreateVertexDeclaration(layout, declaration), D3D_OK);
    device->SetVertexDeclaration(declaration.get());
    device->SetStreamSource(0, vertices.get(), 0, 12);
    device->SetIndices(indices.get());
    // A strip of 2 triangles reads 2 + 2 = 4 vertices, 0 to 3, which just fits; starting at 1
    // would need vertex 4.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);  // vertex 4
    // After the primitive type come the base vertex, the lowest index, the number of vertices, the
    // first index and the triangle count. The refused calls below each change one part: the base
    // moves index 3 to vertex 4, the declared range leaves out index 0, or the first index leaves
    // too few to read.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL);  // vertex 4
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 1, 3, 0, 2), D3DERR_INVALIDCALL);  // index 0 < 1
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL);  // index 6 of 6
    // Vertices are taken from stream 0 only, so a buffer on stream 1 is refused.
    EXPECT_EQ(device->SetStreamSource(1, vertices.get(), 0, 12), D3DERR_INVALIDCALL);
    device->SetStreamSource(0, vertices.get(), 0, 8);  // narrower than the layout
    // A position of three floats needs 12 bytes, more than the stride of 8, so one vertex would
    // run into the next.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);

    // What goes is unset: a draw without buffer or layout is refused.
    device->SetStreamSource(0, vertices.get(), 0, 12);
    declaration.reset();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    // The format code supplies a layout in place of the destroyed declaration, so the same draw
    // works again.
    device->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    vertices.reset();
    // Destroying the bound buffer also takes it off the stream, so the draw is refused instead of
    // reading freed memory.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    indices.reset();

    // Layouts the device does not take.
    const VertexElement twice[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                   {0, 12, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0}, D3DDECL_END};
    // The position comes from a stream other than 0. The layout before this one gives the position
    // twice, once plain and once already transformed.
    const VertexElement stream1[] = {{1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END};
    // Refused for its texture coordinate set, number 4.
    const VertexElement texcoord4[] = {{0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 4}, D3DDECL_END};
    for (const VertexElement* refused : {twice, stream1, texcoord4})
        EXPECT_EQ(device->CreateVertexDeclaration(refused, declaration), D3DERR_INVALIDCALL);
    // Both buffers and the declaration have been released by now, and the refused creations must
    // not have left anything counted.
    EXPECT_EQ(state->liveResources, 0);
}

TEST_F(RecordingRenderTest, BuffersOfTheDefaultPoolMustGoBeforeAReset)
{
    std::unique_ptr<IRenderVertexBuffer> dynamic;
    std::unique_ptr<IRenderIndexBuffer> managed;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, dynamic), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, managed), D3D_OK);
    PresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 4;
    parameters.backBufferFormat = D3DFMT_X8R8G8B8;
    // The default-pool vertex buffer blocks the reset. Once it is released the reset succeeds,
    // although the managed index buffer is still alive.
    EXPECT_EQ(device->Reset(parameters), D3DERR_INVALIDCALL);
    dynamic.reset();
    EXPECT_EQ(device->Reset(parameters), D3D_OK);
}

} // namespace RecordingRenderTesting
