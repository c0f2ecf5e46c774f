#pragma once
// The three server lists.

#include <cstdint>
#include <map>

#include "module/modelcenter/server/iserverlist.h"

namespace Framework::Model::Server {

namespace Group {

class Provider final : public IGroup {
public:
    // Empty; registers the instance.
    Provider() { Register(this); }
    // Clears the instance, then empties the list.
    ~Provider() override { Unregister(); }

    void Load(Framework::IStorage::IReader* reader) override;
    const Record* Find(std::uint8_t group) const override;

private:
    std::map<std::uint8_t, Record> m_Records;
};

} // namespace Group

namespace Login {

class Provider final : public ILogin {
public:
    // Empty; registers the instance.
    Provider() { Register(this); }
    // Clears the instance, then empties the list.
    ~Provider() override { Unregister(); }

    void Load(Framework::IStorage::IReader* reader) override;
    const Record* PickServer(std::uint8_t listGroup) const override;

private:
    std::map<Key, Record> m_Records;
};

} // namespace Login

namespace Channel {

class Provider final : public IChannel {
public:
    // Empty; registers the instance.
    Provider() { Register(this); }
    // Clears the instance, then empties the list.
    ~Provider() override { Unregister(); }

    void Load(Framework::IStorage::IReader* reader) override;
    const Record* Find(const Key& key) const override;

private:
    std::map<Key, Record> m_Records;
};

} // namespace Channel

} // namespace Framework::Model::Server
