/*
 * Implements the GL side of surfaces, textures and buffers, and the end of the context they share.
 * A texture store allocates every level up front and makes one surface per level; texels enter
 * through WriteTexels and leave through ReadPixels. A buffer is written in a CPU copy between Lock
 * and Unlock, and Unlock sends the locked range to GL. Before their GL names are deleted, objects
 * tell the device, and textures the effects too, so that no pointer to them is kept. Creation
 * clears old GL errors first, then checks for new ones and leaves the object invalid on failure.
 */
#include "platform/gl/gl_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gl/gl_effect.h"
#include "platform/image.h"

namespace Platform {

GlContext::~GlContext()
{
    // The framebuffer can be deleted only while its context is current. The context goes next, and
    // the window, a member, is released after this body.
    if (readFramebuffer != 0 && IsCurrent())
        glDeleteFramebuffers(1, &readFramebuffer);
    SDL_GL_DeleteContext(context);
}

// The texture classes call this from their destructor bodies, before their store is destroyed, so
// the GL name still exists while the device and effects let go of it.
void TextureGone(GlContext& context, const IRenderBaseTexture* texture)
{
    if (context.device != nullptr)
        context.device->OnTextureGone(texture);
    for (GlEffect* effect : context.effects)
        effect->TextureGone(texture);
}

GLuint GlContext::ReadFramebuffer()
{
    if (readFramebuffer == 0)
        glGenFramebuffers(1, &readFramebuffer);
    return readFramebuffer;
}

// The result 0 tells the GlSurface constructor to make no renderbuffer, which leaves the surface
// invalid.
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

// Uploads take pixels as whole machine words: with GL_BGRA and the 8_8_8_8_REV type, 0x80FF0000 is
// red 255 with alpha 128. The X formats share the storage of their A counterparts and differ in
// the opaque flag. For an unsupported format out is left untouched.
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
            // Format 0 marks block-compressed storage and selects the compressed upload calls.
            // Without S3TC support, the texture is RGBA8 and WriteTexels decodes the blocks first.
            out = {format == D3DFMT_DXT1 ? kDxt1 : format == D3DFMT_DXT3 ? kDxt3 : kDxt5, 0, 0, false, false};
        } else {
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, true};
        }
        return true;
    default: return false;
    }
}

GlSurface::GlSurface(std::shared_ptr<GlContext> context, GLuint texture, GLenum imageTarget, GLint level,
                     std::uint32_t width, std::uint32_t height, D3DFORMAT format, bool writable)
    : m_context(std::move(context)), m_texture(texture), m_imageTarget(imageTarget), m_level(level),
      m_writable(writable), m_width(width), m_height(height), m_format(format)
{
}

GlSurface::GlSurface(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height, D3DFORMAT format)
    : m_context(std::move(context)), m_width(width), m_height(height), m_format(format)
{
    const GLenum internal = GlDepthFormat(format);
    if (internal == 0)
        return;
    // GL errors stay queued until they are read. Emptying the queue makes the check after the
    // allocation report this allocation alone.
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
    // The device is told even when the context is not current, because it holds a plain pointer. A
    // texture level deletes no GL name here, since the texture belongs to its store.
    if (m_context->device != nullptr)
        m_context->device->OnSurfaceGone(this);
    if (m_renderbuffer != 0 && m_context->IsCurrent())
        glDeleteRenderbuffers(1, &m_renderbuffer);
}

void GlSurface::Attach() const
{
    if (m_renderbuffer == 0) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_imageTarget, m_texture, m_level);
        return;
    }
    // Both depth and stencil are detached first. Going from a D24S8 surface to a D16 one would
    // otherwise replace the depth and leave the old stencil attached.
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, m_renderbuffer);
}

void GlSurface::AttachRead() const
{
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_imageTarget, m_texture, m_level);
}

// Reads a rectangle whose right and bottom edges are exclusive: left 2, top 3, right 6, bottom 5
// gives 4 by 2, or 8 pixels. Empty rectangles, ones reaching outside the level, and depth
// surfaces, which have no texture, are refused.
bool GlSurface::ReadPixels(const Rect& rect, std::vector<std::uint32_t>& pixels)
{
    if (m_texture == 0 || !m_context->IsCurrent() || rect.left < 0 || rect.top < 0 || rect.right <= rect.left || rect.bottom <= rect.top ||
        static_cast<std::uint32_t>(rect.right) > m_width || static_cast<std::uint32_t>(rect.bottom) > m_height)
        return false;
    // The caller's read framebuffer is remembered and bound again after the read, so a readback
    // does not disturb it.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_context->ReadFramebuffer());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_imageTarget, m_texture, m_level);
    const GLsizei width = rect.right - rect.left;
    const GLsizei height = rect.bottom - rect.top;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Row 0 of the texture is the top row, and GL reads from its row 0 upwards: top first.
    glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The alpha swizzle set on opaque textures affects sampling only, so glReadPixels returns the
    // stored alpha. Here 0x00123456 becomes 0xFF123456.
    if (m_format == D3DFMT_X8R8G8B8) {
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
    }
    return glGetError() == GL_NO_ERROR;
}

GlTextureStore::GlTextureStore(std::shared_ptr<GlContext> context, std::uint32_t width, std::uint32_t height,
                               std::uint32_t levels, std::uint32_t faces, D3DFORMAT format, bool renderTarget)
    : m_context(std::move(context)), m_target(faces == 1 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP), m_levelCount(levels)
{
    GlTextureFormat storage;
    if (!FindTextureFormat(*m_context, format, storage))
        return;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &m_texture);
    // Uploads use a unit of their own, so the textures bound for drawing stay in place. The active
    // unit is left at kUploadUnit.
    glActiveTexture(kUploadUnit);
    glBindTexture(m_target, m_texture);
    for (std::uint32_t face = 0; face < faces; ++face) {
        // The six cube face targets are consecutive values, so face 3 is
        // GL_TEXTURE_CUBE_MAP_NEGATIVE_Y.
        const GLenum image = faces == 1 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
        std::uint32_t w = width;
        std::uint32_t h = height;
        for (std::uint32_t level = 0; level < levels; ++level) {
            // A compressed allocation must state its size in bytes even when no data is given.
            if (storage.format == 0) {
                glCompressedTexImage2D(image, static_cast<GLint>(level), storage.internal, static_cast<GLsizei>(w),
                                       static_cast<GLsizei>(h), 0, static_cast<GLsizei>(LevelSize(format, w, h)), nullptr);
            } else {
                glTexImage2D(image, static_cast<GLint>(level), static_cast<GLint>(storage.internal),
                             static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, storage.format, storage.type, nullptr);
            }
            // Surfaces are added level by level within each face, the order that Surface relies on
            // for its index.
            m_surfaces.push_back(std::make_unique<GlSurface>(m_context, m_texture, image, static_cast<GLint>(level), w, h,
                                                             format, !renderTarget));
            // Each side halves and stops at 1: 8 by 2 is followed by 4 by 1, 2 by 1 and 1 by 1.
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
    }
    // GL by default expects a chain down to 1 by 1. Without this limit, a texture with fewer
    // levels would be incomplete under a mipmap filter.
    glTexParameteri(m_target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (storage.opaque)
        glTexParameteri(m_target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    glBindTexture(m_target, 0);
    if (glGetError() != GL_NO_ERROR) {
        // The surfaces carry the texture's name, so they go before it is deleted. The zero name is
        // what IsValid reports as failure.
        m_surfaces.clear();
        glDeleteTextures(1, &m_texture);
        m_texture = 0;
    }
}

GlTextureStore::~GlTextureStore()
{
    // Cleared by hand because members are destroyed only after this body: the device must unset
    // the surfaces while the texture still exists.
    m_surfaces.clear();
    if (m_texture != 0 && m_context->IsCurrent())
        glDeleteTextures(1, &m_texture);
}

IRenderSurface* GlTextureStore::Surface(std::uint32_t face, std::uint32_t level)
{
    // With 9 levels per face, face 2 level 1 is at index 19. The separate level check is needed
    // because level 9 of face 0 would otherwise give index 9, which is level 0 of face 1.
    const std::size_t index = std::size_t{face} * m_levelCount + level;
    return level < m_levelCount && index < m_surfaces.size() ? m_surfaces[index].get() : nullptr;
}

// The casts are unchecked and go by GetType alone, so the texture must have been made by this back
// end.
GLuint GlTextureName(const IRenderBaseTexture* texture, GLenum& target)
{
    if (texture == nullptr) {
        target = GL_TEXTURE_2D;
        return 0;
    }
    if (texture->GetType() == D3DRTYPE_CUBETEXTURE) {
        target = GL_TEXTURE_CUBE_MAP;
        return static_cast<const GlCubeTexture*>(texture)->GetName();
    }
    target = GL_TEXTURE_2D;
    return static_cast<const GlTexture*>(texture)->GetName();
}

// At least one byte is requested, because calloc may return null for zero bytes and an empty
// buffer would then look like a failed allocation. The reported size is still the requested
// length.
GlBuffer::GlBuffer(std::shared_ptr<GlContext> context, std::uint32_t length, D3DFORMAT format, bool dynamic)
    : m_context(std::move(context)), m_bytes(static_cast<std::uint8_t*>(std::calloc(length == 0 ? 1 : length, 1))),
      m_format(format), m_usage(dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW)
{
    if (m_bytes == nullptr)
        return;  // no memory: the buffer stays invalid
    m_size = length;
    // This makes only the name; MakeStorage allocates the memory later.
    glGenBuffers(1, &m_buffer);
}

GlBuffer::~GlBuffer()
{
    if (m_context->device != nullptr)
        m_context->device->OnObjectGone(this);
    if (m_buffer != 0 && m_context->IsCurrent())
        glDeleteBuffers(1, &m_buffer);
}

bool GlBuffer::MakeStorage()
{
    if (m_stored)
        return true;
    if (m_buffer == 0 || !m_context->IsCurrent())
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    // The copy-write binding is used because binding an index buffer to its usual target would
    // change the bound vertex array.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_size), nullptr, m_usage);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_stored = glGetError() == GL_NO_ERROR;
    return m_stored;
}

HRESULT GlBuffer::Lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags)
{
    // Size 0 means the rest of the buffer: at offset 40 of 100 bytes it becomes 60. An offset
    // equal to the size gives an empty lock, and one beyond it fails the check below.
    if (size == 0 && offset <= m_size)
        size = m_size - offset;
    // The sum is made in 64 bits, since offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
    // bits and pass. A second lock before Unlock is refused.
    if (m_locked || std::uint64_t{offset} + size > m_size)
        return D3DERR_INVALIDCALL;
    m_locked = true;
    m_lockOffset = offset;
    m_lockSize = size;
    m_discard = (flags & D3DLOCK_DISCARD) != 0;
    data = m_bytes.get() + offset;
    return D3D_OK;
}

HRESULT GlBuffer::Unlock()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    if (!m_context->IsCurrent())
        return D3D_OK;
    // Fresh storage is orphaned storage already: a discard then costs nothing more.
    const bool fresh = !m_stored;
    // MakeStorage sets m_stored, so fresh has to be read before this call.
    if (!MakeStorage())
        return D3DERR_OUTOFVIDEOMEMORY;
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
    // A new store of the same size lets the driver keep the old one for draws still using it,
    // instead of waiting for them.
    if (m_discard && !fresh)
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_size), nullptr, m_usage);
    // The copy and the GL buffer have the same layout, so one offset serves both. An empty lock
    // uploads nothing.
    if (m_lockSize != 0)
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(m_lockOffset), static_cast<GLsizeiptr>(m_lockSize),
                        m_bytes.get() + m_lockOffset);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return D3D_OK;
}

// Takes a whole level at a time: size must match the level's size in its own format exactly.
// Levels of render targets are refused through m_writable.
bool GlSurface::WriteTexels(const void* bytes, std::size_t size)
{
    GlTextureFormat storage;
    if (!m_writable || m_texture == 0 || !m_context->IsCurrent() || bytes == nullptr ||
        size != LevelSize(m_format, m_width, m_height) || !FindTextureFormat(*m_context, m_format, storage))
        return false;
    std::vector<std::uint32_t> decoded;
    // The decoded pixels replace the source for the upload and must outlive this block, so the
    // vector is declared outside it. The original size is not used afterwards, because decoded
    // formats take the uncompressed upload.
    if (storage.decompress) {
        if (!DecodeTexels(m_format, m_width, m_height, static_cast<const std::uint8_t*>(bytes), size, decoded))
            return false;
        bytes = decoded.data();
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // A cube face names an image but cannot be bound; the whole cube is bound and the face is
    // named in the upload call.
    const GLenum bindTarget = m_imageTarget == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    glActiveTexture(kUploadUnit);
    glBindTexture(bindTarget, m_texture);
    // Rows are read as tightly packed. Three 16-bit texels take 6 bytes, but the default alignment
    // of 4 would make GL step 8 bytes to the next row. The default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto width = static_cast<GLsizei>(m_width), height = static_cast<GLsizei>(m_height);
    if (storage.format == 0)
        glCompressedTexSubImage2D(m_imageTarget, m_level, 0, 0, width, height, storage.internal,
                                  static_cast<GLsizei>(size), bytes);
    else
        glTexSubImage2D(m_imageTarget, m_level, 0, 0, width, height, storage.format, storage.type, bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(bindTarget, 0);
    return glGetError() == GL_NO_ERROR;
}

} // namespace Platform
