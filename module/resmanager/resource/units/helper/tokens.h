#pragma once
// The tokens of a line of a text data file, read as numbers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units::Helper {

using Tokens = std::vector<std::string>;

// The token at i (which the caller has checked is there) as a float or an integer, 0 where the
// token is no number.
inline float Float(const Tokens& t, std::size_t i) { return Util::ToFloat(t[i]); }
inline std::int32_t Int(const Tokens& t, std::size_t i) { return Util::ToInt(t[i]); }

} // namespace Framework::ResManager::Resource::Units::Helper
