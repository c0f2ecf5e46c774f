/*
 * Fills three maps of server records from named tables and answers lookups in them. The Load
 * methods share one helper and differ in the table name and in the lambda that turns a row into a
 * key and a record. A lookup finds nothing until Load has run, and the pointers handed out refer
 * to records inside the maps, so they last only as long as those entries.
 */
#include "module/modelcenter/server/serverlist.h"

#include <vector>

#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "platform/socket.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Model::Server {

namespace {

using Framework::Support::Cut;
using Framework::Support::ITable;

// Reads the named table and hands each row whose first cell is not empty to make (table, row),
// which answers {key, record}; the first record of a key stays.
template <typename Map, typename Make>
void LoadList(const char* name, Framework::IStorage::IReader* reader, Map& records, Make make)
{
    // When the table tests false the map keeps what it held, and the caller gets no error.
    const Framework::Support::BuiltTable table(name, reader);
    if (!table)
        return;
    // insert leaves an existing key untouched, which is what keeps the first of two rows;
    // assigning through the index operator would keep the last.
    Framework::Support::ForEachDataRow(*table, [&](std::uint32_t row) { records.insert(make(*table, row)); });
}

} // namespace

void Group::Provider::Load(Framework::IStorage::IReader* reader)
{
    LoadList("ServerGroup", reader, m_Records, [](const ITable& table, std::uint32_t row) {
        Record record;
        record.byGroup = Cut<std::uint8_t>(table, row, 0);
        record.strName = table.Cell(row, 1);
        // A row with group 3 and an empty third cell is listed under 3; with 7 in that cell it is
        // listed under 7.
        record.byListGroup = table.IsEmpty(row, 2) ? record.byGroup : Cut<std::uint8_t>(table, row, 2);
        return std::pair{record.byGroup, record};
    });
}

const IGroup::Record* Group::Provider::Find(std::uint8_t group) const
{
    const auto found = m_Records.find(group);
    return found != m_Records.end() ? &found->second : nullptr;
}

void Login::Provider::Load(Framework::IStorage::IReader* reader)
{
    LoadList("LoginList", reader, m_Records, [](const ITable& table, std::uint32_t row) {
        Record record;
        record.byListGroup = Cut<std::uint8_t>(table, row, 0);
        record.byServer = Cut<std::uint8_t>(table, row, 1);
        record.dwAddress = Platform::InetAddr(table.Cell(row, 2));
        record.wPort = Cut<std::uint16_t>(table, row, 3);
        return std::pair{Key{record.byListGroup, record.byServer}, record};
    });
}

const ILogin::Record* Login::Provider::PickServer(std::uint8_t listGroup) const
{
    if (m_Records.empty()) {
        Util::FormatDebug("Empty Login ServerList");
        return nullptr;
    }
    std::vector<const Record*> servers;
    // Keys sort by list group first, so one group's servers lie side by side and {listGroup, 0} is
    // the lowest key it can have. With keys {1,5}, {2,1}, {2,4}, {3,0} and list group 2, the walk
    // starts at {2,1}, collects two servers and stops at {3,0}.
    auto at = m_Records.lower_bound(Key{listGroup, 0});
    for (; at != m_Records.end() && at->first.byListGroup == listGroup; ++at)
        servers.push_back(&at->second);
    if (servers.empty())
        return nullptr;
    // The check above guarantees that the bound passed here is at least 1.
    return servers[static_cast<std::size_t>(::System::RandomBelow(static_cast<int>(servers.size())))];
}

void Channel::Provider::Load(Framework::IStorage::IReader* reader)
{
    LoadList("ChannelList", reader, m_Records, [](const ITable& table, std::uint32_t row) {
        Record record;
        record.byListGroup = Cut<std::uint8_t>(table, row, 0);
        record.byChannel = Cut<std::uint8_t>(table, row, 1);
        record.dwAddress = Platform::InetAddr(table.Cell(row, 2));
        record.wPort = Cut<std::uint16_t>(table, row, 3);
        record.strName = table.Cell(row, 4);
        return std::pair{Key{record.byListGroup, record.byChannel}, record};
    });
}

const IChannel::Record* Channel::Provider::Find(const Key& key) const
{
    const auto found = m_Records.find(key);
    return found != m_Records.end() ? &found->second : nullptr;
}

} // namespace Framework::Model::Server
