// The comma-separated tables and their loaders, but those of the articles (itemtables,
// growthtables): the table reader itself, then each loader of the game constants, the version,
// the guild constants, the support tables, the warps, the map grid, the file lists and the server
// lists, reading its file from a stream as the program hands it over. The first byte of the input
// picks the reader (its value modulo the count of kKinds); the rest is the file. For the table
// reader the next three bytes are the row and column separators and the trim flag.

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "module/modelcenter/server/serverlist.h"
#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "share/logicobject/support/combo/flyweight/container.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicobject/support/guild/provider.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"
#include "share/logicobject/support/levelcap/flyweight/container.h"
#include "share/logicobject/support/location/flyweight/container.h"
#include "share/logicobject/support/map/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "share/logicobject/support/startpoint/flyweight/container.h"
#include "share/logicobject/support/teleport/flyweight/container.h"
#include "share/logicobject/support/version/provider.h"
#include "share/logicprocess/indexloader/map/facade.h"
#include "share/logicprocess/loader/arrange/facade.h"
#include "share/logicprocess/loader/filelist/facade.h"
#include "share/logicprocess/loader/filelist/filelists.h"
#include "share/logicprocess/loader/support/facade.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"

namespace Fuzz::Tables {

namespace {

using Framework::IStorage;
using SupportIndex = Framework::Loader::Support::IFacade::Index;
namespace Support = Framework::Support;
namespace Server = Framework::Model::Server;

constexpr std::uint16_t kGridMap = 5;

// One reader: loads the file into tables made for it (only those, as some are large) and answers
// whether it filed what the seed of the kind holds.
struct Kind {
    bool (*load)(IStorage::IReader* reader);
    std::string (*seed)();
};

// A support table's loader into an empty container; check(container) then.
template <SupportIndex index, typename Container, typename Check>
bool LoadSupport(IStorage::IReader* reader, Check check)
{
    Container container;
    Framework::Loader::Support::Facade::Provider loaders;
    loaders.Load(index, reader);
    return check(container);
}

template <typename List, typename Check>
bool LoadList(IStorage::IReader* reader, Check check)
{
    List list;
    list.Load(reader);
    return check(list);
}

template <Framework::Loader::FileList::IFacade::Index index, typename List>
bool LoadFileList(IStorage::IReader* reader)
{
    Framework::Loader::FileList::Facade::Provider loaders;
    loaders.Load(index, reader);
    return List::ms_pInstance->GetCount() > 0;
}

// A map list row of 33 columns.
std::vector<std::string> MapRow()
{
    std::vector<std::string> row(33, "0");
    row[0] = "7";
    row[1] = "Village";
    row[9] = "180";
    row[18] = "1440";
    row[19] = "light.env";
    row[20] = "sky.dds";
    row[21] = "5000.5";
    row[31] = "0.25";
    return row;
}

// A map grid: width and height (little-endian 32-bit) and the cell bytes.
std::string GridFile(std::uint32_t width, std::uint32_t height)
{
    std::string file;
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 0; shift < 32; shift += 8)
            file += static_cast<char>((value >> shift) & 0xFF);
    }
    for (std::uint32_t i = 0; i < width * height; ++i)
        file += static_cast<char>(i % 3 == 0);
    return file;
}

const Kind kKinds[] = {
    // The game constants of "formula.ini".
    {[](IStorage::IReader* r) {
         // The constants' service is large to make, so it is made once and set back to the defaults.
         static auto* config = new Support::Config::Provider();  // kept to the end
         config->Set(Support::ConfigRecord{});
         config->Load(r);
         return config->Get()->wMaxLevel == 99;
     },
     [] { return Sheet({{"wMaxLevel", "99"}, {"fItemRatio", "0.75"}, {"byMaxItemLevel", "300"}, {"unknown", "1"}}); }},
    // "version.ini".
    {[](IStorage::IReader* r) {
         return LoadList<Support::Version::Provider>(r, [](auto& version) {
             Support::IVersion::Text text;
             version.Get(text);
             return text[0] != '\0';
         });
     },
     [] { return Sheet({{"Version", "1.0.27"}}); }},
    // The guild constants.
    {[](IStorage::IReader* r) {
         return LoadList<Support::Guild::Provider>(r, [](auto& guild) { return (*guild.Get())[4] == 5; });
     },
     [] { return Sheet({{"A", "1"}, {"B", "2"}, {"C", "-3"}, {"D", "x"}, {"E", "5"}}); }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::Combo, Support::Combo::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find({}) != nullptr; });
     },
     [] { return Sheet({{"A"}, {"", "", "", "", "", "", "", ""}, {"1", "2", "3", "4", "5", "6", "7", "300"}}); }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::Teleport, Support::Teleport::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find(3) != nullptr; });
     },
     [] {
         std::vector<std::string> many = {"5", "12", "9"};
         for (int u = 0; u < 9; ++u)
             many.insert(many.end(), {std::to_string(u), "1", "2", "3", "4"});
         return Sheet({{"Index"}, {"3", "10", "2", "100", "11", "20", "5000", "15", "101", "12", "21", "6000", "25"},
                       {"4", "11", "0"}, many});
     }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::StartPoint, Support::StartPoint::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find(1) != nullptr; });
     },
     [] { return Sheet({{"Index"}, {"1", "65535", "65536"}}); }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::Location, Support::Location::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find(4) != nullptr; });
     },
     [] { return Sheet({{"Index"}, {"4", "Harbour Gate", "2", "100", "200", "9"}, {"5", "x"}}); }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::Map, Support::Map::List::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find(7) != nullptr; });
     },
     [] { return Sheet({std::vector<std::string>(33, "Title"), MapRow()}); }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::LevelCap, Support::LevelCap::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find(1) != nullptr; });
     },
     [] {
         return Sheet({{"Index", "Low", "High", "Value", "F1", "F2", "R", "G", "B"},
                       {"1", "-5", "5", "7", "1", "0", "255", "128", "0"},
                       {"2", "5", "100", "0", "0", "2", "256", "1", "511"}});
     }},
    {[](IStorage::IReader* r) {
         return LoadSupport<SupportIndex::ItemUpgrade, Support::ItemUpgrade::Flyweight::Container>(
             r, [](auto& rows) { return rows.Find(1025, 3) != nullptr; });
     },
     [] {
         return Sheet({{"Class", "Value", "Material", "A", "B", "C"}, {"SWORD", "3", "700", "-5", "1", "257"},
                       {"sword", "1", "2", "3", "4", "5"}});
     }},
    {[](IStorage::IReader* r) {
         Framework::Arrange::Warp::Flyweight::Container warps;
         Framework::Loader::Arrange::Facade::Provider loaders;
         loaders.Load(Framework::Loader::Arrange::IFacade::Index::Warp, r);
         return warps.First() != nullptr;
     },
     [] { return Sheet({{"Index"}, {"12", "4", "30", "40", "-7"}, {"12", "5"}}); }},
    {[](IStorage::IReader* r) {
         Support::Map::Flyweight::Container grids;
         Framework::IndexLoader::Map::Facade::Provider loaders;
         return loaders.Load(Framework::IndexLoader::Map::IFacade::Index::Attribute, kGridMap, r) &&
                grids.Find(kGridMap) != nullptr;
     },
     [] { return GridFile(7, 5); }},
    {LoadFileList<Framework::Loader::FileList::IFacade::Index::Action, Framework::Loader::FileList::Action>,
     [] { return std::string("pc_action.csv\n\n  \nmonster_action.csv, extra\nZ.csv"); }},
    {LoadFileList<Framework::Loader::FileList::IFacade::Index::Quest, Framework::Loader::FileList::Quest>,
     [] { return Sheet({{"Number", "File"}, {"1", "quest1.txt"}, {"2", ""}, {"70000", "quest3.txt"}}); }},
    // The server lists.
    {[](IStorage::IReader* r) {
         return LoadList<Server::Group::Provider>(r, [](auto& groups) { return groups.Find(3) != nullptr; });
     },
     [] { return Sheet({{"Id", "Name", "ListGroup"}, {"3", "Aster", ""}, {"4", "Bryn", "3"}, {"4", "Second", "5"}}); }},
    {[](IStorage::IReader* r) {
         return LoadList<Server::Login::Provider>(r, [](auto& logins) { return logins.PickServer(1) != nullptr; });
     },
     [] {
         return Sheet({{"ListGroup", "Id", "Address", "Port"}, {"1", "1", "10.0.0.1", "5000"},
                       {"2", "1", "not an address", "70000"}, {"1", "3", "10.0.0.256", "1"}});
     }},
    {[](IStorage::IReader* r) {
         return LoadList<Server::Channel::Provider>(r, [](auto& channels) { return channels.Find({3, 1}) != nullptr; });
     },
     [] {
         return Sheet({{"ListGroup", "Channel", "Address", "Port", "Name"},
                       {"3", "1", "192.168.1.10", "7000", "Channel 1"}, {"3", "2", "1.2.3", "7001", ""}});
     }},
};

// Reads every cell of the table through each getter.
void ReadCells(const Support::ITable& table)
{
    const std::uint32_t rows = std::min(table.RowCount(), 64u);
    const std::uint32_t columns = std::min(table.ColumnCount(), 64u);
    char field[16];
    Framework::Common::String<8> text;
    for (std::uint32_t row = 0; row <= rows; ++row) {
        for (std::uint32_t column = 0; column <= columns; ++column) {
            table.GetInt(row, column);
            table.GetFloat(row, column);
            table.GetBool(row, column);
            table.GetString(row, column, field);
            table.GetString(row, column, text);
            if (std::strlen(table.Cell(row, column)) > 255)
                Fail("a cell longer than 255 characters");
        }
    }
}

// The table reader over the text and over a stream of it, with the separators and the trim flag
// of the input's first three bytes.
bool ReadTable(std::string_view input)
{
    Support::ITable::IBuilder& builder = TableBuilder();
    const char row = input.size() > 0 ? input[0] : '\n';
    const char column = input.size() > 1 ? input[1] : ',';
    const auto trim = static_cast<std::uint8_t>(input.size() > 2 ? input[2] : 1);
    const std::string text(input.substr(std::min<std::size_t>(input.size(), 3)));
    Support::ITable* fromText =
        builder.BuildFromText("fuzz", text.data(), static_cast<std::uint32_t>(text.size()), row, column, trim);
    ReadCells(*fromText);
    BytesReader stream(text);
    Support::ITable* fromStream = builder.BuildFromStream("fuzz", &stream, row, column, trim);
    ReadCells(*fromStream);
    if (fromText->RowCount() != fromStream->RowCount() || fromText->ColumnCount() != fromStream->ColumnCount())
        Fail("the table read from a stream differs from the one read from its text");
    const bool cells = fromText->RowCount() > 0;
    builder.Release(fromStream);
    builder.Release(fromText);
    builder.Compact();
    return cells;
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const std::size_t kind = static_cast<std::uint8_t>(input[0]) % (std::size(kKinds) + 1);
    const std::string_view file = input.substr(1);
    if (kind == std::size(kKinds))
        return ReadTable(file);
    TableBuilder();
    BytesReader reader{std::string(file)};
    return kKinds[kind].load(&reader);
}

Seeds MakeSeeds()
{
    Seeds seeds;
    for (std::size_t kind = 0; kind < std::size(kKinds); ++kind)
        seeds.push_back(static_cast<char>(kind) + kKinds[kind].seed());
    const char table = static_cast<char>(std::size(kKinds));
    seeds.push_back(std::string(1, table) + "\n,\1" + " a , b,,c\r\n1,2.5,-3\n\n" + std::string(300, 'x') + ",y");
    seeds.push_back(std::string(1, table) + ";\t" + std::string(1, '\0') + "a\tb;c\t\td;");
    return seeds;
}

} // namespace Fuzz::Tables
