/*
 * Makes one throw-away folder and the process-wide services that the parsers need, then turns each
 * input into files in that folder. The first Installation::Get does the lasting set-up: the root,
 * the platform hooks, the kernel and its services. After that, WriteDataFiles empties the root,
 * has SplitFiles cut the input and writes the pieces under Data/. The root and the services'
 * instance pointers are shared by the whole process, so inputs have to run one after another.
 */
#include "tests/fuzz/harness/installation.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/resmanager/resmanager.h"
#include "module/system/message/message.h"
#include "platform/debug.h"
#include "platform/memory_backend.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz {

namespace {

// At most this many files are taken from one input.
constexpr std::size_t kMaxFiles = 64;

std::string& RootToRemove()
{
    static std::string root;
    return root;
}

void RemoveRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(RootToRemove(), ignored);
}

std::string MakeRoot()
{
    std::error_code error;
    const std::filesystem::path shared = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path();
    // mkdtemp overwrites the six X's in place, so afterwards the pattern holds the real path. The
    // slash added on return lets callers append a name directly.
    std::string pattern = (parent / "talmire-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("no folder for the installation could be made under " + parent.string());
    return pattern + "/";
}

// The name with '\' as '/', and without NUL bytes and empty, "." and ".." parts; "" when no part
// is left.
std::string SafeName(std::string_view name)
{
    std::string safe;
    std::string part;
    // Adds a slash only between kept parts, so the result never starts with one: "..\a//./b"
    // becomes "a/b".
    const auto endPart = [&] {
        if (!part.empty() && part != "." && part != "..")
            safe += (safe.empty() ? "" : "/") + part;
        part.clear();
    };
    for (const char c : name) {
        if (c == '/' || c == '\\')
            endPart();
        else if (c != '\0')
            part.push_back(c);
    }
    // The last part has no separator after it to end it.
    endPart();
    return safe;
}

} // namespace

Installation& Installation::Get()
{
    static Installation* installation = new Installation();  // kept to the end, as the program keeps its kernel
    return *installation;
}

Installation::Installation() : m_root(MakeRoot()), m_pBackend(&Platform::InstallMemoryBackend())
{
    // This first use constructs the static string before RemoveRoot is registered, so at exit the
    // handler runs before the string is destroyed. In the other order it would read a dead string.
    RootToRemove() = m_root;
    std::atexit(RemoveRoot);

    m_pBackend->SetModulePath(m_root + "bin/talmire");
    Platform::SetDebugOutputHook([](const char*) {});
    Platform::SetDiagnosticHook([](const char*) {});
    Platform::SetMessageBoxHook([](const char*, const char*) {});
    Platform::SetDebugTrapHook([](const char* text) { Fail(std::string("debug trap: ") + text); });

    auto* kernel = new CDriverKernel();  // deletes the services below when it goes
    RenewServices();
    kernel->GetPropertyManager()->SetValue("DataPath", "Data\\");
    static_cast<CIDFactory*>(kernel->GetIDFactory())->Init();  // its kinds, as after the start-up
    Clear();
}

void Installation::Clear() const
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_root, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    // The program path set in the constructor lies in this folder, so it has to come back after
    // the sweep.
    std::filesystem::create_directories(m_root + "bin", ignored);
}

void Installation::Write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path path = m_root + name;
    std::error_code ignored;
    // Fails when an earlier file has a folder's name, as with "a" and then "a/b". The stream below
    // then does not open and the write does nothing.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Installation::Read(const std::string& name) const
{
    std::ifstream in(m_root + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Installation::RenewLoader() const
{
    using Framework::DriverKernel::Data::ILoader;
    Framework::Common::DestroyIfPresent<ILoader>();
    new Framework::DriverKernel::Data::Loader::Blocked::Provider();
}

// Makes only what is absent, so a call while all three services exist changes nothing.
void Installation::RenewServices() const
{
    using namespace Framework;
    if (DriverKernel::IData::IFactory::ms_pInstance == nullptr)
        new DriverKernel::Data::Factory::FactoryImpl();
    if (DriverKernel::Data::ILoader::ms_pInstance == nullptr)
        new DriverKernel::Data::Loader::Blocked::Provider();
    if (System::IMessage::IAllocator::ms_pInstance == nullptr)
        new System::Message::Allocator();
}

std::vector<File> SplitFiles(std::string_view input, const std::string& firstName)
{
    std::vector<File> files;
    // For "abc\n@file x\ndef" the marker is found at 3 and the name starts at 10, which gives the
    // first file "abc" and a file x with "def". Without a marker the whole input is the first
    // file. The bytes are views, so the input must outlive the result.
    std::size_t end = input.find(kFileMarker);
    files.push_back({firstName, input.substr(0, end)});
    // The first file counts towards the limit, names that are skipped do not.
    while (end != std::string_view::npos && files.size() < kMaxFiles) {
        const std::size_t nameStart = end + kFileMarker.size();
        const std::size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        end = input.find(kFileMarker, nameEnd);
        const std::string name = SafeName(input.substr(nameStart, nameEnd - nameStart));
        if (!name.empty())
            files.push_back({name, input.substr(nameEnd + 1, end == std::string_view::npos ? end : end - nameEnd - 1)});
    }
    return files;
}

std::string JoinFiles(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string input;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Nothing is escaped, so a file's bytes must not contain the marker themselves.
        if (i != 0)
            input.append(kFileMarker).append(files[i].first).append("\n");
        input += files[i].second;
    }
    return input;
}

void WriteDataFiles(std::string_view input, const std::string& firstName)
{
    const Installation& installation = Installation::Get();
    installation.Clear();
    for (const File& file : SplitFiles(input, firstName))
        installation.Write("Data/" + file.name, file.bytes);
}

ResourceManager::ResourceManager() { Framework::ResManager::Initialize(); }

// Being tied to a scope, the finish also happens when a harness returns early.
ResourceManager::~ResourceManager() { Framework::ResManager::Finalize(); }

} // namespace Fuzz
