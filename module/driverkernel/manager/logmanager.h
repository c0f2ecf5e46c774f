#pragma once
// The log manager: accepts log lines and keeps nothing (the release build's log).

#include <string>

class ILogManager {
public:
    virtual ~ILogManager() = default;
    // Hands the text to the diagnostic sink and changes nothing.
    virtual void Log(int level, const std::string& text) = 0;
};

class CLogManager final : public ILogManager {
public:
    void Log(int level, const std::string& text) override;
};
