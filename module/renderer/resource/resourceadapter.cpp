/*
 * Turns loaded texture resources into device textures and keeps one adapter for each. Get makes
 * and loads an adapter at the first request and renews its time at later ones, while
 * OnTextureCreated also raises the use count, which keeps the adapter from Purge. Purge,
 * OnTextureReleased and the destructor all delete through Remove, so the device manager is told of
 * every key that goes. A failed load still leaves an adapter, with no texture but a valid
 * description.
 */
#include "module/renderer/resource/resourceadapter.h"

#include <vector>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/kernelservices.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/util/util.h"

namespace {

// Serves the size in the console line only. Formats not named here, the compressed ones included,
// count as 4 bytes, so for those the figure is not the memory really taken.
std::uint32_t BytesPerTexel(Platform::D3DFORMAT format)
{
    using namespace Platform;
    switch (format) {
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 2;
    default: return 4;
    }
}

} // namespace

// ---- CTextureAdapter ----

void CTextureAdapter::Load(Framework::ResManager::IResource* resource)
{
    using namespace Platform;
    using Framework::ResManager::Resource::Units::Texture;
    // The old texture goes first, so a load that fails cannot leave the former image under the new
    // name.
    m_pTexture.reset();
    m_strName = resource != nullptr ? resource->GetStock().strName : std::string();
    const auto* file = dynamic_cast<const Texture*>(resource);
    IRenderDevice* device = m_DxMgr.GetDevice();

    // The search is case-sensitive and matches anywhere in the name, not just at its end.
    const bool dds = m_strName.find(".dds") != std::string::npos;
    D3DFORMAT first = D3DFMT_X8R8G8B8, fallback = D3DFMT_X8R8G8B8;
    // In 16-bit mode a .dds file that cannot be made in its own format falls back to A4R4G4B4,
    // which still has alpha; other images get a format without alpha, for which first and fallback
    // are the same.
    if (m_DxMgr.GetSettings().textureDepth == 16) {
        const D3DFORMAT plain = m_DxMgr.GetCaps().r5g6b5Textures ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
        first = dds ? D3DX_FROM_FILE : plain;
        fallback = dds ? D3DFMT_A4R4G4B4 : plain;
    } else if (dds) {
        first = D3DX_FROM_FILE;
        fallback = D3DFMT_A8R8G8B8;
    }

    ImageInfo info;
    if (file != nullptr && device != nullptr) {
        const std::uint8_t* bytes = file->GetData();
        const std::uint32_t size = file->GetSize();
        if (m_strName.find('=') != std::string::npos) {
            std::unique_ptr<IRenderCubeTexture> cube;
            // A cube texture does not use the fallback chosen above: its second try passes
            // D3DFMT_UNKNOWN, which leaves the format to the loader.
            for (D3DFORMAT format : {first, D3DFMT_UNKNOWN}) {
                if (Succeeded(CreateCubeTextureFromFileInMemoryEx(*device, bytes, size, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                                  format, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                                                  D3DX_FILTER_TRIANGLE, 0, &info, cube)))
                    break;
            }
            if (cube != nullptr) {
                const IRenderSurface* top = cube->GetCubeMapSurface(0, 0);
                m_dwWidth = top->GetWidth();
                m_dwHeight = top->GetHeight();
                m_Format = top->GetFormat();
                m_pTexture = std::move(cube);
            }
        } else {
            std::unique_ptr<IRenderTexture> texture;
            for (D3DFORMAT format : {first, fallback}) {
                if (Succeeded(CreateTextureFromFileInMemoryEx(*device, bytes, size, D3DX_DEFAULT, D3DX_DEFAULT,
                                                              D3DX_DEFAULT, 0, format, D3DPOOL_MANAGED,
                                                              D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, texture)))
                    break;
            }
            if (texture != nullptr) {
                // Size and format come from the top level of the texture made, since they can
                // differ from those of the file, which m_ImageInfo keeps.
                const IRenderSurface* top = texture->GetSurfaceLevel(0);
                m_dwWidth = top->GetWidth();
                m_dwHeight = top->GetHeight();
                m_Format = top->GetFormat();
                m_pTexture = std::move(texture);
            }
        }
    }
    if (m_pTexture == nullptr && file != nullptr && file->GetStock().bLoaded != 0 && device != nullptr) {
        // Bytes read from a file that are no image are a damaged file, which the player is told
        // of; a device that could not make the texture is no fault of the file.
        Image image;
        ImageInfo read;
        if (!DecodeImage(file->GetData(), file->GetSize(), image, read))
            Framework::ResManager::ReportDamaged({m_strName, Framework::ResManager::ResourceType::Texture},
                                                 "it is no image this program reads");
    }
    // Without a texture the adapter still describes a 1 x 1 image, so sizes are never 0 and the
    // console line reports 1 * 1 * 4 = 4 bytes. HasAlpha is true for this description.
    if (m_pTexture == nullptr) {
        m_dwWidth = m_dwHeight = 1;
        m_Format = D3DFMT_A8R8G8B8;
        info = ImageInfo{1, 1, 16, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_DDS};
    }
    m_ImageInfo = info;
    // Loading counts as a use, so a new adapter is not taken at once by a Purge whose cut-off lies
    // before now.
    m_dwLastUse = Framework::Renderer::Kernel::Now();
    Framework::Renderer::Kernel::Print(Util::Format(
        "Texture %s created. w: %u h: %u. size: %llu bytes. miplevel: %u", m_strName.c_str(), info.width, info.height,
        static_cast<unsigned long long>(info.width) * info.height * BytesPerTexel(m_Format), info.mipLevels));
}

bool CTextureAdapter::HasAlpha() const
{
    using namespace Platform;
    return m_Format == D3DFMT_DXT3 || m_Format == D3DFMT_DXT5 || m_Format == D3DFMT_A8R8G8B8 ||
           m_Format == D3DFMT_A4R4G4B4;
}

bool CTextureAdapter::HasAlphaMask() const
{
    return m_Format == Platform::D3DFMT_A1R5G5B5 || m_Format == Platform::D3DFMT_DXT1;
}

// ---- CResourceAdapter ----

CResourceAdapter::~CResourceAdapter()
{
    // The keys are copied first because Remove erases from m_Adapters, which would invalidate the
    // iterator of a loop over it.
    std::vector<Framework::ResManager::IResource*> keys;
    for (const auto& [key, adapter] : m_Adapters)
        keys.push_back(key);
    for (Framework::ResManager::IResource* key : keys)
        Remove(key);
}

CTextureAdapter* CResourceAdapter::Get(Framework::ResManager::IResource* resource)
{
    // The cast also turns a null resource into null. It reads the object's type, so the resource
    // must still be alive here, whereas Find uses the pointer as a key only.
    if (dynamic_cast<Framework::ResManager::Resource::Units::Texture*>(resource) == nullptr)
        return nullptr;
    const auto found = m_Adapters.find(resource);
    if (found != m_Adapters.end()) {
        found->second->Touch(Framework::Renderer::Kernel::Now());
        return found->second.get();
    }
    auto adapter = std::make_unique<CTextureAdapter>(m_DxMgr);
    adapter->Load(resource);
    // The map holds the adapter by pointer, so the address returned stays valid when the map
    // grows, until Remove deletes the adapter.
    return (m_Adapters[resource] = std::move(adapter)).get();
}

CTextureAdapter* CResourceAdapter::Find(Framework::ResManager::IResource* resource) const
{
    const auto found = m_Adapters.find(resource);
    return found != m_Adapters.end() ? found->second.get() : nullptr;
}

void CResourceAdapter::OnTextureCreated(Framework::ResManager::IResource* resource)
{
    // Get may return an adapter that an earlier draw has made; the use is then added to that one.
    // Nothing is counted for a resource that is no texture.
    if (CTextureAdapter* adapter = Get(resource))
        adapter->AddUse();
}

void CResourceAdapter::OnTextureReleased(Framework::ResManager::IResource* resource)
{
    if (m_Adapters.count(resource) != 0)
        Remove(resource);
}

void CResourceAdapter::Purge(std::uint32_t cutOff)
{
    std::vector<Framework::ResManager::IResource*> old;
    for (const auto& [key, adapter] : m_Adapters) {
        // Both conditions must hold. With a cut-off of 5000, an unused adapter last touched at
        // 4999 goes and one touched at 5000 stays.
        if (!adapter->IsInUse() && !adapter->IsUsedSince(cutOff))
            old.push_back(key);
    }
    for (Framework::ResManager::IResource* key : old)
        Remove(key);
}

void CResourceAdapter::Remove(Framework::ResManager::IResource* resource)
{
    const auto found = m_Adapters.find(resource);
    if (found == m_Adapters.end())
        return;
    found->second->ReleaseTexture();
    m_Adapters.erase(found);
    m_DxMgr.ForgetTextureKey(resource);
}
