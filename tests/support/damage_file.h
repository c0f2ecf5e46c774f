#pragma once
// The damage numbers' file of the doll tests and the seed of its fuzz target: a header, the four
// tracks (the alpha line with an odd cell that is ignored), the three values and a line after
// them that is ignored.

#include <string_view>

namespace DamageFile {

inline constexpr std::string_view kEightLines = "name,key,value,key,value\n"
                                                "alpha,0,1.0,500,0.5,1000\n"
                                                "scale,0,2.0,1000,4.0\n"
                                                "height,0,0,1000,30\n"
                                                "move,0,0,250,10,1000,40\n"
                                                "duration,1500\n"
                                                "long duration,3000\n"
                                                "second scale,1.5\n"
                                                "ignored,9,9\n";

} // namespace DamageFile
