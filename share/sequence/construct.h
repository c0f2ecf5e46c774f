#pragma once
// Builds and tears down the monster AI subsystem.

namespace Framework::Sequence::SquenceConstruct {

class Provider {
public:
    Provider() = default;
    virtual ~Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
};

} // namespace Framework::Sequence::SquenceConstruct
