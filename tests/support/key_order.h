#pragma once
// Checks of a key type's order: given keys listed in strictly ascending order, every pair must
// compare as its positions do, and no key may be below itself.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

template <typename Key>
void ExpectAscending(const std::vector<Key>& keys)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = 0; j < keys.size(); ++j)
            EXPECT_EQ(keys[i] < keys[j], i < j) << "keys " << i << " and " << j;
    }
}
