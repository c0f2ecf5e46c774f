#pragma once
// The split script: the Lua text that decides, from the kind of blow, the weapon and the creature's
// build, which pieces a creature falls into. Its global function SplitMesh answers a table of
// split_count and that many entries; each complete entry becomes one piece description.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct lua_State;

namespace Framework::DollStage::Doll::Human::Split {

// The seven arguments of SplitMesh, in its order.
struct SplitArguments {
    std::string attackDirection;
    std::string attackType;
    std::uint32_t a = 0;
    std::string finishType;
    std::uint32_t b = 0;
    std::string weaponClass;
    std::string monsterType;
};

// One entry of the script's answer.
struct SplitEntry {
    std::string meshName;        // one mesh letter per character
    std::int32_t direction = 0;  // 0 to 5
    float length = 0.0f;
    float height = 0.0f;
    std::string rotateAxis;      // "x+" ... "z-"
    std::int32_t rotateSpeed = 0;
    std::string rotatePoint;
    float speed = 0.0f;
    std::string property;
};

// At most this many entries are read from an answer.
inline constexpr std::int32_t kMostSplitEntries = 256;

// A Lua number as a 32-bit integer: truncated, clamped to the range, NaN as 0.
std::int32_t SplitInteger(double value);

// Runs the script text on the state: the chunk "split" in the script's own environment (kept in
// the state between runs, reading the state's libraries), under the state's budgets, then
// SplitMesh with the arguments. The entries read, in order; an incomplete entry, a direction
// outside 0 to 5 or an unknown rotate_axis is skipped with a debug line naming the failed check.
// Nothing (and one console line saying why) when the chunk does not load or run, SplitMesh is no
// function, the call fails or runs past its budget, or the answer is no table with a numeric
// split_count. The stack is left as it was.
std::optional<std::vector<SplitEntry>> RunSplitScript(lua_State* state, const std::string& text, const SplitArguments& arguments);

} // namespace Framework::DollStage::Doll::Human::Split
