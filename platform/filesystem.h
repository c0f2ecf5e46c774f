#pragma once
// File-system names of the original platform on POSIX: a '\' in a name stands for '/', and a
// name that does not exist as written is looked up again case-insensitively, folder by folder.

#include <string>
#include <vector>

namespace Platform {

// One entry found by a directory listing: its name without folder, and whether it is a folder.
struct DirectoryEntry {
    std::string name;
    bool folder = false;
};

// The name with every '\' turned into '/', and each folder or file part that does not exist as
// written replaced by the first entry of its folder whose name differs only in ASCII letter case.
// Parts from the first one that cannot be found at all on are kept as written, so the result also
// names files that are yet to be created.
std::string ResolvePath(const std::string& name);

// The entries of one folder that match a wildcard pattern, in the order the folder lists them.
// The pattern is a folder part (resolved as by ResolvePath; none means the current folder) and a
// file part in which '*' matches any run of characters and '?' any one character, letter case
// ignored; a file part ending in ".*" also matches names without that extension ("*.*" matches
// every name). Hidden entries (names starting with '.'), "." and ".." are never listed. A folder
// that cannot be read gives the empty list.
std::vector<DirectoryEntry> ListDirectory(const std::string& pattern);

} // namespace Platform
