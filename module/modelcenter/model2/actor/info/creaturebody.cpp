/*
 * Turns a creature's model description into mesh names, body parts and an effect number, and holds
 * the arithmetic for splits and regeneration. The loading functions fetch a description by name,
 * run the matching reading function on it and release it; the reading functions also work alone on
 * a description the caller holds. Results are copies, so they outlive the description.
 */
#include "module/modelcenter/model2/actor/info/creaturebody.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/driverkernel/table/heldunit.h"
#include "module/resmanager/resource/units/property.h"
#include "module/system/runtime.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

using Framework::ResManager::Resource::Units::Property;

// The pointer leads into the item itself, so it must be used or copied before the description is
// released.
const std::string* ValueOf(const Property::Item& item, std::size_t index)
{
    return index < item.values.size() ? &item.values[index] : nullptr;
}

// Reads the loaded description of the name with `read`, or answers `missing` when it cannot be
// loaded; the description is given back either way.
template <typename Result, typename Read>
Result WithDescription(const std::string& name, Result missing, Read read)
{
    Property* description = ItemShapeTable::LoadPropertyResource(name);
    if (description == nullptr) {
        ::System::DebugOutput((name + " not exist").c_str());
        return missing;
    }
    // The result has to be complete before the release on the next line; a `read` that returned a
    // pointer into the description would leave it dangling.
    Result result = read(*description);
    Framework::DriverKernel::Table::ReleaseUnit(description);
    return result;
}

} // namespace

ModelBody LoadModelBody(const std::string& name)
{
    return WithDescription<ModelBody>(name, ModelBody{}, [](const Property& description) { return ReadModelBody(description); });
}

std::optional<std::uint32_t> LoadAppearanceEffect(const std::string& name)
{
    return WithDescription<std::optional<std::uint32_t>>(
        name, std::nullopt, [](const Property& description) { return ReadAppearanceEffect(description); });
}

std::vector<MeshPartDesc> LoadBodyParts(const std::string& name)
{
    return WithDescription<std::vector<MeshPartDesc>>(name, {}, [](const Property& description) { return ReadBodyParts(description); });
}

ModelBody ReadModelBody(const Property& description)
{
    ModelBody body;
    if (const Property::Item* item = description.FindItem("body")) {
        if (const std::string* mesh = ValueOf(*item, 0))
            body.mesh = *mesh;
        if (const std::string* texture = ValueOf(*item, 1))
            body.texture = *texture;
    }
    return body;
}

std::vector<MeshPartDesc> ReadBodyParts(const Property& description)
{
    // The part byte of a mesh that covers the whole body.
    constexpr std::uint8_t kWholeBody = 0xFF;
    std::vector<MeshPartDesc> parts;
    // Visits all items, so several "body" entries give several parts in description order. An
    // entry with fewer than two values is skipped whole, whereas ReadModelBody still keeps a mesh
    // that has no texture.
    for (std::size_t index = 0; index < description.GetItemCount(); ++index) {
        const Property::Item& item = description.GetItem(index);
        if (item.key == "body" && item.values.size() >= 2)
            parts.push_back({item.values[0], item.values[1], kWholeBody});
    }
    return parts;
}

std::optional<std::uint32_t> ReadAppearanceEffect(const Property& description)
{
    const Property::Item* item = description.FindItem("effect");
    const std::string* text = item != nullptr ? ValueOf(*item, 0) : nullptr;
    if (text == nullptr)
        return std::nullopt;
    std::uint32_t effect = 0;
    // Parsing stops at the first character that is no digit: "12abc" gives 12, while "abc", "-1"
    // and " 12" give nothing. A number too large for 32 bits reports an error and also gives
    // nothing.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), effect);
    if (error != std::errc() || end == text->data())
        return std::nullopt;
    return effect;
}

std::uint8_t SplitKind(std::uint8_t kind)
{
    return kind >= 3 && kind <= 5 ? static_cast<std::uint8_t>(kind - 3) : 0;
}

float RegeneratedPoints(float current, float rate, float maximum)
{
    if (rate == 0.0f)
        return current;
    // The sum is truncated, not the gain: 10 points at rate 5 make 12.5 and so 12, or 11 if that
    // is the maximum. The early return above leaves a value untouched at rate 0, even a fractional
    // one or one above the maximum.
    return std::min(maximum, std::trunc(rate * 0.5f + current));
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
