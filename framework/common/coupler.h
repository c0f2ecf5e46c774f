#pragma once
// A key and a value held together: the record of keyed tables, handed out by a pool and ordered in
// a tree by its key alone.

#include <type_traits>

#include "framework/common/string.h"

namespace Framework::Common {

template <typename K, typename V>
struct Coupler {
    // Both parts value-initialised (zero for numbers and pointers, empty for texts).
    Coupler() = default;

    // The search probe of a text-to-text table: both texts empty, then the key takes the given
    // text by the String assignment rule (a text of 256 or more characters leaves it empty).
    explicit Coupler(const char* key)
        requires(std::is_same_v<K, String<256>> && std::is_same_v<V, String<256>>)
    {
        m_Key = key;
    }

    K m_Key{};
    V m_Value{};
};

} // namespace Framework::Common
