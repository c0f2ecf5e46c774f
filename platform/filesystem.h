#pragma once
// Files, folders and read-only file mappings with Windows-style names on POSIX: a
// '\' in a name stands for '/', and a name that does not exist as written is looked up again
// case-insensitively, folder by folder. Every operation that takes a name resolves it so.

#include <cstddef>
#include <cstdint>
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

// Creates the folder and every missing folder above it. True when the folder exists afterwards.
bool CreateDirectories(const std::string& name);

// Renames a file over another name, replacing the file of that name in one step. False when the
// file could not be renamed; then both names are as they were.
bool ReplaceFile(const std::string& from, const std::string& to);

// Removes a file; false when there was none or it could not be removed.
bool RemoveFile(const std::string& name);

// A name beside the named file (in its folder) for a temporary file of this process.
std::string TemporaryNameBeside(const std::string& name);

// How File::Open finds its file.
enum class FileMode {
    CreateAlways,  // a new empty file; an existing one is emptied
    OpenAlways,    // the existing file, or a new empty one
    OpenExisting,  // the existing file only
};

enum class FileAccess { Read, Write, ReadWrite };

// What other opens of the same file may do while it is open. Sharing holds among the program's
// own opens: a file open for reading with FileShare::Read can be opened so again; any other open
// of a file that is open already fails, and a file open for writing is never shared.
enum class FileShare { None, Read };

// One open file with a position. Closed when destroyed.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the named file; folders are never opened as files. A file held before is closed
    // first. Returns whether the file is open.
    bool Open(const std::string& name, FileAccess access, FileMode mode, FileShare share);
    // Closes the file; false when the system reported a failure of the close (the file is closed
    // all the same) or no file was open.
    bool Close();
    bool IsOpen() const { return m_descriptor >= 0; }

    // Reads up to size bytes at the position and moves past them. Returns the number of bytes
    // read, which is less than size only at the end of the file, or -1 when reading failed.
    std::int64_t Read(void* destination, std::size_t size);
    // Reads up to size bytes from offset on, in one system call where the system allows, and
    // leaves the position alone. Returns what Read returns.
    std::int64_t ReadAt(std::uint64_t offset, void* destination, std::size_t size);
    // Writes size bytes at the position and moves past them; false unless all were written. The
    // number of bytes written, also when writing stopped part-way, goes to *written when not null.
    bool Write(const void* source, std::size_t size, std::size_t* written = nullptr);
    // Sets the position to offset bytes from the start of the file.
    bool SetPosition(std::uint64_t offset);
    // The file's size in bytes; false when the file is not open.
    bool GetSize(std::uint64_t& size) const;
    // Makes the position the end of the file, cutting off what lies behind it.
    bool Truncate();

private:
    friend const std::uint8_t* MapView(const File& file, std::uint64_t offset, std::size_t length);
    int m_descriptor = -1;
};

// The multiple of which the offset of a mapped view must be. By default the page size.
std::uint32_t AllocationGranularity();
// Sets the granularity (a test uses a larger one); 0 restores the default.
void SetAllocationGranularity(std::uint32_t granularity);

// Maps length bytes of an open file, from offset on, for reading only. Null when the view cannot be
// made: the file is not open, length is 0, the offset is not a multiple of the page size, the
// range reaches past the end of the file (a view never shows bytes the file does not hold), or
// 32 views exist already. Pages are read in as they are first touched. The view stays valid after
// the file is closed, until UnmapView.
//
// Touching a view never ends the program: a page that the file no longer holds (it was shortened
// after the view was made) reads as zeros from then on and counts one view fault. A shortened
// file's last page, which it still holds in part, shows zeros past the new end without a fault.
const std::uint8_t* MapView(const File& file, std::uint64_t offset, std::size_t length);
// Releases a view made by MapView with the same length.
void UnmapView(const std::uint8_t* view, std::size_t length);
// The number of view faults so far, of all views together.
std::uint64_t ViewFaultCount();
// Answers a bus error that the system raised (code BUS_ADRERR) at the address: when the address
// lies in a view, its page is made to read as zeros, the fault is counted and the result is true;
// the faulting access can then be repeated. False for any other address. Async-signal-safe: the
// handlers of SIGBUS call it.
bool RecoverViewFault(const void* address);

} // namespace Platform
