#pragma once
// The waits and the net handler of the server's failure notice.

#include <bitset>

#include "module/gamehandler/wait.h"

namespace Framework::GameHandler::Wait {

class Provider final : public IWait {
public:
    // Registers the instance; every kind is clear.
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }

    void Block(std::uint32_t type) override;
    void Release(std::uint32_t type) override;
    bool IsBlocked(std::uint32_t type) const override;
    void ReleaseAll() override { m_Blocked.reset(); }

private:
    std::bitset<E_TYPE::__MAX__> m_Blocked;
};

class NetHandler final : public IWait::INetHandler {
public:
    // Registers the instance.
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes the failure notice: logs it between two lines of dashes and releases every wait. A
    // malformed notice is reported and taken and releases nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Wait
