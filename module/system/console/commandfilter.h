#pragma once
// The kernel's front of the console command registry.

class ICommandFilter {
public:
    virtual ~ICommandFilter() = default;
};

class CCommandFilter final : public ICommandFilter {
};
