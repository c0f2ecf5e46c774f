/*
 * Drives the global clock from a simulated platform time and checks its game, raw, server and live
 * readings. Creating a Provider or Debug clock installs it as ITime::ms_pInstance. The backend's
 * time moves with Advance, but game, raw and server readings stay frozen until Update, while the
 * live time moves at once. SetServerTime ties the server time to the game time, and Debug::Replace
 * swaps the running clock for one whose game time runs at a chosen rate.
 */
#include <gtest/gtest.h>

#include <limits>

#include "module/system/time/time.h"
#include "platform_fixture.h"

namespace {

using Framework::System::ITime;
using Framework::System::TimeSync;
using Framework::System::Time::Debug;
using TimeProvider = Framework::System::Time::Provider;

class ClockTest : public PlatformTest {
protected:
    void TearDown() override
    {
        // The tests create clocks with a bare new and leave them to ms_pInstance, so they are
        // deleted here, before the platform fixture goes.
        delete ITime::ms_pInstance;
        PlatformTest::TearDown();
    }

    // Needs an installed clock. The pointer is read anew on each call, so after Debug::Replace it
    // reaches the new clock.
    ITime& Clock() { return *ITime::ms_pInstance; }

    // Moves real time on and takes the pass's readings.
    void Pass(std::uint32_t milliseconds)
    {
        // The time has to move before Update, otherwise the readings would lag one pass behind.
        backend->Advance(milliseconds);
        Clock().Update();
    }
};

// Starting points of the platform clock: at 0 and shortly before the 32-bit millisecond wrap.
class ClockAtTest : public ClockTest, public testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // Set before the test creates its clock, because the clock counts from the moment of its
        // creation.
        backend->SetTime(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Start, ClockAtTest, testing::Values(0u, 5000u, 0xFFFFFF00u));

TEST_P(ClockAtTest, GameTimeCountsFromTheClocksCreation)
{
    new TimeProvider();
    EXPECT_EQ(ITime::ms_pInstance->GetGameTime(), 0u);
    EXPECT_EQ(Clock().GetRawTime(), 0u);
    // From 0xFFFFFF00 the platform time wraps to 0x80, yet the unsigned difference is still 0x180.
    Pass(0x180);  // across the wrap for the last start
    EXPECT_EQ(Clock().GetGameTime(), 0x180u);
    EXPECT_EQ(Clock().GetRawTime(), 0x180u);
    // Before any synchronisation the server time is the game time.
    EXPECT_EQ(Clock().GetServerTime(), Clock().GetGameTime());
}

TEST_P(ClockAtTest, SynchronisationShiftsTheServerTimeOnly)
{
    new TimeProvider();
    Pass(100);
    // Server time 600 belongs to game time 100, an offset of 500. At game time 350 the server time
    // is therefore 850.
    Clock().SetServerTime({600, 100, 100});
    EXPECT_EQ(Clock().GetGameTime(), 100u);
    Pass(250);
    EXPECT_EQ(Clock().GetGameTime(), 350u);
    EXPECT_EQ(Clock().GetServerTime(), 850u);
}

TEST_P(ClockAtTest, ServerTimeDifferencesHoldAcrossItsWrap)
{
    new TimeProvider();
    Pass(10);
    Clock().SetServerTime({0xFFFFFFF0u, 10, 10});
    Clock().Update();
    const std::uint32_t before = Clock().GetServerTime();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    Pass(300);
    // The server time starts 16 before its wrap, so 300 ms later it reads 284. Unsigned
    // subtraction still yields 300.
    EXPECT_EQ(Clock().GetServerTime() - before, 300u);
    EXPECT_EQ(Clock().GetServerTime(), 300u - 0x10u);
}

TEST_F(ClockTest, SetReferenceNeverChangesAReading)
{
    new TimeProvider();
    Pass(40);
    Clock().SetServerTime({1000, 40, 40});
    Pass(10);
    const std::uint32_t game = Clock().GetGameTime(), raw = Clock().GetRawTime(), server = Clock().GetServerTime();
    Clock().SetReference({9999, 1, 2});
    EXPECT_EQ(Clock().GetGameTime(), game);
    EXPECT_EQ(Clock().GetRawTime(), raw);
    EXPECT_EQ(Clock().GetServerTime(), server);
    Pass(5);
    // The unusual reference has no delayed effect either: after 5 ms the server time has moved by
    // exactly 5.
    EXPECT_EQ(Clock().GetServerTime(), server + 5);
}

TEST_F(ClockTest, ReadingsAreFrozenBetweenUpdatesWhileTheLiveTimeMoves)
{
    new TimeProvider();
    Pass(20);
    // The origin of the live time is not fixed, so it is compared by differences.
    const std::uint32_t live = Clock().GetLiveTime();
    backend->Advance(30);
    EXPECT_EQ(Clock().GetGameTime(), 20u);
    EXPECT_EQ(Clock().GetRawTime(), 20u);
    EXPECT_EQ(Clock().GetServerTime(), 20u);
    EXPECT_EQ(Clock().GetLiveTime() - live, 30u);
    Clock().Update();
    EXPECT_EQ(Clock().GetGameTime(), 50u);
}

TEST_P(ClockAtTest, TheDebugClockRunsGameTimeAtItsRateWithoutAJump)
{
    new TimeProvider();
    Pass(1000);
    Clock().SetServerTime({5000, 1000, 1000});
    Pass(100);
    ASSERT_EQ(Clock().GetGameTime(), 1100u);
    ASSERT_EQ(Clock().GetServerTime(), 5100u);

    Debug::Replace(2.0f);
    ASSERT_NE(dynamic_cast<Debug*>(ITime::ms_pInstance), nullptr);
    // The replacement takes over the current readings, so neither time jumps at the moment of the
    // swap.
    EXPECT_EQ(Clock().GetGameTime(), 1100u);
    EXPECT_EQ(Clock().GetServerTime(), 5100u);

    for (int i = 1; i <= 3; ++i) {
        Pass(100);
        // At rate 2 a pass of 100 ms adds 200 to the game time, while the server time keeps to
        // real time. After three passes they read 1700 and 5400.
        EXPECT_EQ(Clock().GetGameTime(), 1100u + 200u * i);
        EXPECT_EQ(Clock().GetServerTime(), 5100u + 100u * i);
    }
    const std::uint32_t live = Clock().GetLiveTime();
    backend->Advance(0x200);  // across the platform clock's wrap for the last start
    EXPECT_EQ(Clock().GetLiveTime() - live, 0x200u);
}

TEST_F(ClockTest, TheDebugClockAdoptsASynchronisation)
{
    new Debug(1000, 4000, 0.5f);
    Pass(200);
    // The clock starts at game 1000 and server 4000. At rate 0.5 the 200 ms count as 100 for the
    // game and in full for the server.
    EXPECT_EQ(Clock().GetGameTime(), 1100u);
    EXPECT_EQ(Clock().GetServerTime(), 4200u);

    // From now on: server = record server − record game + game reference + elapsed.
    Clock().SetServerTime({9000, 1000, 0});
    EXPECT_EQ(Clock().GetGameTime(), 1100u);
    Pass(100);
    EXPECT_EQ(Clock().GetGameTime(), 1150u);
    // With the numbers put in: 9000 − 1000 + 1100 + 100 = 9200. The elapsed part is real time, not
    // the halved game time.
    EXPECT_EQ(Clock().GetServerTime(), 9200u);

    Clock().SetReference({1, 2, 3});
    EXPECT_EQ(Clock().GetServerTime(), 9200u);
}

TEST_F(ClockTest, TheDebugClockSurvivesRatesThatGiveNoTime)
{
    struct Case {
        float rate;
        std::uint32_t game;
    };
    // A negative rate runs the game time backwards. Infinity and NaN give no usable product, so
    // the game time stands still, and the server time reaches 600 in each case.
    const Case cases[] = {
        {0.0f, 500u},
        {-1.0f, 500u - 100u},
        {std::numeric_limits<float>::infinity(), 500u},
        {std::numeric_limits<float>::quiet_NaN(), 500u},
    };
    for (const Case& c : cases) {
        // The previous clock has to go before the next is installed. In the first round there is
        // none, and deleting a null pointer does nothing.
        delete ITime::ms_pInstance;
        new Debug(500, 500, c.rate);
        Pass(100);
        EXPECT_EQ(Clock().GetGameTime(), c.game) << c.rate;
        EXPECT_EQ(Clock().GetServerTime(), 600u) << c.rate;
    }
    // A rate far beyond the 32-bit range wraps instead of overflowing the conversion.
    delete ITime::ms_pInstance;
    new Debug(500, 500, 1e30f);
    Pass(100);
    EXPECT_EQ(Clock().GetServerTime(), 600u);
}

TEST_F(ClockTest, ReplacingWithoutAClockStartsFromZero)
{
    // With no clock to take readings from, Replace installs one whose game time starts at 0.
    Debug::Replace(1.0f);
    EXPECT_EQ(Clock().GetGameTime(), 0u);
    Pass(10);
    EXPECT_EQ(Clock().GetGameTime(), 10u);
}

} // namespace
