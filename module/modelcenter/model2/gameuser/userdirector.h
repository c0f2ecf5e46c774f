#pragma once
// The user director: hands the local player's parts to each other. It holds the packet sender; the
// command controller joins it with the player's commands.

#include <memory>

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
};

namespace UserDirector {

class Mediator final : public IUserDirector {
public:
    explicit Mediator(IGameUser* player) : m_pPlayer(player) {}

    CPacketSender* GetPacketSender() const override { return m_pSender.get(); }
    void SetPacketSender(CPacketSender* sender) override { m_pSender.reset(sender); }
    IGameUser* GetPlayer() const { return m_pPlayer; }

private:
    IGameUser* m_pPlayer;
    std::unique_ptr<CPacketSender> m_pSender;
};

} // namespace UserDirector

} // namespace Framework::ModelCenter::Model2::GameUser
