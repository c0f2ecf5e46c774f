#include "platform/gl/gl_objects.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/image.h"

namespace Platform {

GlContext::~GlContext()
{
    if (readFramebuffer != 0 && IsCurrent())
        glDeleteFramebuffers(1, &readFramebuffer);
    SDL_GL_DeleteContext(context);
}

GLuint GlContext::ReadFramebuffer()
{
    if (readFramebuffer == 0)
        glGenFramebuffers(1, &readFramebuffer);
    return readFramebuffer;
}

GLenum GlDepthFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16: return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24X8: return GL_DEPTH_COMPONENT24;
    case D3DFMT_D24S8: return GL_DEPTH24_STENCIL8;
    case D3DFMT_D32: return GL_DEPTH_COMPONENT32F;
    default: return 0;
    }
}

bool FindTextureFormat(const GlContext& context, D3DFORMAT format, GlTextureFormat& out)
{
    constexpr GLenum kDxt1 = 0x83F1, kDxt3 = 0x83F2, kDxt5 = 0x83F3;  // the S3TC RGBA formats
    switch (format) {
    case D3DFMT_A8R8G8B8: out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false}; return true;
    case D3DFMT_X8R8G8B8: out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, false}; return true;
    case D3DFMT_R5G6B5: out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true, false}; return true;
    case D3DFMT_A1R5G5B5: out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false}; return true;
    case D3DFMT_X1R5G5B5: out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true, false}; return true;
    case D3DFMT_A4R4G4B4: out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false}; return true;
    case D3DFMT_X4R4G4B4: out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true, false}; return true;
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        if (context.s3tc) {
            out = {format == D3DFMT_DXT1 ? kDxt1 : format == D3DFMT_DXT3 ? kDxt3 : kDxt5, 0, 0, false, false};
        } else {
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, true};
        }
        return true;
    default: return false;
    }
}

GlSurface::GlSurface(std::shared_ptr<GlContext> context, GLuint texture, GLint level, std::uint32_t width,
                     std::uint32_t height, D3DFORMAT format, bool writable)
    : m_context(std::move(context)), m_texture(texture), m_level(level), m_writable(writable), m_width(width),
      m_height(height), m_format(format)
{
}

GlSurface::GlSurface(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height, D3DFORMAT format)
    : m_context(std::move(context)), m_width(width), m_height(height), m_format(format)
{
    const GLenum internal = GlDepthFormat(format);
    if (internal == 0)
        return;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenRenderbuffers(1, &m_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &m_renderbuffer);
        m_renderbuffer = 0;
    }
}

GlSurface::~GlSurface()
{
    if (m_context->device != nullptr)
        m_context->device->OnSurfaceGone(this);
    if (m_renderbuffer != 0 && m_context->IsCurrent())
        glDeleteRenderbuffers(1, &m_renderbuffer);
}

void GlSurface::Attach() const
{
    if (m_renderbuffer == 0) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, m_level);
        return;
    }
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, m_renderbuffer);
}

bool GlSurface::ReadPixels(const Rect& rect, std::vector<std::uint32_t>& pixels)
{
    if (m_texture == 0 || !m_context->IsCurrent() || rect.left < 0 || rect.top < 0 || rect.right <= rect.left || rect.bottom <= rect.top ||
        static_cast<std::uint32_t>(rect.right) > m_width || static_cast<std::uint32_t>(rect.bottom) > m_height)
        return false;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_context->ReadFramebuffer());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, m_level);
    const GLsizei width = rect.right - rect.left;
    const GLsizei height = rect.bottom - rect.top;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Row 0 of the texture is the top row, and GL reads from its row 0 upwards: top first.
    glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (m_format == D3DFMT_X8R8G8B8) {
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
    }
    return glGetError() == GL_NO_ERROR;
}

GlTexture::GlTexture(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height,
                     std::uint32_t levels, D3DFORMAT format, bool renderTarget)
    : m_context(std::move(context))
{
    GlTextureFormat storage;
    if (!FindTextureFormat(*m_context, format, storage))
        return;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &m_texture);
    glActiveTexture(kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    std::uint32_t w = width;
    std::uint32_t h = height;
    for (std::uint32_t level = 0; level < levels; ++level) {
        if (storage.format == 0) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), storage.internal, static_cast<GLsizei>(w),
                                   static_cast<GLsizei>(h), 0, static_cast<GLsizei>(LevelSize(format, w, h)), nullptr);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(storage.internal),
                         static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, storage.format, storage.type, nullptr);
        }
        m_levels.push_back(std::make_unique<GlSurface>(m_context, m_texture, static_cast<GLint>(level), w, h, format,
                                                       !renderTarget));
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (storage.opaque)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        m_levels.clear();
        glDeleteTextures(1, &m_texture);
        m_texture = 0;
    }
}

bool GlSurface::WriteTexels(const void* bytes, std::size_t size)
{
    GlTextureFormat storage;
    if (!m_writable || m_texture == 0 || !m_context->IsCurrent() || bytes == nullptr ||
        size != LevelSize(m_format, m_width, m_height) || !FindTextureFormat(*m_context, m_format, storage))
        return false;
    std::vector<std::uint32_t> decoded;
    if (storage.decompress) {
        if (!DecodeTexels(m_format, m_width, m_height, static_cast<const std::uint8_t*>(bytes), size, decoded))
            return false;
        bytes = decoded.data();
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glActiveTexture(kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto width = static_cast<GLsizei>(m_width), height = static_cast<GLsizei>(m_height);
    if (storage.format == 0)
        glCompressedTexSubImage2D(GL_TEXTURE_2D, m_level, 0, 0, width, height, storage.internal,
                                  static_cast<GLsizei>(size), bytes);
    else
        glTexSubImage2D(GL_TEXTURE_2D, m_level, 0, 0, width, height, storage.format, storage.type, bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

GlTexture::~GlTexture()
{
    m_levels.clear();
    if (m_context->device != nullptr)
        m_context->device->OnTextureGone(this);
    if (m_texture != 0 && m_context->IsCurrent())
        glDeleteTextures(1, &m_texture);
}

IRenderSurface* GlTexture::GetSurfaceLevel(std::uint32_t level)
{
    return level < m_levels.size() ? m_levels[level].get() : nullptr;
}

} // namespace Platform
