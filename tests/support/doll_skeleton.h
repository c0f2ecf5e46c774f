#pragma once
// The three-bone skeleton with its animation that the doll tests share.

#include <string>
#include <vector>

#include "skeleton_file.h"

namespace TestFiles {

// The shared skeleton: "Root" at (0, 1, 0) with the child "Spine" one up, whose child "Head" is
// one up again and turned a quarter about y in its bind pose. Each bone's second name is its own.
std::vector<Writers::SkeletonBone> ThreeBoneSkeleton();
// Its animation over the phases 0 to 1: "Root" moves from (0, 1, 0) to (0, 1, 2) (translation
// keys only), "Spine" turns from none to a quarter turn about y (rotation keys only); "Head" has no
// track. The root motion walks straight ahead from (0, 0) to (0, 3).
std::string ThreeBoneAnimation();

} // namespace TestFiles
