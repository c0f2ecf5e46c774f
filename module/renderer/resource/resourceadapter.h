#pragma once
// The textures made from texture resources: one adapter per resource (its key), made at first use,
// touched at every use, counted while the resource is loaded, and purged by age when unused.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/image.h"
#include "platform/render.h"

class CDxMgr;
namespace Framework::ResManager {
class IResource;
}

// The operations of an adapter, in their order.
class IAdapter {
public:
    // Releases the texture.
    virtual ~IAdapter() = default;
    // Makes the texture of the resource.
    virtual void Load(Framework::ResManager::IResource* resource) = 0;
    virtual void ReleaseTexture() = 0;
    // Whether the last use was at or after the time (milliseconds).
    virtual bool IsUsedSince(std::uint32_t time) const = 0;
    virtual void Touch(std::uint32_t time) = 0;
    // Whether the use count is not 0.
    virtual bool IsInUse() const = 0;
    virtual void AddUse() = 0;
    virtual void RemoveUse() = 0;
};

// The texture made from one texture resource, with the file's image information.
class CTextureAdapter final : public IAdapter {
public:
    // Nothing made until Load.
    explicit CTextureAdapter(CDxMgr& dxMgr) : m_DxMgr(dxMgr) {}

    // Chooses the format by the device's texture depth and the name (".dds": the file's own, with
    // A4R4G4B4 or A8R8G8B8 to fall back on; others R5G6B5 where usable, else X1R5G5B5, or
    // X8R8G8B8), makes a cube texture for a name with '=' and a plain one with its full mip chain
    // otherwise, and prints "Texture <name> created. ...". A file that cannot be read gives no
    // texture and a 1 x 1 A8R8G8B8 description.
    void Load(Framework::ResManager::IResource* resource) override;
    void ReleaseTexture() override { m_pTexture.reset(); }
    bool IsUsedSince(std::uint32_t time) const override { return m_dwLastUse >= time; }
    void Touch(std::uint32_t time) override { m_dwLastUse = time; }
    bool IsInUse() const override { return m_nUseCount != 0; }
    void AddUse() override { ++m_nUseCount; }
    void RemoveUse() override { --m_nUseCount; }

    // The texture (plain or cube); null when none could be made.
    Platform::IRenderBaseTexture* GetTexture() const { return m_pTexture.get(); }
    std::uint32_t GetWidth() const { return m_dwWidth; }
    std::uint32_t GetHeight() const { return m_dwHeight; }
    Platform::D3DFORMAT GetFormat() const { return m_Format; }
    const std::string& GetName() const { return m_strName; }
    const Platform::ImageInfo& GetImageInfo() const { return m_ImageInfo; }
    std::uint32_t GetLastUse() const { return m_dwLastUse; }
    std::int32_t GetUseCount() const { return m_nUseCount; }
    // A format with blended alpha: DXT3, DXT5, A8R8G8B8, A4R4G4B4.
    bool HasAlpha() const;
    // A one-bit alpha mask: A1R5G5B5, DXT1.
    bool HasAlphaMask() const;
    // The name asks for additive drawing ('#').
    bool IsAdditive() const { return m_strName.find('#') != std::string::npos; }

private:
    CDxMgr& m_DxMgr;
    std::unique_ptr<Platform::IRenderBaseTexture> m_pTexture;
    std::uint32_t m_dwWidth = 0;
    std::uint32_t m_dwHeight = 0;
    std::string m_strName;
    Platform::ImageInfo m_ImageInfo;
    Platform::D3DFORMAT m_Format = Platform::D3DFMT_UNKNOWN;
    std::uint32_t m_dwLastUse = 0;
    std::int32_t m_nUseCount = 0;
};

class CResourceAdapter {
public:
    explicit CResourceAdapter(CDxMgr& dxMgr) : m_DxMgr(dxMgr) {}
    ~CResourceAdapter();
    CResourceAdapter(const CResourceAdapter&) = delete;
    CResourceAdapter& operator=(const CResourceAdapter&) = delete;

    // The adapter of a texture resource: made and loaded at the first call, touched with the
    // current time at later ones. Null for null and for a resource that is no texture.
    CTextureAdapter* Get(Framework::ResManager::IResource* resource);
    // The adapter when there is one, without making or touching it.
    CTextureAdapter* Find(Framework::ResManager::IResource* resource) const;
    // A texture resource has loaded: its adapter, with one use more.
    void OnTextureCreated(Framework::ResManager::IResource* resource);
    // A texture resource goes: its adapter is deleted, whatever its use count.
    void OnTextureReleased(Framework::ResManager::IResource* resource);
    // Deletes every adapter not in use and last used before the cut-off time (milliseconds).
    void Purge(std::uint32_t cutOff);
    std::size_t GetCount() const { return m_Adapters.size(); }

private:
    // Deletes the adapter of the key; the device manager forgets the key on every stage.
    void Remove(Framework::ResManager::IResource* resource);

    CDxMgr& m_DxMgr;
    std::unordered_map<Framework::ResManager::IResource*, std::unique_ptr<CTextureAdapter>> m_Adapters;
};
