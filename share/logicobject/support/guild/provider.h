#pragma once
// The five guild constants.

#include "share/logicobject/support/iguild.h"

namespace Framework::Support::Guild {

class Provider final : public IGuild {
public:
    // All values 0; registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    const Values* Get() const override { return &m_Values; }
    void Load(Framework::IStorage::IReader* reader) override;

private:
    Values m_Values{};
};

} // namespace Framework::Support::Guild
