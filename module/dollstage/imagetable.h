#pragma once
// The interface images: the image table read from its file, and the image-string table that turns
// image names into ids.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::ResManager {
class IResource;
}

namespace Framework::DollStage {

class IImageTable : public Framework::Common::Singleton<IImageTable> {
public:
    class IImageString;

    // An image: by image id, then index.
    struct Key {
        std::uint32_t image = 0;
        std::uint32_t index = 0;
        auto operator<=>(const Key&) const = default;
    };
    // A rectangle of texture pixels.
    struct Rect {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        bool operator==(const Rect&) const = default;
    };
    // One image of an atlas texture.
    struct Entry {
        Framework::ResManager::IResource* texture = nullptr; // held while acquired
        Rect rect;
        bool divided = false; // whether any division width is not 0
        Rect division;        // the border widths of a nine-part image
        std::uint32_t acquired = 0;
        std::string textureName;
    };

    virtual ~IImageTable() = default;
    // The entry of the key (kept by the table until the caller releases it), its texture loaded
    // at the first acquirer; null when the key is not in the table.
    virtual const Entry* Acquire(const Key& key) = 0;
    // Gives one acquire of the key back; the last one releases the texture. Nothing for a key not
    // in the table or whose texture is not held.
    virtual void Release(const Key& key) = 0;
    // The rectangle of the key; zeros when the key is not in the table.
    virtual Rect GetRect(const Key& key) const = 0;
};

// The image ids of image names; the empty name is id 0.
class IImageTable::IImageString : public Framework::Common::Singleton<IImageTable::IImageString> {
public:
    virtual ~IImageString() = default;
    // The id of the name, entered with the next id when the name is new.
    virtual std::uint32_t GetOrAddId(const std::string& name) = 0;
    // The id of the name; 0 when it was never entered.
    virtual std::uint32_t FindId(const std::string& name) const = 0;
};

} // namespace Framework::DollStage
