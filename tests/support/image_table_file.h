#pragma once
// The image table file of the image-table tests and the seed of its fuzz target: two images of
// one atlas, a divided one, a repeated key whose second line wins, a name with a space and a line
// short of its fields.

#include <string_view>

namespace ImageTableFile {

inline constexpr std::string_view kTable = "a,0,t.dds,5,6,10,20,0,0,0,0\n"
                                           "a,1,t.dds,0,0,4,4,0,0,0,0\n"
                                           "frame,0,t.dds,0,0,32,32,4,4,0,0\n"
                                           "rep,0,t.dds,1,1,1,1,0,0,0,0\n"
                                           "rep,0,u.dds,2,3,4,5,0,0,0,1\n"
                                           " a,0,t.dds,7,7,1,1,0,0,0,0\n"
                                           "short,0,t.dds,1,2\n";

} // namespace ImageTableFile
