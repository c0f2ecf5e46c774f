#pragma once
// The server lists: the server groups the login window offers, the login servers of each list
// group and the channels (game servers) of each list group. Each list is read once from its table
// while the model center builds itself; records stay valid as long as the list lives.

#include <cstdint>
#include <tuple>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/storage/istorage.h"

namespace Framework::Model::Server {

// A login server's or channel's key: the list group, then the server id or channel number.
struct Key {
    std::uint8_t byListGroup = 0;
    std::uint8_t byNumber = 0;

    bool operator<(const Key& other) const
    {
        return std::tie(byListGroup, byNumber) < std::tie(other.byListGroup, other.byNumber);
    }
};

// The server groups, by group id, from the table "ServerGroup" (group id, name, list group).
class IGroup : public Framework::Common::Single<IGroup> {
public:
    struct Record {
        std::uint8_t byGroup = 0;
        Framework::Common::String<256> strName;
        // The group under which this group's login servers and channels are listed: the third
        // cell, or the group id when that cell is empty.
        std::uint8_t byListGroup = 0;
    };

    // Empties the list.
    virtual ~IGroup() = default;
    // Fills the list from the table read from the reader; of two rows with one key the first
    // stays, and a row whose first cell is empty is skipped.
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
    // The record of the group id, or null.
    virtual const Record* Find(std::uint8_t group) const = 0;
};

// The login servers, by {list group, server id}, from the table "LoginList" (list group, server
// id, dotted address, port).
class ILogin : public Framework::Common::Single<ILogin> {
public:
    struct Record {
        std::uint8_t byListGroup = 0;
        std::uint8_t byServer = 0;
        std::uint32_t dwAddress = 0; // network order, as the socket interface reads the dotted text
        std::uint16_t wPort = 0;
    };

    virtual ~ILogin() = default;
    // As IGroup::Load.
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
    // A login server of the list group chosen at random (the program's rand), or null when the
    // group has none. An empty list is traced as "Empty Login ServerList".
    virtual const Record* PickServer(std::uint8_t listGroup) const = 0;
};

// The channels, by {list group, channel number}, from the table "ChannelList" (list group,
// channel, dotted address, port, name).
class IChannel : public Framework::Common::Single<IChannel> {
public:
    struct Record {
        std::uint8_t byListGroup = 0;
        std::uint8_t byChannel = 0;
        std::uint32_t dwAddress = 0; // network order
        std::uint16_t wPort = 0;
        Framework::Common::String<256> strName;
    };

    virtual ~IChannel() = default;
    // As IGroup::Load.
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
    // The record of the key, or null.
    virtual const Record* Find(const Key& key) const = 0;
};

} // namespace Framework::Model::Server
