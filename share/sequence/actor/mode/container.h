#pragma once
// The mode container: one mode for each AIAction, owned.

#include <cstdint>
#include <memory>

#include "share/sequence/actor/imode.h"

namespace Framework::Sequence::Actor::Mode {

class Container final : public IMode::IContainer {
public:
    static constexpr std::int32_t kModes = 8;

    // Creates the eight modes.
    Container();
    // Deletes the modes in index order.
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    IMode* Get(std::int32_t action) override
    {
        return action >= 0 && action < kModes ? m_Modes[static_cast<std::size_t>(action)].get() : nullptr;
    }
    // Makes the mode the one of the action and owns it (a test puts its own modes in); the previous
    // one is deleted. A number outside 0 to 7 deletes the mode.
    void Place(std::int32_t action, std::unique_ptr<IMode> mode)
    {
        if (action >= 0 && action < kModes)
            m_Modes[static_cast<std::size_t>(action)] = std::move(mode);
    }

private:
    std::unique_ptr<IMode> m_Modes[kModes];
};

} // namespace Framework::Sequence::Actor::Mode
