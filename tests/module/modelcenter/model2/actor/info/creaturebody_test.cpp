// The body rules of monsters and servants: model description entries, split kinds and
// regeneration.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/driverkernel/data/text2.h"
#include "module/modelcenter/model2/actor/info/creaturebody.h"
#include "module/resmanager/resource/units/property.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;
using Framework::ResManager::Resource::Units::Property;

// Builds a property from text lines and reads body and effect entries from it, then checks the
// number rules for split kinds and regeneration. The lines go into a text object that is loaded
// through the general data interface, as a description file's text would be. No file is opened, so
// the name given to the property is only a label here.
std::unique_ptr<Property> Description(const std::vector<std::string>& lines)
{
    auto text = std::make_unique<Framework::DriverKernel::Data::Text2>();
    for (const std::string& line : lines)
        text->AddLine(line);
    std::unique_ptr<Framework::DriverKernel::IData> data = std::move(text);
    auto property = std::make_unique<Property>("monster.txt");
    EXPECT_TRUE(property->Load(data));
    return property;
}

TEST(CreatureBodyTest, TheFirstBodyEntryNamesMeshAndTexture)
{
    // The scale line in front shows that the first body entry is wanted, not the first line. The
    // second body entry is ignored.
    const auto both = Description({"scale 2", "body wolf.msh wolf.tpack", "body second.msh second.tpack"});
    const Info::ModelBody body = Info::ReadModelBody(*both);
    EXPECT_EQ(body.mesh, "wolf.msh");
    EXPECT_EQ(body.texture, "wolf.tpack");

    const auto meshOnly = Description({"body slime.msh"});
    EXPECT_EQ(Info::ReadModelBody(*meshOnly).mesh, "slime.msh");
    EXPECT_EQ(Info::ReadModelBody(*meshOnly).texture, "");

    // An entry without values and a section that is merely called body both give an empty mesh, so
    // the caller has to allow for a model without one.
    for (const auto& lines : {std::vector<std::string>{"body"}, std::vector<std::string>{"[body]", "body x.msh", "[/body]"}}) {
        const auto none = Description(lines);
        EXPECT_EQ(Info::ReadModelBody(*none).mesh, "") << lines.front();
    }
}

TEST(CreatureBodyTest, TheAppearanceEffectIsTheFirstEffectEntrysNumber)
{
    struct Case {
        std::vector<std::string> lines;
        std::optional<std::uint32_t> effect;
    };
    // Effect 0 is a real number, which is why a missing effect is an empty optional and not 0. A
    // word, a negative number and a longer key such as effects give none.
    const std::vector<Case> cases = {
        {{"body a.msh", "effect 17", "effect 18"}, 17},
        {{"effect 0"}, 0},
        {{"body a.msh"}, std::nullopt},
        {{"effect"}, std::nullopt},
        {{"effect seventeen"}, std::nullopt},
        {{"effect -3"}, std::nullopt},
        {{"effects 17"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto description = Description(c.lines);
        EXPECT_EQ(Info::ReadAppearanceEffect(*description), c.effect) << c.lines.front();
    }
}

TEST(CreatureBodyTest, SplitKindsAndRegeneration)
{
    // Kinds 4 and 5 give 1 and 2. Kind 3 gives 0 like any kind outside the range tried here, so 0
    // alone does not identify it.
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> kinds = {{3, 0}, {4, 1}, {5, 2}, {0, 0}, {6, 0}, {255, 0}};
    for (const auto& [kind, split] : kinds)
        EXPECT_EQ(Info::SplitKind(kind), split) << int(kind);

    // Without a rate the fraction .7 is kept; the cut to a whole number belongs to the cases with
    // a rate.
    EXPECT_EQ(Info::RegeneratedPoints(10.7f, 0.0f, 100.0f), 10.7f); // no rate: untouched
    EXPECT_EQ(Info::RegeneratedPoints(10.0f, 5.0f, 100.0f), 12.0f); // 12.5 cut toward zero
    // The result would pass the maximum of 100 and is held there.
    EXPECT_EQ(Info::RegeneratedPoints(99.0f, 10.0f, 100.0f), 100.0f);
    // A negative rate takes points away: 2 are lost at rate -4 with a maximum of 100.
    EXPECT_EQ(Info::RegeneratedPoints(10.0f, -4.0f, 100.0f), 8.0f);
}

} // namespace
