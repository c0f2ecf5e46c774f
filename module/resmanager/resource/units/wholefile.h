#pragma once
// Units that keep a file as it is: textures and sounds (the bytes, for the renderer and the sound
// manager), shaders (the bytes of an effect source), Lua scripts (the text) and actions (the action
// script data object itself).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/actionscript.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/resmanager/resource.h"


namespace Framework::ResManager::Resource::Units {

// A unit that keeps a copy of a whole-file data object's bytes.
template <ResourceType Type, Framework::DriverKernel::DataTypeId DataType, typename File>
class ByteUnit : public IResource {
public:
    explicit ByteUnit(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return Type; }
    // Takes a copy of the bytes of a data object of the file's kind.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override
    {
        if (!IsDataOf(data, DataType))
            return false;
        const auto& file = static_cast<const File&>(*data);
        const std::uint8_t* first = file.GetData();
        m_Bytes.insert(m_Bytes.end(), first, first == nullptr ? first : first + file.GetSize());
        MarkLoaded(*data);
        data.reset();
        return true;
    }

    // The first byte; null when there are none.
    const std::uint8_t* GetData() const { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    // The number of bytes.
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_Bytes.size()); }

protected:
    std::vector<std::uint8_t> m_Bytes;
};

// An image file's bytes. The kernel's texture listener is told when the unit has loaded and when
// it is destroyed.
class Texture final : public ByteUnit<ResourceType::Texture, Framework::DriverKernel::DataTypeId::Texture,
                                     Framework::DriverKernel::Data::Texture> {
public:
    using ByteUnit::ByteUnit;
    // Tells the texture listener that the unit goes.
    ~Texture() override;
    // Takes a texture data object's bytes and tells the texture listener.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
};

// A sound file's bytes.
class Sound final : public ByteUnit<ResourceType::Sound, Framework::DriverKernel::DataTypeId::Sound,
                                   Framework::DriverKernel::Data::Sound> {
public:
    using ByteUnit::ByteUnit;
};

// An effect source's bytes, in an array of exactly the stock's size.
class Shader final : public IResource {
public:
    explicit Shader(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::Shader; }
    // Takes a shader data object's bytes.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // The bytes (as many as the stock's size); null before loading.
    const std::uint8_t* GetData() const { return m_pBytes.get(); }

private:
    std::unique_ptr<std::uint8_t[]> m_pBytes;
};

// A Lua file's text.
class LuaScript final : public IResource {
public:
    explicit LuaScript(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::LuaScript; }
    // Takes a binary data object's bytes as the text.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
    // Reads the unit's file again and replaces the text with it; false (the text kept) when the
    // file cannot be had.
    bool Reload();

    // The text, as long as the file.
    const std::string& GetText() const { return m_strText; }

private:
    // Replaces the text with a binary data object's bytes; false for other data.
    bool Take(const std::unique_ptr<Framework::DriverKernel::IData>& data);

    std::string m_strText;
};

// An action script, kept as the data object itself.
class Action final : public IResource {
public:
    explicit Action(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::Action; }
    // Keeps an action script data object.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // The kept script; null before loading.
    Framework::DriverKernel::Data::ActionScript* GetScript();
};

} // namespace Framework::ResManager::Resource::Units
