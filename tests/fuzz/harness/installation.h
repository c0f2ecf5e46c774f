#pragma once
// The installation that the harnesses run in, and the multi-file inputs of the harnesses whose
// parser reads files that name other files.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class MemoryBackend;
}

namespace Fuzz {

// A root folder in memory (under /dev/shm where there is one, removed at exit) laid out as an
// installation, with what the program has running when it reads files: the in-memory platform
// back end (its executable root/bin/talmire), the data loader and factory, the message pool and a
// driver kernel whose ID factory has its kinds. The kernel's property "DataPath" is "Data\" and no
// folder property is set, so a resource of any type lies under its own name in the data folder.
//
// Made at the first Get and kept for the process. Diagnostics are kept quiet, message boxes are
// not shown, and a debug trap is a finding.
class Installation {
public:
    static Installation& Get();

    // The root folder, ending in '/'.
    const std::string& Root() const { return m_root; }
    // Empties the root but for an empty bin/, so that an input sees only the files it writes.
    void Clear() const;
    // Writes the bytes as the file of the name, taken from the root; its folders are made. A file
    // that cannot be written is left out.
    void Write(const std::string& name, std::string_view bytes) const;
    // The bytes of the file of the name, taken from the root; "" when it cannot be read.
    std::string Read(const std::string& name) const;
    // Replaces the data loader with a new one, whose pack is off.
    void RenewLoader() const;
    // Makes again the services of the kernel that a started kernel, lent the installation's place
    // and now gone, took down with it: the data factory, a data loader whose pack is off and the
    // message pool.
    void RenewServices() const;
    // The in-memory platform back end: its clock and its program path.
    Platform::MemoryBackend& Backend() const { return *m_pBackend; }

private:
    Installation();

    std::string m_root;
    Platform::MemoryBackend* m_pBackend;
};

// One file of a multi-file input.
struct File {
    std::string name;
    std::string_view bytes;
};

// The marker that starts each file after the first in a multi-file input: the marker, the file's
// name, a line feed, then its bytes up to the next marker or the end.
inline constexpr std::string_view kFileMarker = "\n@file ";

// The files of a multi-file input; the first one (the bytes before the first marker) gets the
// name given. Names are made to stay inside the folder they are written to: '\' becomes '/', and
// empty, "." and ".." parts and NUL bytes are dropped; a name left without parts is skipped.
std::vector<File> SplitFiles(std::string_view input, const std::string& firstName);
// The multi-file input of the files; the first one's name is left out (the target gives it).
std::string JoinFiles(const std::vector<std::pair<std::string, std::string>>& files);

// Empties the installation and writes the input's files under its data folder.
void WriteDataFiles(std::string_view input, const std::string& firstName);

// The resource manager, started for one input and finished when the input is done, so that the
// next input reads its files anew.
class ResourceManager {
public:
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
};

} // namespace Fuzz
