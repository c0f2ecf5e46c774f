// The colours of the name labels over characters and monsters.

#include <gtest/gtest.h>

#include <cstdint>

#include "module/modelcenter/model2/actor/info/label.h"
#include "share/logicobject/support/levelcap/flyweight/container.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;

TEST(LabelTest, PartyMembersAreGreen)
{
    EXPECT_EQ(Info::PCLabelColour(true), 0x00FF00u);
    EXPECT_EQ(Info::PCLabelColour(false), 0xFFFFFFu);
}

TEST(LabelTest, AMonsterTakesTheColourOfItsLevelBand)
{
    EXPECT_EQ(Info::MonsterLabelColour(10, 12), 0xFFFFFFu); // no level cap table

    Framework::Support::LevelCap::Flyweight::Container caps;
    Framework::Support::LevelCap::Stock band;
    band.wIndex = 1;
    band.nLow = 0;
    band.nHigh = 5;
    band.dwColour = 0xFFFF8000;
    caps.Insert(band);

    EXPECT_EQ(Info::MonsterLabelColour(10, 12), 0xFFFF8000u);
    EXPECT_EQ(Info::MonsterLabelColour(10, 20), 0xFFFFFFu);        // no band holds +10
    EXPECT_EQ(Info::MonsterLabelColour(std::nullopt, 12), 0xFFFFFFu); // no local player
    EXPECT_EQ(Info::MonsterLabelColour(0, 0), 0xFFFFFFu);         // level 0
}

} // namespace
