#include "platform/filesystem.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace Platform {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* a, const std::string& b)
{
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

bool Exists(const std::string& path)
{
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

// Length in bytes of the UTF-8 character that starts at index (1 for a stray byte), kept within
// the text.
std::size_t CharLength(const std::string& text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return std::min(length, text.size() - index);
}

// '*' matches any run of characters, '?' one whole character; other bytes match themselves with
// ASCII letter case ignored.
bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    constexpr std::size_t none = std::string::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = none;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && FoldCase(pattern[p]) == FoldCase(name[n])) {
            ++p;
            ++n;
        } else if (starPattern != none) {
            starName += CharLength(name, starName);
            p = starPattern + 1;
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesFilePattern(const std::string& pattern, const std::string& name)
{
    if (WildcardMatch(pattern, name))
        return true;
    const bool anyExtension = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    return anyExtension && WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

// The name of the first entry of the folder that equals part without regard to ASCII case;
// empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& part)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::string();
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualsIgnoringCase(entry->d_name, part)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool IsFolder(DIR* dir, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    struct stat info{};
    return ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string ResolvePath(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || Exists(path))
        return path;

    std::string result;
    std::size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    bool searching = true;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        std::string part = path.substr(start, end - start);
        if (searching && !part.empty() && part != "." && part != ".." && !Exists(result + part)) {
            const std::string found = FindIgnoringCase(result.empty() ? "." : result, part);
            if (found.empty())
                searching = false;
            else
                part = found;
        }
        result += part;
        if (slash == std::string::npos)
            break;
        result += '/';
        start = slash + 1;
    }
    return result;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& pattern)
{
    std::string path = pattern;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    const std::string filePattern = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : ResolvePath(path.substr(0, slash + 1));

    std::vector<DirectoryEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName.empty() || entryName[0] == '.' || !MatchesFilePattern(filePattern, entryName))
            continue;
        entries.push_back({entryName, IsFolder(dir, entry)});
    }
    ::closedir(dir);
    return entries;
}

} // namespace Platform
