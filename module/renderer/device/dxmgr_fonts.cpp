// The device manager's fonts, read from "fontdescription.lua", and its mouse cursors, read from
// "mouse_shape.lua", with their animation.

#include <algorithm>
#include <cmath>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/luadescription.h"
#include "module/renderer/kernelservices.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/util/util.h"
#include "platform/image.h"

namespace {

namespace Kernel = Framework::Renderer::Kernel;

// Turns two Lua description files into a fixed array of fonts and a name-keyed table of cursor
// textures, then serves both to the renderers. Font lookups go through one method that maps a
// number outside the array to font 0, so measuring and the getters agree on the entry. Cursor
// entries hold references to their source resources, which are given back when the table is
// cleared or an entry is replaced. The per-frame update picks an image from the table and passes
// it to the device only when the shape or frame differs from the one last shown.
constexpr const char* kDefaultFace = "Web UlleungDo nw10";

// A missing, non-finite or huge value gives 0. The bound of one million keeps the cast inside the
// 32-bit range, and the cast drops the fraction, so 12.9 becomes 12.
std::int32_t WholeNumber(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 1.0e6)
        return 0;
    return static_cast<std::int32_t>(*value);
}

// Does nothing once the repository instance is gone, so cursors can still be cleared after it.
void ReleaseResource(Framework::ResManager::IResource* resource)
{
    using Framework::ResManager::IResource;
    if (resource != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(resource);
}

} // namespace

void CDxMgr::LoadFonts()
{
    // Declared outside the loop because its values carry over: if the file gives only entries 1
    // and 3, font 1 repeats the values of font 0.
    Platform::FontDescription description;
    description.height = 13;
    description.width = 0;
    description.weight = 700;
    description.faceName = kDefaultFace;
    std::uint8_t shadow = 0;
    Framework::Renderer::LuaDescription file("fontdescription.lua", "font", "font_description");
    for (int index = 0; index < kFontCount; ++index) {
        // An entry the file does not give keeps the previous one.
        if (file.Enter(index + 1)) {
            // Within an entry that exists, a missing number becomes 0 and a missing shadow becomes
            // off; only a missing face name keeps the previous one.
            description.height = WholeNumber(file.Number("height"));
            description.width = WholeNumber(file.Number("width"));
            description.weight = WholeNumber(file.Number("weight"));
            shadow = file.Boolean("shadow").value_or(false) ? 1 : 0;
            if (const std::optional<std::string> face = file.Text("facename"))
                description.faceName = Util::CutToCharacters(*face, kFaceNameLength);
            file.Leave();
        }
        FontEntry& entry = m_Fonts[static_cast<std::size_t>(index)];
        entry.description = description;
        entry.shadow = shadow;
        // The old font is dropped even without a device, so the entry then has a description but
        // no font.
        entry.font.reset();
        if (m_pDevice != nullptr)
            m_pDevice->CreateFont(description, entry.font);
    }
}

FontEntry& CDxMgr::Font(int font)
{
    if (font >= 0 && font < kFontCount)
        return m_Fonts[static_cast<std::size_t>(font)];
    // -1 falls back to font 0 silently. Other bad numbers are reported once, as the flag keeps a
    // call made every frame from repeating the message.
    if (font != -1 && !m_bFontIndexReported) {
        m_bFontIndexReported = true;
        Kernel::Print(Util::Format("Font %d does not exist; font 0 is used", font));
    }
    return m_Fonts[0];
}

void CDxMgr::MeasureText(int font, const char* text, int& width, int& height)
{
    // Zeroed first, so a null text or an entry without a font yields 0, 0.
    width = 0;
    height = 0;
    FontEntry& entry = Font(font);
    if (entry.font != nullptr && text != nullptr)
        entry.font->MeasureText(text, width, height);
}

int CDxMgr::TextWidth(int font, const char* text)
{
    int width = 0, height = 0;
    MeasureText(font, text, width, height);
    return width;
}

int CDxMgr::TextHeight(int font, const char* text)
{
    int width = 0, height = 0;
    MeasureText(font, text, width, height);
    return height;
}

Platform::IRenderFont* CDxMgr::GetFont(int font) { return Font(font).font.get(); }

std::uint8_t CDxMgr::GetFontShadow(int font) { return Font(font).shadow; }

const Platform::FontDescription& CDxMgr::GetFontDescription(int font) { return Font(font).description; }


void CDxMgr::ClearCursors()
{
    for (auto& [name, entry] : m_Cursors) {
        entry.frames.clear();
        for (Framework::ResManager::IResource* resource : entry.held)
            ReleaseResource(resource);
    }
    m_Cursors.clear();
    // Forgetting the shown shape makes the next UpdateCursor pass its image to the device again,
    // even for the same name and frame.
    m_ShownCursor.reset();
    m_nShownCursorFrame = 0;
}

// Needs a device; LoadCursors checks for one before calling. The image is scaled to 32 x 32 with a
// single level, which is the surface given to the device.
bool CDxMgr::AddCursorFrame(CursorEntry& entry, const std::uint8_t* bytes, std::uint32_t size)
{
    using namespace Platform;
    std::unique_ptr<IRenderTexture> texture;
    if (bytes == nullptr ||
        !Succeeded(CreateTextureFromFileInMemoryEx(*m_pDevice, bytes, size, 32, 32, 1, 0, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_FILTER_TRIANGLE, 0, nullptr,
                                                   texture)))
        return false;
    m_pDevice->SetCursorProperties(0, 0, texture->GetSurfaceLevel(0));
    entry.frames.push_back(std::move(texture));
    return true;
}

void CDxMgr::LoadCursors()
{
    using namespace Framework::ResManager;
    using Resource::Units::Texture;
    using Resource::Units::TexturePack;
    // Runs before the device check, so without a device the table ends up empty.
    ClearCursors();
    if (m_pDevice == nullptr)
        return;
    Framework::Renderer::LuaDescription file("mouse_shape.lua", "mouse", "mouse_shape");
    // Entries are read from 1 up to the first missing number; anything after a gap is ignored.
    for (int index = 1; file.Enter(index); ++index) {
        const std::string name = file.Text("name").value_or("");
        const std::string texture = file.Text("texture").value_or("");
        const std::string pack = file.Text("texturepack").value_or("");
        file.Leave();
        CursorEntry entry;
        // A single texture wins over a pack when both are given. If nothing loads, the entry is
        // still stored without frames, and UpdateCursor ignores it.
        if (!texture.empty()) {
            IResource* resource = LoadTexture(texture);
            if (resource != nullptr) {
                entry.held.push_back(resource);
                if (const auto* image = dynamic_cast<const Texture*>(resource))
                    AddCursorFrame(entry, image->GetData(), image->GetSize());
            }
        } else if (!pack.empty()) {
            IResource* resource = LoadTexturePack(pack);
            if (resource != nullptr) {
                entry.held.push_back(resource);
                if (const auto* textures = dynamic_cast<const TexturePack*>(resource)) {
                    // The limit counts frames made, not images tried: if the second of five images
                    // fails, the first, third and fourth are used.
                    for (std::uint32_t i = 0; i < textures->GetTextureCount() && entry.frames.size() < kCursorFrames;
                         ++i) {
                        if (const Texture* image = textures->GetTexture(i))
                            AddCursorFrame(entry, image->GetData(), image->GetSize());
                    }
                }
            }
        }
        // A second entry of a name replaces the first.
        auto found = m_Cursors.find(name);
        if (found != m_Cursors.end()) {
            for (IResource* resource : found->second.held)
                ReleaseResource(resource);
            // The erase is needed because emplace leaves an existing key untouched.
            m_Cursors.erase(found);
        }
        m_Cursors.emplace(name, std::move(entry));
    }
}

void CDxMgr::UpdateCursor(std::int32_t x, std::int32_t y, const std::string& name)
{
    if (m_pDevice == nullptr)
        return;
    const std::uint32_t now = Kernel::Now();
    const auto found = m_Cursors.find(name);
    // An unknown name or an entry without frames leaves the current cursor as it is.
    if (found == m_Cursors.end() || found->second.frames.empty())
        return;
    const auto count = static_cast<std::int32_t>(found->second.frames.size());
    std::int32_t frame = 0;
    if (count > 1) {
        // The unsigned difference stays right when the clock wraps around.
        if (!m_CursorStepTime || now - *m_CursorStepTime > kCursorStep) {
            m_nCursorFrame += m_bCursorForward ? 1 : -1;
            m_CursorStepTime = now;
        }
        // The animation runs back and forth, and a step past either end is clamped and turns the
        // direction. Three frames starting at 0 give 1, 2, 2, 1, 0, 0, 1. The counter is shared by
        // all cursors, so this also brings it into range after a change to a shape with fewer
        // frames.
        if (m_nCursorFrame >= count) {
            m_nCursorFrame = count - 1;
            m_bCursorForward = !m_bCursorForward;
        } else if (m_nCursorFrame < 0) {
            m_nCursorFrame = 0;
            m_bCursorForward = !m_bCursorForward;
        }
        frame = m_nCursorFrame;
    }
    // An empty m_ShownCursor differs from every name, so the first call after loading always sets
    // the image.
    if (m_ShownCursor != name || frame != m_nShownCursorFrame) {
        m_pDevice->SetCursorProperties(0, 0, found->second.frames[static_cast<std::size_t>(frame)]->GetSurfaceLevel(0));
        m_ShownCursor = name;
        m_nShownCursorFrame = frame;
    }
    if (!m_Caps.colorCursor && m_Settings.windowed == 0)
        m_pDevice->SetCursorPosition(x, y, Platform::D3DCURSOR_IMMEDIATE_UPDATE);
}
