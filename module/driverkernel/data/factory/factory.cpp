/*
 * Turns a data type id into a new, empty object of the matching class, handed over as IData so
 * that the caller can Load it without knowing the class, and supplies the Save that kinds without
 * their own inherit.
 */
#include "module/driverkernel/data/factory/factory.h"

#include <new>

#include "module/driverkernel/data/actionscript.h"
#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/mappack.h"
#include "module/driverkernel/data/mesh.h"
#include "module/driverkernel/data/objectpack.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel {

bool IData::Save(Data::Buffer&) const
{
    Util::FormatDebug("File: %s, Line: %d : Can't Save this Data\n", __FILE__, __LINE__);
    return false;
}

} // namespace Framework::DriverKernel

namespace Framework::DriverKernel::Data::Factory {

namespace {

// The nothrow form gives null when the object's own memory cannot be had, the same result as for
// an unknown id; an exception from T's constructor would still pass through.
template <typename T>
std::unique_ptr<IData> Make()
{
    return std::unique_ptr<IData>(new (std::nothrow) T());
}

} // namespace

std::unique_ptr<IData> FactoryImpl::Create(DataTypeId type)
{
    // With no default label, a compiler can warn when a new enumerator lacks its case; a number
    // outside the enum, such as 13, matches nothing and reaches the null below.
    switch (type) {
    case DataTypeId::Mesh: return Make<Mesh>();
    case DataTypeId::Bone: return Make<Bone>();
    case DataTypeId::BoneAnimation: return Make<BoneAnimation>();
    case DataTypeId::Texture: return Make<Texture>();
    case DataTypeId::Binary: return Make<Binary>();
    case DataTypeId::Map: return Make<Map>();
    case DataTypeId::MapObject: return Make<MapObject>();
    case DataTypeId::MapKeepout: return Make<MapKeepout>();
    case DataTypeId::Text2: return Make<Text2>();
    case DataTypeId::ObjectPack: return Make<ObjectPack>();
    case DataTypeId::MapPack: return Make<MapPack>();
    case DataTypeId::MapEffect: return Make<MapEffect>();
    case DataTypeId::ActionScript: return Make<ActionScript>();
    case DataTypeId::Sound: return Make<Sound>();
    case DataTypeId::Shader: return Make<Shader>();
    }
    return nullptr;
}

} // namespace Framework::DriverKernel::Data::Factory
