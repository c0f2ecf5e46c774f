/*
 * Decides which command of the local player runs. Push only queues; Update picks a ready command,
 * starts it and keeps updating it until it returns false. Execute starts a command that is not
 * ready at once, so that its Start can queue what has to come first.
 */
#include "module/modelcenter/model2/gameuser/command/actioncontroller.h"

#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/gameuser/userdirector.h"

namespace Framework::ModelCenter::Model2::GameUser {

CActionController::CActionController(IUserDirector* director) : m_pDirector(director)
{
    if (m_pDirector != nullptr)
        m_pDirector->SetActionController(this);
}

CActionController::~CActionController()
{
    m_pCurrent.reset();
    m_Queue.clear();
    m_pRemembered.reset();
}

void CActionController::Stop() { Push(Command::NullCommand::Create()); }

void CActionController::Push(ICommand* command)
{
    if (command != nullptr)
        m_Queue.emplace_back(command);
}

void CActionController::Update(std::uint32_t now)
{
    if (m_pCurrent == nullptr && m_Queue.empty())
        return;
    // With A, B, C queued and only B ready, A and B leave, B runs and C waits.
    for (auto chosen = m_Queue.rbegin(); chosen != m_Queue.rend(); ++chosen) {
        if (!(*chosen)->IsReady())
            continue;
        // The chosen one and every older one leave the queue; the chosen one becomes current.
        std::unique_ptr<ICommand> next = std::move(*chosen);
        // base() points one past the chosen entry, so its emptied slot is erased too.
        m_Queue.erase(m_Queue.begin(), chosen.base());
        m_pCurrent = std::move(next);
        // Commands that Start pushes wait for a later Update.
        m_pCurrent->Start();
        break;
    }
    if (m_pCurrent != nullptr && !m_pCurrent->Update(now))
        m_pCurrent.reset();
}

void CActionController::Execute(ICommand* command)
{
    if (command == nullptr)
        return;
    std::unique_ptr<ICommand> owned(command);
    // A copy is kept for TakeRememberedAttack; kinds other than these two leave it alone.
    if (owned->GetKind() == ICommand::kNormalAttack)
        m_pRemembered.reset(dynamic_cast<Command::CNormalAttack*>(owned.get()) != nullptr
                                ? static_cast<Command::CNormalAttack*>(owned.get())->Clone()
                                : nullptr);
    else if (owned->GetKind() == ICommand::kOrdinary)
        m_pRemembered.reset();
    if (owned->IsReady()) {
        m_Queue.push_back(std::move(owned));
        return;
    }
    // The command is deleted on return, so Start must queue a copy to go on.
    owned->Start();
}

Command::CNormalAttack* CActionController::TakeRememberedAttack() { return m_pRemembered.release(); }

} // namespace Framework::ModelCenter::Model2::GameUser
