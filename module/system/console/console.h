#pragma once
// The developer console: prints lines and runs command lines.

#include <string>

#include "framework/common/singleton.h"

namespace Framework::System::Support {

class IConsole : public Framework::Common::Singleton<IConsole> {
public:
    virtual ~IConsole() = default;
    // Prints one line on the console.
    virtual void Print(const std::string& text) = 0;
    // Runs one console command line.
    virtual void Execute(const std::string& line) = 0;
};

} // namespace Framework::System::Support

namespace Framework::System::Support::Console {

class Provider : public IConsole {
public:
    Provider();
    ~Provider() override;
    void Print(const std::string& text) override;
    void Execute(const std::string& line) override;
};

} // namespace Framework::System::Support::Console
