#pragma once
// Data objects, a game file in memory, and the factory that makes an empty one of each kind.
//
// Each kind of file has its class, named by its data type id; the classes live one per file in
// the folder of this one's parent. An object is filled from a buffer by Load and written back into
// one by Save.

#include <cstdint>
#include <memory>

#include "framework/common/singleton.h"

namespace Framework::DriverKernel {

namespace Data {
class Buffer;
}

// The kinds of data object. 13 has no class.
enum class DataTypeId : std::uint32_t {
    Mesh = 1,
    Bone = 2,
    BoneAnimation = 3,
    Texture = 4,
    Binary = 5,
    Map = 6,
    MapObject = 7,
    MapKeepout = 8,
    Text2 = 9,
    ObjectPack = 10,
    MapPack = 11,
    MapEffect = 12,
    ActionScript = 14,
    Sound = 15,
    Shader = 16,
};

class IData {
public:
    class IFactory;

    virtual ~IData() = default;
    // The object's kind.
    virtual DataTypeId GetType() const = 0;
    // Fills the object from the buffer's cursor on. When the buffer refused a read during the load
    // (it is then failed), the object is incomplete and must be dropped.
    virtual void Load(Data::Buffer& buffer) = 0;
    // Appends the object's file form to the buffer and returns true. A kind that has no file form
    // of its own writes nothing, reports "Can't Save this Data" and returns false.
    virtual bool Save(Data::Buffer& buffer) const;
    // The size of the buffer the object was last loaded from (0 when never loaded); for the kinds
    // that hold the file's bytes without a size of their own, the number of bytes held.
    virtual std::uint32_t GetSize() const = 0;
};

class IData::IFactory : public Framework::Common::Singleton<IData::IFactory> {
public:
    virtual ~IFactory() = default;
    // A new, empty object of the kind, owned by the caller; null for an id without a class (0, 13,
    // 17 and above) and when the object cannot be allocated.
    virtual std::unique_ptr<IData> Create(DataTypeId type) = 0;
};

} // namespace Framework::DriverKernel

namespace Framework::DriverKernel::Data::Factory {

// The data factory; registers itself as the factory singleton while it lives.
class FactoryImpl : public IData::IFactory {
public:
    FactoryImpl() { Register(this); }
    ~FactoryImpl() override { Unregister(); }

    std::unique_ptr<IData> Create(DataTypeId type) override;
};

} // namespace Framework::DriverKernel::Data::Factory
