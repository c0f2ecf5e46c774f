#pragma once
// The console service of the logic code shared with the server: it takes diagnostic lines, which
// this program discards.

#include "framework/common/singleton.h"

namespace Framework {

class IConsole : public Framework::Common::Single<IConsole> {
public:
    virtual ~IConsole() = default;
    // Takes one diagnostic line; nothing is kept.
    virtual void Print(const char* text) = 0;
};

} // namespace Framework

namespace Framework::Console {

class Provider final : public IConsole {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }
    void Print(const char*) override {}
};

} // namespace Framework::Console
