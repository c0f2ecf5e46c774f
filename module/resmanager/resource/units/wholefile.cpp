/*
 * Moves the content of data objects into units: textures, shaders and scripts copy what they need
 * and the data is then deleted, while an action takes over the object itself. A Load that meets
 * another data type returns false and leaves the data with the caller. On success MarkLoaded is
 * still handed the data object, so deleting or moving it has to come last.
 */
#include "module/resmanager/resource/units/wholefile.h"

#include <cstring>

#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/resmanager.h"

namespace Framework::ResManager::Resource::Units {

namespace {

using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;
namespace Data = Framework::DriverKernel::Data;

IRenderResController* TextureListener()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetTextureListener() : nullptr;
}

} // namespace

Texture::~Texture()
{
    if (IRenderResController* listener = TextureListener())
        listener->OnTextureReleased(this);
}

bool Texture::Load(std::unique_ptr<IData>& data)
{
    if (!ByteUnit::Load(data))
        return false;
    // Told only once the bytes are in place, so the listener can already read them through
    // GetData.
    if (IRenderResController* listener = TextureListener())
        listener->OnTextureCreated(this);
    return true;
}

bool Shader::Load(std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Shader))
        return false;
    const auto& file = static_cast<const Data::Shader&>(*data);
    const std::uint32_t size = file.GetSize();
    // Even an empty file gets a non-null array, so GetData stays null only while nothing was
    // loaded.
    m_pBytes = std::make_unique<std::uint8_t[]>(size);
    if (size != 0)
        std::memcpy(m_pBytes.get(), file.GetData(), size);
    MarkLoaded(*data);
    data.reset();
    return true;
}

bool LuaScript::Take(const std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Binary))
        return false;
    const auto& file = static_cast<const Data::Binary&>(*data);
    const auto* first = reinterpret_cast<const char*>(file.GetData());
    m_strText.assign(first, first == nullptr ? 0 : file.GetSize());
    return true;
}

bool LuaScript::Load(std::unique_ptr<IData>& data)
{
    if (!Take(data))
        return false;
    MarkLoaded(*data);
    data.reset();
    return true;
}

bool LuaScript::Reload()
{
    std::unique_ptr<IData> data = OpenResource({GetStock().strName, ResourceType::LuaScript});
    if (!Take(data))
        return false;
    // Only the size is renewed here; MarkLoaded is not called again, and the data object is
    // dropped on return.
    GetStock().dwSize = data->GetSize();
    return true;
}

bool Action::Load(std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::ActionScript))
        return false;
    MarkLoaded(*data);
    GetStock().pData = std::move(data);
    return true;
}

Data::ActionScript* Action::GetScript()
{
    IData* data = GetStock().pData.get();
    return data != nullptr && data->GetType() == DataTypeId::ActionScript ? static_cast<Data::ActionScript*>(data)
                                                                            : nullptr;
}

} // namespace Framework::ResManager::Resource::Units
