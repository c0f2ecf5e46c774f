// Building the set and laying it out under a root: the loose files and the pack.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "layouttext.h"
#include "pack_writer.h"
#include "sampledata.h"

namespace SampleData {

namespace {

// Writes the bytes to the path unless the file holds them already; false when it cannot.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes)
{
    {
        // The inner block closes the reader before the same path is opened for truncation below.
        std::ifstream old(path, std::ios::binary);
        // Testing the stream first matters for empty content: a missing file would also read as an
        // empty string, compare equal and never be created.
        if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == bytes)
            return true;
    }
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    if (failed)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // Flushing here pushes buffered bytes out, so a failed open or a full disk shows in the
    // result.
    return static_cast<bool>(file.flush());
}

} // namespace

// Order matters: captions must be gathered before their file is rendered, and AddTables must run
// before the list is extended.
Files Build(const Ports& ports, Layout layout)
{
    Files files;
    Captions captions;
    AddTables(files, ports, layout);
    AddInterface(files, captions);
    AddModels(files);
    AddDescriptions(files);
    AddRules(files);
    AddMapExtras(files);
    AddToolData(files);
    AddShares(files);
    AddGameWindows(files, captions);
    AddImageTable(files);
    AddEffects(files);
    AddExtras(files, captions);
    AddPeopleTexts(files);
    // The windows' captions join the text table's list (written by AddTables).
    files[std::string("Data/") + Captions::kFile] = captions.File();
    files["Data/string/list.txt"] += std::string("NORMAL,") + Captions::kFile + "\n";
    return files;
}

// Gives names the forward slashes StaysLoose compares against: "Data\share\Loginlist.csv" becomes
// "Data/share/Loginlist.csv".
std::string SetName(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Matching is case-sensitive, so "data/sound/a" does not match the "Data/Sound/" prefix.
bool StaysLoose(const std::string& name)
{
    return name.starts_with("bin/") || name == "Data/quorin.txt" || name.ends_with(".fx") || name.starts_with("Data/Sound/") ||
           name == "Data/share/Loginlist.csv" || name == "Data/share/channellist.csv" || InToolFolder(name);
}

// Root is joined by plain concatenation, so it must end in a separator: "out" plus "bin/a" gives
// "outbin/a". The first failed write stops the run, leaves earlier files in place and puts its
// path in failure, which is otherwise untouched.
bool Install(const Files& files, const std::string& root, Layout layout, std::string& failure)
{
    PackWriter pack;
    for (const auto& [name, bytes] : files) {
        if (layout == Layout::Packed && !StaysLoose(name)) {
            pack.Add(name, bytes);
            continue;
        }
        if (!WriteIfChanged(root + name, bytes)) {
            failure = root + name;
            return false;
        }
    }
    // Waits until the loop has added every packed file, since index and contents must cover the
    // same set.
    if (layout == Layout::Packed) {
        for (const char* part : {"data/data.hd", "data/data.pak"}) {
            const std::string bytes = std::string(part) == "data/data.hd" ? pack.Index() : pack.Contents();
            if (!WriteIfChanged(root + part, bytes)) {
                failure = root + part;
                return false;
            }
        }
    }
    return true;
}

} // namespace SampleData
