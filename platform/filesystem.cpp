/*
 * Gives the platform layer its POSIX file access: names with backslashes or differing letter case
 * are turned into paths that exist, and files are opened under a lock, read, written and mapped.
 * Functions that take a file or folder name pass it through ResolvePath first, so they agree on
 * which file a name means. MapView enters each view in g_views. When a mapped page can no longer
 * be read from its file, OnBusError looks the address up there through RecoverViewFault, puts a
 * page of zeros in its place and counts it in g_viewFaults, so the read goes on instead of ending
 * the process.
 */
#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>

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
    // Both must end together; otherwise "data" would equal "database".
    return a[i] == '\0' && i == b.size();
}

// Looks at the entry itself and not at what a link points to, so a link whose target is gone still
// counts as existing.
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
    // A character cut off at the end of the text would otherwise carry the index past it.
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
    // Only the latest '*' is remembered. On a mismatch it takes one more character and matching
    // restarts behind it. With "*.txt" and "a.b.txt" the '*' first takes "a", fails at 'b' against
    // 't', then grows to "a.b", after which ".txt" fits.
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
            // Steps by a whole character, so a retry never starts inside a multi-byte one.
            starName += CharLength(name, starName);
            p = starPattern + 1;
            n = starName;
        } else {
            return false;
        }
    }
    // The name is used up; what remains of the pattern may only be '*', which also matches
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A pattern ending in ".*" also matches names without an extension: "*.*" fails on "README" for
// want of a dot, then is tried again as "*", which fits.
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
    // Some file systems report no type, and a link says nothing of its target, so these two go on
    // to fstatat. It follows links, so a link to a folder counts as a folder.
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    struct stat info{};
    return ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

std::uint32_t g_granularity = 0;  // 0: the page size

std::uint32_t PageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uint32_t>(size) : 4096u;
}

bool IsFolderPath(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The views that exist, for the bus-error handler: a free range has begin 0.
struct ViewRange {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::size_t> length{0};
};
// The array bounds how many views can exist at once; MapView fails when no range is free.
ViewRange g_views[32];
std::atomic<std::uint64_t> g_viewFaults{0};
// Kept here so that the signal handler needs no system call to learn it; InstallBusErrorHandler
// sets it before the handler can run.
std::uintptr_t g_faultPageSize = 4096;
struct sigaction g_busErrorBefore {};
bool g_busErrorHandlerInstalled = false;

// Returning after a recovered fault runs the faulting instruction again, which now reads from the
// zero page.
void OnBusError(int signal, siginfo_t* info, void* context)
{
    if (info->si_code == BUS_ADRERR && RecoverViewFault(info->si_addr))
        return;
    // Not a view's: it goes where it went before the views came.
    if ((g_busErrorBefore.sa_flags & SA_SIGINFO) != 0 && g_busErrorBefore.sa_sigaction != nullptr) {
        g_busErrorBefore.sa_sigaction(signal, info, context);
    } else if (g_busErrorBefore.sa_handler != SIG_DFL && g_busErrorBefore.sa_handler != SIG_IGN) {
        g_busErrorBefore.sa_handler(signal);
    } else {
        // The fault repeats on return and ends the process, as it would have without views.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);
    }
}

void InstallBusErrorHandler()
{
    // A second installation would save OnBusError itself as the earlier handler, and a foreign
    // fault would then call it without end.
    if (g_busErrorHandlerInstalled)
        return;
    g_busErrorHandlerInstalled = true;
    g_faultPageSize = PageSize();
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    sigemptyset(&action.sa_mask);
    // SA_SIGINFO delivers the fault address; SA_ONSTACK uses the thread's alternate signal stack
    // if it has set one.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGBUS, &action, &g_busErrorBefore);
}

} // namespace

// Matches a path part by part against what is on disk. If only "data/music" exists,
// "Data\Music\New.ogg" becomes "data/music/New.ogg": folders take their real spelling, and a last
// part not found stays as given, so the result also serves for creating a file.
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
        // An exact match wins over one in another case, and empty parts, "." and ".." are copied
        // as they are.
        if (searching && !part.empty() && part != "." && part != ".." && !Exists(result + part)) {
            const std::string found = FindIgnoringCase(result.empty() ? "." : result, part);
            // Nothing can exist below a missing part, so the rest is copied without further
            // searches.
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

// Entries come in the order the system returns them, unsorted. A folder that can't be opened gives
// the same empty list as one without matches.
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
        // Skips "." and ".." and with them every other name that begins with a dot.
        if (entryName.empty() || entryName[0] == '.' || !MatchesFilePattern(filePattern, entryName))
            continue;
        entries.push_back({entryName, IsFolder(dir, entry)});
    }
    ::closedir(dir);
    return entries;
}

} // namespace Platform

namespace Platform {

bool CreateDirectories(const std::string& name)
{
    const std::string path = ResolvePath(name);
    if (path.empty())
        return false;
    // Make each folder from the top down; those that exist already are passed by.
    std::size_t end = path[0] == '/' ? 1 : 0;
    while (end < path.size()) {
        std::size_t slash = path.find('/', end);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        end = slash + 1;
    }
    // mkdir also reports EEXIST for a plain file of that name, so the end result is checked.
    return IsFolderPath(path);
}

// An existing target is replaced in one step. rename can't cross file systems, which a source
// named by TemporaryNameBeside avoids by lying in the target's folder.
bool ReplaceFile(const std::string& from, const std::string& to)
{
    return ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool RemoveFile(const std::string& name) { return ::unlink(ResolvePath(name).c_str()) == 0; }

// The process id keeps two processes apart; repeated calls for one name within a process give the
// same result.
std::string TemporaryNameBeside(const std::string& name)
{
    return ResolvePath(name) + "." + std::to_string(::getpid()) + ".tmp";
}

File::~File() { Close(); }

// Closes whatever was open first, so after a failure the object holds no file.
bool File::Open(const std::string& name, FileAccess access, FileMode mode, FileShare share)
{
    Close();
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
    }
    // An existing file is emptied only once the lock shows that nobody else has it open.
    if (mode != FileMode::OpenExisting)
        flags |= O_CREAT;
    const std::string path = ResolvePath(name);
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0)
        return false;

    struct stat info{};
    // Only a reader that lets others read takes a shared lock; every other combination needs the
    // file to itself. The lock is advisory and binds only programs that also use flock.
    const bool shared = share == FileShare::Read && access == FileAccess::Read;
    // Opening a folder for reading succeeds, so it is refused here. LOCK_NB makes a held lock fail
    // at once instead of waiting.
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode) ||
        ::flock(descriptor, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0 ||
        (mode == FileMode::CreateAlways && ::ftruncate(descriptor, 0) != 0)) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

// Closing also gives up the lock taken in Open. False is returned as well when nothing was open.
bool File::Close()
{
    if (m_descriptor < 0)
        return false;
    const int result = ::close(m_descriptor);
    // Cleared even when close fails, since the number may soon belong to another file.
    m_descriptor = -1;
    return result == 0;
}

// Reads on until size bytes are there, so a smaller count means the end of the file. An error
// gives -1 even if some bytes had already arrived.
std::int64_t File::Read(void* destination, std::size_t size)
{
    if (m_descriptor < 0)
        return -1;
    auto* bytes = static_cast<char*>(destination);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(m_descriptor, bytes + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t File::ReadAt(std::uint64_t offset, void* destination, std::size_t size)
{
    // A larger offset would turn negative when cast to off_t.
    if (m_descriptor < 0 || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return -1;
    auto* bytes = static_cast<char*>(destination);
    std::size_t done = 0;
    while (done < size) {
        // pread leaves the file position alone, so this can be mixed with Read and Write.
        const ssize_t count = ::pread(m_descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<std::int64_t>(done);
}

bool File::Write(const void* source, std::size_t size, std::size_t* written)
{
    if (written != nullptr)
        *written = 0;
    if (m_descriptor < 0)
        return false;
    const auto* bytes = static_cast<const char*>(source);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(m_descriptor, bytes + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        // Ends on zero too, or the loop might never finish. If the disk fills after 4096 of 10000
        // bytes, written is 4096 and the result false.
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    if (written != nullptr)
        *written = done;
    return done == size;
}

bool File::SetPosition(std::uint64_t offset)
{
    if (m_descriptor < 0 || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    return ::lseek(m_descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool File::GetSize(std::uint64_t& size) const
{
    struct stat info{};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &info) != 0)
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// Makes the file end at the current position; if that lies beyond the end, the file grows with
// zeros.
bool File::Truncate()
{
    if (m_descriptor < 0)
        return false;
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    return position >= 0 && ::ftruncate(m_descriptor, position) == 0;
}

std::uint32_t AllocationGranularity() { return g_granularity != 0 ? g_granularity : PageSize(); }

void SetAllocationGranularity(std::uint32_t granularity) { g_granularity = granularity; }

const std::uint8_t* MapView(const File& file, std::uint64_t offset, std::size_t length)
{
    std::uint64_t size = 0;
    // Subtracting avoids an overflow of offset + length, and is valid only because offset > size
    // is ruled out first. Of a 10000-byte file at offset 8192, 1808 bytes can be mapped but not
    // 1809.
    if (length == 0 || !file.GetSize(size) || offset > size || length > size - offset)
        return nullptr;
    InstallBusErrorHandler();
    // mmap refuses an offset that is not a multiple of the page size, which then gives null.
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.m_descriptor, static_cast<off_t>(offset));
    if (view == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(view);
    for (ViewRange& range : g_views) {
        if (range.begin.load(std::memory_order_relaxed) == 0) {
            // The length goes in before begin, whose release store publishes the range; a handler
            // that sees begin also sees its length.
            range.length.store(length, std::memory_order_relaxed);
            range.begin.store(begin, std::memory_order_release);
            return static_cast<const std::uint8_t*>(view);
        }
    }
    ::munmap(view, length);
    // Without an entry in g_views faults in the view could not be recovered, so it is not handed
    // out.
    return nullptr;
}

void UnmapView(const std::uint8_t* view, std::size_t length)
{
    if (view == nullptr)
        return;
    // The range is freed before the unmapping, so a fault is no longer matched to addresses the
    // system may give to something else. The length must be the one passed to MapView.
    for (ViewRange& range : g_views) {
        if (range.begin.load(std::memory_order_relaxed) == reinterpret_cast<std::uintptr_t>(view))
            range.begin.store(0, std::memory_order_release);
    }
    ::munmap(const_cast<std::uint8_t*>(view), length);
}

// Grows by one for each page replaced; a caller can compare it before and after reading a view to
// learn whether zeros stood in for file data.
std::uint64_t ViewFaultCount() { return g_viewFaults.load(std::memory_order_acquire); }

bool RecoverViewFault(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const ViewRange& range : g_views) {
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        // Comparing the distance from begin avoids computing an end address that could overflow.
        if (begin == 0 || at < begin || at - begin >= range.length.load(std::memory_order_relaxed))
            continue;
        // The view's pages lie on page boundaries, so the faulting page is the view's own.
        void* page = reinterpret_cast<void*>(at & ~(g_faultPageSize - 1));
        // MAP_FIXED swaps just this page for zeros, leaving the file and the view's other pages as
        // they were. With 4096-byte pages, a fault at 0x12345 replaces the page at 0x12000.
        if (::mmap(page, g_faultPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            return false;
        g_viewFaults.fetch_add(1, std::memory_order_acq_rel);
        return true;
    }
    return false;
}

} // namespace Platform
