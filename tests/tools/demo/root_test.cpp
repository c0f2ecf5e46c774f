// What the demo program reads from and writes into its root: the session key and the two server
// lists, pointed at its ports.

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "module/network/session/factory.h"
#include "platform_fixture.h"
#include "tools/demo/root.h"

namespace {

using DemoRootTest = PlatformTest;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(DemoRootTest, EveryDataRowIsPointedAtTheLoopbackAndThePort)
{
    struct Case {
        const char* text;
        const char* pointed;
    };
    const Case cases[] = {
        // The titles stay, each data row gets the address and port, the other cells stay.
        {"ListGroup,Channel,Address,Port,Name\n1,3,10.0.0.5,7000,Third\n2,1,host,1,Other\n",
         "ListGroup,Channel,Address,Port,Name\n1,3,127.0.0.1,4242,Third\n2,1,127.0.0.1,4242,Other\n"},
        // CR LF line ends and a last row without a line end are kept; a row with an empty first
        // cell is passed by, as the client passes it by.
        {"G,Id,Address,Port\r\n,9,1.2.3.4,5\r\n1,1,1.2.3.4,5", "G,Id,Address,Port\r\n,9,1.2.3.4,5\r\n1,1,127.0.0.1,4242"},
        // A short row gets the cells it lacks.
        {"G,Id\n1,1\n", "G,Id\n1,1,127.0.0.1,4242\n"},
        // Without data rows: the titles (when none) and one row of list group 1.
        {"", "ListGroup,Channel,Address,Port,Name\n1,1,127.0.0.1,4242,Demo\n"},
        {"G,Id,Address,Port", "G,Id,Address,Port\n1,1,127.0.0.1,4242,Demo\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Demo::PointedList(c.text, 4242, "ListGroup,Channel,Address,Port,Name", "Demo"), c.pointed) << c.text;
}

TEST_F(DemoRootTest, TheListsAreReplacedWholeAndNothingElseIsTouched)
{
    const std::string root = testing::TempDir() + "demo_root/";
    std::filesystem::remove_all(root);
    WriteWhole(root + "Data/share/Loginlist.csv", "ListGroup,Id,Address,Port\n1,1,192.168.0.9,9000\n");
    WriteWhole(root + "Data/share/maplist.csv", "untouched\n");
    std::string error;
    ASSERT_TRUE(Demo::PointServerLists(root, 4001, 4002, error)) << error;
    EXPECT_EQ(ReadWhole(root + "Data/share/Loginlist.csv"), "ListGroup,Id,Address,Port\n1,1,127.0.0.1,4001\n");
    EXPECT_EQ(ReadWhole(root + "Data/share/channellist.csv"), "ListGroup,Channel,Address,Port,Name\n1,1,127.0.0.1,4002,Demo\n");
    EXPECT_EQ(ReadWhole(root + "Data/share/maplist.csv"), "untouched\n");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "Data/share/"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u) << "no temporary file is left";

    // A folder that cannot be written leaves the old list as it was.
    ASSERT_EQ(chmod((root + "Data/share").c_str(), 0555), 0);
    if (::access((root + "Data/share/x").c_str(), F_OK) != 0 && ::geteuid() != 0) {
        EXPECT_FALSE(Demo::PointServerLists(root, 5001, 5002, error));
        EXPECT_THAT(error, testing::HasSubstr("Loginlist.csv"));
        EXPECT_EQ(ReadWhole(root + "Data/share/Loginlist.csv"), "ListGroup,Id,Address,Port\n1,1,127.0.0.1,4001\n");
    }
    chmod((root + "Data/share").c_str(), 0755);
    std::filesystem::remove_all(root);
}

TEST_F(DemoRootTest, TheSessionKeyComesFromThePropertyFileByTheClientsRule)
{
    const std::string root = testing::TempDir() + "demo_key/";
    std::filesystem::remove_all(root);
    EXPECT_EQ(Demo::SessionKeyOf(root), Network::Session::kDefaultKey) << "no property file";
    WriteWhole(root + "Data/quorin.txt", "PackIO 1\nsession_key 1F2e\n");
    EXPECT_EQ(Demo::SessionKeyOf(root), (std::array<std::uint8_t, 2>{0x1F, 0x2E}));
    WriteWhole(root + "Data/quorin.txt", "session_key 12345\n");
    EXPECT_EQ(Demo::SessionKeyOf(root), Network::Session::kDefaultKey) << "malformed";
    EXPECT_THAT(debugOutput, testing::Not(testing::Contains(testing::HasSubstr("12345")))) << "never shown";
    std::filesystem::remove_all(root);
}

} // namespace
