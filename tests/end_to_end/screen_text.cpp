/*
 * Records the text a program draws by wrapping its render system, device and fonts in decorators
 * that forward every call. A wrapped system makes wrapped devices, and those make wrapped fonts. A
 * font's DrawText first draws through the inner font, then has its device split the text into
 * lines, place and clip each one and pass it to the shared ScreenText. Present on the device
 * closes the frame: the collected lines become the shown ones, which the query methods search.
 * Queries therefore see nothing of a frame until it is presented, and a font must not draw after
 * its device is gone.
 */
#include "screen_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace EndToEnd {

namespace {

using namespace Platform;

// Disjoint rectangles give an inverted result, with right at or below left or bottom at or below
// top. Nothing is normalised here: 400..450 against a screen of 0..320 gives left 400, right 320,
// and Drawn later drops such a line.
Rect Intersection(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Declared ahead because the font holds a reference to the device while the device creates fonts.
// ReadingFont::DrawText calls into the device, so its body has to stand below the full class.
class ReadingDevice;

// A font of the reading device: it draws with the font in front of which it stands, then tells
// the device what it drew.
class ReadingFont final : public IRenderFont {
public:
    ReadingFont(std::unique_ptr<IRenderFont> inner, ReadingDevice& device) : m_pInner(std::move(inner)), m_Device(device) {}

    // Measuring goes straight to the inner font and reports nothing, so a program that lays out
    // text without drawing it leaves no line on the screen.
    void MeasureText(const char* text, std::int32_t& width, std::int32_t& height) override { m_pInner->MeasureText(text, width, height); }
    HRESULT OnLostDevice() override { return m_pInner->OnLostDevice(); }
    HRESULT OnResetDevice() override { return m_pInner->OnResetDevice(); }
    std::int32_t DrawText(const char* text, std::int32_t count, const Rect& rect, std::uint32_t format, std::uint32_t color) override;

private:
    std::unique_ptr<IRenderFont> m_pInner;
    // Not owned. The device that made the font must outlive its last DrawText.
    ReadingDevice& m_Device;
};

// The device in front of the program's own: every call goes through unchanged; Present ends the
// screen's frame, and its fonts report the lines they draw onto the back buffer.
class ReadingDevice final : public IRenderDevice {
public:
    ReadingDevice(std::unique_ptr<IRenderDevice> inner, std::shared_ptr<ScreenText> screen)
        : m_pInner(std::move(inner)), m_pScreen(std::move(screen))
    {
    }

    // Reports each line of the text the font drew into the rectangle, when it drew onto the back
    // buffer.
    void Read(IRenderFont& font, std::string_view text, const Rect& rect, std::uint32_t format, std::uint32_t color)
    {
        // Surfaces are passed through unwrapped, so comparing the two pointers tells whether
        // target 0 is the back buffer. Text drawn into a texture, or while either surface can't be
        // had, is not reported.
        IRenderSurface* target = nullptr;
        IRenderSurface* back = nullptr;
        if (!Succeeded(m_pInner->GetRenderTarget(0, target)) || !Succeeded(m_pInner->GetBackBuffer(0, 0, back)) || back == nullptr ||
            target != back)
            return;
        // Taken from the back buffer on each draw, so the clip follows its current size.
        const Rect screen{0, 0, static_cast<std::int32_t>(back->GetWidth()), static_cast<std::int32_t>(back->GetHeight())};
        std::int32_t top = rect.top;
        // With <= an empty text still makes one pass, and a text ending in a newline makes a last
        // pass for the empty line after it. "a\nb" gives starts 0 and 2, then 4, which is past
        // size 3 and ends the loop.
        for (std::size_t start = 0; start <= text.size();) {
            // find returns npos when no newline is left, and min turns that into the end of the
            // text.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ShownText line;
            line.text = std::string(text.substr(start, end - start));
            // The line was copied into its own string first because MeasureText takes a terminated
            // string, which a piece of the view is not. Width and height keep the unclipped
            // measure, which Cut later compares with the clipped rectangle.
            font.MeasureText(line.text.c_str(), line.width, line.height);
            // Lines are placed from the rectangle's left and top whatever alignment the format
            // asks for; of its flags, DT_NOCLIP alone is looked at.
            line.rect = Rect{rect.left, top, rect.left + line.width, top + line.height};
            if ((format & DT_NOCLIP) == 0)
                line.rect = Intersection(line.rect, rect);
            // The screen clips even unclipped text, since nothing shows beyond the back buffer.
            line.rect = Intersection(line.rect, screen);
            line.color = color;
            // Advances by the measured height, not the clipped one, so a line that is cut or empty
            // still pushes the next one down by a full line.
            top += line.height;
            m_pScreen->Drawn(std::move(line));
            start = end + 1;
        }
    }

    HRESULT TestCooperativeLevel() override { return m_pInner->TestCooperativeLevel(); }
    HRESULT Reset(PresentParameters& parameters) override { return m_pInner->Reset(parameters); }
    HRESULT Present() override
    {
        // Closes the frame before the inner device presents, so a listener runs ahead of the real
        // Present, and the frame is counted whatever that call returns.
        m_pScreen->Presented();
        return m_pInner->Present();
    }
    HRESULT BeginScene() override { return m_pInner->BeginScene(); }
    HRESULT EndScene() override { return m_pInner->EndScene(); }
    HRESULT Clear(std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) override
    {
        return m_pInner->Clear(flags, color, depth, stencil);
    }
    HRESULT SetRenderState(std::uint32_t state, std::uint32_t value) override { return m_pInner->SetRenderState(state, value); }
    HRESULT GetRenderState(std::uint32_t state, std::uint32_t& value) override { return m_pInner->GetRenderState(state, value); }
    HRESULT SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value) override
    {
        return m_pInner->SetSamplerState(sampler, state, value);
    }
    HRESULT SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override
    {
        return m_pInner->SetTextureStageState(stage, state, value);
    }
    HRESULT SetTexture(std::uint32_t sampler, IRenderBaseTexture* texture) override { return m_pInner->SetTexture(sampler, texture); }
    HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage, D3DFORMAT format,
                          std::uint32_t pool, std::unique_ptr<IRenderTexture>& texture) override
    {
        return m_pInner->CreateTexture(width, height, levels, usage, format, pool, texture);
    }
    HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                              std::unique_ptr<IRenderCubeTexture>& texture) override
    {
        return m_pInner->CreateCubeTexture(edge, levels, usage, format, pool, texture);
    }
    HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format, std::uint32_t multiSample,
                                      std::uint32_t quality, bool discard, std::unique_ptr<IRenderSurface>& surface) override
    {
        return m_pInner->CreateDepthStencilSurface(width, height, format, multiSample, quality, discard, surface);
    }
    HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, std::uint32_t pool,
                               std::unique_ptr<IRenderVertexBuffer>& buffer) override
    {
        return m_pInner->CreateVertexBuffer(length, usage, fvf, pool, buffer);
    }
    HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                              std::unique_ptr<IRenderIndexBuffer>& buffer) override
    {
        return m_pInner->CreateIndexBuffer(length, usage, format, pool, buffer);
    }
    HRESULT CreateVertexDeclaration(const VertexElement* elements, std::unique_ptr<IRenderVertexDeclaration>& declaration) override
    {
        return m_pInner->CreateVertexDeclaration(elements, declaration);
    }
    HRESULT CreateEffect(const void* bytes, std::size_t size, std::unique_ptr<IRenderEffect>& effect, std::string* errors) override
    {
        return m_pInner->CreateEffect(bytes, size, effect, errors);
    }
    // Returns the inner device's own surface pointer. Wrapping surfaces here or in GetBackBuffer
    // would break the pointer comparison in Read unless both gave the same wrapper.
    HRESULT GetRenderTarget(std::uint32_t index, IRenderSurface*& surface) override { return m_pInner->GetRenderTarget(index, surface); }
    HRESULT SetRenderTarget(std::uint32_t index, IRenderSurface* surface) override { return m_pInner->SetRenderTarget(index, surface); }
    HRESULT GetDepthStencilSurface(IRenderSurface*& surface) override { return m_pInner->GetDepthStencilSurface(surface); }
    HRESULT SetDepthStencilSurface(IRenderSurface* surface) override { return m_pInner->SetDepthStencilSurface(surface); }
    HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, IRenderSurface*& surface) override
    {
        return m_pInner->GetBackBuffer(swapChain, index, surface);
    }
    HRESULT StretchRect(IRenderSurface* source, IRenderSurface* destination, std::uint32_t filter) override
    {
        return m_pInner->StretchRect(source, destination, filter);
    }
    HRESULT SetFVF(std::uint32_t fvf) override { return m_pInner->SetFVF(fvf); }
    HRESULT SetVertexDeclaration(IRenderVertexDeclaration* declaration) override { return m_pInner->SetVertexDeclaration(declaration); }
    HRESULT SetStreamSource(std::uint32_t stream, IRenderVertexBuffer* buffer, std::uint32_t offset, std::uint32_t stride) override
    {
        return m_pInner->SetStreamSource(stream, buffer, offset, stride);
    }
    HRESULT SetIndices(IRenderIndexBuffer* buffer) override { return m_pInner->SetIndices(buffer); }
    HRESULT DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) override
    {
        return m_pInner->DrawPrimitive(type, startVertex, primitiveCount);
    }
    HRESULT DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex, std::uint32_t vertexCount,
                                 std::uint32_t startIndex, std::uint32_t primitiveCount) override
    {
        return m_pInner->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    }
    HRESULT DrawPrimitiveUP(std::uint32_t type, std::uint32_t primitiveCount, const void* vertices, std::uint32_t stride) override
    {
        return m_pInner->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
    }
    HRESULT DrawIndexedPrimitiveUP(std::uint32_t type, std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices, std::uint32_t stride) override
    {
        return m_pInner->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, indexFormat, vertices, stride);
    }
    std::uint64_t GetDrawCount() const override { return m_pInner->GetDrawCount(); }
    HRESULT CreateFont(const FontDescription& description, std::unique_ptr<IRenderFont>& font) override
    {
        // The inner font lands in a local first, so that the caller receives the wrapper instead
        // of it. If none was made, the caller's pointer stays as it was and the inner result still
        // reports why.
        std::unique_ptr<IRenderFont> made;
        const HRESULT result = m_pInner->CreateFont(description, made);
        if (made != nullptr)
            font = std::make_unique<ReadingFont>(std::move(made), *this);
        return result;
    }
    HRESULT SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, IRenderSurface* image) override
    {
        return m_pInner->SetCursorProperties(hotX, hotY, image);
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) override { m_pInner->SetCursorPosition(x, y, flags); }
    bool ShowCursor(bool show) override { return m_pInner->ShowCursor(show); }
    HRESULT SetGammaRamp(std::uint32_t swapChain, std::uint32_t flags, const GammaRamp& ramp) override
    {
        return m_pInner->SetGammaRamp(swapChain, flags, ramp);
    }

private:
    std::unique_ptr<IRenderDevice> m_pInner;
    // Shared with the system and with its other devices, so all of them feed one record.
    std::shared_ptr<ScreenText> m_pScreen;
};

// Draws first and returns the inner font's height unchanged, so the caller can't tell that the
// text was read. A negative count means the text is terminated and its length is taken with
// strlen; otherwise exactly count bytes are read. A null text is still forwarded but reports
// nothing.
std::int32_t ReadingFont::DrawText(const char* text, std::int32_t count, const Rect& rect, std::uint32_t format, std::uint32_t color)
{
    const std::int32_t height = m_pInner->DrawText(text, count, rect, format, color);
    if (text != nullptr)
        m_Device.Read(*m_pInner, std::string_view(text, count < 0 ? std::strlen(text) : static_cast<std::size_t>(count)), rect, format,
                      color);
    return height;
}

// The render system in front of the program's own; its devices read.
class ReadingSystem final : public IRenderSystem {
public:
    ReadingSystem(std::unique_ptr<IRenderSystem> inner, std::shared_ptr<ScreenText> screen)
        : m_pInner(std::move(inner)), m_pScreen(std::move(screen))
    {
    }

    // The adapter and capability queries below change nothing, so the program chooses its modes
    // and formats as it would without the wrapper.
    std::uint32_t GetAdapterCount() override { return m_pInner->GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(std::uint32_t adapter, AdapterIdentifier& identifier) override
    {
        return m_pInner->GetAdapterIdentifier(adapter, identifier);
    }
    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) override
    {
        return m_pInner->GetAdapterDisplayMode(adapter, mode);
    }
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) override
    {
        return m_pInner->GetAdapterModeCount(adapter, format);
    }
    HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t index, DisplayMode& mode) override
    {
        return m_pInner->EnumAdapterModes(adapter, format, index, mode);
    }
    HRESULT CheckDeviceType(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            bool windowed) override
    {
        return m_pInner->CheckDeviceType(adapter, deviceType, displayFormat, backBufferFormat, windowed);
    }
    HRESULT CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT adapterFormat, std::uint32_t usage,
                              std::uint32_t resourceType, D3DFORMAT format) override
    {
        return m_pInner->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, resourceType, format);
    }
    HRESULT CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthFormat) override
    {
        return m_pInner->CheckDepthStencilMatch(adapter, deviceType, adapterFormat, renderTargetFormat, depthFormat);
    }
    HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT format, bool windowed,
                                       std::uint32_t multiSample, std::uint32_t* quality) override
    {
        return m_pInner->CheckDeviceMultiSampleType(adapter, deviceType, format, windowed, multiSample, quality);
    }
    HRESULT GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, DeviceCaps& caps) override
    {
        return m_pInner->GetDeviceCaps(adapter, deviceType, caps);
    }
    HRESULT CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowHandle window, std::uint32_t behaviorFlags,
                         PresentParameters& parameters, std::unique_ptr<IRenderDevice>& device) override
    {
        // Works as in CreateFont: the device is wrapped when one was made, and otherwise the
        // caller's pointer is left alone. The new device receives a copy of the shared screen
        // pointer, so the record lives as long as any holder.
        std::unique_ptr<IRenderDevice> made;
        const HRESULT result = m_pInner->CreateDevice(adapter, deviceType, window, behaviorFlags, parameters, made);
        if (made != nullptr)
            device = std::make_unique<ReadingDevice>(std::move(made), m_pScreen);
        return result;
    }

private:
    std::unique_ptr<IRenderSystem> m_pInner;
    std::shared_ptr<ScreenText> m_pScreen;
};

// Exact, case-sensitive comparison. With "Quit the game" on the screen, "Quit the" matches as
// kLineStart but not as kLine, and an empty text matches every line as kLineStart.
bool Reads(const std::string& line, const std::string& text, ScreenText::Match match)
{
    return match == ScreenText::Match::kLine ? line == text : line.starts_with(text);
}

} // namespace

// Returns copies in drawing order, so the result stays valid after later frames, unlike the
// pointer Where gives.
std::vector<ShownText> ScreenText::Find(const std::string& text, Match match) const
{
    std::vector<ShownText> found;
    std::copy_if(m_Shown.begin(), m_Shown.end(), std::back_inserter(found),
                 [&](const ShownText& line) { return Reads(line.text, text, match); });
    return found;
}

// The pointer goes into m_Shown and holds until the next Presented replaces that list. Copy the
// line if it is needed across a frame.
const ShownText* ScreenText::Where(const std::string& text, Match match) const
{
    const ShownText* found = nullptr;
    for (const ShownText& line : m_Shown) {
        if (!Reads(line.text, text, match))
            continue;
        // A second match settles it: the caption is ambiguous, so the search stops without looking
        // further.
        if (found != nullptr)
            return nullptr;
        found = &line;
    }
    return found;
}

// Gives the clipped rectangle, not the measured extent, and marks cut lines. A whole line at 10,10
// that is 30 wide and 13 high reads "Play @ 10,10-40,23".
std::string ScreenText::Describe() const
{
    std::string lines;
    for (const ShownText& line : m_Shown)
        lines += line.text + " @ " + std::to_string(line.rect.left) + "," + std::to_string(line.rect.top) + "-" +
                 std::to_string(line.rect.right) + "," + std::to_string(line.rect.bottom) + (line.Cut() ? " (cut)" : "") + "\n";
    return lines;
}

// Compares each line with those drawn after it, so a pair is named once, the earlier line first.
// The cost grows with the square of the number of lines. An empty result means every shown line is
// whole and stands clear of the others.
std::vector<std::string> ScreenText::Unreadable() const
{
    std::vector<std::string> faults;
    for (std::size_t a = 0; a < m_Shown.size(); ++a) {
        const ShownText& first = m_Shown[a];
        if (first.Cut())
            faults.push_back("\"" + first.text + "\" cut");
        for (std::size_t b = a + 1; b < m_Shown.size(); ++b) {
            const ShownText& second = m_Shown[b];
            // Same text with left and top each at most 2 pixels apart. An offset of 3 on either
            // axis makes it a second line, reported if the two overlap.
            const bool shadow = first.text == second.text && std::abs(first.rect.left - second.rect.left) <= 2 &&
                                std::abs(first.rect.top - second.rect.top) <= 2;
            // Strict comparison, so lines that merely touch don't overlap: one spanning 70..83 and
            // the next 83..96 give 83 < 83, which is false.
            const bool over = std::max(first.rect.left, second.rect.left) < std::min(first.rect.right, second.rect.right) &&
                              std::max(first.rect.top, second.rect.top) < std::min(first.rect.bottom, second.rect.bottom);
            if (over && !shadow)
                faults.push_back("\"" + first.text + "\" over \"" + second.text + "\"");
        }
    }
    return faults;
}

// Filters before storing, so what is shown has text, some alpha and a non-empty rectangle. The
// alpha is the colour's top byte: 0x00FFFFFF >> 24 is 0 and the line is dropped, while 0x01FFFFFF
// counts as seen.
void ScreenText::Drawn(ShownText line)
{
    if (line.text.empty() || (line.color >> 24) == 0 || line.rect.right <= line.rect.left || line.rect.bottom <= line.rect.top)
        return;
    m_Drawing.push_back(std::move(line));
}

void ScreenText::Presented()
{
    // A moved-from vector holds unspecified contents, so it is cleared explicitly before the next
    // frame collects into it. A frame that drew nothing leaves an empty list, not the previous
    // lines.
    m_Shown = std::move(m_Drawing);
    m_Drawing.clear();
    ++m_nFrames;
    // Called last, when the lines and the count already describe this frame.
    if (m_Presented)
        m_Presented();
}

// Takes ownership of inner. A null inner gives null, so a failed creation passes through to the
// caller instead of becoming a wrapper around nothing.
std::unique_ptr<IRenderSystem> MakeReadingRenderSystem(std::unique_ptr<IRenderSystem> inner, std::shared_ptr<ScreenText> screen)
{
    if (inner == nullptr)
        return nullptr;
    return std::make_unique<ReadingSystem>(std::move(inner), std::move(screen));
}

} // namespace EndToEnd
