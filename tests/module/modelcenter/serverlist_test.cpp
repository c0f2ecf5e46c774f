// The server group, login server and channel lists.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "module/modelcenter/server/serverlist.h"
#include "platform/socket.h"
#include "platform/process.h"
#include "sheet.h"

namespace {

namespace Server = Framework::Model::Server;

// Holds one fresh, empty provider of each list per test. A test writes a sheet as text, loads it
// and then looks records up by key.
class ServerListTest : public TableTest {
protected:
    // A template, so one helper serves all three lists. The reader lives only for this call, so
    // later lookups work on what the list has stored.
    template <typename List>
    void Load(List& list, const std::string& text)
    {
        BytesReader reader(text);
        list.Load(&reader);
    }

    Server::Group::Provider groups;
    Server::Login::Provider logins;
    Server::Channel::Provider channels;
};

TEST_F(ServerListTest, AGroupWithoutAListGroupListsUnderItsOwnId)
{
    EXPECT_EQ(Server::IGroup::ms_pInstance, &groups);
    Load(groups, SheetWriter()
                     .Row({"Id", "Name", "ListGroup"})
                     .Row({"3", "Aster", ""})
                     .Row({"4", "Bryn", "3"})
                     .Row({"", "Nameless", "9"})
                     .Row({"4", "Second", "5"})
                     .Text());
    ASSERT_NE(groups.Find(3), nullptr);
    EXPECT_STREQ(groups.Find(3)->strName.c_str(), "Aster");
    // Aster's list group cell is empty, so its own id 3 is used; Bryn names 3 explicitly, and both
    // groups end up listing under 3.
    EXPECT_EQ(groups.Find(3)->byListGroup, 3);
    EXPECT_EQ(groups.Find(4)->byListGroup, 3);
    EXPECT_STREQ(groups.Find(4)->strName.c_str(), "Bryn"); // of two rows with one key the first stays
    EXPECT_EQ(groups.Find(0), nullptr); // the row with an empty first cell is skipped
    // 9 stood only in the list group column of the skipped row, so it is no key.
    EXPECT_EQ(groups.Find(9), nullptr);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(ServerListTest, LoginServersArePickedAtRandomWithinTheirListGroup)
{
    EXPECT_EQ(logins.PickServer(1), nullptr);
    EXPECT_EQ(diagnostics, (std::vector<std::string>{"Empty Login ServerList"}));
    diagnostics.clear();

    // The key is list group and id together: the second row for 1/2 is dropped, while id 1 may
    // appear again under group 2.
    Load(logins, SheetWriter()
                     .Row({"ListGroup", "Id", "Address", "Port"})
                     .Row({"1", "1", "10.0.0.1", "5000"})
                     .Row({"1", "2", "10.0.0.2", "5001"})
                     .Row({"1", "2", "10.0.0.9", "5009"})
                     .Row({"1", "3", "10.0.0.3", "5002"})
                     .Row({"2", "1", "not an address", "70000"})
                     .Row({"255", "255", "10.0.0.255", "1"})
                     .Row({"", "4", "10.0.0.4", "5004"})
                     .Text());
    std::map<int, int> picked;
    // A fixed seed makes the 300 picks the same on each run.
    Platform::Srand(3);
    for (int i = 0; i < 300; ++i) {
        const Server::ILogin::Record* server = logins.PickServer(1);
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->byListGroup, 1);
        ++picked[server->byServer];
        EXPECT_EQ(server->dwAddress, Platform::InetAddr(("10.0.0." + std::to_string(server->byServer)).c_str()));
        EXPECT_EQ(server->wPort, 4999 + server->byServer);
    }
    // Three servers share 300 picks, about 100 each; the bound of 50 leaves room for chance but
    // catches a server that is hardly picked.
    EXPECT_EQ(picked.size(), 3u);
    for (const auto& [id, count] : picked)
        EXPECT_GT(count, 50) << id;

    const Server::ILogin::Record* other = logins.PickServer(2);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->dwAddress, 0xFFFFFFFFu); // stored as the conversion gives it
    // The port is cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(other->wPort, 70000 % 65536);
    // 255 is the largest value a byte holds, so a search that steps to the next group or id would
    // wrap to 0 here.
    EXPECT_EQ(logins.PickServer(255)->byServer, 255);
    EXPECT_EQ(logins.PickServer(7), nullptr);
    EXPECT_TRUE(diagnostics.empty()) << "an unlisted group is not traced";
}

TEST_F(ServerListTest, ChannelsAreFoundByListGroupAndNumber)
{
    Load(channels, SheetWriter()
                       .Row({"ListGroup", "Channel", "Address", "Port", "Name"})
                       .Row({"3", "1", "192.168.1.10", "7000", "Channel 1"})
                       .Row({"3", "2", "192.168.1.11", "7001", "Channel 2"})
                       .Row({"4", "1", "192.168.1.12", "7002", "Other"})
                       .Text());
    // The key takes the list group first and the channel number second.
    const Server::IChannel::Record* channel = channels.Find(Server::Key{3, 2});
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel->strName.c_str(), "Channel 2");
    EXPECT_EQ(channel->dwAddress, Platform::InetAddr("192.168.1.11"));
    EXPECT_EQ(channel->wPort, 7001);
    EXPECT_STREQ(channels.Find(Server::Key{4, 1})->strName.c_str(), "Other");
    EXPECT_EQ(channels.Find(Server::Key{3, 3}), nullptr);
    // The numbers of the existing channel 3/1 swapped: the two parts must not be interchangeable.
    EXPECT_EQ(channels.Find(Server::Key{1, 3}), nullptr);
}

TEST_F(ServerListTest, EveryRowOfALongTableIsLoaded)
{
    // Row numbers are split into two bytes to keep 300 keys distinct: rows 0 to 255 are group 0,
    // and row 299 is group 1, channel 43. The table is thus longer than a byte can count.
    SheetWriter sheet;
    sheet.Row({"ListGroup", "Channel", "Address", "Port", "Name"});
    for (int row = 0; row < 300; ++row)
        sheet.Row({std::to_string(row / 256), std::to_string(row % 256), "1.2.3.4", "1", "c" + std::to_string(row)});
    Load(channels, sheet.Text());
    for (int row = 0; row < 300; ++row) {
        const Server::Key key{static_cast<std::uint8_t>(row / 256), static_cast<std::uint8_t>(row % 256)};
        const auto* channel = channels.Find(key);
        ASSERT_NE(channel, nullptr) << row;
        EXPECT_EQ(channel->strName.c_str(), "c" + std::to_string(row));
    }
}

TEST_F(ServerListTest, AMissingFileGivesEmptyLists)
{
    // A null reader stands for the missing file. Loading it is silent; the one diagnostics line
    // expected below comes from PickServer.
    groups.Load(nullptr);
    logins.Load(nullptr);
    EXPECT_EQ(groups.Find(0), nullptr);
    EXPECT_EQ(logins.PickServer(0), nullptr);
    EXPECT_EQ(diagnostics, (std::vector<std::string>{"Empty Login ServerList"}));
}

} // namespace
