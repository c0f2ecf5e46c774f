/*
 * Loads bytes as data objects and checks that saving is stable: input to object, to bytes, to a
 * second object, to the same bytes. The seed helpers share Load and Save with that check but treat
 * a refusal as a finding, because a seed must be well formed. Fail ends the process, so the code
 * after a null check can use the object.
 */
#include "tests/fuzz/harness/run.h"

#include <cstdint>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/system/util/util.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz {

namespace {

using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;
namespace Data = Framework::DriverKernel::Data;

std::unique_ptr<IData> Load(DataTypeId type, std::string_view bytes)
{
    return Data::Loader::CreateData(type, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Saves the object; false when it has no writer.
bool Save(const IData& data, std::string& bytes)
{
    Data::Buffer buffer(4096);
    if (!data.Save(buffer))
        return false;
    // The bytes are copied out because the buffer ends with this function.
    bytes.assign(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    return true;
}

std::string TypeName(DataTypeId type) { return Util::Format("data type %u", static_cast<unsigned>(type)); }

} // namespace

bool RunDataKind(DataTypeId type, std::string_view input)
{
    const std::unique_ptr<IData> data = Load(type, input);
    if (data == nullptr)
        return false;
    std::string saved;
    // Without a writer there is nothing to compare, yet the input did load and counts as taken.
    if (!Save(*data, saved))
        return true;
    const std::unique_ptr<IData> again = Load(type, saved);
    if (again == nullptr)
        Fail(TypeName(type) + ": the saved file does not load");
    std::string savedAgain;
    // The second save is compared with the first one, not with the input, so an input may differ
    // from what the writer makes of it.
    if (!Save(*again, savedAgain) || savedAgain != saved)
        Fail(TypeName(type) + ": the saved file, loaded, saves other bytes");
    return true;
}

void Preload(const Framework::ResManager::ResourceKey& key, std::size_t inputSize)
{
    using Framework::ResManager::IResource;
    IResource::IPreLoader& preloader = *IResource::IPreLoader::ms_pInstance;
    preloader.Add(key);
    std::uint32_t progress = 0;
    for (std::size_t steps = 0; !preloader.Step(progress); ++steps) {
        // The bound turns an endless loop into a finding: for an input of 10 bytes it is 104.
        if (steps > 4 * inputSize + 64)
            Fail("the pre-loader does not come to an end");
    }
    preloader.Clear();
}

std::string Saved(const IData& data)
{
    std::string bytes;
    if (!Save(data, bytes))
        Fail(TypeName(data.GetType()) + " has no writer for a seed");
    return bytes;
}

std::string Resaved(DataTypeId type, const std::string& sample)
{
    const std::unique_ptr<IData> data = Load(type, sample);
    if (data == nullptr)
        Fail(TypeName(type) + ": a seed's sample does not load");
    return Saved(*data);
}

std::string TextFile(std::initializer_list<std::string> lines)
{
    Data::Text2 text;
    for (const std::string& line : lines)
        text.AddLine(line);
    return Saved(text);
}

} // namespace Fuzz
