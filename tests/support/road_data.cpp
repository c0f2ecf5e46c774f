#include "road_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Road {

void Installation::Write(std::uint16_t loginPort, std::uint16_t gamePort) const
{
    std::filesystem::create_directories(m_root + "bin");
    std::string failure;
    EXPECT_TRUE(SampleData::Install(SampleData::Build({loginPort, gamePort}, SampleData::Layout::Packed), m_root,
                                    SampleData::Layout::Packed, failure))
        << failure;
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
