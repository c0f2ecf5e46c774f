#pragma once
// The body rules of monsters and servants: what their model description names for the body mesh
// and the appearance effect, how a split's kind is chosen and how their points regenerate.

#include <cstdint>
#include <optional>
#include <string>

namespace Framework::ResManager::Resource::Units {
class Property;
}

namespace Framework::ModelCenter::Model2::Actor::Info {

// The mesh and texture names of a creature's body.
struct ModelBody {
    std::string mesh;
    std::string texture;
};

// The first "body" entry of a model description: its first value is the mesh, its second the
// texture; a missing value gives an empty name.
ModelBody ReadModelBody(const Framework::ResManager::Resource::Units::Property& description);

// The effect number of the first "effect" entry of a model description, its first value read as
// a decimal number; nothing without the entry, without a value or when the value is no number.
std::optional<std::uint32_t> ReadAppearanceEffect(const Framework::ResManager::Resource::Units::Property& description);

// The same read from the model description of the name, loaded through the resource repository
// and given back at once. A description that cannot be loaded reports the name followed by
// " not exist" on the debug output and gives empty names, and no appearance effect.
ModelBody LoadModelBody(const std::string& name);
std::optional<std::uint32_t> LoadAppearanceEffect(const std::string& name);

// The split kind of a body split's kind byte: 3 gives 0, 4 gives 1, 5 gives 2, any other 0.
std::uint8_t SplitKind(std::uint8_t kind);

// The point value after regenerating at `rate` points per second for half a second: the current
// value when the rate is 0, else min(maximum, trunc(rate × 0.5 + current)).
float RegeneratedPoints(float current, float rate, float maximum);

} // namespace Framework::ModelCenter::Model2::Actor::Info
