#pragma once
// The file-log service of the logic code shared with the server: it takes diagnostic lines, which
// this program discards.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework {

class IFileLog : public Framework::Common::Single<IFileLog> {
public:
    virtual ~IFileLog() = default;
    // Takes one diagnostic line; nothing is kept.
    virtual void Write(const char* text) = 0;
    // Sets the level of the lines worth keeping; kept for the shared code's interface, which
    // never calls it.
    virtual void SetLevel(std::uint32_t level) = 0;
};

} // namespace Framework

namespace Framework::FileLog {

class Provider final : public IFileLog {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }
    void Write(const char*) override {}
    void SetLevel(std::uint32_t) override {}
};

} // namespace Framework::FileLog
