#pragma once
// The program's one Lua state, which evaluates configuration scripts and reads back their tables.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/common/singleton.h"

struct lua_State;
struct lua_Debug;

class ILua : public ISingleton<ILua> {
public:
    // Opens the state and its libraries; nothing when a state exists.
    virtual void Init() = 0;
    // The state; null before Init.
    virtual lua_State* GetState() = 0;
};

class CLuaImpl : public ILua {
public:
    // The most virtual-machine instructions one Call may run. A configuration script builds a few
    // tables; one that runs this long loops for ever.
    static constexpr std::int64_t kInstructionBudget = 1000000;
    // The most processor time one Call may use, in milliseconds: a few instructions can be slow
    // (long strings that hash alike make every new one compare against all the others).
    static constexpr std::uint32_t kTimeBudgetMs = 1000;
    // The most memory the state may hold.
    static constexpr std::size_t kMemoryLimit = std::size_t{64} << 20;

    // Creates the instance and opens its state.
    static CLuaImpl* Create();

    CLuaImpl();
    ~CLuaImpl() override;
    void Init() override;
    lua_State* GetState() override { return m_pLuaState; }

    // Loads a chunk of Lua source text and leaves the function on the stack (the state's loading
    // result: 0 on success, an error code with the message on the stack otherwise). Precompiled
    // chunks are refused.
    static int LoadText(lua_State* state, const char* text, unsigned long size, const char* name);
    // Calls the function below its arguments on the stack as lua_pcall does without a message
    // handler: 0 and the results, or an error code and the message. On the state of this class the
    // call runs under the instruction and time budgets and the memory limit: a script that passes one is
    // stopped with an error, which is reported on the debug output. A call made while another runs
    // shares the budget of the outer one.
    static int Call(lua_State* state, int arguments, int results);
    // Loads the configuration script (LoadText) and runs it with Call, without arguments and
    // results: 0, or the error code with the message on the stack.
    static int Run(lua_State* state, const char* text, unsigned long size, const char* name);
    // Runs a script that only describes data (LoadText, then Call) in an environment of its own, an
    // empty table, so that nothing it sets reaches the state's globals and nothing of them reaches
    // it: 0 with that environment on the stack, or the error code with the message.
    static int RunData(lua_State* state, const char* text, unsigned long size, const char* name);
    // The string or number field of the table at the stack top, read raw (no script code runs):
    // true with the value when the field is of that type (a number is no string, nor the reverse),
    // else false and the value untouched. The stack is left as it was.
    static bool RawText(lua_State* state, const char* key, std::string& value);
    static bool RawNumber(lua_State* state, const char* key, double& value);

private:
    struct Limits;

    // The state's allocator, which keeps it within the memory limit.
    static void* Allocate(void* limits, void* block, std::size_t oldSize, std::size_t newSize);
    // The count hook, which stops a call that has run past its budget.
    static void CountInstructions(lua_State* state, lua_Debug* debug);
    // The state's xpcall (function, handler): the function is called protected, and on an error the
    // handler gets the message once the error has unwound, so that it never runs where the budget
    // cannot stop it. The stop of a script that ran past its budget goes on up without the handler.
    static int CheckedXpcall(lua_State* state);
    // The limits of a state made by this class; null for any other state.
    static Limits* LimitsOf(lua_State* state);

    lua_State* m_pLuaState = nullptr;
    std::unique_ptr<Limits> m_pLimits;
};
