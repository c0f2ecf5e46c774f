#pragma once
// The automatic pick-up as the registry makes it.

#include "module/gamehandler/autopickup.h"

namespace Framework::GameHandler::AutoPickup {

class Handler final : public IAutoPickup::IHandler {
public:
    Handler() { Register(this); }
    ~Handler() override { Unregister(); }

    bool Pickup() override;
};

} // namespace Framework::GameHandler::AutoPickup
