// The OpenGL device: the back buffer is a texture of the layer's own, drawn into through one
// framebuffer object and turned upright into the window at Present. Render states with a GL
// counterpart are applied at once; the rest (alpha test, fog, texture stages, samplers) are read by
// the program of every draw: the fixed-stage one, or the pass of the effect that is open.

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/effect_file.h"
#include "platform/font_atlas.h"
#include "platform/gl/gl_draw.h"
#include "platform/gl/gl_effect.h"
#include "platform/gl/gl_objects.h"
#include "platform/render_defaults.h"

namespace Platform {

namespace {

// Turns a D3DBLEND factor into its GL counterpart. The default covers D3DBLEND_ONE and also any
// value not listed, which therefore blends with a factor of one instead of failing.
GLenum GlBlend(std::uint32_t blend)
{
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// Turns a D3DCMP comparison into its GL counterpart. The default covers D3DCMP_ALWAYS and any
// value not listed, so an unknown comparison lets every fragment pass.
GLenum GlCompare(std::uint32_t compare)
{
    switch (compare) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Lets a render state's value drive a GL capability directly, since GL has separate calls for on
// and off.
void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void ApplyColorMask(std::uint32_t bits)
{
    glColorMask((bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0, (bits & 8) != 0);
}

// Full screen at the mode of the back buffer's size, or at the desktop's mode when the display has
// no such mode; windowed otherwise.
void ApplyWindowMode(SDL_Window* window, const PresentParameters& parameters)
{
    if (parameters.windowed) {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    // SDL reports a negative index when it can't tell the window's display; the first display is
    // used then.
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        // Takes the first mode whose width and height both match exactly; refresh rate and pixel
        // format are not compared. SDL lists modes of equal size with the deeper and faster ones
        // first, so the first match is the best of them.
        if (SDL_GetDisplayMode(display, i, &mode) == 0 &&
            mode.w == static_cast<int>(parameters.backBufferWidth) &&
            mode.h == static_cast<int>(parameters.backBufferHeight)) {
            // The mode has to be set before the switch, because SDL_WINDOW_FULLSCREEN takes the
            // display mode stored with the window.
            SDL_SetWindowDisplayMode(window, &mode);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
            return;
        }
    }
    // Reached when the loop found no match, also when SDL reports no modes at all. The desktop
    // keeps its resolution and Present stretches the back buffer over the window.
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Turns a D3DPT primitive type into the GL draw mode. The default covers D3DPT_TRIANGLELIST and
// any value not listed; the draw calls reject a type for which PrimitiveVertexCount gives 0 before
// they come here.
GLenum GlPrimitive(std::uint32_t type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// A font whose glyphs live in one atlas texture of coverage; it draws through the device alive on
// its context.
class GlFont final : public IRenderFont {
public:
    // Needs the context current, since it makes the texture's name at once. The texture gets its
    // storage at the first Upload.
    GlFont(std::shared_ptr<GlContext> context, std::unique_ptr<GlyphAtlas> atlas)
        : m_context(std::move(context)), m_atlas(std::move(atlas))
    {
        glGenTextures(1, &m_texture);
    }
    ~GlFont() override
    {
        // GL names can be deleted only while their context is current. The shared pointer keeps
        // the GlContext object itself alive for this question, even after the device is gone.
        if (m_context->IsCurrent())
            glDeleteTextures(1, &m_texture);
    }

    // Takes no device and no GL call: the atlas measures by the same layout that DrawText draws
    // with, so the two agree.
    void MeasureText(const char* text, std::int32_t& width, std::int32_t& height) override
    {
        m_atlas->Measure(text, std::strlen(text), width, height);
    }

    // The atlas texture lives with the context, which a reset keeps.
    HRESULT OnLostDevice() override { return D3D_OK; }
    // There is nothing to rebuild: the texture's name, its size and the atlas all stay valid
    // across a reset.
    HRESULT OnResetDevice() override { return D3D_OK; }

    // Lays the text out into quads, brings the texture up to date, turns each quad into two
    // triangles and hands them to the device through the context. The result is the height of the
    // lines laid out, also when nothing is drawn.
    std::int32_t DrawText(const char* text, std::int32_t count, const Rect& rect, std::uint32_t format,
                          std::uint32_t color) override
    {
        // A negative count means that the text ends at its null byte; otherwise count is a length
        // in bytes, not in characters, and the text needs no terminator.
        const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
        m_quads.clear();
        const std::int32_t height = m_atlas->Layout(text, length, rect, (format & DT_NOCLIP) == 0, m_quads);
        // Without quads, without a live device or without a current context there is nothing to
        // draw with, but the caller still gets the height. Rows the layout changed stay pending in
        // the atlas, as TakeChangedRows was not called, and go up with a later draw.
        if (m_quads.empty() || m_context->device == nullptr || !m_context->IsCurrent())
            return height;
        // Has to come after Layout, which may render new glyphs into the atlas, and before the
        // draw that samples them.
        Upload();
        // Each quad takes 6 vertices of 4 floats (x, y, u, v), which makes 24. Ten quads give 240
        // floats and 60 vertices.
        m_vertices.resize(m_quads.size() * 24);
        float* out = m_vertices.data();
        for (const GlyphAtlas::Quad& q : m_quads) {
            // Two triangles: top left, top right, bottom left, then bottom left, top right, bottom
            // right. The shared corners are repeated because the draw has no indices.
            const float corners[6][4] = {{q.left, q.top, q.u0, q.v0},     {q.right, q.top, q.u1, q.v0},
                                         {q.left, q.bottom, q.u0, q.v1},  {q.left, q.bottom, q.u0, q.v1},
                                         {q.right, q.top, q.u1, q.v0},    {q.right, q.bottom, q.u1, q.v1}};
            std::memcpy(out, corners, sizeof(corners));
            out += 24;
        }
        m_context->device->DrawGlyphs(m_texture, m_vertices.data(), m_quads.size() * 6, color);
        return height;
    }

private:
    // Brings the atlas texture up to the atlas.
    void Upload()
    {
        std::uint32_t first = 0, end = 0;
        // The call also clears the atlas's record of changes, so once it returns true the rows
        // must be uploaded here or the texture would miss them.
        if (!m_atlas->TakeChangedRows(first, end))
            return;
        const std::uint32_t size = m_atlas->AtlasSize();
        glActiveTexture(kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // The rows are single bytes with no padding between them, while GL assumes by default that
        // each row starts at a multiple of four bytes. The default is put back below for other
        // uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The first upload and every change of size give the texture new storage, with the whole
        // atlas sent. m_textureSize starts at 0, so the first call with a filled atlas always
        // comes this way.
        if (size != m_textureSize) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(size), static_cast<GLsizei>(size), 0, GL_RED,
                         GL_UNSIGNED_BYTE, m_atlas->Texels());
            // Glyphs are drawn texel for pixel, so no filtering is wanted. GL's default minifying
            // filter also expects mipmaps, and this texture has level 0 alone.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            m_textureSize = size;
        } else {
            // Sends just the changed rows, at full width. With first 16, end 40 and size 256, it
            // sends 24 rows starting at byte 16 * 256 = 4096 of the texels.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(first), static_cast<GLsizei>(size),
                            static_cast<GLsizei>(end - first), GL_RED, GL_UNSIGNED_BYTE,
                            m_atlas->Texels() + static_cast<std::size_t>(first) * size);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Shared, so that a font may outlive the device: the destructor clears the context's device
    // pointer, and DrawText then stops at its test for null.
    std::shared_ptr<GlContext> m_context;
    std::unique_ptr<GlyphAtlas> m_atlas;
    GLuint m_texture = 0;
    // Side of the texture's storage in texels; 0 until the first upload.
    std::uint32_t m_textureSize = 0;
    // Scratch space of DrawText, as are the vertices below. Both are members so that their memory
    // is reused from one call to the next; their contents mean nothing between calls.
    std::vector<GlyphAtlas::Quad> m_quads;
    std::vector<float> m_vertices;
};

// Keeps the Direct3D style state in tables of its own and translates it to GL. Setters check and
// store, and ApplyRenderState passes on what GL can hold itself. Draw calls check their ranges,
// fill a GlDrawCall and go through Draw, which binds the framebuffer and picks the effect or the
// fixed stages. Bound surfaces, textures, buffers and declarations are plain pointers owned by the
// caller, so the On...Gone notices must arrive before such an object dies. MakeBuffers has to
// succeed before anything is drawn.
class GlDevice final : public IRenderDevice, public GlObjectUser {
public:
    // Needs the context current. Registers itself as the context's one device, through which fonts
    // draw; the buffers are left to MakeBuffers, which can fail and report it.
    explicit GlDevice(std::shared_ptr<GlContext> context) : m_context(std::move(context))
    {
        m_context->device = this;
        glGenFramebuffers(1, &m_framebuffer);
        glGenFramebuffers(1, &m_presentFramebuffer);
        m_drawing = std::make_unique<GlDrawing>();
        // The limit may be queried only where anisotropic filtering exists, as GL would otherwise
        // record an error that a later glGetError picks up. Without support m_maxAnisotropy stays
        // 0.
        if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
            epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
            glGetFloatv(0x84FF, &m_maxAnisotropy);  // GL_MAX_TEXTURE_MAX_ANISOTROPY
    }

    // The order matters: the own surfaces go while the context still names this device, so that
    // notices about them find it. After that the pointer is cleared, and the GL names are deleted
    // last.
    ~GlDevice() override
    {
        // reset() empties the pointer before it destroys the texture, so if OnSurfaceGone is
        // called meanwhile it finds no back buffer to fall back to and leaves the target null.
        m_backBuffer.reset();
        m_ownDepth.reset();
        m_context->device = nullptr;
        if (m_cursor != nullptr) {
            // The cursor in use is swapped for the system's before the image is freed. This is
            // SDL's business and needs no GL context, so it precedes the test below.
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(m_cursor);
        }
        if (!m_context->IsCurrent())
            return;
        m_drawing->Release();
        // Unbinds the device's framebuffer before its name is deleted.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteFramebuffers(1, &m_presentFramebuffer);
    }

    // Tells whether the drawing programs could be set up; CreateGlDevice asks before it makes any
    // buffers.
    bool IsValid() const { return m_drawing->IsValid(); }

    // Makes the back buffer and depth surface for the parameters and sets the default states.
    bool MakeBuffers(PresentParameters& parameters)
    {
        // A refused format returns before anything is dropped, so the buffers of an earlier call
        // stay in use.
        if (!IsColorTargetFormat(parameters.backBufferFormat) && parameters.backBufferFormat != D3DFMT_UNKNOWN)
            return false;
        // If either side is 0, both are taken from the window's drawable size, at least 1 by 1 so
        // that a window without area still gets a texture. The chosen values are written into the
        // caller's parameters.
        if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0) {
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(m_context->Window(), &width, &height);
            parameters.backBufferWidth = static_cast<std::uint32_t>(std::max(width, 1));
            parameters.backBufferHeight = static_cast<std::uint32_t>(std::max(height, 1));
        }
        if (parameters.backBufferFormat == D3DFMT_UNKNOWN)
            parameters.backBufferFormat = D3DFMT_X8R8G8B8;
        // The plain pointers are cleared before their owners, so that neither points at a
        // destroyed surface. The old buffers go before the new ones are made, so both sets never
        // take up memory together.
        m_target = nullptr;
        m_depth = nullptr;
        m_backBuffer.reset();
        m_ownDepth.reset();
        m_backBuffer = std::make_unique<GlTexture>(m_context, parameters.backBufferWidth, parameters.backBufferHeight,
                                                   1, parameters.backBufferFormat, true);
        if (!m_backBuffer->IsValid())
            return false;
        // Without an automatic depth surface m_depth stays null, and clearing depth or stencil
        // fails until the caller sets a surface.
        if (parameters.enableAutoDepthStencil) {
            m_ownDepth = std::make_unique<GlSurface>(m_context, parameters.backBufferWidth,
                                                     parameters.backBufferHeight, parameters.autoDepthStencilFormat);
            if (!m_ownDepth->IsValid())
                return false;
        }
        // Stored once the buffers exist, since Present takes the source size of its blit from
        // here.
        m_parameters = parameters;
        m_context->native->SetPictureSize(static_cast<int>(parameters.backBufferWidth),
                                          static_cast<int>(parameters.backBufferHeight));
        // The back buffer is attached for reading once, here; Present then has to do no more than
        // bind this framebuffer. A new back buffer is a new texture, so the attachment must be
        // renewed with it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_presentFramebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backBuffer->GetName(), 0);
        m_target = m_backBuffer->GetSurfaceLevel(0);
        m_depth = m_ownDepth.get();
        m_attachmentsDirty = true;
        m_inScene = false;
        // A reset forgets the bound textures, buffers and layout; the caller has to set them again
        // before drawing.
        std::fill(std::begin(m_textures), std::end(m_textures), nullptr);
        m_vertexBuffer = nullptr;
        m_indexBuffer = nullptr;
        m_declaration = nullptr;
        m_layout.clear();
        // The depth test's default depends on whether there is an automatic depth surface, hence
        // the second argument.
        for (std::uint32_t state = 0; state < kRenderStateCount; ++state)
            m_renderStates[state] = DefaultRenderState(state, parameters.enableAutoDepthStencil);
        for (std::uint32_t sampler = 0; sampler < kSamplerCount; ++sampler) {
            for (std::uint32_t state = 0; state < kSamplerStateCount; ++state)
                m_samplerStates[sampler][state] = DefaultSamplerState(state);
            // Told after the sampler's table row is complete, as in SetSamplerState, so that
            // GlDrawing does not go on using filtering or addressing derived from the old values.
            m_drawing->SamplerChanged(sampler);
        }
        for (std::uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
            for (std::uint32_t state = 0; state < kTextureStageStateCount; ++state)
                m_stageStates[stage][state] = DefaultTextureStageState(stage, state);
        }
        // The tables were filled without touching GL, so GL still holds the states of before. This
        // brings the two back in step.
        ApplyAllRenderStates();
        // An interval of 0 swaps at once and 1 waits for the display's refresh; every presentation
        // interval other than the immediate one is treated as 1.
        SDL_GL_SetSwapInterval(parameters.presentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
        ApplyWindowMode(m_context->Window(), parameters);
        return true;
    }

    // Notice that a surface is about to go. A lost target falls back to the back buffer, since
    // drawing needs a target; a lost depth surface leaves none, which is a valid state. Either way
    // the framebuffer's attachments must be renewed before the next draw.
    void OnSurfaceGone(const IRenderSurface* surface) override
    {
        if (surface == m_target) {
            m_target = m_backBuffer != nullptr ? m_backBuffer->GetSurfaceLevel(0) : nullptr;
            m_attachmentsDirty = true;
        }
        if (surface == m_depth) {
            m_depth = nullptr;
            m_attachmentsDirty = true;
        }
    }

    // One texture may be bound to several samplers, so the search goes on after the first match.
    void OnTextureGone(const IRenderBaseTexture* texture) override
    {
        for (IRenderBaseTexture*& bound : m_textures) {
            if (bound == texture)
                bound = nullptr;
        }
    }

    // Compares bare addresses. For a vertex buffer that is the address of the GlBuffer inside the
    // GlVertexBuffer, because SetStreamSource keeps the inner one.
    void OnObjectGone(const void* object) override
    {
        if (m_vertexBuffer == object)
            m_vertexBuffer = nullptr;
        if (m_indexBuffer == object)
            m_indexBuffer = nullptr;
        if (m_declaration == object) {
            m_declaration = nullptr;
            // The layout goes with its declaration, so that later draws don't use a format the
            // caller has destroyed.
            m_layout.clear();
        }
    }

    // While an effect is set here, Draw uses its pass; null returns to the fixed stages. The
    // device does not own the effect.
    void SetEffectPass(GlEffect* effect) override { m_effectPass = effect; }
    GlEffect* GetEffectPass() const override { return m_effectPass; }

    // Once the program has closed the window the device is lost for good: it still draws into its
    // own targets, but shows nothing and makes no buffers again.
    HRESULT TestCooperativeLevel() override { return m_context->IsClosed() ? D3DERR_DEVICELOST : D3D_OK; }

    // Rebuilds the buffers and returns all states to their defaults on the same GL context, so
    // textures, buffers and fonts made earlier keep their contents. Sizes or a format left open in
    // the parameters come back filled in.
    HRESULT Reset(PresentParameters& parameters) override
    {
        if (m_context->IsClosed())
            return D3DERR_DEVICELOST;
        return MakeBuffers(parameters) ? D3D_OK : D3DERR_INVALIDCALL;
    }

    // Copies the back buffer into the window, stretched to its drawable size and turned upright,
    // and swaps. The back buffer is a texture of its own, so its picture survives the swap.
    HRESULT Present() override
    {
        if (m_context->IsClosed())
            return D3DERR_DEVICELOST;
        if (m_backBuffer == nullptr)
            return D3DERR_INVALIDCALL;
        int width = 0, height = 0;
        // Asked at each call, because the window may have been resized since the buffers were
        // made.
        SDL_GL_GetDrawableSize(m_context->Window(), &width, &height);
        const auto backWidth = static_cast<GLint>(m_parameters.backBufferWidth);
        const auto backHeight = static_cast<GLint>(m_parameters.backBufferHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_presentFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The back buffer keeps its top row in GL's row 0; the window wants it at the top.
        glBlitFramebuffer(0, 0, backWidth, backHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          width == backWidth && height == backHeight ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_context->Window());
        // The window was the draw framebuffer for the blit; drawing returns to the device's own.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        return D3D_OK;
    }

    // Scenes are checked for pairing and nothing else: a second begin or an end without a begin
    // fails, but draws don't ask whether a scene is open.
    HRESULT BeginScene() override
    {
        if (m_inScene)
            return D3DERR_INVALIDCALL;
        m_inScene = true;
        return D3D_OK;
    }

    HRESULT EndScene() override
    {
        if (!m_inScene)
            return D3DERR_INVALIDCALL;
        m_inScene = false;
        return D3D_OK;
    }

    // Collects the GL mask first and refuses the whole call if a wanted surface is missing, so a
    // failed clear leaves the target untouched too. It then opens the write masks, clears, and
    // restores them from the state table.
    HRESULT Clear(std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) override
    {
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET)
            mask |= GL_COLOR_BUFFER_BIT;
        if (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) {
            // Depth and stencil share one surface, so either flag needs it.
            if (m_depth == nullptr)
                return D3DERR_INVALIDCALL;
            if (flags & D3DCLEAR_ZBUFFER)
                mask |= GL_DEPTH_BUFFER_BIT;
            if (flags & D3DCLEAR_STENCIL) {
                if (!static_cast<const GlSurface*>(m_depth)->HasStencil())
                    return D3DERR_INVALIDCALL;
                mask |= GL_STENCIL_BUFFER_BIT;
            }
        }
        if (!BindFramebuffer())
            return D3DERR_INVALIDCALL;
        // Clears write whatever the masks say.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // GL applies the write masks to glClear as well: with depth writes off, the depth buffer
        // would keep its old contents.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFFFFFFFFu);
        // The colour is packed as ARGB, eight bits each. 0xFF336699 gives red 51 / 255 = 0.2,
        // green 0.4, blue 0.6 and alpha 1.
        glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
        glClearDepth(static_cast<double>(std::clamp(depth, 0.0f, 1.0f)));
        glClearStencil(static_cast<GLint>(stencil));
        glClear(mask);
        ApplyColorMask(m_renderStates[D3DRS_COLORWRITEENABLE]);
        // Draws rely on GL holding the states of the table, and nothing applies this one again
        // until the caller sets it.
        glDepthMask(m_renderStates[D3DRS_ZWRITEENABLE] != 0);
        return D3D_OK;
    }

    // The table is written first because ApplyRenderState reads the value from there. States
    // without a GL counterpart are just stored, and reach the program through Draw.
    HRESULT SetRenderState(std::uint32_t state, std::uint32_t value) override
    {
        if (state >= kRenderStateCount)
            return D3DERR_INVALIDCALL;
        m_renderStates[state] = value;
        ApplyRenderState(state);
        return D3D_OK;
    }

    // Answers from the table, not from GL, so it returns exactly the value last set, even one that
    // was translated to something coarser. On failure value is left alone.
    HRESULT GetRenderState(std::uint32_t state, std::uint32_t& value) override
    {
        if (state >= kRenderStateCount)
            return D3DERR_INVALIDCALL;
        value = m_renderStates[state];
        return D3D_OK;
    }

    HRESULT SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value) override
    {
        if (sampler >= kSamplerCount || state >= kSamplerStateCount)
            return D3DERR_INVALIDCALL;
        m_samplerStates[sampler][state] = value;
        m_drawing->SamplerChanged(sampler);
        return D3D_OK;
    }

    // No GL call is needed: the fixed stages are read from this table at each draw.
    HRESULT SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override
    {
        if (stage >= kTextureStageCount || state >= kTextureStageStateCount)
            return D3DERR_INVALIDCALL;
        m_stageStates[stage][state] = value;
        return D3D_OK;
    }

    // Null unbinds. The pointer is kept without ownership until OnTextureGone or a reset clears
    // it.
    HRESULT SetTexture(std::uint32_t sampler, IRenderBaseTexture* texture) override
    {
        if (sampler >= kSamplerCount)
            return D3DERR_INVALIDCALL;
        m_textures[sampler] = texture;
        return D3D_OK;
    }

    // Makes a texture or, with the usage flag, a render target. On failure the caller's pointer is
    // left as it was. The size limit is asked of GL.
    HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          D3DFORMAT format, std::uint32_t pool, std::unique_ptr<IRenderTexture>& texture) override
    {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
        GlTextureFormat storage;
        // FindTextureFormat serves here just as a test of support; what it puts into storage is
        // not used. A render target must also have a colour target format, lie in the default pool
        // and ask for no more than one level.
        if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(largest) ||
            height > static_cast<std::uint32_t>(largest) || !FindTextureFormat(*m_context, format, storage) ||
            (target && (!IsColorTargetFormat(format) || pool != D3DPOOL_DEFAULT || levels > 1)))
            return D3DERR_INVALIDCALL;
        if (target)
            levels = 1;  // the one level of a render target, whatever chain was asked for
        // Zero asks for the full chain down to one texel, counted by halving the longer side: 256
        // by 64 gives 256, 128, 64, 32, 16, 8, 4, 2, 1, so 9 levels.
        if (levels == 0) {
            levels = 1;
            for (std::uint32_t size = std::max(width, height); size > 1; size /= 2)
                ++levels;
        }
        auto made = std::make_unique<GlTexture>(m_context, width, height, levels, format, target);
        if (!made->IsValid())
            return D3DERR_OUTOFVIDEOMEMORY;
        texture = std::move(made);
        return D3D_OK;
    }

    // Like CreateTexture for six square faces, with GL's separate limit for cube maps. Render
    // target use is refused and the pool is ignored.
    HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage, D3DFORMAT format,
                              std::uint32_t, std::unique_ptr<IRenderCubeTexture>& texture) override
    {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &largest);
        GlTextureFormat storage;
        if (edge == 0 || edge > static_cast<std::uint32_t>(largest) || (usage & D3DUSAGE_RENDERTARGET) != 0 ||
            !FindTextureFormat(*m_context, format, storage))
            return D3DERR_INVALIDCALL;
        // The full chain again, counted from the edge: an edge of 128 gives 8 levels.
        if (levels == 0) {
            levels = 1;
            for (std::uint32_t size = edge; size > 1; size /= 2)
                ++levels;
        }
        auto made = std::make_unique<GlCubeTexture>(m_context, edge, levels, format);
        if (!made->IsValid())
            return D3DERR_OUTOFVIDEOMEMORY;
        texture = std::move(made);
        return D3D_OK;
    }

    // The FVF and pool arguments are ignored: the layout comes from SetFVF or SetVertexDeclaration
    // at draw time. The GlBuffer is wrapped in a GlVertexBuffer, which SetStreamSource unwraps
    // again.
    HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t, std::uint32_t,
                               std::unique_ptr<IRenderVertexBuffer>& buffer) override
    {
        if (length == 0)
            return D3DERR_INVALIDCALL;
        auto store = std::make_unique<GlBuffer>(m_context, length, D3DFMT_UNKNOWN, (usage & D3DUSAGE_DYNAMIC) != 0);
        if (!store->IsValid())
            return D3DERR_OUTOFVIDEOMEMORY;
        buffer = std::make_unique<GlVertexBuffer>(std::move(store));
        return D3D_OK;
    }

    // An index buffer is a GlBuffer directly, without a wrapper, and keeps its format, from which
    // draws take the width of an index.
    HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format, std::uint32_t,
                              std::unique_ptr<IRenderIndexBuffer>& buffer) override
    {
        if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
            return D3DERR_INVALIDCALL;
        auto made = std::make_unique<GlBuffer>(m_context, length, format, (usage & D3DUSAGE_DYNAMIC) != 0);
        if (!made->IsValid())
            return D3DERR_OUTOFVIDEOMEMORY;
        buffer = std::move(made);
        return D3D_OK;
    }

    // ReadDeclaration turns the caller's element list into a vector or refuses it, so the caller's
    // array is not needed afterwards.
    HRESULT CreateVertexDeclaration(const VertexElement* elements,
                                    std::unique_ptr<IRenderVertexDeclaration>& declaration) override
    {
        std::vector<VertexElement> read;
        if (!ReadDeclaration(elements, read))
            return D3DERR_INVALIDCALL;
        declaration = std::make_unique<GlDeclaration>(m_context, std::move(read));
        return D3D_OK;
    }

    // Parses the source first; if that fails, the parser's messages go to errors when the caller
    // gave a string for them.
    HRESULT CreateEffect(const void* bytes, std::size_t size, std::unique_ptr<IRenderEffect>& effect,
                         std::string* errors) override
    {
        EffectSource source;
        std::string faults;
        if (!ParseEffect(bytes, size, source, faults)) {
            if (errors != nullptr)
                *errors = faults;
            return D3DERR_INVALIDCALL;
        }
        // The running number gives each effect a name of its own: effect1, effect2 and so on. A
        // source that does not parse uses up no number.
        effect = GlEffect::Create(m_context, std::move(source), "effect" + std::to_string(m_nextEffect++));
        return D3D_OK;
    }

    // Multisampling is refused, and the quality and discard arguments are ignored.
    HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                      std::uint32_t multiSample, std::uint32_t, bool,
                                      std::unique_ptr<IRenderSurface>& surface) override
    {
        if (width == 0 || height == 0 || GlDepthFormat(format) == 0 || multiSample != D3DMULTISAMPLE_NONE)
            return D3DERR_INVALIDCALL;
        auto made = std::make_unique<GlSurface>(m_context, width, height, format);
        if (!made->IsValid())
            return D3DERR_OUTOFVIDEOMEMORY;
        surface = std::move(made);
        return D3D_OK;
    }

    // There is one target, index 0; any other index yields null and D3DERR_NOTAVAILABLE. The
    // pointer handed out stays owned by whoever made the surface.
    HRESULT GetRenderTarget(std::uint32_t index, IRenderSurface*& surface) override
    {
        surface = index == 0 ? m_target : nullptr;
        return surface != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    // Nothing is bound yet: the flag makes BindFramebuffer attach the surface at the next draw or
    // clear, so several changes in a row cost one attachment. That step also sets the viewport to
    // the full new target. Null is refused, since drawing always needs a target.
    HRESULT SetRenderTarget(std::uint32_t index, IRenderSurface* surface) override
    {
        if (index != 0 || surface == nullptr || static_cast<GlSurface*>(surface)->IsDepth())
            return D3DERR_INVALIDCALL;
        m_target = surface;
        m_attachmentsDirty = true;
        return D3D_OK;
    }

    HRESULT GetDepthStencilSurface(IRenderSurface*& surface) override
    {
        surface = m_depth;
        return surface != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    // Null is allowed here and means drawing without depth; a colour surface is refused.
    HRESULT SetDepthStencilSurface(IRenderSurface* surface) override
    {
        if (surface != nullptr && !static_cast<GlSurface*>(surface)->IsDepth())
            return D3DERR_INVALIDCALL;
        m_depth = surface;
        m_attachmentsDirty = true;
        return D3D_OK;
    }

    HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, IRenderSurface*& surface) override
    {
        surface = swapChain == 0 && index == 0 && m_backBuffer != nullptr ? m_backBuffer->GetSurfaceLevel(0) : nullptr;
        return surface != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    }

    // Copies one whole colour surface onto another, scaled where the sizes differ. Source and
    // destination must be different surfaces and the destination a render target.
    HRESULT StretchRect(IRenderSurface* source, IRenderSurface* destination, std::uint32_t filter) override
    {
        const auto* from = static_cast<const GlSurface*>(source);
        const auto* to = static_cast<const GlSurface*>(destination);
        if (from == nullptr || to == nullptr || from == to || from->IsDepth() || to->IsDepth() ||
            !to->IsRenderTarget())
            return D3DERR_INVALIDCALL;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_context->ReadFramebuffer());
        from->AttachRead();
        // Borrows the drawing framebuffer for the destination, which replaces the current target
        // in it.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        to->Attach();
        // The depth surface of the current target is taken off, since its size or format need not
        // suit the destination and could leave the framebuffer incomplete.
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // Both keep their top row in GL's row 0, so the rows go across as they lie.
        glBlitFramebuffer(0, 0, static_cast<GLint>(from->GetWidth()), static_cast<GLint>(from->GetHeight()), 0, 0,
                          static_cast<GLint>(to->GetWidth()), static_cast<GLint>(to->GetHeight()), GL_COLOR_BUFFER_BIT,
                          filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        // The framebuffer now holds the destination, not the current target, so the next draw must
        // attach its own surfaces again.
        m_attachmentsDirty = true;
        return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
    }

    // The format replaces any declaration, as both feed the same m_layout. A format that
    // FvfElements can't read leaves the layout empty, and the call still succeeds; it is the draws
    // from caller memory that test for an empty layout.
    HRESULT SetFVF(std::uint32_t fvf) override
    {
        m_declaration = nullptr;
        std::uint32_t size = 0;
        if (!FvfElements(fvf, m_layout, size))
            m_layout.clear();
        return D3D_OK;
    }

    // Keeps its own copy of the elements for drawing; the pointer remains just so that
    // OnObjectGone can recognise the declaration. Null empties the layout.
    HRESULT SetVertexDeclaration(IRenderVertexDeclaration* declaration) override
    {
        m_declaration = declaration;
        m_layout = declaration != nullptr ? declaration->GetElements() : std::vector<VertexElement>();
        return D3D_OK;
    }

    // Stream 0 is the one stream there is. Offset and stride are in bytes and are not checked
    // here, since the layout may still change; the draw calls check them together with it.
    HRESULT SetStreamSource(std::uint32_t stream, IRenderVertexBuffer* buffer, std::uint32_t offset,
                            std::uint32_t stride) override
    {
        if (stream != 0)
            return D3DERR_INVALIDCALL;
        m_vertexBuffer = buffer != nullptr ? static_cast<GlVertexBuffer*>(buffer)->Store() : nullptr;
        m_streamOffset = offset;
        m_streamStride = stride;
        return D3D_OK;
    }

    HRESULT SetIndices(IRenderIndexBuffer* buffer) override
    {
        m_indexBuffer = static_cast<GlBuffer*>(buffer);
        return D3D_OK;
    }

    // Checks that the bound stream holds every vertex the call reads before GL sees it.
    HRESULT DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) override
    {
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        // The range is tested before m_vertexBuffer is used: with no buffer bound, Stream()
        // reports size 0, and the code below relies on StreamHolds refusing that.
        if (count == 0 || !StreamHolds(Stream(), m_layout, startVertex, count))
            return D3DERR_INVALIDCALL;
        // Must succeed before GetName is read for the call.
        if (!m_vertexBuffer->MakeStorage())
            return D3DERR_OUTOFVIDEOMEMORY;
        GlDrawCall call;
        call.mode = GlPrimitive(type);
        call.elements = &m_layout;
        call.vertexBuffer = m_vertexBuffer->GetName();
        call.vertexOffset = m_streamOffset;
        call.stride = m_streamStride;
        call.first = static_cast<GLint>(startVertex);
        call.count = count;
        return Draw(call);
    }

    // Reads the index range from the buffer's bytes in memory and holds it against the range the
    // caller declared and against the vertex stream, so that no index reaches outside the buffer.
    HRESULT DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex,
                                 std::uint32_t vertexCount, std::uint32_t startIndex, std::uint32_t primitiveCount) override
    {
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        std::uint32_t lowest = 0, highest = 0;
        // The order of the tests matters: highest - minIndex is unsigned and can't wrap once
        // lowest >= minIndex holds. With minIndex 4 and vertexCount 8, indices 4 to 11 pass, as 11
        // - 4 = 7 < 8. The first vertex is summed in 64 bits because baseVertex may be negative:
        // -4 with lowest 4 starts at vertex 0, and the span is 11 - 4 + 1 = 8 vertices.
        if (count == 0 || m_indexBuffer == nullptr || vertexCount == 0 ||
            !IndexRange(m_indexBuffer->Bytes().data(), m_indexBuffer->Bytes().size(), m_indexBuffer->GetFormat(),
                        startIndex, count, lowest, highest) ||
            lowest < minIndex || highest - minIndex >= vertexCount ||
            !StreamHolds(Stream(), m_layout, std::int64_t{baseVertex} + lowest, std::uint64_t{highest} - lowest + 1))
            return D3DERR_INVALIDCALL;
        if (!m_vertexBuffer->MakeStorage() || !m_indexBuffer->MakeStorage())
            return D3DERR_OUTOFVIDEOMEMORY;
        const std::size_t width = m_indexBuffer->GetFormat() == D3DFMT_INDEX16 ? 2 : 4;
        GlDrawCall call;
        call.mode = GlPrimitive(type);
        call.elements = &m_layout;
        call.vertexBuffer = m_vertexBuffer->GetName();
        call.vertexOffset = m_streamOffset;
        call.stride = m_streamStride;
        call.count = count;
        call.indexed = true;
        call.indexBuffer = m_indexBuffer->GetName();
        // GL wants the start in bytes: index 6 of a 16-bit buffer lies at byte 12.
        call.indexOffset = std::size_t{startIndex} * width;
        call.indexType = width == 2 ? GLenum{GL_UNSIGNED_SHORT} : GLenum{GL_UNSIGNED_INT};
        call.baseVertex = baseVertex;
        return Draw(call);
    }

    // Draws from the caller's memory instead of a buffer. Its size is unknown here, so the caller
    // must supply count * stride bytes; what can be checked is that a stride spans all elements of
    // the layout.
    HRESULT DrawPrimitiveUP(std::uint32_t type, std::uint32_t primitiveCount, const void* vertices,
                            std::uint32_t stride) override
    {
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        if (vertices == nullptr || count == 0 || m_layout.empty() || stride < ElementSpan(m_layout))
            return D3DERR_INVALIDCALL;
        GlDrawCall call;
        call.mode = GlPrimitive(type);
        call.elements = &m_layout;
        call.vertices = vertices;
        // A strip of two triangles has 4 vertices; at a stride of 20 that is 80 bytes.
        call.vertexBytes = count * stride;
        call.stride = stride;
        call.count = count;
        return Draw(call);
    }

    // The indexed draw from the caller's memory. The caller vouches that all indices lie from
    // minIndex to minIndex + vertexCount - 1, since they are not scanned here.
    HRESULT DrawIndexedPrimitiveUP(std::uint32_t type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                   std::uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, std::uint32_t stride) override
    {
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        if (vertices == nullptr || indices == nullptr || count == 0 || m_layout.empty() ||
            stride < ElementSpan(m_layout) || vertexCount == 0 ||
            (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
            return D3DERR_INVALIDCALL;
        // Only the vertices from minIndex on go up; the indices count from vertex 0.
        const std::size_t width = indexFormat == D3DFMT_INDEX16 ? 2 : 4;
        GlDrawCall call;
        call.mode = GlPrimitive(type);
        call.elements = &m_layout;
        call.vertices = static_cast<const std::uint8_t*>(vertices) + std::size_t{minIndex} * stride;
        call.vertexBytes = std::size_t{vertexCount} * stride;
        call.stride = stride;
        call.count = count;
        call.indexed = true;
        call.indices = indices;
        call.indexBytes = count * width;
        call.indexType = width == 2 ? GLenum{GL_UNSIGNED_SHORT} : GLenum{GL_UNSIGNED_INT};
        // Makes up for the vertices left out. With minIndex 10, the vertex of index 10 is the
        // first one uploaded, and 10 + (-10) = 0 finds it.
        call.baseVertex = -static_cast<GLint>(minIndex);
        return Draw(call);
    }

    std::uint64_t GetDrawCount() const override { return m_drawing->GetDrawCount(); }

    // The atlas is made first, so a description without a usable face fails before any GL texture
    // exists.
    HRESULT CreateFont(const FontDescription& description, std::unique_ptr<IRenderFont>& font) override
    {
        std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(description);
        if (atlas == nullptr)
            return D3DERR_NOTAVAILABLE;
        font = std::make_unique<GlFont>(m_context, std::move(atlas));
        return D3D_OK;
    }

    // Called by GlFont with its vertices in pixels of the target. Sets the GL states that text
    // needs without touching the state table, which then serves to restore them.
    void DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color) override
    {
        if (!BindFramebuffer())
            return;
        // Text lies over the picture whatever its depth. GL also writes no depth while the test is
        // off, so the depth mask can stay as it is.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The target's size lets the program turn pixels into clip coordinates, so text follows
        // the current render target, not the window.
        m_drawing->DrawGlyphs(atlas, vertices, vertexCount, color, static_cast<float>(m_target->GetWidth()),
                              static_cast<float>(m_target->GetHeight()));
        // The device's states come back as they were set.
        for (std::uint32_t state : {D3DRS_ZENABLE, D3DRS_CULLMODE, D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,
                                    D3DRS_FILLMODE, D3DRS_COLORWRITEENABLE})
            ApplyRenderState(state);
    }

    // Builds a system cursor from a 32 by 32 surface, with the hot spot counted in its pixels. The
    // previous cursor is kept if any step fails.
    HRESULT SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, IRenderSurface* image) override
    {
        std::vector<std::uint32_t> pixels;
        if (image == nullptr || image->GetWidth() != 32 || image->GetHeight() != 32 ||
            !image->ReadPixels(Rect{0, 0, 32, 32}, pixels))
            return D3DERR_INVALIDCALL;
        // SDL does not copy these pixels, so the vector must live until the surface is freed. A
        // row is 32 pixels of 4 bytes.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Cursor* cursor = surface != nullptr ? SDL_CreateColorCursor(surface, static_cast<int>(hotX),
                                                                         static_cast<int>(hotY))
                                                : nullptr;
        // The cursor does not need the surface once it is made, and SDL accepts null here.
        SDL_FreeSurface(surface);
        if (cursor == nullptr)
            return D3DERR_NOTAVAILABLE;  // a video driver without cursor images
        // The new cursor is set before the old one is freed, so the one on screen is not pulled
        // away. While hidden it is just stored, and ShowCursor sets it later.
        if (m_cursorShown)
            SDL_SetCursor(cursor);
        if (m_cursor != nullptr)
            SDL_FreeCursor(m_cursor);
        m_cursor = cursor;
        return D3D_OK;
    }

    // The position counts from the window's top left, not the screen's; the flags are ignored.
    void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t) override
    {
        SDL_WarpMouseInWindow(m_context->Window(), x, y);
    }

    bool ShowCursor(bool show) override
    {
        // The device's cursor is the system's until a cursor image is given to it.
        const bool before = m_cursorShown;
        // Remembered even without an image, so that SetCursorProperties knows whether to put a new
        // one into use at once.
        m_cursorShown = show;
        if (show && m_cursor != nullptr)
            SDL_SetCursor(m_cursor);
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        return before;
    }

    // The swap chain and flags are ignored; the ramp applies to the window, and a display that
    // can't take one reports D3DERR_NOTAVAILABLE.
    HRESULT SetGammaRamp(std::uint32_t, std::uint32_t, const GammaRamp& ramp) override
    {
        return SDL_SetWindowGammaRamp(m_context->Window(), ramp.red, ramp.green, ramp.blue) == 0 ? D3D_OK
                                                                                               : D3DERR_NOTAVAILABLE;
    }

private:
    // The common end of the four draw calls, which have checked their arguments by then. The
    // framebuffer comes first, as it also brings the viewport up to a changed target.
    HRESULT Draw(const GlDrawCall& call)
    {
        if (!BindFramebuffer())
            return D3DERR_INVALIDCALL;
        const GlDrawStates states{m_renderStates,
                                  m_samplerStates,
                                  m_stageStates,
                                  static_cast<float>(m_target->GetWidth()),
                                  static_cast<float>(m_target->GetHeight()),
                                  m_maxAnisotropy};
        // An open effect pass replaces the fixed stages entirely, and the textures set on the
        // device go to the fixed path alone.
        if (m_effectPass != nullptr)
            m_drawing->DrawEffect(call, *m_effectPass, states);
        else
            m_drawing->DrawFixed(call, m_textures, states);
        return D3D_OK;
    }

    // Describes the bound vertex buffer for StreamHolds; no buffer counts as one of size 0.
    StreamSource Stream() const
    {
        return StreamSource{m_vertexBuffer != nullptr ? m_vertexBuffer->GetSize() : 0, m_streamOffset, m_streamStride};
    }

    // Binds the framebuffer object with the current target and depth surface; false when GL
    // cannot draw into that pair.
    bool BindFramebuffer()
    {
        // Bound on every call, as other code may have left another framebuffer in place; the
        // costlier attaching and checking happen just after a change.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        if (m_attachmentsDirty) {
            static_cast<const GlSurface*>(m_target)->Attach();
            if (m_depth != nullptr) {
                static_cast<const GlSurface*>(m_depth)->Attach();
            } else {
                // Without this the depth surface of an earlier target would stay attached.
                glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            }
            glViewport(0, 0, static_cast<GLsizei>(m_target->GetWidth()), static_cast<GLsizei>(m_target->GetHeight()));
            m_attachmentsDirty = false;
            // The result is kept, so later calls with the same pair answer without asking GL
            // again.
            m_framebufferComplete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        return m_framebufferComplete;
    }

    void ApplyAllRenderStates()
    {
        for (std::uint32_t state = 0; state < kRenderStateCount; ++state)
            ApplyRenderState(state);
    }

    // Passes one state from the table to GL. States not listed fall to the default and do nothing
    // here, as the drawing programs read them from the table.
    void ApplyRenderState(std::uint32_t state)
    {
        const std::uint32_t value = m_renderStates[state];
        switch (state) {
        case D3DRS_ZENABLE: Enable(GL_DEPTH_TEST, value != 0); break;
        case D3DRS_ZWRITEENABLE: glDepthMask(value != 0); break;
        case D3DRS_ZFUNC: glDepthFunc(GlCompare(value)); break;
        case D3DRS_ALPHABLENDENABLE: Enable(GL_BLEND, value != 0); break;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
            // GL sets both factors in one call, so a change of either sends both from the table.
            glBlendFunc(GlBlend(m_renderStates[D3DRS_SRCBLEND]), GlBlend(m_renderStates[D3DRS_DESTBLEND]));
            break;
        case D3DRS_CULLMODE:
            // Targets hold their top row in GL's row 0, so the device's clockwise front faces are
            // GL's counter-clockwise ones.
            Enable(GL_CULL_FACE, value == D3DCULL_CW || value == D3DCULL_CCW);
            glFrontFace(GL_CCW);
            // D3DCULL_CW drops clockwise faces. Those are the device's front faces and GL's
            // counter-clockwise ones, so GL_FRONT is culled; D3DCULL_CCW culls GL_BACK. For
            // D3DCULL_NONE the value has no effect, as culling is off.
            glCullFace(value == D3DCULL_CW ? GL_FRONT : GL_BACK);
            break;
        case D3DRS_FILLMODE: glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL); break;
        case D3DRS_COLORWRITEENABLE: ApplyColorMask(value); break;
        default: break;
        }
    }

    std::shared_ptr<GlContext> m_context;
    // The parameters of the last successful MakeBuffers, with open sizes and format filled in.
    PresentParameters m_parameters;
    GLuint m_framebuffer = 0;         // draws into the target and depth surface in use
    GLuint m_presentFramebuffer = 0;  // reads the back buffer at Present
    // Result of the last completeness check; it holds for the current pair while
    // m_attachmentsDirty is false.
    bool m_framebufferComplete = false;
    std::unique_ptr<GlTexture> m_backBuffer;
    std::unique_ptr<GlSurface> m_ownDepth;
    // The surfaces in use, not owned: they belong to the two members above or to the caller.
    IRenderSurface* m_target = nullptr;
    IRenderSurface* m_depth = nullptr;
    // Set by whatever changes the target, the depth surface or the framebuffer's attachments;
    // cleared by BindFramebuffer alone.
    bool m_attachmentsDirty = true;
    bool m_inScene = false;
    bool m_cursorShown = false;
    SDL_Cursor* m_cursor = nullptr;  // the image given to the device, once one is
    std::unique_ptr<GlDrawing> m_drawing;
    // The layout of the format or declaration set last.
    std::vector<VertexElement> m_layout;
    // Kept to recognise the declaration when it goes; draws use m_layout.
    const IRenderVertexDeclaration* m_declaration = nullptr;
    // Not owned; OnObjectGone clears it when the buffer goes, and likewise the index buffer.
    GlBuffer* m_vertexBuffer = nullptr;
    std::uint32_t m_streamOffset = 0;
    std::uint32_t m_streamStride = 0;
    GlBuffer* m_indexBuffer = nullptr;
    GlEffect* m_effectPass = nullptr;
    int m_nextEffect = 1;
    // Highest anisotropy GL offers, or 0 without support; handed to each draw with the states.
    float m_maxAnisotropy = 0.0f;
    // The device's states as the caller set them. These tables are the authority: GL's own state
    // is derived from them and restored from them after a clear or a text draw.
    std::uint32_t m_renderStates[kRenderStateCount] = {};
    std::uint32_t m_samplerStates[kSamplerCount][kSamplerStateCount] = {};
    std::uint32_t m_stageStates[kTextureStageCount][kTextureStageStateCount] = {};
    IRenderBaseTexture* m_textures[kSamplerCount] = {};
};

} // namespace

// Makes the one device a context can have; null when it already has one or when the programs or
// buffers can't be made. In the latter case the device's destructor clears the context's pointer,
// so another attempt is possible. Needs the context current, and fills open sizes and format into
// parameters.
std::unique_ptr<IRenderDevice> CreateGlDevice(std::shared_ptr<GlContext> context, PresentParameters& parameters)
{
    if (context->device != nullptr)
        return nullptr;
    auto device = std::make_unique<GlDevice>(std::move(context));
    if (!device->IsValid() || !device->MakeBuffers(parameters))
        return nullptr;
    return device;
}

} // namespace Platform
