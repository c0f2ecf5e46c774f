#pragma once
// The renderer's Lua descriptions ("fontdescription.lua", "mouse_shape.lua"): data scripts run in
// an environment of their own under the instruction budget, from which one global table is read.
// A field of the wrong type reads as missing.

#include <optional>
#include <string>

struct lua_State;

namespace Framework::Renderer {

class LuaDescription {
public:
    // Loads the Lua script resource, runs it as data (chunk name given) and takes its global table
    // of that name. Without the Lua state, the script, a clean run or the table, the description is
    // empty; a failed run is printed on the console with the script's name.
    LuaDescription(const std::string& script, const char* chunk, const char* global);
    // Pops what it left on the Lua stack.
    ~LuaDescription();
    LuaDescription(const LuaDescription&) = delete;
    LuaDescription& operator=(const LuaDescription&) = delete;

    // Whether the global table was found.
    bool IsOpen() const { return m_pState != nullptr; }
    // Enters entry i (1 on) of the table when it is a table; Leave goes back to the table.
    bool Enter(int index);
    void Leave();
    // Fields of the entered entry.
    std::optional<double> Number(const char* key);
    std::optional<std::string> Text(const char* key);
    std::optional<bool> Boolean(const char* key);

private:
    lua_State* m_pState = nullptr;
    int m_nBase = 0;  // the stack's height before the description
};

} // namespace Framework::Renderer
