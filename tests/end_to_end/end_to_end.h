#pragma once
// What the end-to-end tests share: the look at the screenshots and the GL driver's lifetime.

#include <cstddef>
#include <string>
#include <vector>

namespace EndToEnd {

// The installed root the fixture laid out (TALMIRE_ROOT), ending in '/', when it holds the program
// of the name (under the root); empty otherwise.
std::string InstalledRoot(const std::string& program);

// The JPEG files of the folder, in the order of their names (the capture's time); none when the
// folder does not exist.
std::vector<std::string> Screenshots(const std::string& folder);

// The colours of a picture: how many distinct ones, and the share of the pixels the most common
// one covers (0 to 1). All zero when the file is no image the program's decoder reads.
struct Colours {
    std::size_t distinct = 0;
    double mostCommonShare = 0;
};
Colours CountColours(const std::string& path);

// Keeps the OpenGL driver's libraries that are loaded now in memory until the process ends, so
// that the leak check can still name them once SDL has let them go (their own allocations are
// not the program's; the test's leak suppressions name them).
void KeepGlDriverLoaded();

} // namespace EndToEnd
