/*
 * Runs two periodic jobs from the server time carried by tick messages and answers the player's
 * death with the death window. CGameUser forwards ticks and the messages it does not handle
 * itself. Both jobs compare elapsed time with a period and restart from the current tick, so a
 * long gap causes one run, not several.
 */
#include "module/modelcenter/model2/gameuser/flushtimer.h"

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/gameuser/packetsender.h"
#include "module/modelcenter/model2/message/usermsg.h"

namespace Framework::ModelCenter::Model2::GameUser {

bool FlushTimer::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        Flush(static_cast<const CTimeMsg*>(message)->m_dwServerTime);
        return false;
    }
    if (message->GetType() == CUserPCDeadMsg::kType) {
        Actor::PC::Post(new Framework::GameHandler::Message::DeathWnd::ShowUI());
        return true;
    }
    return false;
}

void FlushTimer::Flush(std::uint32_t now)
{
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The comparison is strict, so exactly 300000 ms does not flush yet. A time earlier than the
    // last flush wraps to a huge difference and flushes at once.
    if (now - m_dwLastFlush > kFlushPeriod) {
        CPacketSender::SendFlush();
        m_dwLastFlush = now;
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->PrintConsole("                  >>> Flush Data");
    }
    // An empty optional marks the first tick, since 0 is a valid time. With a first tick at 5000,
    // the notice runs at 6001 at the earliest.
    if (!m_LastNotify)
        m_LastNotify = now;
    if (now - *m_LastNotify > kNotifyPeriod) {
        if (Framework::GameHandler::IParty::ICommand::ms_pInstance != nullptr)
            Framework::GameHandler::IParty::ICommand::ms_pInstance->Execute();
        // The time moves on even without a party handler, so a skipped notice is not made up
        // later.
        m_LastNotify = now;
    }
}

} // namespace Framework::ModelCenter::Model2::GameUser
