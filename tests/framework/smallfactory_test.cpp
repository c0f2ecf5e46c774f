#include "framework/common/factory/smallfactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Framework::System::SmallFactory;

// A per-frame record.
struct Record {
    float matrix[16];
    int kind;
};
using Records = SmallFactory<Record>;

TEST(SmallFactoryTest, RegistersWhileItLives)
{
    EXPECT_EQ(Records::ms_pInstance, nullptr);
    {
        Records pool;
        EXPECT_EQ(Records::ms_pInstance, &pool);
        EXPECT_EQ(SmallFactory<int>::ms_pInstance, nullptr); // one instance per record type
    }
    EXPECT_EQ(Records::ms_pInstance, nullptr);
}

TEST(SmallFactoryTest, ReusesTheBlockGivenBackLastAndBuildsRecordsAfresh)
{
    auto pool = std::make_unique<Records>();
    std::vector<Record*> records;
    for (int i = 0; i < 5; ++i) {
        Record* record = pool->Create();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, 0);
        record->kind = i + 1;
        records.push_back(record);
    }
    pool->Release(records[1]);
    pool->Release(records[3]);
    pool->Release(nullptr);
    Record* again = pool->Create();
    EXPECT_EQ(again, records[3]);
    EXPECT_EQ(again->kind, 0);
    EXPECT_EQ(pool->Create(), records[1]);
    EXPECT_NE(pool->Create(), records[0]); // nothing free: a new block
    pool.reset(); // every block is freed, also those still handed out (the sanitizer checks)
}

} // namespace
