// A property file read through the repository as a property unit (the item and model description
// files): key and value lines at top level and in named sections.

#include "module/modelcenter/model2/actor/info/creaturebody.h"
#include "module/resmanager/resource/units/property.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::PropertyUnit {

// Uses each top-level key for an item lookup and also as a section name, then runs the model
// readers on the same unit. The result is what RunUnits returns.
bool Run(std::string_view input)
{
    using Framework::ResManager::Resource::Units::Property;
    return RunUnits({Framework::ResManager::ResourceType::Property}, "item/0001.txt", input, [](const auto& unit) {
        // A cast to a reference throws std::bad_cast on a unit of another type, so no null check
        // is needed.
        const auto& property = dynamic_cast<const Property&>(unit);
        for (std::size_t i = 0; i < property.GetItemCount(); ++i) {
            const std::string& key = property.GetItem(i).key;
            property.FindItem(key);
            if (const Property::Section* section = property.FindSection(key))
                section->FindItem(key);
        }
        property.FindSection("");
        Framework::ModelCenter::Model2::Actor::Info::ReadModelBody(property);
        Framework::ModelCenter::Model2::Actor::Info::ReadAppearanceEffect(property);
        // Each body part has to come from an entry of its own: four parts out of three entries
        // would fail here.
        if (Framework::ModelCenter::Model2::Actor::Info::ReadBodyParts(property).size() > property.GetItemCount())
            Fail("more body parts than entries");
    });
}

Seeds MakeSeeds()
{
    // The first file has closed, unclosed, repeated and unnamed sections. The others give "body"
    // two, three, one or no values, and 4294967296 is one more than 32 unsigned bits hold.
    return {TextFile({"inv_mesh sword.msh", "inv_tpack sword.tpack // a comment", "field_pos 0 1 0",
                      "field_rot X 90 Y 45", "[SWD_HEL]", "game_mesh \"helm 1.msh\"", "[/SWD_HEL]", "[open]",
                      "key value", "[next]", "[]", "[/]", "[next]", "again here", "'' ''"}),
            TextFile({"body wolf.msh wolf.tpack", "effect 17", "body", "effect 4294967296"}),
            TextFile({"body smith.msh smith.tpack", "body\tapron.msh apron.tpack extra", "body tail.msh"})};
}

} // namespace Fuzz::PropertyUnit
