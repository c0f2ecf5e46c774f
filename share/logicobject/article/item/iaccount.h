#pragma once
// The money that the bag, the storage, the personal store and the trade window keep beside their
// grids: never above kLimit.

#include <cstdint>

#include "share/logicobject/article/iitem.h"

namespace Framework::Article {

class IItem::IAccount {
public:
    static constexpr std::uint32_t kLimit = 1000000000;

    virtual ~IAccount() = default;
    // The address of the amount.
    virtual const std::uint32_t* Get() const = 0;
    // The amount becomes the given one, at most kLimit.
    virtual void Set(std::uint32_t amount) = 0;
    // The amount grows by the given one, at most to kLimit.
    virtual void Add(std::uint32_t amount) = 0;
    // Takes the given amount off; false, and nothing changes, when less is held.
    virtual bool Spend(std::uint32_t amount) = 0;
};

} // namespace Framework::Article
