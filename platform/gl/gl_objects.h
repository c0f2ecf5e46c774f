#pragma once
// The OpenGL objects behind the device layer's surfaces, textures, buffers and declarations, and
// the context they share (internal to the OpenGL back end).
//
// Every colour surface is a level (of a face) of a GL texture whose row 0 is the surface's top
// row; drawing into one goes through the device's framebuffer object with the picture upside down
// in GL's terms, so that sampling with v = 0 reads the top. Depth surfaces are renderbuffers.
// Buffers keep a copy of their bytes: a lock hands out the copy and the unlock uploads what it
// covered (a discard lock gives the GL buffer a fresh store first).

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "platform/sdl/sdl_window.h"

namespace Platform {

// The texture unit that uploads go through; draws never use it.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

class GlEffect;

// The device alive on a context, told when an object goes so it unsets it, and drawing the glyphs
// of its fonts.
class GlObjectUser {
public:
    virtual void OnSurfaceGone(const IRenderSurface* surface) = 0;
    virtual void OnTextureGone(const IRenderBaseTexture* texture) = 0;
    // A buffer or declaration.
    virtual void OnObjectGone(const void* object) = 0;
    // The effect whose pass draws; null when the fixed stages draw.
    virtual void SetEffectPass(GlEffect* effect) = 0;
    virtual GlEffect* GetEffectPass() const = 0;
    // Draws glyph quads (x, y in pixels of the target, u, v; six vertices a glyph) with the coverage
    // in the red channel of the atlas texture, in one colour, leaving every device state as it was.
    virtual void DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color) = 0;

protected:
    ~GlObjectUser() = default;
};

// The one GL context of the window; every object keeps it alive, and it goes with the last. It
// keeps its window too, so that it stays current and whole after the program closes the window.
struct GlContext {
    GlContext(std::shared_ptr<SdlWindow> sdlWindow, SDL_GLContext glContext)
        : native(std::move(sdlWindow)), context(glContext)
    {
    }
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The framebuffer object that reads a surface's pixels; made on first use.
    GLuint ReadFramebuffer();
    // Whether the context is current. It stops being so when another context is made current or
    // SDL quits; GL objects are then not deleted one by one but go with the context.
    bool IsCurrent() const { return SDL_GL_GetCurrentContext() == context; }
    // Whether the program has closed the window: the device is lost for good.
    bool IsClosed() const { return native->IsClosed(); }
    // The SDL window, closed or not.
    SDL_Window* Window() const { return native->Get(); }

    std::shared_ptr<SdlWindow> native;  // goes after the context
    SDL_GLContext context;
    GLuint readFramebuffer = 0;
    GlObjectUser* device = nullptr;  // the device alive now
    bool s3tc = false;               // block-compressed textures are stored as they are
    std::vector<GlEffect*> effects;  // alive, told of textures that go
};

// Tells the device and every effect that a texture goes.
void TextureGone(GlContext& context, const IRenderBaseTexture* texture);

// How a texture of a format is stored and uploaded.
struct GlTextureFormat {
    GLenum internal = 0;
    GLenum format = 0;  // 0 for a block-compressed format
    GLenum type = 0;
    bool opaque = false;  // alpha reads 1
    bool decompress = false;  // block-compressed texels are decoded before upload
};
// The storage of a format on the context; false for a format that no texture can have.
bool FindTextureFormat(const GlContext& context, D3DFORMAT format, GlTextureFormat& out);

class GlSurface final : public IRenderSurface {
public:
    // A level of a texture (owned by the texture) whose image is imageTarget (GL_TEXTURE_2D or a
    // cube face); writable: the level takes texels.
    GlSurface(std::shared_ptr<GlContext> context, GLuint texture, GLenum imageTarget, GLint level, std::uint32_t width,
              std::uint32_t height, D3DFORMAT format, bool writable);
    // A depth renderbuffer of the given format; check IsValid.
    GlSurface(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height, D3DFORMAT format);
    ~GlSurface() override;
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    std::uint32_t GetWidth() const override { return m_width; }
    std::uint32_t GetHeight() const override { return m_height; }
    D3DFORMAT GetFormat() const override { return m_format; }
    bool ReadPixels(const Rect& rect, std::vector<std::uint32_t>& pixels) override;
    bool WriteTexels(const void* bytes, std::size_t size) override;

    bool IsValid() const { return m_texture != 0 || m_renderbuffer != 0; }
    bool IsDepth() const { return m_renderbuffer != 0; }
    // A level of a render-target texture (the back buffer included).
    bool IsRenderTarget() const { return m_texture != 0 && !m_writable; }
    bool HasStencil() const { return m_format == D3DFMT_D24S8; }
    // Attaches the surface to the bound draw framebuffer as colour 0 or depth.
    void Attach() const;
    // Attaches a colour surface to the bound read framebuffer as colour 0.
    void AttachRead() const;

private:
    std::shared_ptr<GlContext> m_context;
    GLuint m_texture = 0;  // not owned
    GLenum m_imageTarget = GL_TEXTURE_2D;
    GLint m_level = 0;
    GLuint m_renderbuffer = 0;  // owned
    bool m_writable = false;
    std::uint32_t m_width;
    std::uint32_t m_height;
    D3DFORMAT m_format;
};

// The GL texture behind a plain or a cube texture, with the surfaces of its levels (of each face).
class GlTextureStore {
public:
    // Makes the texture with levels in the storage of the format for each of faces images (1: a
    // plain texture, 6: a cube); a render target's levels take no texels. Check IsValid.
    GlTextureStore(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height,
                   std::uint32_t levels, std::uint32_t faces, D3DFORMAT format, bool renderTarget);
    // Deletes the texture; the owner has told the context that it goes.
    ~GlTextureStore();
    GlTextureStore(const GlTextureStore&) = delete;
    GlTextureStore& operator=(const GlTextureStore&) = delete;

    bool IsValid() const { return m_texture != 0; }
    GLuint GetName() const { return m_texture; }
    GLenum GetTarget() const { return m_target; }
    std::uint32_t GetLevelCount() const { return m_levelCount; }
    // The surface of a level of a face; null outside.
    IRenderSurface* Surface(std::uint32_t face, std::uint32_t level);

private:
    std::shared_ptr<GlContext> m_context;
    GLuint m_texture = 0;
    GLenum m_target = GL_TEXTURE_2D;
    std::uint32_t m_levelCount = 0;
    std::vector<std::unique_ptr<GlSurface>> m_surfaces;  // face by face
};

class GlTexture final : public IRenderTexture {
public:
    GlTexture(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height,
              std::uint32_t levels, D3DFORMAT format, bool renderTarget)
        : m_context(context), m_store(std::move(context), width, height, levels, 1, format, renderTarget)
    {
    }
    ~GlTexture() override { TextureGone(*m_context, this); }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    std::uint32_t GetLevelCount() const override { return m_store.GetLevelCount(); }
    IRenderSurface* GetSurfaceLevel(std::uint32_t level) override { return m_store.Surface(0, level); }

    bool IsValid() const { return m_store.IsValid(); }
    GLuint GetName() const { return m_store.GetName(); }

private:
    std::shared_ptr<GlContext> m_context;
    GlTextureStore m_store;
};

class GlCubeTexture final : public IRenderCubeTexture {
public:
    GlCubeTexture(std::shared_ptr<GlContext> context, std::uint32_t edge, std::uint32_t levels, D3DFORMAT format)
        : m_context(context), m_store(std::move(context), edge, edge, levels, kCubeFaceCount, format, false)
    {
    }
    ~GlCubeTexture() override { TextureGone(*m_context, this); }
    GlCubeTexture(const GlCubeTexture&) = delete;
    GlCubeTexture& operator=(const GlCubeTexture&) = delete;

    std::uint32_t GetLevelCount() const override { return m_store.GetLevelCount(); }
    IRenderSurface* GetCubeMapSurface(std::uint32_t face, std::uint32_t level) override
    {
        return m_store.Surface(face, level);
    }

    bool IsValid() const { return m_store.IsValid(); }
    GLuint GetName() const { return m_store.GetName(); }

private:
    std::shared_ptr<GlContext> m_context;
    GlTextureStore m_store;
};

// The GL name and bind target (GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP) of a texture of this back end;
// 0 for null.
GLuint GlTextureName(const IRenderBaseTexture* texture, GLenum& target);

// A vertex or index buffer.
class GlBuffer final : public IRenderIndexBuffer {
public:
    // format: D3DFMT_UNKNOWN for vertices, else the index format. Check IsValid.
    GlBuffer(std::shared_ptr<GlContext> context, std::uint32_t length, D3DFORMAT format, bool dynamic);
    ~GlBuffer() override;
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    std::uint32_t GetSize() const override { return m_size; }
    D3DFORMAT GetFormat() const override { return m_format; }
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) override;
    HRESULT Unlock() override;

    bool IsValid() const { return m_buffer != 0; }
    GLuint GetName() const { return m_buffer; }
    // Gives the buffer its GL storage, zeroed, unless it has it: storage is made at the first write
    // or draw, so that the renderers' caches of several megabytes cost nothing until they are used.
    // False when the driver cannot make it.
    bool MakeStorage();
    // The bytes as last written (indices are checked against them before a draw).
    std::span<const std::uint8_t> Bytes() const { return {m_bytes.get(), m_size}; }

private:
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };

    std::shared_ptr<GlContext> m_context;
    GLuint m_buffer = 0;
    // Zeroed by calloc, which leaves the pages of a large block untouched until they are written:
    // the renderers' caches of several megabytes, written a little at a time, would otherwise fault
    // every page in when they are made at start-up.
    std::unique_ptr<std::uint8_t[], FreeBytes> m_bytes;
    std::uint32_t m_size = 0;
    D3DFORMAT m_format;
    GLenum m_usage;
    bool m_locked = false;
    std::uint32_t m_lockOffset = 0;
    std::uint32_t m_lockSize = 0;
    bool m_discard = false;
    bool m_stored = false;
};

// A vertex buffer is a GlBuffer without index format.
class GlVertexBuffer final : public IRenderVertexBuffer {
public:
    explicit GlVertexBuffer(std::unique_ptr<GlBuffer> store) : m_store(std::move(store)) {}
    std::uint32_t GetSize() const override { return m_store->GetSize(); }
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) override
    {
        return m_store->Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return m_store->Unlock(); }
    GlBuffer* Store() const { return m_store.get(); }

private:
    std::unique_ptr<GlBuffer> m_store;
};

class GlDeclaration final : public IRenderVertexDeclaration {
public:
    GlDeclaration(std::shared_ptr<GlContext> context, std::vector<VertexElement> elements)
        : m_context(std::move(context)), m_elements(std::move(elements))
    {
    }
    ~GlDeclaration() override
    {
        if (m_context->device != nullptr)
            m_context->device->OnObjectGone(this);
    }
    const std::vector<VertexElement>& GetElements() const override { return m_elements; }

private:
    std::shared_ptr<GlContext> m_context;
    std::vector<VertexElement> m_elements;
};

// The GL internal format of a depth format; 0 for a depth format GL does not have.
GLenum GlDepthFormat(D3DFORMAT format);

// The device over the context, with the back buffer and depth surface of the parameters; null when
// they cannot be made.
std::unique_ptr<IRenderDevice> CreateGlDevice(std::shared_ptr<GlContext> context, PresentParameters& parameters);

} // namespace Platform
