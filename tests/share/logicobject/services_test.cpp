// The support services: random values, sectors, directions and targets.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "platform/process.h"
#include "platform_fixture.h"
#include "share/logicobject/support/direction/provider.h"
#include "share/logicobject/support/random/provider.h"
#include "share/logicobject/support/sector/provider.h"
#include "share/logicobject/support/target/factory.h"

namespace {

using Framework::Support::ISector;
using Framework::Support::ITarget;

class ServicesTest : public PlatformTest {};

TEST_F(ServicesTest, RandomValuesAreComposedOfThreeDrawsOfTheProgramsRand)
{
    Framework::Support::Random::Provider random;
    Platform::Srand(1);
    // The draws after this seed are 41, 18467 and 6334. The first fills the bits from 20 up, the
    // second gives 12 bits from bit 8 and the third the low 8 bits: 0x02900000 + 0x82300 + 0xBE.
    EXPECT_EQ(random.Next(), 0x029823BEu); // 41 × 2^20 + (18467 mod 4096) × 2^8 + 6334 mod 256
    Platform::Srand(1);
    EXPECT_EQ(random.Range(0, 0xFFFFFFFFu), 0x029823BEu);

    EXPECT_EQ(random.Range(5, 5), 5u);
    // The upper bound is excluded, so equal or reversed bounds leave no range, and the lower bound
    // is the answer.
    EXPECT_EQ(random.Range(9, 5), 9u);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t value = random.Range(5, 8);
        EXPECT_GE(value, 5u);
        EXPECT_LT(value, 8u);
        seen.insert(value);
    }
    // The values are 5, 6 and 7; 8 is never reached.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ServicesTest, APreparedTableReplaysFromItsSeed)
{
    Framework::Support::Random::Provider random;
    EXPECT_FALSE(random.Seed(3)); // no table yet
    Platform::Srand(7);
    EXPECT_TRUE(random.Prepare(4));
    std::vector<std::uint32_t> table;
    for (int i = 0; i < 4; ++i)
        table.push_back(random.Next());
    EXPECT_EQ(random.Next(), table[0]) << "the cursor goes round";
    // The seed is taken modulo the table's length: 6 mod 4 = 2, so the replay starts at the third
    // value and then goes round to the first.
    EXPECT_TRUE(random.Seed(6));
    EXPECT_EQ(random.Next(), table[2]);
    EXPECT_EQ(random.Next(), table[3]);
    EXPECT_EQ(random.Next(), table[0]);

    // The same seed of rand and the same count give the same table.
    Framework::Support::Random::Provider other;
    // The table is filled from rand, so the same seed must be set again right before Prepare for
    // the two tables to match.
    Platform::Srand(7);
    other.Prepare(4);
    other.Seed(2);
    EXPECT_EQ(other.Next(), table[2]);

    // A second table replaces the first; an empty one leaves fresh values.
    random.Prepare(1);
    // A table of one value can only repeat it.
    EXPECT_EQ(random.Next(), random.Next());
    random.Prepare(0);
    EXPECT_FALSE(random.Seed(0));
}

TEST_F(ServicesTest, SectorsNumberTheWorldRowByRow)
{
    // Without the table every position is in sector 0.
    EXPECT_EQ(Framework::Support::Sector::GetSectorIndex({65535, 65535}), 0u);

    Framework::Support::Sector::Provider sectors;
    const struct {
        std::uint16_t x, y, sector;
    } positions[] = {{0, 0, 0}, {2047, 2048, 32}, {2048, 2047, 1}, {65535, 65535, 1023}, {65535, 0, 31}};
    // There are 32 sectors to a row, each 2048 wide, so the index is (y / 2048) × 32 + x / 2048.
    // For (2047, 2048) that is 32 + 0.
    for (const auto& p : positions) {
        EXPECT_EQ(sectors.SectorOf(ISector::Position{p.x, p.y}), p.sector) << p.x << "," << p.y;
        EXPECT_EQ(Framework::Support::Sector::GetSectorIndex({p.x, p.y}), p.sector) << p.x << "," << p.y;
    }

    const ISector::Rect rect = sectors.SectorRect(33);
    EXPECT_EQ(rect.dwX0, 2048u);
    EXPECT_EQ(rect.dwY0, 2048u);
    EXPECT_EQ(rect.dwX1, 4096u);
    EXPECT_EQ(rect.dwY1, 4096u);
    EXPECT_TRUE(debugOutput.empty());

    // The last valid index is 1023. A higher one is reported and answered with the last sector's
    // rectangle, whose far edge of 65536 needs more than 16 bits.
    const ISector::Rect last = sectors.SectorRect(1024);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"Sector Overflow - Secter Index : 1024\n"}));
    EXPECT_EQ(last.dwX0, 31u * 2048u);
    EXPECT_EQ(last.dwY0, 31u * 2048u);
    EXPECT_EQ(last.dwX1, 65536u);
    EXPECT_EQ(last.dwY1, 65536u);
}

TEST_F(ServicesTest, APositionIsOutsideASectorBeyondItsMargin)
{
    Framework::Support::Sector::Provider sectors;
    // Sector 33 spans 2048 to 4096 on both axes. With the margin of 819, positions from 1229 up to
    // but not including 4915 still belong to it, so 1228 and 4915 are outside. At the edges of the
    // world the margin must not wrap: 0 and 65535 stay inside.
    const struct {
        std::uint32_t sector;
        std::uint16_t x, y;
        bool outside;
    } cases[] = {
        {33, 3000, 3000, false}, {33, 2048 - 819, 3000, false}, {33, 2048 - 820, 3000, true},
        {33, 4096 + 818, 3000, false}, {33, 4096 + 819, 3000, true}, {33, 3000, 4096 + 819, true},
        {0, 0, 0, false}, {0, 2048 + 819, 5, true}, {1023, 65535, 65535, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sectors.IsOutside(c.sector, ISector::Position{c.x, c.y}), c.outside)
            << c.sector << ": " << c.x << "," << c.y;
}

TEST_F(ServicesTest, DirectionsTurnIn256Steps)
{
    Framework::Support::Direction::Provider directions;
    EXPECT_FLOAT_EQ(directions.ToAngle(64), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(directions.ToAngle(0), 0.0f);
    EXPECT_EQ(directions.FromAngle(std::numbers::pi_v<float>), 128);
    EXPECT_EQ(directions.FromAngle(2 * std::numbers::pi_v<float> + 0.01f), 0); // cut to the low 8 bits
    EXPECT_EQ(directions.FromAngle(-std::numbers::pi_v<float> / 2), 192);      // -64
    EXPECT_EQ(directions.FromAngle(1e30f), 0);
    EXPECT_EQ(directions.FromAngle(std::nanf("")), 0);

    const Platform::Vector3* north = directions.Vector(0);
    EXPECT_NEAR(north->x, 0.0f, 1e-6f);
    // Direction 0 points along negative y, and a quarter turn later the vector points along
    // negative x.
    EXPECT_NEAR(north->y, -1.0f, 1e-6f);
    EXPECT_EQ(north->z, 0.0f);
    const Platform::Vector3* quarter = directions.Vector(64);
    EXPECT_NEAR(quarter->x, -1.0f, 1e-6f);
    EXPECT_NEAR(quarter->y, 0.0f, 1e-6f);
    for (int d = 0; d < 256; ++d) {
        const auto* v = directions.Vector(static_cast<std::uint8_t>(d));
        EXPECT_NEAR(v->x * v->x + v->y * v->y, 1.0f, 1e-5f) << d;
        // FromAngle cuts off the fraction of a step, so an angle rounded slightly too low would
        // give d - 1. The added 0.001 is about 0.04 of a step, enough to prevent that without
        // reaching the next.
        EXPECT_EQ(directions.FromAngle(directions.ToAngle(static_cast<std::uint8_t>(d)) + 0.001f), d);
    }
}

TEST_F(ServicesTest, TargetsHoldTheirRecordAndCountTheirReferences)
{
    Framework::Support::Target::Factory factory;
    EXPECT_EQ(ITarget::IFactory::ms_pInstance, &factory);

    ITarget* creature = factory.CreateCreature(0x12345678u);
    EXPECT_EQ(creature->Kind(), ITarget::CREATURE);
    EXPECT_TRUE(creature->IsCreature());
    EXPECT_FALSE(creature->IsPosition());
    EXPECT_EQ(creature->CreatureId(), 0x12345678u);
    // The first byte is the kind. The creature's number fills bytes 4 to 7, low byte first, while
    // a position uses bytes 2 to 7 for its three 16-bit values.
    EXPECT_EQ(*creature->Data(), (ITarget::Record{1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}));
    ITarget::Point point{1, 2, 3};
    creature->GetPosition(point);
    // The point held 1, 2 and 3 before, so a target without a position overwrites it with zeros
    // rather than leaving it alone.
    EXPECT_EQ(point.wX + point.wY + point.wZ, 0);

    ITarget* position = factory.CreatePosition(ITarget::Point{100, 200, 0xBEEF});
    EXPECT_TRUE(position->IsPosition());
    EXPECT_EQ(position->CreatureId(), 0u);
    EXPECT_EQ(*position->Data(), (ITarget::Record{2, 0, 100, 0, 200, 0, 0xEF, 0xBE}));

    ITarget* clone = factory.Clone(*position->Data());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, position);
    clone->GetPosition(point);
    EXPECT_EQ(point.wX, 100);
    EXPECT_EQ(point.wY, 200);
    EXPECT_EQ(point.wZ, 0xBEEF);

    ITarget* none = factory.CreateNone();
    EXPECT_EQ(none->Kind(), ITarget::NONE);
    EXPECT_FALSE(none->IsCreature());
    // A kind of 3 is unknown and gives null, while a record of kind 0 is accepted whatever its
    // second byte holds.
    EXPECT_EQ(factory.Clone(ITarget::Record{3}), nullptr);
    ITarget* noneClone = factory.Clone(ITarget::Record{0, 9});
    ASSERT_NE(noneClone, nullptr);
    EXPECT_EQ(noneClone->Kind(), ITarget::NONE);

    EXPECT_EQ(factory.AddRef(creature), creature);
    // Creating a target already counts one reference, so after AddRef there are two, and only the
    // second Release returns it to the pool.
    EXPECT_EQ(factory.Release(creature), 1u);
    EXPECT_EQ(factory.Release(creature), 0u);
    // The pool hands the creature target out again, as a fresh one.
    ITarget* again = factory.CreateCreature(5);
    EXPECT_EQ(again, creature);
    EXPECT_EQ(again->CreatureId(), 5u);
    EXPECT_EQ(factory.Release(nullptr), 0u);
    for (ITarget* target : {again, position, clone, none, noneClone})
        EXPECT_EQ(factory.Release(target), 0u);
}

} // namespace
