#pragma once
// The user director: hands the local player's parts to each other. It holds the packet sender and
// the command controller.

#include <memory>

#include "module/modelcenter/model2/gameuser/command/icommand.h"
#include "module/modelcenter/model2/gameuser/packetsender.h"

namespace Framework::ModelCenter::Model2 {
class IGameUser;
}

namespace Framework::ModelCenter::Model2::GameUser {

class IUserDirector {
public:
    virtual ~IUserDirector() = default;
    virtual CPacketSender* GetPacketSender() const = 0;
    // Takes the sender; the one held before is deleted.
    virtual void SetPacketSender(CPacketSender* sender) = 0;
    // The command controller, or null before one registered.
    virtual IActionController* GetActionController() const = 0;
    // Takes the controller; the one held before is deleted.
    virtual void SetActionController(IActionController* controller) = 0;
    // The local player the director serves (not owned).
    virtual IGameUser* GetPlayer() const = 0;
};

namespace UserDirector {

class Mediator final : public IUserDirector {
public:
    explicit Mediator(IGameUser* player) : m_pPlayer(player) {}

    CPacketSender* GetPacketSender() const override { return m_pSender.get(); }
    void SetPacketSender(CPacketSender* sender) override { m_pSender.reset(sender); }
    IActionController* GetActionController() const override { return m_pController.get(); }
    void SetActionController(IActionController* controller) override { m_pController.reset(controller); }
    IGameUser* GetPlayer() const override { return m_pPlayer; }

private:
    IGameUser* m_pPlayer;
    std::unique_ptr<CPacketSender> m_pSender;
    std::unique_ptr<IActionController> m_pController;
};

} // namespace UserDirector

} // namespace Framework::ModelCenter::Model2::GameUser
