#pragma once
// The item upgrade table.

#include <cstdint>
#include <tuple>

namespace Framework::Support::ItemUpgrade::Flyweight {

class Container {
public:
    // A row's key: the item class code, then the key value; ordered by class, then value.
    struct Key {
        std::uint32_t dwClass = 0;
        std::uint16_t wValue = 0;

        bool operator<(const Key& other) const
        {
            return std::tie(dwClass, wValue) < std::tie(other.dwClass, other.wValue);
        }
    };
};

} // namespace Framework::Support::ItemUpgrade::Flyweight
