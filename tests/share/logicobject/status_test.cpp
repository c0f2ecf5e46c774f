// Statuses: the status and status-effect tables, the status pool, the status buffer with its
// searches and option sums, and the status icon list.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "share/logicobject/article/status/buffer.h"
#include "share/logicobject/article/status/effect/flyweight/container.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/list.h"
#include "share/logicobject/article/status/provider.h"
#include "share/packet/bytes.h"

namespace {

namespace Status = Framework::Article::Status;
using Framework::Article::IStatus;

class StatusTest : public PlatformTest {
protected:
    // A status from the pool with the code and end time, on its row when the table has one.
    IStatus* Make(std::uint16_t code, std::uint32_t endTime)
    {
        // Three little-endian 32-bit words: the code at offset 0, a fixed 42 at 4 and the end time
        // at 8.
        std::uint8_t block[Status::IMemento::kSize] = {};
        // The upper half is filled so that a key read from the whole word would show: for code 7
        // the word is 0xABCD0007, while GetCode must answer 7.
        Packet::PutU32(block, 0xABCD0000u | code);
        Packet::PutU32(block + 4, 42);
        Packet::PutU32(block + 8, endTime);
        IStatus* status = pool->Create(1, nullptr);
        status->GetMemento()->Init(block);
        // The row is looked up once, here, so a test has to insert its rows before it makes the
        // statuses that use them.
        status->SetFlyweight(rows.Find(code));
        return status;
    }

    // The codes of the buffer's walk.
    std::vector<int> Walk()
    {
        std::vector<int> codes;
        // First restarts the buffer's own cursor and Next moves it on, so this walk disturbs any
        // other walk in progress and leaves the cursor at the end.
        for (IStatus* status = buffer.First(); status != nullptr; status = buffer.Next())
            codes.push_back(status->GetMemento()->GetCode());
        return codes;
    }

    // Null becomes 0, which no test here uses as a code, so a search that finds nothing fails its
    // comparison instead of crashing the run.
    static std::uint16_t CodeOf(const IStatus* status) { return status != nullptr ? status->GetMemento()->GetCode() : 0; }

    // Declared before the buffer and so destroyed after it: the pool still exists when a buffer
    // that holds statuses goes away.
    std::unique_ptr<Status::Factory::Provider> pool = std::make_unique<Status::Factory::Provider>();
    Status::Flyweight::Container rows;
    Status::Buffer buffer;
};

TEST_F(StatusTest, ThePoolBuildsItsWholeBlockAndTheMementoReadsLittleEndianWords)
{
    EXPECT_EQ(Status::IFactory::ms_pInstance, pool.get());
    EXPECT_EQ(pool->Capacity(), 32768u);
    IStatus* status = Make(7, 500);
    EXPECT_EQ(pool->Count(), 1u);
    EXPECT_EQ(status->GetFamily(), Framework::ArticleFamily::STATUS);
    const std::uint32_t* words = status->GetMemento()->Get();
    EXPECT_EQ(words[0], 0xABCD0007u);
    EXPECT_EQ(words[1], 42u);
    EXPECT_EQ(words[2], 500u);
    EXPECT_EQ(status->GetMemento()->GetCode(), 7) << "the low 16 bits are the key";
    pool->Release(1, status);
    EXPECT_EQ(pool->Count(), 0u);
}

TEST_F(StatusTest, TheBufferHoldsOneStatusPerCodeInCodeOrder)
{
    EXPECT_TRUE(buffer.Add(Make(7, 500)));
    EXPECT_TRUE(buffer.Add(Make(3, 900)));
    EXPECT_EQ(Walk(), (std::vector<int>{3, 7}));
    EXPECT_EQ(buffer.Next(), nullptr);

    IStatus* second = Make(7, 100);
    // The buffer does not take a status it refuses. It stays with the caller, who releases it
    // below, and the pool's count goes from 3 back to 2.
    EXPECT_FALSE(buffer.Add(second));
    EXPECT_EQ(buffer.Find(7)->GetMemento()->GetEndTime(), 500u) << "the first status keeps its end time";
    pool->Release(1, second);
    EXPECT_EQ(pool->Count(), 2u);

    // The cursor stands on code 3 when that status is removed. Next then answers null instead of
    // going on to 7, so a walk that removes its current status must start again with First.
    buffer.First();
    buffer.Remove(3); // the walk's cursor goes with it
    EXPECT_EQ(buffer.Next(), nullptr);
    // Removing a code that is not held changes nothing.
    buffer.Remove(99);
    EXPECT_EQ(Walk(), (std::vector<int>{7}));
    EXPECT_EQ(pool->Count(), 1u) << "a removed status goes back to the pool";
    buffer.Close();
    EXPECT_EQ(buffer.First(), nullptr);
    EXPECT_EQ(pool->Count(), 0u);
}

TEST_F(StatusTest, ExpiredAndEarliestStatusesAreFoundByEndTime)
{
    EXPECT_EQ(buffer.FindEarliest(), nullptr);
    buffer.Add(Make(9, 500));
    buffer.Add(Make(12, 200));
    EXPECT_EQ(CodeOf(buffer.FindEarliest()), 12);
    EXPECT_EQ(CodeOf(buffer.FindExpired(300)), 12);
    EXPECT_EQ(buffer.FindExpired(100), nullptr);
    // Both statuses have expired at 600. Code 12 ended earlier, at 200, but the search goes by
    // code, so 9 is the answer; FindEarliest is the one that goes by time.
    EXPECT_EQ(CodeOf(buffer.FindExpired(600)), 9) << "the first in code order";
    EXPECT_EQ(CodeOf(buffer.FindExpired(200)), 12) << "an end time equal to now has expired";
    buffer.Add(Make(4, 200));
    EXPECT_EQ(CodeOf(buffer.FindEarliest()), 4) << "equal end times: the smallest code";
    buffer.Clear();

    // Code 1 ends 0x20 before code 2, although its end time is the larger number.
    buffer.Add(Make(1, 0xFFFFFFF0u));
    buffer.Add(Make(2, 0x10)); // after the clock's wrap
    EXPECT_EQ(CodeOf(buffer.FindEarliest()), 1);
    // At 0xFFFFFFE0 code 1 has 0x10 left and code 2 has 0x30. A plain comparison would call code 2
    // expired, since 0x10 is the smaller number.
    EXPECT_EQ(buffer.FindExpired(0xFFFFFFE0u), nullptr);
    // By 0x8 code 1 ended 0x18 ago, while code 2 still has 8 to go.
    EXPECT_EQ(CodeOf(buffer.FindExpired(0x8)), 1);
}

TEST_F(StatusTest, OptionSumsTakeTheUsedValuesOfEveryStatus)
{
    Status::Stock strong;
    strong.wCode = 1;
    strong.dwOptionCount = 2;
    strong.stOption[0] = {1, 5};
    // The option with code 0 lies within the count but is not added: total 0 must stay 0 in spite
    // of its 40.
    strong.stOption[1] = {0, 40};
    strong.stOption[2] = {8, 1000}; // beyond the option count
    EXPECT_EQ(rows.Insert(strong), nullptr);
    Status::Stock also = strong;
    also.wCode = 2;
    also.dwOptionCount = 7; // counts beyond 3 read three values
    also.stOption[1] = {200, 1};
    rows.Insert(also);
    Status::Stock duplicate = strong;
    duplicate.dwOptionCount = 0;
    // Insert answers null when the row went in and the row already there when the code is taken.
    // Had the duplicate replaced it, its option count of 0 would bring total 1 down to 5.
    EXPECT_EQ(rows.Insert(duplicate), rows.Find(1));

    buffer.Add(Make(1, 10));
    buffer.Add(Make(2, 10));
    buffer.Add(Make(3, 10)); // no row
    Framework::Article::OptionTotals totals;
    totals.nTotal[50] = 99;
    buffer.SumOptions(totals);
    // 5 from each of the two rows; the status without a row adds nothing.
    EXPECT_EQ(totals.nTotal[1], 10);
    EXPECT_EQ(totals.nTotal[0], 0);
    // Only the second row's third option counts, as the first row uses two. Taking both would give
    // 2000.
    EXPECT_EQ(totals.nTotal[8], 1000);
    EXPECT_EQ(totals.nTotal[50], 0) << "the sums start from 0";
}

TEST_F(StatusTest, TheEffectTableAnswersWhetherARowWentIn)
{
    Status::Effect::Flyweight::Container effects;
    Status::Effect::Stock stock;
    stock.byCode = 200;
    stock.dwValue9 = 9;
    EXPECT_TRUE(effects.Insert(stock));
    stock.dwValue9 = 10;
    // False means that the code is taken, and the first row keeps its 9. The status table's Insert
    // signals the same case with a pointer that is not null.
    EXPECT_FALSE(effects.Insert(stock));
    EXPECT_EQ(effects.Find(200)->Get()->dwValue9, 9u);
    EXPECT_EQ(effects.Find(1), nullptr);
}

class StatusListTest : public PlatformTest {
protected:
    std::vector<int> Icons()
    {
        std::vector<int> icons;
        // 0 ends the walk, which works because the list never holds 0 as an icon.
        for (std::uint8_t icon = list.First(); icon != 0; icon = list.Next())
            icons.push_back(icon);
        return icons;
    }

    Status::List list;
};

TEST_F(StatusListTest, TheListHoldsEightDifferentIconsInTheirOrder)
{
    EXPECT_EQ(list.First(), 0);
    EXPECT_EQ(list.Next(), 0);
    for (std::uint8_t icon : {10, 20, 30, 40, 50})
        list.Add(icon);
    list.Add(20);
    EXPECT_EQ(list.Count(), 5) << "an icon held is not added again";
    // Removing from the middle closes the gap and keeps the order of the others.
    list.Remove(30);
    EXPECT_EQ(Icons(), (std::vector<int>{10, 20, 40, 50}));
    list.Remove(77);
    EXPECT_TRUE(list.Contains(40));
    EXPECT_FALSE(list.Contains(30));
    EXPECT_FALSE(list.Contains(0));
    EXPECT_TRUE(debugOutput.empty());

    // Four more on top of the four left fill the list to its limit of 8.
    for (std::uint8_t icon : {60, 70, 80, 90})
        list.Add(icon);
    EXPECT_EQ(list.Count(), 8);
    list.Add(100);
    // Icon 10 is already held, yet it is reported as an overflow: in a full list the limit is
    // tested before the search for an equal icon.
    list.Add(10);
    list.Add(0);
    list.Remove(0);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"Status Overflow.\n", "Status Overflow.\n", "Status IconIndex is 0 !!!!\n",
                                                    "Status IconIndex is 0 !!!!\n"}));
    EXPECT_EQ(Icons(), (std::vector<int>{10, 20, 40, 50, 60, 70, 80, 90}));
    // The answer is false although the list is emptied, so the result says nothing about success.
    EXPECT_FALSE(list.Clear());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetKind(), Framework::ArticleKind::STATUS_LIST);
}

} // namespace
