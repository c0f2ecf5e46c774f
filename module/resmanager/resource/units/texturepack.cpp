/*
 * Reads a list of numbered texture and mask names and takes a texture for each, so that a slot
 * number in the file is the index used by GetTexture and GetMask. Read first collects the names
 * and the path prefix, then Load turns each name into a unit or a null. With m_bWaiting set,
 * further Load calls read nothing and check whether the held units have loaded. ReleaseHeld
 * empties both lists, for a new read as well as for Unload.
 */
#include "module/resmanager/resource/units/texturepack.h"

#include <algorithm>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

// Logged for an empty texture slot and also for a name that gave no unit.
constexpr const char* kNoTexture = "TPack에 텍스쳐가 세팅 되어 있지 않음 ";
constexpr const char* kNoMask = "TPack에 마스크 텍스쳐가 세팅 되어 있지 않음 ";

// The names are indexed by slot number, and a slot that the file skips has an empty name.
struct PackFile {
    std::string prefix;
    std::vector<std::string> textures;
    std::vector<std::string> masks;
};

// The slot number of the digits (none count as 0), at most kMaxSlot + 1.
std::uint32_t SlotOf(const std::string& digits)
{
    std::uint32_t slot = 0;
    for (char c : digits)
        slot = std::min<std::uint32_t>(slot * 10 + static_cast<std::uint32_t>(c - '0'), TexturePack::kMaxSlot + 1);
    return slot;
}

// Names the slot, growing the list to hold it; a slot above the limit is logged and ignored.
void SetSlot(std::vector<std::string>& slots, const std::string& digits, const std::string& name,
             const std::string& packName)
{
    const std::uint32_t slot = SlotOf(digits);
    if (slot > TexturePack::kMaxSlot) {
        Util::NullLog("TPack slot number out of range : " + digits + " " + packName);
        return;
    }
    // Slot 3 in an empty list makes it 4 long, with slots 0 to 2 unnamed. A slot named twice keeps
    // the later name.
    if (slots.size() <= slot)
        slots.resize(slot + 1);
    slots[slot] = name;
}

PackFile Read(const Framework::DriverKernel::Data::Text2& text, const std::string& packName)
{
    PackFile pack;
    std::vector<std::string> tokens;
    for (const std::string& line : text.GetLines()) {
        Util::TokenizeLine(line, tokens);
        // Lines with any other number of tokens are skipped, so a name with a space in it is not
        // read.
        if (tokens.size() != 2)
            continue;
        const std::string& first = tokens[0];
        if (first == "texpath")
            pack.prefix = tokens[1];
        else if (Util::IsNumber(first))
            SetSlot(pack.textures, first, tokens[1], packName);
        else if (first[0] == 's' && Util::IsNumber(first.substr(1)))
            SetSlot(pack.masks, first.substr(1), tokens[1], packName);
    }
    // Joins path and name later by plain appending, so "data\tex" becomes "data\tex\". Done after
    // the loop, because a texpath line may stand anywhere and applies to all names.
    if (!pack.prefix.empty() && pack.prefix.back() != '\\' && pack.prefix.back() != '/')
        pack.prefix += '\\';
    return pack;
}

// The texture of the slot's name, or null (logged) for an empty name or one that gives none.
IResource* TakeTexture(const std::string& prefix, const std::string& name, bool sync, const char* emptyText,
                       const std::string& packName)
{
    if (name.empty()) {
        Util::NullLog(emptyText + packName);
        return nullptr;
    }
    IResource* texture = Helper::TakeSubResource({prefix + name, ResourceType::Texture}, sync);
    if (texture == nullptr)
        Util::NullLog(kNoTexture + prefix + name);
    return texture;
}

// The cast holds because TakeTexture asks for units of type Texture. An index past the end and an
// empty slot both give null.
Texture* UnitIn(const std::vector<IResource*>& slots, std::uint32_t index)
{
    return index < slots.size() ? static_cast<Texture*>(slots[index]) : nullptr;
}

} // namespace

TexturePack::~TexturePack()
{
    if (GetStock().bReleased == 0)
        Unload();
}

bool TexturePack::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    Stock& stock = GetStock();
    if (m_bWaiting != 0) {
        // Null slots do not hold up the pack, and an empty list counts as ready.
        if (std::all_of(m_vecTexture.begin(), m_vecTexture.end(), Helper::IsLoadedOrAbsent) &&
            std::all_of(m_vecMask.begin(), m_vecMask.end(), Helper::IsLoadedOrAbsent))
            stock.bLoaded = 1;
        data.reset();
        return true;
    }
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    // The loop below appends, so units left from an earlier read would shift every slot.
    ReleaseHeld();
    const PackFile pack = Read(static_cast<const Framework::DriverKernel::Data::Text2&>(*data), stock.strName);
    const bool sync = stock.bSync != 0;
    // A null is pushed for a name that gives no texture, which keeps each index equal to its slot
    // number.
    for (const std::string& name : pack.textures)
        m_vecTexture.push_back(TakeTexture(pack.prefix, name, sync, kNoTexture, stock.strName));
    // The mask list is made at least as long as the texture list: 4 textures and 2 masks give 4
    // entries, the last two null and not logged.
    m_vecMask.assign(std::max(pack.textures.size(), pack.masks.size()), nullptr);
    for (std::size_t slot = 0; slot < pack.masks.size(); ++slot)
        m_vecMask[slot] = TakeTexture(pack.prefix, pack.masks[slot], sync, kNoMask, stock.strName);
    Helper::FinishLoad(stock, data, m_bWaiting);
    return true;
}

void TexturePack::ReleaseHeld()
{
    for (IResource*& texture : m_vecTexture)
        Helper::GiveBack(texture);
    for (IResource*& mask : m_vecMask)
        Helper::GiveBack(mask);
    m_vecTexture.clear();
    m_vecMask.clear();
}

void TexturePack::Unload()
{
    ReleaseHeld();
    // Without this the next Load would take the waiting path and delete its text unread.
    m_bWaiting = 0;
    GetStock().bReleased = 1;
}

Texture* TexturePack::GetTexture(std::uint32_t index) const { return UnitIn(m_vecTexture, index); }

Texture* TexturePack::GetMask(std::uint32_t index) const { return UnitIn(m_vecMask, index); }

} // namespace Framework::ResManager::Resource::Units
