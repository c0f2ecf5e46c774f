#include "module/driverkernel/data/loader.h"

#include "framework/common/check.h"
#include "module/driverkernel/data/blocked/fileloader.h"
#include "module/driverkernel/data/blocked/io.h"
#include "module/driverkernel/data/blocked/pack.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/text2.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data::Loader {

namespace {

constexpr std::uint32_t kSaveCapacity = 100000;
constexpr const char* kEmptyTexture = "Data\\Texture\\empty.dds";

} // namespace

std::unique_ptr<IData> CreateData(DataTypeId type, const void* bytes, std::uint32_t size)
{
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
    if (buffer.IsFailed())
        return nullptr;  // a half-read object is worth nothing
    return data;
}

std::string ExecutableFolder() { return Util::DirectoryOf(Util::ModulePath()); }

std::string RootFolder() { return Util::ParentDirectoryOf(ExecutableFolder()); }

bool IsRelativeName(const std::string& name)
{
    const bool driveLetter = name.size() >= 2 && name[1] == ':';
    return !name.empty() && name.front() != '/' && name.front() != '\\' && !driveLetter &&
           name.find("..") == std::string::npos;
}

std::unique_ptr<Text2> LoadText(const std::string& name)
{
    ILoader* loader = ILoader::ms_pInstance;
    if (loader == nullptr)
        return nullptr;
    std::unique_ptr<IData> data = loader->Load(name, DataTypeId::Text2);
    if (data == nullptr || data->GetType() != DataTypeId::Text2)
        return nullptr;
    return std::unique_ptr<Text2>(static_cast<Text2*>(data.release()));
}

} // namespace Framework::DriverKernel::Data::Loader

namespace Framework::DriverKernel::Data::Loader::Blocked {

Provider::Provider() : m_pFileLoader(std::make_unique<FileLoader>()) { Register(this); }

Provider::~Provider() { Unregister(); }

std::unique_ptr<IData> Provider::Load(const std::string& name, DataTypeId type)
{
    std::unique_ptr<IData> data = LoadFromSources(name, type);
    if (data == nullptr && type == DataTypeId::Texture)
        data = LoadFromSources(kEmptyTexture, type);
    return data;
}

std::unique_ptr<IData> Provider::LoadFromSources(const std::string& name, DataTypeId type)
{
    if (m_pPack != nullptr) {
        DataBlock block = m_pPack->Read(name);
        if (block.data != nullptr) {
            std::unique_ptr<IData> data = CreateData(type, block.data, block.size);
            if (!m_pPack->Release(block)) {
                Pack::ReportUnreadable(name);
                data.reset();
            }
            if (data != nullptr)
                return data;
        }
    }
    DataBlock block = m_pFileLoader->Read(name);
    if (block.data == nullptr)
        return nullptr;
    std::unique_ptr<IData> data = CreateData(type, block.data, block.size);
    m_pFileLoader->Release(block);
    return data;
}

bool Provider::Save(const std::string& name, const IData& data)
{
    Buffer buffer(kSaveCapacity);
    if (!data.Save(buffer))
        return false;
    IO::Provider file;
    return file.WriteWhole(name, buffer.GetData(), buffer.GetCurrent());
}

void Provider::EnablePack()
{
    if (m_pPack != nullptr)
        return;
    const std::string root = RootFolder();
    m_pPack = Pack::Open(root + "data/data.hd", root + "data/data.pak", &m_packFault);
}

std::unique_ptr<IRequest> Provider::Request(const std::string&, DataTypeId) { return nullptr; }

} // namespace Framework::DriverKernel::Data::Loader::Blocked
