// The table of resource types, names and paths of resources, and the unit factory.

#include <iterator>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/binary.h"
#include "module/resmanager/resource/units/bone.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/mapside.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/preload.h"
#include "module/resmanager/resource/units/property.h"
#include "module/resmanager/resource/units/script.h"
#include "module/resmanager/resource/units/simpleobject.h"
#include "module/resmanager/resource/units/string.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/resmanager/resource/units/wholefile.h"

namespace Framework::ResManager {

namespace {

using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;

// What opening a file of one resource type needs: the data type the loader is asked for, and the
// property whose value is the folder joined in front of the name.
struct TypeInfo {
    DataTypeId data;
    const char* folderKey;  // null: no folder key
};

// Indexed by resource type code; row 0 stands for every code without a kind.
constexpr DataTypeId kNoData = DataTypeId{0};
// A row is tied to its type by position alone, so rows must stay in the order of the ResourceType
// codes and a gap needs a filler such as row 23. Several types may share a folder key, as rows 20
// and 25 to 27 do.
constexpr TypeInfo kTypes[] = {
    {kNoData, nullptr},                                   // 0
    {DataTypeId::Texture, "path_texture"},                // 1
    {DataTypeId::Map, "path_map"},                        // 2
    {DataTypeId::MapObject, "path_mapobject"},            // 3
    {DataTypeId::MapKeepout, "path_mapeffect"},           // 4: the keep-outs lie below the map-effect folder
    {DataTypeId::MapEffect, "path_mapkeepout"},           // 5: and the map effects below the keep-out folder
    {DataTypeId::MapPack, "path_mappack"},                // 6
    {DataTypeId::Text2, "path_map"},                      // 7
    {DataTypeId::ActionScript, "path_action"},            // 8
    {DataTypeId::Bone, "path_bone"},                      // 9
    {DataTypeId::Mesh, "path_bonemesh"},                  // 10
    {DataTypeId::BoneAnimation, "path_boneanimation"},    // 11
    {DataTypeId::Shader, "path_shader"},                  // 12
    {DataTypeId::Binary, nullptr},                        // 13: the fixed share folder
    {DataTypeId::ObjectPack, "path_objectpack"},          // 14
    {DataTypeId::Text2, "path_simpleobject"},             // 15
    {DataTypeId::Text2, "path_effect"},                   // 16
    {DataTypeId::Text2, "path_water"},                    // 17
    {DataTypeId::Text2, "path_property"},                 // 18
    {DataTypeId::Text2, "path_texturepack"},              // 19
    {DataTypeId::Text2, "path_effectpd"},                 // 20
    {DataTypeId::Text2, "path_script"},                   // 21
    {DataTypeId::Binary, "path_luascript"},               // 22
    {kNoData, nullptr},                                   // 23
    {DataTypeId::Text2, "path_preload"},                  // 24
    {DataTypeId::Text2, "path_effectpd"},                 // 25
    {DataTypeId::Text2, "path_effectpd"},                 // 26
    {DataTypeId::Text2, "path_effectpd"},                 // 27
    {DataTypeId::Text2, "path_script"},                   // 28
    {DataTypeId::Sound, "path_sound"},                    // 29
    {DataTypeId::Text2, "path_script"},                   // 30
};

constexpr const char* kShareFolder = "share\\";

const TypeInfo& InfoOf(ResourceType type)
{
    const auto code = static_cast<std::int32_t>(type);
    // Covers negative codes and codes past the table, so that InfoOf never reads outside it: with
    // 31 rows, code 31 and code -1 both give row 0, which has neither data type nor folder.
    if (code < 0 || code >= static_cast<std::int32_t>(std::size(kTypes)))
        return kTypes[0];
    return kTypes[code];
}

// Without a kernel or property manager the value is empty, and paths built from it simply lack
// that part.
std::string PropertyValue(const std::string& key)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel == nullptr || kernel->GetPropertyManager() == nullptr)
        return std::string();
    return kernel->GetPropertyManager()->GetValue(key);
}

// Joins three strings without adding separators, so the DataPath and folder values must bring
// their own: "data/", "texture/" and "wall.tga" give "data/texture/wall.tga". The name is used as
// it comes; NormalizeName is not called here.
std::string PathOf(const ResourceKey& key)
{
    // A leading slash marks a name that is already a complete path, so neither DataPath nor the
    // type's folder is put before it.
    if (!key.name.empty() && key.name[0] == '/')
        return key.name;
    return PropertyValue("DataPath") + GetTypeFolder(key.type) + key.name;
}

template <typename Unit>
std::unique_ptr<IResource> Make(const std::string& name)
{
    return std::make_unique<Unit>(name);
}

} // namespace

DataTypeId GetDataType(ResourceType type) { return InfoOf(type).data; }

std::string GetTypeFolder(ResourceType type)
{
    // Tested before the table, because the row of Binary has no folder key and would yield an
    // empty folder.
    if (type == ResourceType::Binary)
        return kShareFolder;
    const char* key = InfoOf(type).folderKey;
    return key != nullptr ? PropertyValue(key) : std::string();
}

// Makes spellings of one name equal: "Tex\Wall01.TGA" becomes "tex/wall01.tga". Letters are folded
// by range instead of tolower, so the result does not depend on the locale.
std::string NormalizeName(const std::string& name)
{
    std::string normal(name);
    for (char& c : normal) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return normal;
}

// Null comes back when no loader exists, so callers have to test the result before use. The type
// in the key decides both the folder and the data type asked for, which is how a LuaScript key
// asks for a Binary object.
std::unique_ptr<IData> OpenResource(const ResourceKey& key)
{
    using Framework::DriverKernel::Data::ILoader;
    ILoader* loader = ILoader::ms_pInstance;
    if (loader == nullptr)
        return nullptr;
    return loader->Load(PathOf(key), GetDataType(key.type));
}

bool SaveResource(const ResourceKey& key, const IData& data)
{
    using Framework::DriverKernel::Data::ILoader;
    ILoader* loader = ILoader::ms_pInstance;
    return loader != nullptr && loader->Save(PathOf(key), data);
}

std::string LocateResource(const ResourceKey& key)
{
    using Framework::DriverKernel::Data::ILoader;
    const ILoader* loader = ILoader::ms_pInstance;
    // Without a loader the joined path itself is the answer, so the caller still gets a path.
    return loader != nullptr ? loader->Locate(PathOf(key)) : PathOf(key);
}

void ReportDamaged(const ResourceKey& key, const std::string& why)
{
    using Framework::DriverKernel::Data::ILoader;
    // Dropped silently when there is no loader to take the report.
    if (ILoader* loader = ILoader::ms_pInstance)
        loader->ReportDamaged(PathOf(key), why);
}

// Only constructs the unit from its name; this function opens no file itself. A type without a
// case gives null, so a new ResourceType needs a case here as well as its row in kTypes.
std::unique_ptr<IResource> CreateResource(const ResourceKey& key)
{
    using namespace Resource::Units;
    switch (key.type) {
    case ResourceType::Texture: return Make<Texture>(key.name);
    case ResourceType::Map: return Make<Map>(key.name);
    case ResourceType::MapLight: return Make<MapLight>(key.name);
    case ResourceType::Water: return Make<Water>(key.name);
    case ResourceType::SSky: return Make<SSky>(key.name);
    case ResourceType::MapObject: return Make<MapObject>(key.name);
    case ResourceType::MapKeepout: return Make<MapKeepout>(key.name);
    case ResourceType::MapEffect: return Make<MapEffect>(key.name);
    case ResourceType::MapPack: return Make<MapPack>(key.name);
    case ResourceType::ObjectPack: return Make<ObjectPack>(key.name);
    case ResourceType::Action: return Make<Action>(key.name);
    case ResourceType::Bone: return Make<Bone>(key.name);
    case ResourceType::Mesh: return Make<Mesh>(key.name);
    case ResourceType::TexturePack: return Make<TexturePack>(key.name);
    case ResourceType::SimpleObject: return Make<SimpleObject>(key.name);
    case ResourceType::PreLoad: return Make<PreLoad>(key.name);
    case ResourceType::BoneAnimation: return Make<BoneAnimation>(key.name);
    case ResourceType::Shader: return Make<Shader>(key.name);
    case ResourceType::Binary: return Make<Binary>(key.name);
    case ResourceType::Property: return Make<Property>(key.name);
    case ResourceType::Script: return Make<Script>(key.name);
    case ResourceType::LuaScript: return Make<LuaScript>(key.name);
    case ResourceType::String: return Make<String>(key.name);
    case ResourceType::EffectData: return Make<EffectData>(key.name);
    case ResourceType::EffectScene: return Make<EffectScene>(key.name);
    case ResourceType::EffectModel: return Make<EffectModel>(key.name);
    case ResourceType::Sound: return Make<Sound>(key.name);
    default: return nullptr;
    }
}

// The results are the codes CountPrimitives understands; kinds other than 1 and 2, including
// negative ones, fall back to 4.
int ToPrimitiveType(int kind)
{
    switch (kind) {
    case 1: return 5;
    case 2: return 6;
    default: return 4;
    }
}

// Type 4 uses three indices for each primitive, so 36 indices give 12 and a remainder of one or
// two is dropped. Types 5 and 6 need two indices up front and then one for each primitive, so 36
// give 34.
int CountPrimitives(int primitiveType, int indexCount)
{
    switch (primitiveType) {
    case 4: return indexCount / 3;
    case 5:
    case 6: return static_cast<int>(static_cast<long long>(indexCount) - 2);  // wraps only for a damaged count
    default: return 0;
    }
}

} // namespace Framework::ResManager
