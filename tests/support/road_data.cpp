#include "road_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "sample_set.h"
#include "tools/demo/root.h"

namespace Road {

void Installation::Write(std::uint16_t loginPort, std::uint16_t gamePort) const
{
    std::filesystem::create_directories(m_root + "bin");
    // The set for these ports differs from the one built for the default ports only in its two
    // server lists (SampleDataTest checks it): the set built once a process, then the lists.
    std::string failure;
    EXPECT_TRUE(SampleData::Install(SampleSet::Packed(), m_root, SampleData::Layout::Packed, failure)) << failure;
    SampleData::Files lists;
    SampleData::AddTables(lists, {loginPort, gamePort}, SampleData::Layout::Packed);
    for (const char* list : {Demo::kLoginList, Demo::kChannelList})
        WriteFile(list, lists.at(list));
}

void Installation::WriteFile(const std::string& name, const std::string& contents) const
{
    const std::filesystem::path path = m_root + name;
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    ASSERT_FALSE(failed) << path;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

} // namespace Road
