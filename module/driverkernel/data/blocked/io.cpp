/*
 * Confines file names to the root folder and does the loader's reads and writes through one
 * Platform::File per Provider. ResolveName turns a name into an absolute path, Open keeps the file
 * and its name, and the other calls work on what Open left. ReadWhole and WriteWhole go from Open
 * to Close themselves, so a file opened earlier on the same Provider does not stay open across
 * them. A Request keeps its bytes, so CreateData needs no file.
 */
#include "module/driverkernel/data/blocked/io.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::DriverKernel::Data::Loader::Blocked::IO {

namespace {

// The parts of a path with "." and ".." applied; false when ".." climbs above the top.
bool SplitPath(const std::string& path, std::vector<std::string>& parts)
{
    parts.clear();
    std::size_t start = 0;
    // The end itself is still visited: "a/" gives "a" and then an empty part, which is skipped
    // like the ones a double slash makes.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    return true;
}

std::string ForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Makes the folders of a file path that are missing.
bool CreateFoldersOf(const std::string& path)
{
    const std::string folder = Util::ParentDirectoryOf(path);
    if (folder.empty() || folder == "\\")
        return true;
    return Platform::CreateDirectories(folder);
}

void FatalBox(const std::string& text) { Platform::MessageBox(text.c_str(), "Fatal Error"); }

} // namespace

bool ResolveName(const std::string& name, std::string& path)
{
    const std::string root = ForwardSlashes(RootFolder());
    std::string full = ForwardSlashes(name);
    // A name that starts with '/' is taken as absolute and still has to pass the root check below.
    if (full.empty() || full[0] != '/')
        full = (root.empty() || root[0] != '/' ? "/" : root) + full;

    std::vector<std::string> parts;
    std::vector<std::string> rootParts;
    // Whole parts are compared, not text: under the root /app/data the path /app/database/x is
    // refused, though its text starts the same. The size test comes first because std::equal reads
    // as many parts as the root has.
    if (!SplitPath(full, parts) || !SplitPath(root, rootParts) || parts.size() < rootParts.size() ||
        !std::equal(rootParts.begin(), rootParts.end(), parts.begin())) {
        Util::FormatDebug("<< error >> %s lies outside the installation folder\n", name.c_str());
        return false;
    }
    path.assign(1, '/');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0)
            path.push_back('/');
        path += parts[i];
    }
    return true;
}

bool Provider::Open(const std::string& name, bool forWriting)
{
    // The old file is closed before the name is even resolved, so a failed Open leaves nothing
    // open.
    Close();
    m_name = name;
    std::string path;
    if (!ResolveName(name, path))
        return false;
    using namespace Platform;
    const auto open = [&] {
        return forWriting ? m_file.Open(path, FileAccess::Write, FileMode::CreateAlways, FileShare::None)
                          : m_file.Open(path, FileAccess::Read, FileMode::OpenExisting, FileShare::Read);
    };
    if (open())
        return true;
    // Folders are made only after a first try at writing has failed, then the open is tried once
    // more. A failed open for reading is final.
    return forWriting && CreateFoldersOf(path) && open();
}

void Provider::Close() { m_file.Close(); }

bool Provider::IsUsable() const
{
    if (m_file.IsOpen() && !m_name.empty())
        return true;
    FatalBox("<< error >> File is not opened");
    return false;
}

std::uint32_t Provider::Read(void* destination, std::uint32_t n)
{
    if (!IsUsable())
        return 0;
    const std::int64_t count = m_file.Read(destination, n);
    // A failed read counts as 0 bytes, so callers that need all the bytes compare the count with
    // what they asked for.
    return count < 0 ? 0 : static_cast<std::uint32_t>(count);
}

std::uint32_t Provider::ReadAt(std::uint64_t offset, void* destination, std::uint32_t n)
{
    if (!IsUsable())
        return 0;
    const std::int64_t count = m_file.ReadAt(offset, destination, n);
    return count < 0 ? 0 : static_cast<std::uint32_t>(count);
}

bool Provider::Write(const void* source, std::uint32_t n)
{
    if (!IsUsable())
        return false;
    if (m_file.Write(source, n))
        return true;
    FatalBox(Util::Format("<< error >> Couldn't Write File. name %s", m_name.c_str()));
    return false;
}

bool Provider::SetPosition(std::uint64_t offset) { return m_file.SetPosition(offset); }

std::uint64_t Provider::GetFileSize() const
{
    std::uint64_t size = 0;
    return m_file.GetSize(size) ? size : 0;
}

std::unique_ptr<std::uint8_t[]> Provider::ReadWhole(const std::string& name, std::uint32_t& size, bool* opened)
{
    size = 0;
    const bool open = Open(name, false);
    if (opened != nullptr)
        *opened = open;
    if (!open)
        return nullptr;
    const std::uint64_t fileSize = GetFileSize();
    std::unique_ptr<std::uint8_t[]> bytes;
    // The size is handed out in 32 bits. A file of 4294967296 bytes would make length 0, but bytes
    // stays null and the test below fails before length is used.
    if (fileSize <= std::numeric_limits<std::uint32_t>::max())
        bytes.reset(new (std::nothrow) std::uint8_t[fileSize]);
    const auto length = static_cast<std::uint32_t>(fileSize);
    // An empty file succeeds: the array of no elements is not null, and 0 bytes read equal the 0
    // asked for.
    if (bytes == nullptr || Read(bytes.get(), length) != length) {
        Util::FormatDebug("<< error >> %s could not be read whole\n", name.c_str());
        bytes.reset();
    } else {
        size = length;
    }
    Close();
    return bytes;
}

bool Provider::WriteWhole(const std::string& name, const void* bytes, std::uint32_t n)
{
    std::string path;
    if (!ResolveName(name, path))
        return false;
    // Everything is written to the temporary file first, so the named file stays untouched until
    // ReplaceFile.
    const std::string temporary = Platform::TemporaryNameBeside(path);
    if (!Open(temporary, true)) {
        FatalBox("<< error >> File is not opened");
        return false;
    }
    bool written = Write(bytes, n);
    // The temporary file was opened with FileShare::None, so it is closed before it is moved over
    // the target or removed.
    Close();
    if (written && !Platform::ReplaceFile(temporary, path)) {
        FatalBox(Util::Format("<< error >> Couldn't Write File. name %s", name.c_str()));
        written = false;
    }
    // Reached with a failed write as well as a failed replace, so neither leaves the temporary
    // file behind.
    if (!written)
        Platform::RemoveFile(temporary);
    return written;
}

std::unique_ptr<Request> Provider::ReadRequest(std::uint64_t offset, std::uint32_t n, const std::string& name)
{
    if (!IsUsable())
        return nullptr;
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[n]);
    // This moves the file position, unlike ReadAt. A short read gives no request at all, which is
    // why a Request can report itself done and good without a check.
    if (bytes == nullptr || !SetPosition(offset) || Read(bytes.get(), n) != n)
        return nullptr;
    return std::make_unique<Request>(name, std::move(bytes), n);
}

std::unique_ptr<IData> Request::CreateData(DataTypeId type) const
{
    // The bytes stay with the request, so it can be asked to build again.
    return Loader::CreateData(type, m_bytes.get(), m_size);
}

} // namespace Framework::DriverKernel::Data::Loader::Blocked::IO
