/*
 * Implements the render interfaces in memory: calls are written as text lines to a shared
 * RecordingRender, checked, and answered with results that this state can be set to force.
 * CreateRecordingRenderSystem gives the system, whose CreateDevice makes the device, and the
 * device makes textures, buffers, declarations, effects, fonts and surfaces. The device and the
 * objects it makes hold one DeviceCore by shared pointer, so the core outlives the device while
 * such an object is alive. The core keeps what is bound as raw pointers, which the destructors of
 * bindable objects clear through Forget. Objects in the default pool have to be released before
 * Reset, which otherwise refuses.
 */
#include "platform/render_recording.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/effect_file.h"
#include "platform/font_atlas.h"
#include "platform/image.h"
#include "platform/render_defaults.h"

namespace Platform {

namespace {

// Formats into a fixed buffer, so a result longer than 511 characters is cut there; vsnprintf
// always ends it with a null. The argument list is used up by the call, and the caller still has
// to end it.
std::string TextOf(const char* format, va_list arguments)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    return buffer;
}

// Declared apart from its definition to carry the printf attribute, which lets the compiler check
// each call's arguments against its format string.
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Text(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = TextOf(format, arguments);
    va_end(arguments);
    return text;
}

// Appends the formatted line to the state's log; formats nothing while the state keeps no calls.
void LogFormat(RecordingRender& state, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The keepCalls test saves the formatting only: the arguments, such as NameOf(surface), are
// evaluated by the caller before it and have to be valid even when no calls are kept.
void LogFormat(RecordingRender& state, const char* format, ...)
{
    if (!state.keepCalls)
        return;
    va_list arguments;
    va_start(arguments, format);
    state.Log(TextOf(format, arguments));
    va_end(arguments);
}

struct DeviceCore;
class RecordedBuffer;

// A surface in one of three roles, told apart by two pointers. With neither set it is the back
// buffer, the device's own depth surface or a level of a render-target texture. With m_owner set
// it is a depth surface the caller owns, which counts as a live resource. With m_logTo set it is a
// texture level that accepts WriteTexels.
class RecordedSurface final : public IRenderSurface {
public:
    // owner: set for a depth surface that the caller made and owns.
    RecordedSurface(std::string name, std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                    std::shared_ptr<DeviceCore> owner = nullptr)
        : m_name(std::move(name)), m_width(width), m_height(height), m_format(format), m_owner(std::move(owner))
    {
    }
    // Defined after DeviceCore, because the body uses members of a type that is only declared at
    // this point.
    ~RecordedSurface() override;

    std::uint32_t GetWidth() const override { return m_width; }
    std::uint32_t GetHeight() const override { return m_height; }
    D3DFORMAT GetFormat() const override { return m_format; }
    // Gives the pixels of the rectangle row by row, top row first. A depth surface, an empty or
    // inverted rectangle, or one that reaches outside the surface is refused, and pixels is then
    // left as it was.
    bool ReadPixels(const Rect& rect, std::vector<std::uint32_t>& pixels) override
    {
        // The signed tests come first: once left and top are known to be at least 0 and right and
        // bottom lie beyond them, the casts to unsigned cannot turn a negative edge into a huge
        // one.
        if (IsDepthFormat(m_format) || rect.left < 0 || rect.top < 0 || rect.right <= rect.left ||
            rect.bottom <= rect.top || static_cast<std::uint32_t>(rect.right) > m_width ||
            static_cast<std::uint32_t>(rect.bottom) > m_height)
            return false;
        // X8R8G8B8 stores no alpha, so its fill colour is read as opaque: a fill of 0x00102030
        // comes back as 0xFF102030. In other formats the fill keeps the alpha it was given.
        const std::uint32_t alpha = m_format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
        pixels.assign(static_cast<std::size_t>(rect.right - rect.left) * static_cast<std::size_t>(rect.bottom - rect.top),
                      m_fill | alpha);
        // When single texels are stored they replace the fill values assigned above. The output
        // index simply counts up, since the loops visit the rectangle in the same order as the
        // result.
        if (!m_texels.empty()) {
            std::size_t out = 0;
            for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
                for (std::int32_t x = rect.left; x < rect.right; ++x)
                    pixels[out++] = m_texels[static_cast<std::size_t>(y) * m_width + static_cast<std::size_t>(x)];
            }
        }
        return true;
    }
    bool WriteTexels(const void* bytes, std::size_t size) override;

    const std::string& Name() const { return m_name; }
    // One colour stands for the whole surface, so a clear costs the same at any size. The stored
    // texels have to go, because ReadPixels prefers them to the fill colour.
    void Fill(std::uint32_t color)
    {
        m_fill = color;
        m_texels.clear();
    }
    // Marks the surface as one that takes texels and logs the writes. This also makes IsTarget
    // false, so StretchRect refuses it as a destination.
    void SetLog(std::shared_ptr<DeviceCore> core) { m_logTo = std::move(core); }
    // A colour surface that draws land in: the back buffer or a level of a render-target texture.
    bool IsTarget() const { return m_logTo == nullptr && m_owner == nullptr && !IsDepthFormat(m_format); }
    // Takes the pixels of a width x height image (rows top first), each texel the nearest one.
    void Stretch(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height)
    {
        // Scales by integer division, rounding down. From 2 to 4 columns, x of 0, 1, 2, 3 reads
        // columns 0, 0, 1, 1; from 4 to 2 columns, x of 0, 1 reads 0, 2. As x stays below m_width,
        // the source column stays below width, and the products are formed in size_t. The source
        // must hold width * height pixels.
        m_texels.resize(static_cast<std::size_t>(m_width) * m_height);
        for (std::uint32_t y = 0; y < m_height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * height / m_height;
            for (std::uint32_t x = 0; x < m_width; ++x)
                m_texels[static_cast<std::size_t>(y) * m_width + x] =
                    pixels[row * width + static_cast<std::size_t>(x) * width / m_width];
        }
    }

private:
    std::string m_name;
    std::uint32_t m_width;
    std::uint32_t m_height;
    D3DFORMAT m_format;
    std::uint32_t m_fill = 0;
    // Texel (x, y) is at y * m_width + x. While the vector is empty, m_fill is the colour of the
    // whole surface.
    std::vector<std::uint32_t> m_texels;  // as written, when they were
    std::shared_ptr<DeviceCore> m_owner;
    std::shared_ptr<DeviceCore> m_logTo;  // set on the levels of a texture that takes texels
};

// What the device and the objects it made share: the recording state, the surfaces in use and the
// textures bound, so that deleting an object unsets it.
struct DeviceCore {
    // Takes over the recording state only; the back buffer, target and default states are set up
    // by RecordedDevice::MakeBuffers, which has to run before the core is used for drawing.
    explicit DeviceCore(std::shared_ptr<RecordingRender> recording) : state(std::move(recording)) {}

    // A deleted target is replaced by the back buffer rather than by null, because Clear fills the
    // target without testing it. A deleted depth surface leaves none, and clears of depth or
    // stencil then fail.
    void Forget(const IRenderSurface* surface)
    {
        if (target == surface)
            target = backBuffer.get();
        if (depth == surface)
            depth = nullptr;
    }
    // One texture may be bound to several samplers, so the loop goes through all of them without
    // stopping at the first match. Effects hold textures in their own parameters and are told
    // separately.
    void Forget(const IRenderBaseTexture* texture)
    {
        for (IRenderBaseTexture*& bound : textures) {
            if (bound == texture)
                bound = nullptr;
        }
        for (EffectCore* effect : effects)
            effect->ForgetTexture(texture);
    }
    // Serves buffers and declarations by comparing addresses only. Callers cast to const void* to
    // choose this overload. A deleted declaration takes its layout with it, but only while it is
    // the one set last: SetFVF sets declaration to null, so a format's layout survives the
    // deletion of an earlier declaration.
    void Forget(const void* object)
    {
        if (vertexBuffer == object)
            vertexBuffer = nullptr;
        if (indexBuffer == object)
            indexBuffer = nullptr;
        if (declaration == object) {
            declaration = nullptr;
            layout.clear();
        }
    }

    std::shared_ptr<RecordingRender> state;
    // Counts default-pool textures and buffers and the depth surfaces made for the caller.
    // Constructors or create calls add to it and destructors subtract, and Reset goes ahead only
    // at 0.
    int defaultPoolResources = 0;  // what a Reset cannot keep
    int nextFont = 1;
    // The core owns these two surfaces, and they hold no pointer back to it. A shared pointer from
    // them to the core would form a cycle that keeps both alive for good.
    std::unique_ptr<RecordedSurface> backBuffer;
    std::unique_ptr<RecordedSurface> ownDepth;
    IRenderSurface* target = nullptr;
    IRenderSurface* depth = nullptr;
    IRenderBaseTexture* textures[kSamplerCount] = {};
    // Plain and cube textures draw from the same counter, so a cube made after texture1 is called
    // cube2. The counters are not touched by Reset, which keeps names unique for the life of the
    // core.
    int nextTexture = 1;
    int nextSurface = 1;
    int nextBuffer = 1;
    int nextDeclaration = 1;
    int nextEffect = 1;
    // Stream 0, the indices and the layout of the draws from buffers.
    RecordedBuffer* vertexBuffer = nullptr;
    std::uint32_t streamOffset = 0;
    std::uint32_t streamStride = 0;
    RecordedBuffer* indexBuffer = nullptr;
    const void* declaration = nullptr;  // the declaration set last, when it was set after the format
    // A copy of the elements, so draws need not go back to the declaration object.
    std::vector<VertexElement> layout;  // of the declaration or format set last
    std::vector<EffectCore*> effects;   // alive, told of textures that go
    std::uint64_t draws = 0;            // the draws that drew, texts with glyphs included

    // Passes the result through and adds one draw on success, so a draw call can return it
    // directly. Refused draws are not counted.
    HRESULT Counted(HRESULT result)
    {
        draws += Succeeded(result) ? 1 : 0;
        return result;
    }
};

// Only a caller's depth surface has bookkeeping to undo. Texture levels are covered by their
// texture's destructor, and the core's own surfaces are not counted as resources. The counters
// lowered here were raised in CreateDepthStencilSurface, not in the constructor.
RecordedSurface::~RecordedSurface()
{
    if (m_owner == nullptr)
        return;
    m_owner->state->Log("Release " + m_name);
    --m_owner->state->liveResources;
    --m_owner->defaultPoolResources;
    m_owner->Forget(this);
}

// Succeeds only on levels that SetLog has marked; on other surfaces it returns false and logs
// nothing. On a marked level the log line is written before decoding, so writes that fail appear
// in it too.
bool RecordedSurface::WriteTexels(const void* bytes, std::size_t size)
{
    if (m_logTo == nullptr)
        return false;
    LogFormat(*m_logTo->state, "WriteTexels %s %zu", m_name.c_str(), size);
    // Decodes into a local vector and moves it in only on success, so a write with unsuitable data
    // leaves the earlier contents in place.
    std::vector<std::uint32_t> texels;
    if (!DecodeTexels(m_format, m_width, m_height, static_cast<const std::uint8_t*>(bytes), size, texels))
        return false;
    m_texels = std::move(texels);
    return true;
}

// The cast relies on every surface given to this device being a RecordedSurface. The pointer
// returned belongs to the surface and is valid only while the surface lives.
const char* NameOf(const IRenderSurface* surface)
{
    return surface != nullptr ? static_cast<const RecordedSurface*>(surface)->Name().c_str() : "null";
}

// A plain texture that owns one surface for each mip level. GetSurfaceLevel lends out these
// surfaces, so they end with the texture.
class RecordedTexture final : public IRenderTexture {
public:
    // m_core is declared before m_name and is therefore set first; the name has to read the
    // counter through m_core because the parameter has already been moved from.
    RecordedTexture(std::shared_ptr<DeviceCore> core, std::uint32_t width, std::uint32_t height,
                    std::uint32_t levels, D3DFORMAT format, bool target, bool defaultPool)
        : m_core(std::move(core)), m_name(Text("texture%d", m_core->nextTexture++)), m_defaultPool(defaultPool)
    {
        for (std::uint32_t level = 0; level < levels; ++level) {
            m_levels.push_back(std::make_unique<RecordedSurface>(Text("%s.%u", m_name.c_str(), level), width, height,
                                                                 format));
            // Levels of a render target stay without a log pointer, which is how IsTarget
            // recognises them; all other levels accept WriteTexels.
            if (!target)
                m_levels.back()->SetLog(m_core);
            // Each level halves both sides, rounded down but not below 1: 5 x 3 is followed by 2 x
            // 1 and then 1 x 1.
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
        ++m_core->state->liveResources;
        m_core->defaultPoolResources += m_defaultPool ? 1 : 0;
    }
    ~RecordedTexture() override
    {
        m_core->state->Log("Release " + m_name);
        --m_core->state->liveResources;
        m_core->defaultPoolResources -= m_defaultPool ? 1 : 0;
        // A level may be the current render target, so each one is taken out of the core here,
        // while the surfaces still exist; m_levels is destroyed only after this body ends.
        for (const auto& level : m_levels)
            m_core->Forget(level.get());
        // The cast picks the texture overload of Forget, which clears samplers and effect
        // parameters.
        m_core->Forget(static_cast<const IRenderBaseTexture*>(this));
    }

    std::uint32_t GetLevelCount() const override { return static_cast<std::uint32_t>(m_levels.size()); }
    IRenderSurface* GetSurfaceLevel(std::uint32_t level) override
    {
        return level < m_levels.size() ? m_levels[level].get() : nullptr;
    }
    const std::string& Name() const { return m_name; }

private:
    std::shared_ptr<DeviceCore> m_core;
    std::string m_name;
    bool m_defaultPool;
    std::vector<std::unique_ptr<RecordedSurface>> m_levels;
};

// A cube texture whose levels for six faces lie in one flat list, face after face. Every level is
// marked for texel writes, since CreateCubeTexture refuses cube render targets.
class RecordedCubeTexture final : public IRenderCubeTexture {
public:
    RecordedCubeTexture(std::shared_ptr<DeviceCore> core, std::uint32_t edge, std::uint32_t levels, D3DFORMAT format,
                        bool defaultPool)
        : m_core(std::move(core)), m_name(Text("cube%d", m_core->nextTexture++)), m_levels(levels),
          m_defaultPool(defaultPool)
    {
        for (std::uint32_t face = 0; face < kCubeFaceCount; ++face) {
            // Each face starts again from the full edge; the halving below applies to the levels
            // within one face.
            std::uint32_t size = edge;
            for (std::uint32_t level = 0; level < levels; ++level) {
                m_surfaces.push_back(
                    std::make_unique<RecordedSurface>(Text("%s.%u.%u", m_name.c_str(), face, level), size, size, format));
                m_surfaces.back()->SetLog(m_core);
                size = size > 1 ? size / 2 : 1;
            }
        }
        ++m_core->state->liveResources;
        m_core->defaultPoolResources += m_defaultPool ? 1 : 0;
    }
    ~RecordedCubeTexture() override
    {
        m_core->state->Log("Release " + m_name);
        --m_core->state->liveResources;
        m_core->defaultPoolResources -= m_defaultPool ? 1 : 0;
        m_core->Forget(static_cast<const IRenderBaseTexture*>(this));
    }

    std::uint32_t GetLevelCount() const override { return m_levels; }
    IRenderSurface* GetCubeMapSurface(std::uint32_t face, std::uint32_t level) override
    {
        // With 3 levels to a face, face 2, level 1 is entry 2 * 3 + 1 = 7. Both indices are
        // checked on their own, because a level that is too high would otherwise land in the next
        // face.
        return face < kCubeFaceCount && level < m_levels ? m_surfaces[face * m_levels + level].get() : nullptr;
    }
    const std::string& Name() const { return m_name; }

private:
    std::shared_ptr<DeviceCore> m_core;
    std::string m_name;
    std::uint32_t m_levels;
    bool m_defaultPool;
    std::vector<std::unique_ptr<RecordedSurface>> m_surfaces;
};

// The type has to be asked before the cast, because plain and cube textures are separate classes
// that share only the base.
const char* NameOf(const IRenderBaseTexture* texture)
{
    if (texture == nullptr)
        return "null";
    if (texture->GetType() == D3DRTYPE_CUBETEXTURE)
        return static_cast<const RecordedCubeTexture*>(texture)->Name().c_str();
    return static_cast<const RecordedTexture*>(texture)->Name().c_str();
}

// A vertex or index buffer kept in memory; locks and unlocks are logged.
class RecordedBuffer final : public IRenderIndexBuffer {
public:
    // The bytes start as zeros and the vector is never resized, so pointers handed out by Lock
    // stay valid as long as the buffer. Vertex and index buffers share one number counter.
    RecordedBuffer(std::shared_ptr<DeviceCore> core, const char* kind, std::uint32_t length, D3DFORMAT format,
                   bool defaultPool)
        : m_core(std::move(core)), m_name(Text("%s%d", kind, m_core->nextBuffer++)), m_bytes(length, 0),
          m_format(format), m_defaultPool(defaultPool)
    {
        ++m_core->state->liveResources;
        m_core->defaultPoolResources += m_defaultPool ? 1 : 0;
    }
    ~RecordedBuffer() override
    {
        m_core->state->Log("Release " + m_name);
        --m_core->state->liveResources;
        m_core->defaultPoolResources -= m_defaultPool ? 1 : 0;
        m_core->Forget(static_cast<const void*>(this));
    }

    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(m_bytes.size()); }
    D3DFORMAT GetFormat() const override { return m_format; }
    // Hands out a pointer into the stored bytes. One lock may be open at a time, and data is left
    // untouched when the call is refused. The flags are logged but change nothing.
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) override
    {
        LogFormat(*m_core->state, "Lock %s %u %u %x", m_name.c_str(), offset, size, flags);
        // Size 0 asks for everything from offset on: in a buffer of 100 bytes, offset 40 with size
        // 0 locks 60 bytes. The offset test keeps the subtraction from wrapping below 0; a larger
        // offset is refused by the next check.
        if (size == 0 && offset <= m_bytes.size())
            size = static_cast<std::uint32_t>(m_bytes.size()) - offset;
        // The sum is formed in 64 bits. In 32 bits an offset of 0xFFFFFFF0 plus a size of 0x20
        // would wrap to 0x10 and pass for a small range.
        if (m_locked || std::uint64_t{offset} + size > m_bytes.size())
            return D3DERR_INVALIDCALL;
        m_locked = true;
        data = m_bytes.data() + offset;
        return D3D_OK;
    }
    // Refused without an open lock, so an unpaired Unlock shows up in the result as well as in the
    // log.
    HRESULT Unlock() override
    {
        m_core->state->Log("Unlock " + m_name);
        if (!m_locked)
            return D3DERR_INVALIDCALL;
        m_locked = false;
        return D3D_OK;
    }

    const std::string& Name() const { return m_name; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::shared_ptr<DeviceCore> m_core;
    std::string m_name;
    std::vector<std::uint8_t> m_bytes;
    D3DFORMAT m_format;  // D3DFMT_UNKNOWN for vertices
    bool m_defaultPool;
    bool m_locked = false;
};

// A vertex buffer is a buffer without index format; the device keeps both as RecordedBuffer.
class RecordedVertexBuffer final : public IRenderVertexBuffer {
public:
    explicit RecordedVertexBuffer(std::unique_ptr<RecordedBuffer> store) : m_store(std::move(store)) {}
    std::uint32_t GetSize() const override { return m_store->GetSize(); }
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) override
    {
        return m_store->Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return m_store->Unlock(); }
    RecordedBuffer* Store() const { return m_store.get(); }

private:
    std::unique_ptr<RecordedBuffer> m_store;
};

// Holds elements that ReadDeclaration has already accepted. Declarations do not count as
// default-pool resources, so they may live through a Reset, although MakeBuffers unbinds them and
// they have to be set again.
class RecordedDeclaration final : public IRenderVertexDeclaration {
public:
    RecordedDeclaration(std::shared_ptr<DeviceCore> core, std::vector<VertexElement> elements)
        : m_core(std::move(core)), m_name(Text("declaration%d", m_core->nextDeclaration++)),
          m_elements(std::move(elements))
    {
        ++m_core->state->liveResources;
    }
    ~RecordedDeclaration() override
    {
        m_core->state->Log("Release " + m_name);
        --m_core->state->liveResources;
        m_core->Forget(static_cast<const void*>(this));
    }
    const std::vector<VertexElement>& GetElements() const override { return m_elements; }
    const std::string& Name() const { return m_name; }

private:
    std::shared_ptr<DeviceCore> m_core;
    std::string m_name;
    std::vector<VertexElement> m_elements;
};

// An effect whose passes draw nothing; every call that changes it is logged as
// "<call> <effect> <argument>".
class RecordedEffect final : public EffectCore {
public:
    // The base class is initialised before m_core, so the name can still use the core parameter
    // here; it is moved from only afterwards.
    RecordedEffect(std::shared_ptr<DeviceCore> core, EffectSource source)
        : EffectCore(std::move(source), Text("effect%d", core->nextEffect++)), m_core(std::move(core))
    {
        ++m_core->state->liveResources;
        // Registers the effect so that DeviceCore::Forget can reach the textures in its
        // parameters. The destructor has to take it out again, or the list would keep a pointer to
        // a deleted effect.
        m_core->effects.push_back(this);
    }
    ~RecordedEffect() override
    {
        m_core->state->Log("Release " + Name());
        --m_core->state->liveResources;
        std::erase(m_core->effects, this);
    }

protected:
    HRESULT OnBeginPass(std::uint32_t, std::uint32_t) override { return D3D_OK; }
    void OnCommit() override {}
    void OnEndPass() override {}
    // Leaves out the second space when there is no argument, so such a line ends with the effect's
    // name.
    void OnCall(const char* call, const std::string& argument) override
    {
        m_core->state->Log(std::string(call) + " " + Name() + (argument.empty() ? "" : " " + argument));
    }

private:
    std::shared_ptr<DeviceCore> m_core;
};

// A font whose glyphs are laid out as on a real device; drawing logs the text and its rectangle.
class RecordedFont final : public IRenderFont {
public:
    RecordedFont(std::shared_ptr<DeviceCore> core, std::unique_ptr<GlyphAtlas> atlas)
        : m_core(std::move(core)), m_atlas(std::move(atlas)), m_name(Text("font%d", m_core->nextFont++))
    {
        ++m_core->state->liveResources;
    }
    ~RecordedFont() override
    {
        m_core->state->Log("Release " + m_name);
        --m_core->state->liveResources;
    }

    // Measures up to the terminating null, so unlike DrawText the text has to be null-terminated.
    void MeasureText(const char* text, std::int32_t& width, std::int32_t& height) override
    {
        m_atlas->Measure(text, std::strlen(text), width, height);
    }

    HRESULT OnLostDevice() override
    {
        m_core->state->Log("Font OnLostDevice " + m_name);
        return D3D_OK;
    }
    // The state's failFontReset holds the name of one font, such as font1, whose reset is to fail;
    // fonts with other names succeed.
    HRESULT OnResetDevice() override
    {
        m_core->state->Log("Font OnResetDevice " + m_name);
        return m_core->state->failFontReset == m_name ? D3DERR_INVALIDCALL : D3D_OK;
    }

    // A negative count means text that ends with a null; otherwise exactly count bytes are used
    // and no null is needed. Returns the height that the layout gives, whether or not a glyph was
    // left to draw.
    std::int32_t DrawText(const char* text, std::int32_t count, const Rect& rect, std::uint32_t format,
                          std::uint32_t color) override
    {
        const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
        std::vector<GlyphAtlas::Quad>& quads = m_quads;
        quads.clear();
        std::size_t laidOut = 0;
        // Without DT_NOCLIP the layout clips to the rectangle, so quads may hold fewer glyphs than
        // the text. laidOut receives the count before clipping, which lets a reader of the state
        // tell cut text from short text.
        const std::int32_t height = m_atlas->Layout(text, length, rect, (format & DT_NOCLIP) == 0, quads, &laidOut);
        // The precision in %.*s stops at length, since the text may have no null there. A very
        // long text is cut in this log line by TextOf, while Record keeps it whole.
        LogFormat(*m_core->state, "DrawText %s \"%.*s\" %d %d %d %d %x %x = %zu quads", m_name.c_str(),
                  static_cast<int>(length), text, rect.left, rect.top, rect.right, rect.bottom, format, color,
                  quads.size());
        // A text with no visible glyph, such as an empty one, does not count as a draw, but it is
        // still recorded.
        m_core->draws += quads.empty() ? 0 : 1;
        Record(text, length, rect, format, color, quads, laidOut);
        return height;
    }

    const std::string& Name() const { return m_name; }

private:
    // Adds the drawn text to the state's list, with the whole text's extent and uncut glyph count.
    void Record(const char* text, std::size_t length, const Rect& rect, std::uint32_t format, std::uint32_t color,
                const std::vector<GlyphAtlas::Quad>& quads, std::size_t laidOut)
    {
        RecordingRender::DrawnText& drawn = m_core->state->texts.emplace_back();
        drawn.font = m_name;
        drawn.text.assign(text, length);
        drawn.rect = rect;
        drawn.format = format;
        drawn.color = color;
        m_atlas->Measure(text, length, drawn.width, drawn.height);
        drawn.laidOut = laidOut;
        // Copies the quads out of the reused scratch vector, because the next DrawText clears it.
        drawn.glyphs.reserve(quads.size());
        for (const GlyphAtlas::Quad& quad : quads)
            drawn.glyphs.push_back({quad.codePoint, quad.left, quad.top, quad.right, quad.bottom});
    }

    std::shared_ptr<DeviceCore> m_core;
    std::unique_ptr<GlyphAtlas> m_atlas;
    std::string m_name;
    std::vector<GlyphAtlas::Quad> m_quads;  // the last draw's, kept for their room
};

// Counts the levels down to 1 x 1 by halving until neither side exceeds 1. For 8 x 2 the sides go
// 4 x 1, 2 x 0, 1 x 0, which gives 4 levels. A side that reaches 0 does no harm, as only the count
// is used.
std::uint32_t CountLevels(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width /= 2;
        height /= 2;
        ++levels;
    }
    return levels;
}

// The device front end over DeviceCore. Setters mostly write their log line before checking, so
// refused calls are recorded too; create calls log afterwards, adding the new object's name or
// "failed". Apart from the render states and the scene flag, what it needs later is kept in the
// core.
class RecordedDevice final : public IRenderDevice {
public:
    RecordedDevice(std::shared_ptr<RecordingRender> state, const PresentParameters& parameters)
        : m_core(std::make_shared<DeviceCore>(std::move(state)))
    {
        MakeBuffers(parameters);
        // CreateDevice refuses a second device while this flag is set; the destructor clears it.
        m_core->state->deviceAlive = true;
    }
    ~RecordedDevice() override
    {
        Log("ReleaseDevice");
        m_core->state->deviceAlive = false;
    }

    HRESULT TestCooperativeLevel() override
    {
        Log("TestCooperativeLevel");
        return m_core->state->cooperativeLevel;
    }

    // Rebuilds the device's buffers and puts its states back to their defaults. A forced failure
    // is tested first and reports a lost device; live default-pool resources give an invalid call.
    // In both cases nothing has been changed yet.
    HRESULT Reset(PresentParameters& parameters) override
    {
        LogFormat(*m_core->state, "Reset %u %u %u %u %d", parameters.backBufferWidth, parameters.backBufferHeight,
                  parameters.backBufferFormat, parameters.autoDepthStencilFormat, parameters.windowed ? 1 : 0);
        if (m_core->state->failReset)
            return D3DERR_DEVICELOST;
        // The device's own back buffer and depth surface are not counted, so only objects the
        // caller still holds can block the reset.
        if (m_core->defaultPoolResources != 0) {
            LogFormat(*m_core->state, "Reset refused: %d resources alive", m_core->defaultPoolResources);
            return D3DERR_INVALIDCALL;
        }
        MakeBuffers(parameters);
        return D3D_OK;
    }

    HRESULT Present() override
    {
        Log("Present");
        return m_core->state->presentResult;
    }

    // Scenes do not nest: a second BeginScene before EndScene fails.
    HRESULT BeginScene() override
    {
        Log("BeginScene");
        if (m_core->state->failBeginScene || m_inScene)
            return D3DERR_INVALIDCALL;
        m_inScene = true;
        // Cleared at the start of a scene rather than at its end, so the texts of a finished scene
        // can be read until the next one begins. A refused BeginScene keeps them.
        m_core->state->texts.clear();
        return D3D_OK;
    }

    HRESULT EndScene() override
    {
        Log("EndScene");
        if (!m_inScene)
            return D3DERR_INVALIDCALL;
        m_inScene = false;
        return D3D_OK;
    }

    HRESULT Clear(std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) override
    {
        LogFormat(*m_core->state, "Clear %u %x %g %u", flags, color, static_cast<double>(depth), stencil);
        // Tested before the fill, so a clear of colour and depth together on a device without a
        // depth surface leaves the colours unchanged as well.
        if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && m_core->depth == nullptr)
            return D3DERR_INVALIDCALL;
        // The target is never null here: MakeBuffers sets it, SetRenderTarget refuses null and
        // Forget falls back to the back buffer. Depth and stencil values are only logged.
        if (flags & D3DCLEAR_TARGET)
            static_cast<RecordedSurface*>(m_core->target)->Fill(color);
        return D3D_OK;
    }

    HRESULT SetRenderState(std::uint32_t state, std::uint32_t value) override
    {
        LogFormat(*m_core->state, "SetRenderState %u %u", state, value);
        if (state >= kRenderStateCount)
            return D3DERR_INVALIDCALL;
        m_states[state] = value;
        return D3D_OK;
    }

    // Reads back the default or the value set last. Unlike the setter it writes no log line, and
    // value is left alone for a state out of range.
    HRESULT GetRenderState(std::uint32_t state, std::uint32_t& value) override
    {
        if (state >= kRenderStateCount)
            return D3DERR_INVALIDCALL;
        value = m_states[state];
        return D3D_OK;
    }

    // Only the indices are checked; the value goes to the log and is not kept.
    // SetTextureStageState works the same way.
    HRESULT SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value) override
    {
        LogFormat(*m_core->state, "SetSamplerState %u %u %u", sampler, state, value);
        return sampler < kSamplerCount && state < kSamplerStateCount ? D3D_OK : D3DERR_INVALIDCALL;
    }

    HRESULT SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override
    {
        LogFormat(*m_core->state, "SetTextureStageState %u %u %u", stage, state, value);
        return stage < kTextureStageCount && state < kTextureStageStateCount ? D3D_OK : D3DERR_INVALIDCALL;
    }

    HRESULT SetTexture(std::uint32_t sampler, IRenderBaseTexture* texture) override
    {
        LogFormat(*m_core->state, "SetTexture %u %s", sampler, NameOf(texture));
        if (sampler >= kSamplerCount)
            return D3DERR_INVALIDCALL;
        // Keeps a raw pointer and takes no ownership. Null unbinds the sampler, and deleting the
        // texture does so through Forget.
        m_core->textures[sampler] = texture;
        return D3D_OK;
    }

    // Makes a texture or fails as the state demands: by width through failTextureSizes or by
    // format through unavailableFormats. A render target also needs a colour target format, the
    // default pool and at most one requested level.
    HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          D3DFORMAT format, std::uint32_t pool, std::unique_ptr<IRenderTexture>& texture) override
    {
        // The text is made before the texture, so success and failure share the same start. A
        // failed call takes no number, and the next texture's name does not skip one.
        const std::string call = Text("CreateTexture %u %u %u %u %u %u", width, height, levels, usage, format, pool);
        const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
        RecordingRender& state = *m_core->state;
        if (width == 0 || height == 0 || state.failTextureSizes.count(width) != 0 ||
            state.unavailableFormats.count(format) != 0 ||
            (target && (!IsColorTargetFormat(format) || pool != D3DPOOL_DEFAULT || levels > 1))) {
            Log(call + " failed");
            return D3DERR_INVALIDCALL;
        }
        // A render target has one level whatever chain was asked for.
        const std::uint32_t madeLevels = target ? 1 : levels == 0 ? CountLevels(width, height) : levels;
        auto made = std::make_unique<RecordedTexture>(m_core, width, height, madeLevels, format, target,
                                                      pool == D3DPOOL_DEFAULT);
        Log(call + " = " + made->Name());
        texture = std::move(made);
        return D3D_OK;
    }

    HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage, D3DFORMAT format,
                              std::uint32_t pool, std::unique_ptr<IRenderCubeTexture>& texture) override
    {
        const std::string call = Text("CreateCubeTexture %u %u %u %u %u", edge, levels, usage, format, pool);
        // Formats for which LevelSize gives 0 bytes for a single texel are refused, and so is use
        // as a render target.
        if (edge == 0 || LevelSize(format, 1, 1) == 0 || m_core->state->unavailableFormats.count(format) != 0 ||
            (usage & D3DUSAGE_RENDERTARGET) != 0) {
            Log(call + " failed");
            return D3DERR_INVALIDCALL;
        }
        // Zero levels asks for the full chain: an edge of 8 gives levels of 8, 4, 2 and 1, so 4
        // for each of the six faces.
        auto made = std::make_unique<RecordedCubeTexture>(m_core, edge, levels == 0 ? CountLevels(edge, edge) : levels,
                                                          format, pool == D3DPOOL_DEFAULT);
        Log(call + " = " + made->Name());
        texture = std::move(made);
        return D3D_OK;
    }

    // Usage and vertex format are only logged; the layout that matters for a draw is the one set
    // by SetFVF or SetVertexDeclaration.
    HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, std::uint32_t pool,
                               std::unique_ptr<IRenderVertexBuffer>& buffer) override
    {
        const std::string call = Text("CreateVertexBuffer %u %x %x %u", length, usage, fvf, pool);
        if (length == 0) {
            Log(call + " failed");
            return D3DERR_INVALIDCALL;
        }
        auto made = std::make_unique<RecordedVertexBuffer>(
            std::make_unique<RecordedBuffer>(m_core, "vertexbuffer", length, D3DFMT_UNKNOWN, pool == D3DPOOL_DEFAULT));
        Log(call + " = " + made->Store()->Name());
        buffer = std::move(made);
        return D3D_OK;
    }

    HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                              std::unique_ptr<IRenderIndexBuffer>& buffer) override
    {
        const std::string call = Text("CreateIndexBuffer %u %x %u %u", length, usage, format, pool);
        // The format has to be one of the two index sizes, because IndexRange later reads the
        // bytes according to it.
        if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
            Log(call + " failed");
            return D3DERR_INVALIDCALL;
        }
        auto made = std::make_unique<RecordedBuffer>(m_core, "indexbuffer", length, format, pool == D3DPOOL_DEFAULT);
        Log(call + " = " + made->Name());
        buffer = std::move(made);
        return D3D_OK;
    }

    HRESULT CreateVertexDeclaration(const VertexElement* elements,
                                    std::unique_ptr<IRenderVertexDeclaration>& declaration) override
    {
        std::vector<VertexElement> read;
        // The elements are read into a vector first, so the new object does not depend on the
        // caller's array after this call.
        if (!ReadDeclaration(elements, read)) {
            Log("CreateVertexDeclaration failed");
            return D3DERR_INVALIDCALL;
        }
        auto made = std::make_unique<RecordedDeclaration>(m_core, std::move(read));
        Log("CreateVertexDeclaration = " + made->Name());
        declaration = std::move(made);
        return D3D_OK;
    }

    // Parses the effect text without building any shader program. The errors string may be null
    // and is written only when parsing fails.
    HRESULT CreateEffect(const void* bytes, std::size_t size, std::unique_ptr<IRenderEffect>& effect,
                         std::string* errors) override
    {
        EffectSource source;
        std::string faults;
        if (!ParseEffect(bytes, size, source, faults)) {
            Log("CreateEffect failed");
            if (errors != nullptr)
                *errors = faults;
            return D3DERR_INVALIDCALL;
        }
        auto made = std::make_unique<RecordedEffect>(m_core, std::move(source));
        Log("CreateEffect = " + made->Name());
        effect = std::move(made);
        return D3D_OK;
    }

    HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                      std::uint32_t multiSample, std::uint32_t quality, bool discard,
                                      std::unique_ptr<IRenderSurface>& surface) override
    {
        const std::string call = Text("CreateDepthStencilSurface %u %u %u %u %u %d", width, height, format,
                                      multiSample, quality, discard ? 1 : 0);
        if (width == 0 || height == 0 || !IsDepthFormat(format) || m_core->state->unavailableFormats.count(format)) {
            Log(call + " failed");
            return D3DERR_INVALIDCALL;
        }
        // Passing the core as owner makes this surface count as a resource and unset itself when
        // it is deleted.
        auto made = std::make_unique<RecordedSurface>(Text("surface%d", m_core->nextSurface++), width, height, format,
                                                      m_core);
        // The constructor does not count, as most surfaces are not resources of their own. These
        // two steps pair with the ones in the surface's destructor.
        ++m_core->state->liveResources;
        ++m_core->defaultPoolResources;
        Log(call + " = " + made->Name());
        surface = std::move(made);
        return D3D_OK;
    }

    // There is one target, at index 0. For other indices surface is set to null and the call
    // reports that none is available.
    HRESULT GetRenderTarget(std::uint32_t index, IRenderSurface*& surface) override
    {
        LogFormat(*m_core->state, "GetRenderTarget %u", index);
        surface = index == 0 ? m_core->target : nullptr;
        return surface != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT SetRenderTarget(std::uint32_t index, IRenderSurface* surface) override
    {
        LogFormat(*m_core->state, "SetRenderTarget %u %s", index, NameOf(surface));
        // Refusing null keeps the rule that a target is always set, on which Clear depends. The
        // depth surface is not changed along with the target.
        if (index != 0 || surface == nullptr || !IsColorTargetFormat(surface->GetFormat()))
            return D3DERR_INVALIDCALL;
        m_core->target = surface;
        return D3D_OK;
    }

    HRESULT GetDepthStencilSurface(IRenderSurface*& surface) override
    {
        Log("GetDepthStencilSurface");
        surface = m_core->depth;
        return surface != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    // Null is allowed and takes the depth surface away; a colour surface is refused.
    HRESULT SetDepthStencilSurface(IRenderSurface* surface) override
    {
        LogFormat(*m_core->state, "SetDepthStencilSurface %s", NameOf(surface));
        if (surface != nullptr && !IsDepthFormat(surface->GetFormat()))
            return D3DERR_INVALIDCALL;
        m_core->depth = surface;
        return D3D_OK;
    }

    HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, IRenderSurface*& surface) override
    {
        LogFormat(*m_core->state, "GetBackBuffer %u %u", swapChain, index);
        // Lends out the core's surface. A successful Reset replaces it, so the pointer must not be
        // kept across one.
        surface = swapChain == 0 && index == 0 ? m_core->backBuffer.get() : nullptr;
        return surface != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    }

    // Copies the whole source over the whole destination. The filter is only logged, and scaling
    // takes the nearest texel. The destination has to be the back buffer or a render-target level.
    HRESULT StretchRect(IRenderSurface* source, IRenderSurface* destination, std::uint32_t filter) override
    {
        LogFormat(*m_core->state, "StretchRect %s %s %u", NameOf(source), NameOf(destination), filter);
        auto* from = static_cast<RecordedSurface*>(source);
        auto* to = static_cast<RecordedSurface*>(destination);
        std::vector<std::uint32_t> pixels;
        // The null tests come first because the later ones call through the pointers. ReadPixels
        // is last, so pixels are copied only for a valid pair; it also refuses a depth surface as
        // the source.
        if (from == nullptr || to == nullptr || from == to || !to->IsTarget() ||
            !from->ReadPixels(Rect{0, 0, static_cast<std::int32_t>(from->GetWidth()),
                                   static_cast<std::int32_t>(from->GetHeight())},
                              pixels))
            return D3DERR_INVALIDCALL;
        to->Stretch(pixels, from->GetWidth(), from->GetHeight());
        return D3D_OK;
    }

    HRESULT SetFVF(std::uint32_t fvf) override
    {
        LogFormat(*m_core->state, "SetFVF %x", fvf);
        // From now on the layout belongs to the format, so deleting the declaration set before
        // must not clear it.
        m_core->declaration = nullptr;
        std::uint32_t size = 0;
        // A format that FvfElements refuses leaves an empty layout, not the previous one, and the
        // call itself still succeeds.
        if (!FvfElements(fvf, m_core->layout, size))
            m_core->layout.clear();
        return D3D_OK;
    }

    // Replaces a layout set by SetFVF. Null is accepted and empties the layout.
    HRESULT SetVertexDeclaration(IRenderVertexDeclaration* declaration) override
    {
        LogFormat(*m_core->state, "SetVertexDeclaration %s",
                  declaration != nullptr ? static_cast<RecordedDeclaration*>(declaration)->Name().c_str() : "null");
        m_core->declaration = declaration;
        m_core->layout = declaration != nullptr ? declaration->GetElements() : std::vector<VertexElement>();
        return D3D_OK;
    }

    HRESULT SetStreamSource(std::uint32_t stream, IRenderVertexBuffer* buffer, std::uint32_t offset,
                            std::uint32_t stride) override
    {
        // Unwraps the buffer to the store inside it, which carries the name and the bytes and is
        // what the core remembers.
        RecordedBuffer* store = buffer != nullptr ? static_cast<RecordedVertexBuffer*>(buffer)->Store() : nullptr;
        LogFormat(*m_core->state, "SetStreamSource %u %s %u %u", stream,
                  store != nullptr ? store->Name().c_str() : "null", offset, stride);
        // Only stream 0 is kept. Offset and stride are taken as they are here and are checked
        // against the buffer when a draw uses them.
        if (stream != 0)
            return D3DERR_INVALIDCALL;
        m_core->vertexBuffer = store;
        m_core->streamOffset = offset;
        m_core->streamStride = stride;
        return D3D_OK;
    }

    // The index format travels with the buffer, so nothing else has to be remembered. Null
    // unbinds, and indexed draws from buffers then fail.
    HRESULT SetIndices(IRenderIndexBuffer* buffer) override
    {
        auto* store = static_cast<RecordedBuffer*>(buffer);
        LogFormat(*m_core->state, "SetIndices %s", store != nullptr ? store->Name().c_str() : "null");
        m_core->indexBuffer = store;
        return D3D_OK;
    }

    // Checks that the vertices exist without drawing them. For a triangle list of 2 primitives
    // from vertex 3, the 6 vertices 3 to 8 have to lie in the stream. A count of 0 means an
    // unknown type or no primitive and fails.
    HRESULT DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) override
    {
        LogFormat(*m_core->state, "DrawPrimitive %u %u %u", type, startVertex, primitiveCount);
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        return m_core->Counted(count != 0 && StreamHolds(Stream(), m_core->layout, startVertex, count)
                                   ? D3D_OK
                                   : D3DERR_INVALIDCALL);
    }

    // Reads the real indices and checks them twice: against the range the caller declares by
    // minIndex and vertexCount, and, moved by baseVertex, against the vertex buffer.
    HRESULT DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex,
                                 std::uint32_t vertexCount, std::uint32_t startIndex, std::uint32_t primitiveCount) override
    {
        LogFormat(*m_core->state, "DrawIndexedPrimitive %u %d %u %u %u %u", type, baseVertex, minIndex, vertexCount,
                  startIndex, primitiveCount);
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        const RecordedBuffer* indices = m_core->indexBuffer;
        std::uint32_t lowest = 0, highest = 0;
        // The order matters: the null test guards the buffer's use, and lowest >= minIndex is
        // known before highest - minIndex is formed, so that it cannot wrap. With minIndex 4 and
        // vertexCount 10, indices 4 to 13 pass as 13 - 4 = 9, while 14 fails. With baseVertex 100
        // the stream then has to hold 10 vertices from 104. The sum is signed and 64 bits wide, as
        // baseVertex may be negative.
        if (count == 0 || indices == nullptr || vertexCount == 0 ||
            !IndexRange(indices->Bytes().data(), indices->Bytes().size(), indices->GetFormat(), startIndex, count,
                        lowest, highest) ||
            lowest < minIndex || highest - minIndex >= vertexCount ||
            !StreamHolds(Stream(), m_core->layout, std::int64_t{baseVertex} + lowest, std::uint64_t{highest} - lowest + 1))
            return D3DERR_INVALIDCALL;
        return m_core->Counted(D3D_OK);
    }

    HRESULT DrawPrimitiveUP(std::uint32_t type, std::uint32_t primitiveCount, const void* vertices,
                            std::uint32_t stride) override
    {
        LogFormat(*m_core->state, "DrawPrimitiveUP %u %u %u", type, primitiveCount, stride);
        RecordingRender& state = *m_core->state;
        // Emptied before the checks, so after a refused draw no vertices of an earlier one are
        // left to be mistaken for its own.
        state.lastVertices.clear();
        if (vertices == nullptr || stride == 0)
            return D3DERR_INVALIDCALL;
        const std::size_t count = PrimitiveVertexCount(type, primitiveCount);
        const auto* first = static_cast<const std::uint8_t*>(vertices);
        // Copies count * stride bytes, since the caller's memory need not outlive the call. Two
        // triangles of a list with a stride of 20 give 6 * 20 = 120 bytes, all of which have to be
        // readable.
        state.lastVertices.assign(first, first + count * stride);
        return m_core->Counted(count != 0 ? D3D_OK : D3DERR_INVALIDCALL);
    }

    // Checks only the arguments: the index and vertex memory is not read, and lastVertices is left
    // as it was.
    HRESULT DrawIndexedPrimitiveUP(std::uint32_t type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                   std::uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, std::uint32_t stride) override
    {
        LogFormat(*m_core->state, "DrawIndexedPrimitiveUP %u %u %u %u %u %u", type, minIndex, vertexCount,
                  primitiveCount, indexFormat, stride);
        return m_core->Counted(indices != nullptr && vertices != nullptr &&
                                       PrimitiveVertexCount(type, primitiveCount) != 0 &&
                                       (indexFormat == D3DFMT_INDEX16 || indexFormat == D3DFMT_INDEX32)
                                   ? D3D_OK
                                   : D3DERR_INVALIDCALL);
    }

    // A running total over the life of the device that neither Present nor Reset sets back; a
    // caller takes the difference of two readings to count the draws in between.
    std::uint64_t GetDrawCount() const override { return m_core->draws; }

    HRESULT CreateFont(const FontDescription& description, std::unique_ptr<IRenderFont>& font) override
    {
        const std::string call = Text("CreateFont %d %d %d %s", description.height, description.width,
                                      description.weight, description.faceName.c_str());
        // The atlas comes first, so a font that cannot be made takes no number. Fonts count as
        // live resources but not as default-pool ones, so they do not block a Reset.
        std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(description);
        if (atlas == nullptr) {
            Log(call + " failed");
            return D3DERR_NOTAVAILABLE;
        }
        auto made = std::make_unique<RecordedFont>(m_core, std::move(atlas));
        Log(call + " = " + made->Name());
        font = std::move(made);
        return D3D_OK;
    }

    // Accepts only an image of exactly 32 x 32; the hot spot is logged and not checked.
    HRESULT SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, IRenderSurface* image) override
    {
        LogFormat(*m_core->state, "SetCursorProperties %u %u %s", hotX, hotY, NameOf(image));
        return image != nullptr && image->GetWidth() == 32 && image->GetHeight() == 32 ? D3D_OK : D3DERR_INVALIDCALL;
    }

    void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) override
    {
        LogFormat(*m_core->state, "SetCursorPosition %d %d %u", x, y, flags);
    }

    // Returns whether the cursor was shown before the call, not the new setting.
    bool ShowCursor(bool show) override
    {
        LogFormat(*m_core->state, "ShowCursor %d", show ? 1 : 0);
        const bool before = m_core->state->cursorShown;
        m_core->state->cursorShown = show;
        return before;
    }

    HRESULT SetGammaRamp(std::uint32_t swapChain, std::uint32_t flags, const GammaRamp& ramp) override
    {
        // Logs only the first and last red entries, enough to tell ramps with different ends apart
        // without writing out the whole table.
        LogFormat(*m_core->state, "SetGammaRamp %u %u %u %u", swapChain, flags, ramp.red[0], ramp.red[255]);
        return m_core->state->gammaSupported ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

private:
    void Log(std::string line) { m_core->state->Log(std::move(line)); }

    // Gathers the bound stream for StreamHolds. With no buffer the size is 0, which that check
    // takes as no buffer.
    StreamSource Stream() const
    {
        const RecordedBuffer* buffer = m_core->vertexBuffer;
        return StreamSource{buffer != nullptr ? buffer->GetSize() : 0, m_core->streamOffset, m_core->streamStride};
    }

    // Puts the device into its starting state, both for a new device and after a Reset. Assigning
    // the new surfaces destroys the old ones, so target and depth have to be pointed at the new
    // ones here; these surfaces have no owner and would not unset themselves.
    void MakeBuffers(const PresentParameters& parameters)
    {
        m_core->backBuffer = std::make_unique<RecordedSurface>("backbuffer", parameters.backBufferWidth,
                                                               parameters.backBufferHeight, parameters.backBufferFormat);
        m_core->ownDepth.reset();
        if (parameters.enableAutoDepthStencil) {
            m_core->ownDepth = std::make_unique<RecordedSurface>("depth", parameters.backBufferWidth,
                                                                 parameters.backBufferHeight,
                                                                 parameters.autoDepthStencilFormat);
        }
        // With no automatic depth surface ownDepth is null, and so depth becomes null too.
        m_core->target = m_core->backBuffer.get();
        m_core->depth = m_core->ownDepth.get();
        std::fill(std::begin(m_core->textures), std::end(m_core->textures), nullptr);
        m_core->vertexBuffer = nullptr;
        m_core->indexBuffer = nullptr;
        m_core->declaration = nullptr;
        m_core->layout.clear();
        // The defaults depend on whether the device has its own depth surface, so they are worked
        // out again on each Reset.
        for (std::uint32_t state = 0; state < kRenderStateCount; ++state)
            m_states[state] = DefaultRenderState(state, parameters.enableAutoDepthStencil);
        // A Reset in the middle of a scene ends it, so the next BeginScene is accepted.
        m_inScene = false;
    }

    std::shared_ptr<DeviceCore> m_core;
    std::uint32_t m_states[kRenderStateCount] = {};
    bool m_inScene = false;
};

// The adapter side of the layer, answering from the adapters, modes and formats listed in the
// state. Lists are read at each call, so a change to the state takes effect at the next question.
class RecordedSystem final : public IRenderSystem {
public:
    RecordedSystem(std::shared_ptr<RecordingRender> state, WindowHandle window)
        : m_state(std::move(state)), m_window(window)
    {
    }

    std::uint32_t GetAdapterCount() override { return static_cast<std::uint32_t>(m_state->adapters.size()); }

    HRESULT GetAdapterIdentifier(std::uint32_t adapter, AdapterIdentifier& identifier) override
    {
        LogFormat(*m_state, "GetAdapterIdentifier %u", adapter);
        const RecordingRender::Adapter* found = Find(adapter);
        if (found == nullptr)
            return D3DERR_INVALIDCALL;
        // Cuts a description that is too long for the fixed array and always ends it with a null.
        std::snprintf(identifier.description, sizeof(identifier.description), "%s", found->description.c_str());
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override
    {
        LogFormat(*m_state, "GetAdapterDisplayMode %u", adapter);
        const RecordingRender::Adapter* found = Find(adapter);
        if (found == nullptr)
            return D3DERR_INVALIDCALL;
        mode = found->display;
        return D3D_OK;
    }

    // Counts the modes that EnumAdapterModes can return for the same format, so indices 0 to count
    // - 1 are valid there. An unknown adapter or unavailable format gives 0.
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) override
    {
        const RecordingRender::Adapter* found = Find(adapter);
        std::uint32_t count = 0;
        if (found != nullptr && Available(adapter, format)) {
            for (const DisplayMode& mode : found->modes)
                count += mode.format == format ? 1 : 0;
        }
        return count;
    }

    HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t index, DisplayMode& mode) override
    {
        const RecordingRender::Adapter* found = Find(adapter);
        if (found == nullptr || !Available(adapter, format))
            return D3DERR_INVALIDCALL;
        for (const DisplayMode& candidate : found->modes) {
            // The index counts only modes of the wanted format, because the decrement runs only
            // when the format matches. With the default adapter, index 1 of R5G6B5 passes over
            // four X8R8G8B8 modes, lowers the index at 640 x 480 and returns 800 x 600.
            if (candidate.format == format && index-- == 0) {
                mode = candidate;
                return D3D_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }

    HRESULT CheckDeviceType(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, bool windowed) override
    {
        LogFormat(*m_state, "CheckDeviceType %u %u %u %u %d", adapter, deviceType, displayFormat, backBufferFormat,
                  windowed ? 1 : 0);
        // Both formats have to be available on the adapter. The device type and windowed flag
        // affect only the log.
        return Available(adapter, displayFormat) && Available(adapter, backBufferFormat) ? D3D_OK
                                                                                          : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT adapterFormat,
                              std::uint32_t usage, std::uint32_t resourceType, D3DFORMAT format) override
    {
        LogFormat(*m_state, "CheckDeviceFormat %u %u %u %u %u %u", adapter, deviceType, adapterFormat, usage,
                  resourceType, format);
        // Use as a render target narrows the choice to colour formats; for other uses availability
        // alone decides.
        if ((usage & D3DUSAGE_RENDERTARGET) != 0 && !IsColorTargetFormat(format))
            return D3DERR_NOTAVAILABLE;
        return Available(adapter, format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) override
    {
        LogFormat(*m_state, "CheckDepthStencilMatch %u %u %u %u %u", adapter, deviceType, adapterFormat,
                  renderTargetFormat, depthFormat);
        // Only the depth format decides; the adapter and target formats are logged.
        return IsDepthFormat(depthFormat) && Available(adapter, depthFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT format,
                                       bool windowed, std::uint32_t multiSample, std::uint32_t* quality) override
    {
        LogFormat(*m_state, "CheckDeviceMultiSampleType %u %u %u %d %u", adapter, deviceType, format, windowed ? 1 : 0,
                  multiSample);
        // One quality level is reported even when the sample type is refused, and callers that do
        // not want it may pass null.
        if (quality != nullptr)
            *quality = 1;
        return Find(adapter) != nullptr && multiSample == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, DeviceCaps& caps) override
    {
        LogFormat(*m_state, "GetDeviceCaps %u %u", adapter, deviceType);
        const RecordingRender::Adapter* found = Find(adapter);
        if (found == nullptr)
            return D3DERR_INVALIDCALL;
        // The whole set is copied first, and then the two fields that depend on the question are
        // overwritten; in the other order the copy would undo them.
        caps = found->caps;
        caps.deviceType = deviceType;
        caps.adapterOrdinal = adapter;
        return D3D_OK;
    }

    HRESULT CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowHandle window,
                         std::uint32_t behaviorFlags, PresentParameters& parameters,
                         std::unique_ptr<IRenderDevice>& device) override
    {
        LogFormat(*m_state, "CreateDevice %u %u %lx %x %u %u %u %u %d", adapter, deviceType,
                  static_cast<unsigned long>(window), behaviorFlags, parameters.backBufferWidth,
                  parameters.backBufferHeight, parameters.backBufferFormat, parameters.autoDepthStencilFormat,
                  parameters.windowed ? 1 : 0);
        // The window has to be the one the system was made for, and only one device may be alive
        // at a time. The RecordedDevice constructor sets deviceAlive and its destructor clears it,
        // so a device has to be deleted before another can be made.
        if (m_state->failDevice || Find(adapter) == nullptr || window != m_window || m_state->deviceAlive)
            return D3DERR_NOTAVAILABLE;
        device = std::make_unique<RecordedDevice>(m_state, parameters);
        return D3D_OK;
    }

private:
    void Log(std::string line) { m_state->Log(std::move(line)); }

    // The pointer leads into the state's vector and is meant for use within one call, since adding
    // adapters may move them.
    const RecordingRender::Adapter* Find(std::uint32_t adapter) const
    {
        return adapter < m_state->adapters.size() ? &m_state->adapters[adapter] : nullptr;
    }

    // A format is available unless the state lists it as unavailable, and the list holds for all
    // adapters alike.
    bool Available(std::uint32_t adapter, D3DFORMAT format) const
    {
        return Find(adapter) != nullptr && m_state->unavailableFormats.count(format) == 0;
    }

    std::shared_ptr<RecordingRender> m_state;
    WindowHandle m_window;
};

} // namespace

// Starts with one adapter that has 2 formats times 4 sizes, so 8 modes at 60 Hz, grouped by
// format. A user of the state can change or replace it before asking the system.
RecordingRender::RecordingRender()
{
    Adapter adapter;
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        // The first pair is spelled out so that the type of the list can be deduced; the others
        // convert to it.
        for (const auto& [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}})
            adapter.modes.push_back(DisplayMode{width, height, 60, format});
    }
    // A reference into the local adapter, so the capabilities have to be filled in before
    // push_back copies it.
    DeviceCaps& caps = adapter.caps;
    caps.devCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    caps.rasterCaps = D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_ANISOTROPY;
    caps.textureCaps = D3DPTEXTURECAPS_MIPMAP;
    caps.textureAddressCaps = D3DPTADDRESSCAPS_BORDER;
    caps.cursorCaps = D3DCURSORCAPS_COLOR;
    caps.primitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
    caps.maxTextureWidth = caps.maxTextureHeight = caps.maxTextureRepeat = 4096;
    caps.maxAnisotropy = 16;
    caps.maxTextureBlendStages = caps.maxSimultaneousTextures = 8;
    caps.maxPrimitiveCount = caps.maxVertexIndex = 0xFFFFFF;
    caps.maxStreams = 16;
    caps.vertexShaderVersion = VertexShaderVersion(2, 0);
    caps.pixelShaderVersion = PixelShaderVersion(2, 0);
    adapters.push_back(adapter);
}

// Returns copies in call order. The match is on plain text, so "SetTexture" also finds
// SetTextureStageState lines, while "SetTexture " with a space does not. An empty prefix gives all
// calls.
std::vector<std::string> RecordingRender::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    }
    return found;
}

// Null stands for a system that cannot be made, as forced by failSystem. The state pointer itself
// must not be null. The caller usually keeps its own shared pointer to read the recorded calls
// later.
std::unique_ptr<IRenderSystem> CreateRecordingRenderSystem(std::shared_ptr<RecordingRender> state,
                                                          WindowHandle window)
{
    if (state->failSystem)
        return nullptr;
    return std::make_unique<RecordedSystem>(std::move(state), window);
}

} // namespace Platform
