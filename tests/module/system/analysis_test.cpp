/*
 * Checks how sent and received packets are counted, shown and saved. Packets built by hand go into
 * the provider through CountSend and CountReceive; the tests move a settable clock and call Tick,
 * then read the resulting texts from the kernel's system information by name. Two sets of figures
 * run side by side: the interval ones start afresh after a report, while the totals go on. Save
 * writes the totals and a table per opcode to bin/packet.txt. The kernel must exist before the
 * clock and the provider, and must outlive the provider.
 */
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>

#include "module/driverkernel/driverkernel.h"
#include "module/network/packet.h"
#include "module/system/analysis/network.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace {

using PacketStatistics = Framework::System::Support::Analysis::Network::Provider;

// A packet whose header carries the total length and the opcode.
Network::PacketBuffer Packet(std::uint32_t opcode, std::uint16_t length)
{
    // Both fields are little-endian: length 300 (0x012C) puts 0x2C in byte 6 and 0x01 in byte 7,
    // and the opcode fills bytes 12 to 15. The length is just a number here, so a test may use 10
    // although the opcode field ends at byte 16.
    Network::PacketBuffer packet;
    packet.bytes[6] = static_cast<std::uint8_t>(length);
    packet.bytes[7] = static_cast<std::uint8_t>(length >> 8);
    for (int i = 0; i < 4; ++i)
        packet.bytes[12 + i] = static_cast<std::uint8_t>(opcode >> (8 * i));
    return packet;
}

class PacketStatisticsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        clock = new SetClock();  // the kernel deletes it
        statistics = std::make_unique<PacketStatistics>();
    }

    void TearDown() override
    {
        // The provider goes first, while the kernel and its clock still exist. Once the kernel is
        // reset, the raw clock pointer must not be used.
        statistics.reset();
        InstallationTest::TearDown();
        kernel.reset();
    }

    void TickAt(std::uint32_t gameTime)
    {
        // The clock is set before the tick because the tick measures the interval against it.
        clock->Set(gameTime);
        statistics->Tick();
    }

    std::string Info(const std::string& name) const
    {
        const auto& entries = kernel->GetSystemInformation()->GetEntries();
        const auto entry = entries.find(name);
        // A marker instead of an empty text, so that an entry not yet written can be told from one
        // written empty.
        return entry != entries.end() ? entry->second : "(unset)";
    }

    // The four interval or total texts, as "send count/send size/receive count/receive size".
    std::string Shown(const std::string& prefix) const
    {
        // The lookup is exact, so the trailing space in both size names is part of the key.
        return Info(prefix + "Send Count") + "/" + Info(prefix + "Send Size ") + "/" + Info(prefix + "Receive Count") +
               "/" + Info(prefix + "Receive Size ");
    }

    void Send(std::uint32_t opcode, std::uint16_t length, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            statistics->CountSend(Packet(opcode, length));
    }

    std::unique_ptr<CDriverKernel> kernel;
    SetClock* clock = nullptr;
    std::unique_ptr<PacketStatistics> statistics;
};

TEST_F(PacketStatisticsTest, TheIntervalShowsItsProgressAndReportsWhenItHasPassed)
{
    // Constructing the provider is enough to make it the shared instance.
    EXPECT_EQ(Framework::System::Support::Analysis::INetwork::ms_pInstance, statistics.get());
    TickAt(400);
    EXPECT_EQ(Info("[PACKET] Interval"), "400/1000");
    TickAt(900);
    EXPECT_EQ(Info("[PACKET] Interval"), "900/1000");
    // Before the first report the count entries do not exist, rather than showing 0.
    EXPECT_EQ(Info("[PACKET] Send Count"), "(unset)");

    Send(5, 20, 2);
    statistics->CountReceive(Packet(9, 100));
    // Reaching the interval exactly is enough: 1000 of 1000 reports. Two sends of 20 give 40.
    TickAt(1000);
    EXPECT_EQ(Shown("[PACKET] "), "2/40/1/100");
    EXPECT_EQ(Shown("[PACKET] Total "), "2/40/1/100");

    // The next interval counts from the report, with an empty interval profile.
    TickAt(1400);
    EXPECT_EQ(Info("[PACKET] Interval"), "400/1000");
    Send(7, 30);
    TickAt(2000);
    EXPECT_EQ(Shown("[PACKET] "), "1/30/0/0");
    // The totals add up over both reports: 2 + 1 sends, and 40 + 30 bytes.
    EXPECT_EQ(Shown("[PACKET] Total "), "3/70/1/100");
}

TEST_F(PacketStatisticsTest, ReportsGoOnAcrossTheWrapOfTheClock)
{
    TickAt(0xFFFFFF00u);  // a report: the first interval started at 0
    TickAt(0x100u);       // 0x200 ms later
    EXPECT_EQ(Info("[PACKET] Interval"), "512/1000");
    Send(1, 16);
    // Unsigned subtraction carries over the wrap: 0x2E8 − 0xFFFFFF00 = 0x3E8, which is 1000.
    TickAt(0x2E8u);  // exactly the interval
    EXPECT_EQ(Shown("[PACKET] "), "1/16/0/0");
}

TEST_F(PacketStatisticsTest, ANewIntervalTakesEffectAtTheNextTickAndZeroReportsEveryTick)
{
    // 100 is below the initial 1000, so nothing is reported and the interval still starts at 0.
    // With the limit at 50, the tick at 150 has 150 ms behind it and reports.
    TickAt(100);
    statistics->SetInterval(50);
    Send(3, 10);
    TickAt(150);
    EXPECT_EQ(Shown("[PACKET] "), "1/10/0/0");

    statistics->SetInterval(0);
    Send(3, 10);
    TickAt(150);  // no time has passed
    EXPECT_EQ(Shown("[PACKET] "), "1/10/0/0");
    // The second tick at the same time reports again, now with an emptied interval, while the
    // totals keep both sends.
    TickAt(150);
    EXPECT_EQ(Shown("[PACKET] "), "0/0/0/0");
    EXPECT_EQ(Shown("[PACKET] Total "), "2/20/0/0");
}

TEST_F(PacketStatisticsTest, TheSavedTableListsTheMostFrequentOpcodesFirst)
{
    // Opcode 5 leads with three packets although opcode 9 has more bytes. Shares are taken within
    // the direction: 3 of 4 sends is 75%, and 60 of 160 bytes is 37.5%.
    Send(5, 20, 3);
    Send(9, 100);
    statistics->CountReceive(Packet(4, 10));
    statistics->CountReceive(Packet(8, 30));  // equal counts: the higher opcode first
    // No tick has run, so the table must come from what was counted and not from a report.
    statistics->Save();
    EXPECT_EQ(ReadFile("bin/packet.txt"),
              "Send    Count : 4\r\n"
              "Send    Size  : 160\r\n"
              "Receive Count : 2\r\n"
              "Receive Size  : 40\r\n"
              "======================================\r\n"
              "--------------- Send -----------------\r\n"
              "Packet Code : 5\r\n"
              "\tSend Count : 3(75.000000%)\r\n"
              "\tSend Size  : 60(37.500000%)\r\n"
              "Packet Code : 9\r\n"
              "\tSend Count : 1(25.000000%)\r\n"
              "\tSend Size  : 100(62.500000%)\r\n"
              "======================================\r\n"
              "--------------- Receive --------------\r\n"
              "Packet Code : 8\r\n"
              "\tReceive Count : 1(50.000000%)\r\n"
              "\tReceive Size  : 30(75.000000%)\r\n"
              "Packet Code : 4\r\n"
              "\tReceive Count : 1(50.000000%)\r\n"
              "\tReceive Size  : 10(25.000000%)\r\n");
}

TEST_F(PacketStatisticsTest, SavingWithNothingCountedWritesTheTotalsAndEmptySections)
{
    // The older text must be gone afterwards: saving replaces the file and does not append.
    WriteFile("bin/packet.txt", "an older table");
    statistics->Save();
    EXPECT_EQ(ReadFile("bin/packet.txt"),
              "Send    Count : 0\r\n"
              "Send    Size  : 0\r\n"
              "Receive Count : 0\r\n"
              "Receive Size  : 0\r\n"
              "======================================\r\n"
              "--------------- Send -----------------\r\n"
              "======================================\r\n"
              "--------------- Receive --------------\r\n");
}

} // namespace
