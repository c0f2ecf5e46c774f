#pragma once
// The OpenGL objects behind the device layer's surfaces and textures, and the context they share
// (internal to the OpenGL back end).
//
// Every colour surface is a level of a GL texture whose row 0 is the surface's top row; drawing
// into one goes through the device's framebuffer object with the picture upside down in GL's
// terms, so that sampling with v = 0 reads the top. Depth surfaces are renderbuffers.

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render.h"

namespace Platform {

// The texture unit that uploads go through; draws never use it.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

// The device alive on a context, told when a surface or texture goes so it unsets it, and drawing
// the glyphs of its fonts.
class GlObjectUser {
public:
    virtual void OnSurfaceGone(const IRenderSurface* surface) = 0;
    virtual void OnTextureGone(const IRenderTexture* texture) = 0;
    // Draws glyph quads (x, y in pixels of the target, u, v; six vertices a glyph) with the coverage
    // in the red channel of the atlas texture, in one colour, leaving every device state as it was.
    virtual void DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color) = 0;

protected:
    ~GlObjectUser() = default;
};

// The one GL context of the window; every object keeps it alive, and it goes with the last.
struct GlContext {
    GlContext(SDL_Window* sdlWindow, SDL_GLContext glContext) : window(sdlWindow), context(glContext) {}
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The framebuffer object that reads a surface's pixels; made on first use.
    GLuint ReadFramebuffer();
    // Whether the context is current. It stops being so when its window is destroyed (the program
    // ends); GL objects are then not deleted one by one but go with the context.
    bool IsCurrent() const { return SDL_GL_GetCurrentContext() == context; }

    SDL_Window* window;
    SDL_GLContext context;
    GLuint readFramebuffer = 0;
    GlObjectUser* device = nullptr;  // the device alive now
    bool s3tc = false;               // block-compressed textures are stored as they are
};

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
    // A level of a texture (owned by the texture); writable: the level takes texels.
    GlSurface(std::shared_ptr<GlContext> context, GLuint texture, GLint level, std::uint32_t width,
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
    bool HasStencil() const { return m_format == D3DFMT_D24S8; }
    // Attaches the surface to the bound draw framebuffer as colour 0 or depth.
    void Attach() const;

private:
    std::shared_ptr<GlContext> m_context;
    GLuint m_texture = 0;  // not owned
    GLint m_level = 0;
    GLuint m_renderbuffer = 0;  // owned
    bool m_writable = false;
    std::uint32_t m_width;
    std::uint32_t m_height;
    D3DFORMAT m_format;
};

class GlTexture final : public IRenderTexture {
public:
    // Makes the texture with its levels in the storage of the format (a render target's levels
    // take no texels); check IsValid.
    GlTexture(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height,
              std::uint32_t levels, D3DFORMAT format, bool renderTarget);
    ~GlTexture() override;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    std::uint32_t GetLevelCount() const override { return static_cast<std::uint32_t>(m_levels.size()); }
    IRenderSurface* GetSurfaceLevel(std::uint32_t level) override;

    bool IsValid() const { return m_texture != 0; }
    GLuint GetName() const { return m_texture; }

private:
    std::shared_ptr<GlContext> m_context;
    GLuint m_texture = 0;
    std::vector<std::unique_ptr<GlSurface>> m_levels;
};

// The GL internal format of a depth format; 0 for a depth format GL does not have.
GLenum GlDepthFormat(D3DFORMAT format);

// The device over the context, with the back buffer and depth surface of the parameters; null when
// they cannot be made.
std::unique_ptr<IRenderDevice> CreateGlDevice(std::shared_ptr<GlContext> context, PresentParameters& parameters);

} // namespace Platform
