#include <cstdio>
#include <string>

#include "platform/process.h"
#include "platform_fixture.h"

namespace {

using ProcessTest = PlatformTest;

TEST_F(ProcessTest, RandomFollowsTheOriginalPlatformSequence)
{
    Platform::Srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(Platform::Rand(), value);
    Platform::Srand(1);
    EXPECT_EQ(Platform::Rand(), 41);
    for (int i = 0; i < 1000; ++i) {
        const int value = Platform::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Platform::RAND_MAX_VALUE);
    }
}

TEST_F(ProcessTest, MillisecondsWrapAtThirtyTwoBits)
{
    backend->SetTime(0xFFFFFFFFu);
    EXPECT_EQ(Platform::Milliseconds(), 0xFFFFFFFFu);
    backend->Advance(2);
    EXPECT_EQ(Platform::Milliseconds(), 1u);
    EXPECT_EQ(Platform::Nanoseconds(), (0x100000001ull) * 1000000ull);
}

TEST_F(ProcessTest, SleepingInMemoryLetsTheClockRunAndTheLocalTimeIsSet)
{
    backend->SetTime(100);
    Platform::Sleep(250);
    EXPECT_EQ(Platform::Milliseconds(), 350u);
    backend->SetLocalTime(Platform::LocalTime{2025, 12, 3, 31, 23, 59, 58, 999});
    EXPECT_EQ(Platform::GetLocalTime().day, 31);
    EXPECT_EQ(Platform::GetLocalTime().milliseconds, 999);
}

TEST_F(ProcessTest, ModulePathIsTheExecutableUnlessSet)
{
    EXPECT_NE(Platform::ModulePath().find("test_platform"), std::string::npos);
    backend->SetModulePath("/game/bin/talmire");
    EXPECT_EQ(Platform::ModulePath(), "/game/bin/talmire");
}

TEST_F(ProcessTest, FontRegistryKeepsOnlyExistingFiles)
{
    const std::string path = testing::TempDir() + "font_registry_test.eru";
    EXPECT_EQ(Platform::AddFontResource(path.c_str()), 0);
    EXPECT_TRUE(Platform::RegisteredFonts().empty());

    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(Platform::AddFontResource(path.c_str()), 1);
    EXPECT_EQ(Platform::RegisteredFonts(), std::vector<std::string>{path});
    EXPECT_TRUE(Platform::RemoveFontResource(path.c_str()));
    EXPECT_FALSE(Platform::RemoveFontResource(path.c_str()));
    EXPECT_TRUE(Platform::RegisteredFonts().empty());
    std::remove(path.c_str());
}

} // namespace
