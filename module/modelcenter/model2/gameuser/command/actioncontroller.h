#pragma once
// The command controller of the local player: the queue (oldest first) and the current command.
// The newest ready command wins: older queued ones are deleted, newer ones keep waiting.

#include <list>
#include <memory>

#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/gameuser/command/icommand.h"

namespace Framework::ModelCenter::Model2::GameUser {

class IUserDirector;

class CActionController final : public IActionController {
public:
    // Registers the controller in the director, which owns it from then on.
    explicit CActionController(IUserDirector* director);
    // Deletes the current command, then every queued one.
    ~CActionController() override;
    CActionController(const CActionController&) = delete;
    CActionController& operator=(const CActionController&) = delete;

    void Stop() override;
    void Push(ICommand* command) override;
    void Update(std::uint32_t now) override;
    void Execute(ICommand* command) override;
    Command::CNormalAttack* TakeRememberedAttack() override;

    // The current command, or null.
    ICommand* GetCurrent() const { return m_pCurrent.get(); }
    // The number of queued commands.
    std::size_t GetQueued() const { return m_Queue.size(); }

private:
    IUserDirector* m_pDirector;
    std::unique_ptr<Command::CNormalAttack> m_pRemembered;
    std::unique_ptr<ICommand> m_pCurrent;
    std::list<std::unique_ptr<ICommand>> m_Queue;
};

} // namespace Framework::ModelCenter::Model2::GameUser
