#pragma once
// The program's one Lua state, which evaluates configuration scripts and reads back their tables.

#include "framework/common/singleton.h"

struct lua_State;

class ILua : public ISingleton<ILua> {
public:
    // Opens the state and its libraries; nothing when a state exists.
    virtual void Init() = 0;
    // The state; null before Init.
    virtual lua_State* GetState() = 0;
};

class CLuaImpl : public ILua {
public:
    // Creates the instance and opens its state.
    static CLuaImpl* Create();

    CLuaImpl() = default;
    ~CLuaImpl() override;
    void Init() override;
    lua_State* GetState() override { return m_pLuaState; }

    // Loads a chunk of Lua source text and leaves the function on the stack (the state's loading
    // result: 0 on success, an error code with the message on the stack otherwise). Precompiled
    // chunks are refused.
    static int LoadText(lua_State* state, const char* text, unsigned long size, const char* name);

private:
    lua_State* m_pLuaState = nullptr;
};
