#pragma once
// A texture pack: an indexed set of textures and of mask textures named by a text file of
// "texpath <folder>", "<slot> <file>" and "s<slot> <file>" lines. Slots above 1023 are ignored.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"

namespace Framework::ResManager::Resource::Units {

class TexturePack final : public IResource {
public:
    static constexpr std::uint32_t kMaxSlot = 1023;

    explicit TexturePack(std::string name) : IResource(std::move(name)) {}
    // Gives back what it holds unless Unload did.
    ~TexturePack() override;
    ResourceType GetType() const override { return ResourceType::TexturePack; }
    // From a text data object: takes every named texture (loaded now while the unit is loaded
    // synchronously, else requested, and the unit waits, not loaded). On a later call while
    // waiting, whatever the data: loaded once every texture held has loaded. The data is deleted;
    // false (data left to the caller) only for another data type when not waiting.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
    // Gives back every texture and mask, empties both lists and stops waiting.
    void Unload() override;

    std::uint32_t GetTextureCount() const { return static_cast<std::uint32_t>(m_vecTexture.size()); }
    std::uint32_t GetMaskCount() const { return static_cast<std::uint32_t>(m_vecMask.size()); }
    // The texture or mask of the slot; null for an empty slot or one out of range.
    Texture* GetTexture(std::uint32_t index) const;
    Texture* GetMask(std::uint32_t index) const;

private:
    // Gives back every unit held and empties the lists.
    void ReleaseHeld();

    std::vector<IResource*> m_vecTexture;
    std::vector<IResource*> m_vecMask;
    std::uint8_t m_bWaiting = 0;
};

} // namespace Framework::ResManager::Resource::Units
