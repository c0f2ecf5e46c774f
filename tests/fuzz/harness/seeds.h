#pragma once
// Sample game data files for the seeds of the targets that read them, each made by its format's
// own writer (a data object's Save; the little-endian sample writer for the older layouts, which
// no writer writes any more).

#include <cstdint>
#include <string>

namespace Fuzz::Seed {

// A mesh of one record in each list, in the layout of the version (current or old); with
// indexPastVertices, the skin part's last index and the triangle list's last index name a vertex
// past the three that each has.
std::string MeshFile(std::uint32_t version, bool indexPastVertices = false);
// A skeleton of two roots, the first with two generations of children, in the version's layout.
std::string SkeletonFile(std::uint32_t version);
// A bone animation of two tracks, the second without keys, and a tail of both kinds of keys, in
// the version's layout (current or old).
std::string AnimationFile(std::uint32_t version);
// An action script of two actions with a record in every list and table.
std::string ActionFile();
// A W x H map (W and H each 16 times a power of two) with two water areas, custom tiles and layer
// properties.
std::string MapFile(std::uint32_t width, std::uint32_t height);
// The side files of a map: placed objects, placed effects, a W x H keep-out grid, an object pack
// and a map pack.
std::string MapObjectFile();
std::string MapEffectFile();
std::string KeepoutFile(std::uint32_t width, std::uint32_t height);
std::string ObjectPackFile();
std::string MapPackFile();

} // namespace Fuzz::Seed
