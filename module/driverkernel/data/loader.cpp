/*
 * Loads data objects by name and saves them under one. A load goes from Provider::Load to
 * LoadFromSources, which tries the pack and then the loose file and hands the bytes to CreateData.
 * There the factory makes an empty object, which fills itself from a Buffer; a failed buffer marks
 * a file that ends too early. The reason travels back up so that Load can tell the player. The
 * data factory must exist before the first load, and the pack takes part only once EnablePack has
 * opened it.
 */
#include "module/driverkernel/data/loader.h"

#include <algorithm>

#include "framework/common/check.h"
#include "module/driverkernel/data/blocked/fileloader.h"
#include "module/driverkernel/data/blocked/io.h"
#include "module/driverkernel/data/blocked/pack.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/text2.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::DriverKernel::Data {

void ILoader::ReportDamaged(const std::string& name, const std::string& why)
{
    // The set is keyed by place, not by name, so two spellings that Locate turns into the same
    // place give one message.
    const std::string place = Locate(name);
    if (!m_toldDamaged.insert(place).second)
        return;
    const std::string text = place + " is damaged: " + why + ".";
    Platform::MessageBox(text.c_str(), "Talmire");
}

} // namespace Framework::DriverKernel::Data

namespace Framework::DriverKernel::Data::Loader {

namespace {

constexpr std::uint32_t kSaveCapacity = 100000;
constexpr const char* kEmptyTexture = "Data\\Texture\\empty.dds";
// Why a file whose bytes its object refused is damaged.
constexpr const char* kCutShort = "its contents run past its end";
constexpr const char* kUnreadable = "its bytes cannot be read";

} // namespace

std::unique_ptr<IData> CreateData(DataTypeId type, const void* bytes, std::uint32_t size, bool* refused)
{
    // Cleared first because LoadFromSources passes the same flag for the pack and for the loose
    // file; a refusal of the first must not count against the second.
    if (refused != nullptr)
        *refused = false;
    IData::IFactory* factory = IData::IFactory::ms_pInstance;
    if (factory == nullptr) {
        REPORT_CHECK();  // the data factory is made before anything is loaded
        return nullptr;
    }
    std::unique_ptr<IData> data = factory->Create(type);
    if (data == nullptr)
        return nullptr;
    Buffer buffer(bytes, size);
    data->Load(buffer);
    if (buffer.IsFailed()) {
        if (refused != nullptr)
            *refused = true;
        return nullptr;  // a half-read object is worth nothing
    }
    return data;
}

std::string ExecutableFolder() { return Util::DirectoryOf(Util::ModulePath()); }

std::string RootFolder() { return Util::ParentDirectoryOf(ExecutableFolder()); }

bool IsRelativeName(const std::string& name)
{
    const bool driveLetter = name.size() >= 2 && name[1] == ':';
    // Two dots in a row are refused wherever they stand, so "notes..txt" fails as well as
    // "../notes.txt".
    return !name.empty() && name.front() != '/' && name.front() != '\\' && !driveLetter &&
           name.find("..") == std::string::npos;
}

std::unique_ptr<Text2> LoadText(const std::string& name)
{
    ILoader* loader = ILoader::ms_pInstance;
    if (loader == nullptr)
        return nullptr;
    std::unique_ptr<IData> data = loader->Load(name, DataTypeId::Text2);
    // The static_cast below checks nothing, so the type has to be tested here.
    if (data == nullptr || data->GetType() != DataTypeId::Text2)
        return nullptr;
    return std::unique_ptr<Text2>(static_cast<Text2*>(data.release()));
}

} // namespace Framework::DriverKernel::Data::Loader

namespace Framework::DriverKernel::Data::Loader::Blocked {

Provider::Provider() : m_pFileLoader(std::make_unique<FileLoader>()) { Register(this); }

// Defined here, where FileLoader and Pack are complete types, because unique_ptr needs them
// complete to delete them and the header only declares them.
Provider::~Provider() { Unregister(); }

std::unique_ptr<IData> Provider::Load(const std::string& name, DataTypeId type)
{
    std::string damaged;
    std::string why;
    std::unique_ptr<IData> data = LoadFromSources(name, type, damaged, why);
    // The null test keeps a bad pack entry silent when the loose file made up for it. A name that
    // neither source holds leaves damaged empty, so it gives no message either.
    if (data == nullptr && !damaged.empty())
        ReportDamaged(damaged, why);
    if (data == nullptr && type == DataTypeId::Texture)
        data = LoadFromSources(kEmptyTexture, type, damaged, why);
    return data;
}

std::unique_ptr<IData> Provider::LoadFromSources(const std::string& name, DataTypeId type, std::string& damaged,
                                                 std::string& why)
{
    // Notes the first source that held the file and gave nothing.
    const auto note = [&](const char* reason) {
        if (damaged.empty()) {
            damaged = name;
            why = reason;
        }
    };
    bool refused = false;
    if (m_pPack != nullptr) {
        DataBlock block = m_pPack->Read(name);
        if (block.data != nullptr) {
            std::unique_ptr<IData> data = CreateData(type, block.data, block.size, &refused);
            // The block goes back only after the object is built, since CreateData needs its
            // bytes. If Release fails, the finished object is dropped too and the loose file is
            // tried.
            if (!m_pPack->Release(block)) {
                Pack::ReportUnreadable(name);
                data.reset();
            }
            if (data != nullptr)
                return data;
            if (refused)
                note(kCutShort);
        }
    }
    bool unreadable = false;
    DataBlock block = m_pFileLoader->Read(name, &unreadable);
    if (unreadable)
        note(kUnreadable);
    if (block.data == nullptr)
        return nullptr;
    std::unique_ptr<IData> data = CreateData(type, block.data, block.size, &refused);
    m_pFileLoader->Release(block);
    if (refused)
        note(kCutShort);
    return data;
}

std::string Provider::Locate(const std::string& name) const
{
    // The pack is asked first, in the same order as LoadFromSources.
    if (m_pPack != nullptr && m_pPack->Find(name) != nullptr) {
        std::string entry = name;
        std::replace(entry.begin(), entry.end(), '\\', '/');
        return entry + " in " + RootFolder() + "data/data.pak";
    }
    std::string path;
    return IO::ResolveName(name, path) ? path : name;
}

bool Provider::Save(const std::string& name, const IData& data)
{
    Buffer buffer(kSaveCapacity);
    // The object is written to memory first, so a kind that cannot be saved returns before the
    // file is touched.
    if (!data.Save(buffer))
        return false;
    IO::Provider file;
    return file.WriteWhole(name, buffer.GetData(), buffer.GetCurrent());
}

void Provider::EnablePack()
{
    // An open pack is kept. After a failed open m_pPack is still null, so a later call tries
    // again.
    if (m_pPack != nullptr)
        return;
    const std::string root = RootFolder();
    m_pPack = Pack::Open(root + "data/data.hd", root + "data/data.pak", &m_packFault);
}

std::unique_ptr<IRequest> Provider::Request(const std::string&, DataTypeId) { return nullptr; }

} // namespace Framework::DriverKernel::Data::Loader::Blocked
