#pragma once
// The client's version text, "" until it is set.

#include "share/logicobject/support/iversion.h"

namespace Framework::Support::Version {

class Provider final : public IVersion {
public:
    // The empty text; registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    void Get(Text& destination) const override { destination = m_Text; }
    void Set(Text text) override;
    void Load(Framework::IStorage::IReader* reader) override;

private:
    Text m_Text{};
};

} // namespace Framework::Support::Version
