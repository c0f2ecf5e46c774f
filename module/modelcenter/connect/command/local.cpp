/*
 * Carries out the connection flow's local steps: Start acts at once or begins a wait, and
 * OnMessage ends the wait on a tick, a packet or a notice. The outcome is kept in m_dwResult,
 * which stays kRunning while a step waits, with m_Error giving the reason when connecting fails.
 * Steps share the memento: Connect records the open connection there after the network confirms
 * it, and Disconnect clears its kind, which decides what a later Connect may do. Ticks are
 * answered with false even when they end a step, while the notices and packets a step acts on are
 * answered with true.
 */
#include "module/modelcenter/connect/command/local.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/producer/fadeproducer.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/window.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/map/list/iflyweight.h"
#include "module/uihandler/handler/common/testmanagewnd.h"
#include "module/uihandler/handler/credit/creditwnd.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "share/packet/catalogue.h"

namespace Model::Connect::State::Command {

namespace {

// The tick's fields when the message is a tick, else null.
const CTimeMsg* AsTick(const Framework::System::IMessage* message)
{
    return message != nullptr && message->GetType() == CTimeMsg::kType ? static_cast<const CTimeMsg*>(message)
                                                                         : nullptr;
}

// Whether the pool holds the key's unit loaded.
bool IsLoaded(const Framework::ResManager::ResourceKey& key)
{
    using Framework::ResManager::IResource;
    IResource::IResourcePool* pool = IResource::IResourcePool::ms_pInstance;
    const IResource* unit =
        pool != nullptr ? pool->Find({Framework::ResManager::NormalizeName(key.name), key.type}) : nullptr;
    // A missing pool, an unknown unit and a unit that is present but not loaded all give the same
    // answer, false.
    return unit != nullptr && unit->GetStock().bLoaded != 0;
}

} // namespace

bool ChangeState::Start(Memento& memento)
{
    Util::FormatDebug("    >> CHANGESTATECMD Start");
    memento.SetState(m_pState);
    m_dwResult = kDone;
    return true;
}

bool SelectScene::Start(Memento& memento)
{
    Util::FormatDebug("    >> SELECTSCENECMD - %s Start", m_strName.c_str());
    memento.SelectSceneByName(m_strName);
    m_dwResult = kDone;
    return true;
}

bool OpenMessage::Start(Memento& memento)
{
    // The memento gets a point in game time, not a duration: 3000 at game time 10000 becomes
    // 13000. Zero is passed through unchanged because it stands for no deadline.
    const std::uint32_t deadline = m_dwTime == 0 ? 0 : Clock::GameTime() + m_dwTime;
    memento.ShowMessage(Memento::Text(5, m_Message.wCode, m_Message.wDetail), deadline);
    m_dwResult = kDone;
    return true;
}

bool CloseMessage::Start(Memento& memento)
{
    memento.HideMessage();
    m_dwResult = kDone;
    return true;
}

bool Wait::Start(Memento&)
{
    // A zero wait ends here, without needing a tick.
    if (m_dwTime == 0) {
        m_dwResult = kDone;
        return true;
    }
    Util::FormatDebug("    >> WAIT Start");
    m_dwRemaining = m_dwTime;
    return false;
}

bool Wait::OnMessage(Framework::System::IMessage* message, Memento&)
{
    if (const CTimeMsg* tick = AsTick(message); tick != nullptr && m_dwResult == kRunning) {
        // The comparison comes before the subtraction so that the unsigned rest cannot wrap below
        // zero. With 250 to wait and ticks of 100 the rest goes 150, 50, and the third tick ends
        // the wait; the 50 overshot are dropped. An exact match also ends it.
        if (m_dwRemaining > tick->m_dwElapsed) {
            m_dwRemaining -= tick->m_dwElapsed;
        } else {
            m_dwRemaining = 0;
            m_dwResult = kDone;
        }
    }
    return false;
}

bool QuitProgram::Start(Memento&)
{
    Util::FormatDebug("    >> QUITPROGRAMCMD Start");
    Platform::PostQuitMessage(0);
    m_dwResult = kDone;
    return true;
}

bool StartPacketQueuing::Start(Memento& memento)
{
    memento.GetPacketQueue().On();
    m_dwResult = kDone;
    return true;
}

bool EndPacketQueuing::Start(Memento& memento)
{
    memento.GetPacketQueue().Off();
    m_dwResult = kDone;
    return true;
}

bool UnloadMapRes::Start(Memento&)
{
    using Framework::ResManager::IResource;
    // Without a pre-loader there is nothing to release, and the step still counts as done.
    if (IResource::IPreLoader::ms_pInstance != nullptr)
        IResource::IPreLoader::ms_pInstance->Clear();
    m_dwResult = kDone;
    return true;
}

bool PreloadMapRes::Start(Memento& memento)
{
    using Framework::ResManager::IResource;
    namespace MapList = Framework::Support::Map::List;
    const std::uint16_t map = memento.MapIndex();
    IResource::IPreLoader* preloader = IResource::IPreLoader::ms_pInstance;
    const MapList::IFlyweight* row = MapList::IFlyweight::IContainer::ms_pInstance != nullptr
                                         ? MapList::IFlyweight::IContainer::ms_pInstance->Find(map)
                                         : nullptr;
    // Either gap makes the step an empty one. m_strMap then stays empty, which also switches off
    // the check of the ground file at the end.
    m_bNothing = row == nullptr || preloader == nullptr;
    if (m_bNothing) {
        // Nothing to load: the first tick ends the command.
        Util::FormatDebug("Preload of map %u without a map-list row or a pre-loader %s(%d)", map, __FILE__, __LINE__);
    } else {
        // The queue is filled before GetTotal is read below, so that the window's total covers
        // this map's resources.
        Framework::ModelCenter::Model2::GameField::QueueMapResources(*row->Get());
        m_strMap = Framework::ModelCenter::Model2::GameField::MapFile(*row->Get());
    }
    auto& window = memento.GetLoadingWnd();
    window.SetMapImage(map);
    // Without a pre-loader the total is 1 rather than 0, and the first tick sets the progress to
    // that 1, a full bar.
    window.SetTotal(preloader != nullptr ? preloader->GetTotal() : 1);
    window.SetProgress(0);
    window.Show(true);
    return false;
}

bool PreloadMapRes::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    // Once the result has left kRunning, further ticks do no loading and leave the window alone.
    if (AsTick(message) == nullptr || m_dwResult != kRunning)
        return false;
    using Framework::ResManager::IResource;
    IResource::IPreLoader* preloader = IResource::IPreLoader::ms_pInstance;
    std::uint32_t progress = 0;
    // The pre-loader is looked up again on each tick; if it has gone since Start, loading counts
    // as finished, but the ground check below still applies.
    bool finished = m_bNothing || preloader == nullptr;
    if (!finished) {
        // Bounding the steps per tick lets the loading window advance between batches. The loop
        // stops early when Step reports the end, and progress keeps the value of the last step
        // made.
        for (std::uint32_t step = 0; step < kSteps && !finished; ++step)
            finished = preloader->Step(progress);
    }
    auto& window = memento.GetLoadingWnd();
    // A finished load shows the full total instead of the last reported progress, which also
    // covers the case where no step ran.
    window.SetProgress(finished ? window.GetTotal() : progress);
    if (!finished)
        return false;
    window.Show(false);
    // This result is provisional: the ground check below can still turn it into kFailed. It is set
    // before the box opens, so a tick delivered meanwhile would return at the top.
    m_dwResult = kDone;
    const Framework::ResManager::ResourceKey ground{m_strMap, Framework::ResManager::ResourceType::Map};
    // The end of the pre-loader's run is not taken as proof that the ground was loaded; the pool
    // is asked for the unit itself.
    if (!m_strMap.empty() && !IsLoaded(ground)) {
        // A world without its ground cannot be played: the player is told which file, and the
        // state leaves the road.
        const std::string text =
            "The map " + Framework::ResManager::LocateResource(ground) + " cannot be loaded, so the world cannot be entered.";
        Platform::MessageBox(text.c_str(), "Talmire");
        m_dwResult = kFailed;
    }
    return false;
}

bool Connect::Start(Memento& memento)
{
    // Kind, address and port must all match for the open connection to be reused. Despite the log
    // text this counts as success, and no network request is made.
    if (memento.m_eConnectKind == m_eKind && memento.m_dwAddress == m_dwAddress && memento.m_wPort == m_wPort) {
        Util::FormatDebug("    >> CONNECTCMD Start Fail");
        memento.Dump();
        m_dwResult = kDone;
        return false;
    }
    // Another connection is open and is not replaced here: a Disconnect step has to finish first,
    // since it is what sets the kind back to NONE.
    if (memento.m_eConnectKind != ConnectKind::NONE) {
        Util::FormatDebug("    >> CONNECTCMD Start Fail");
        memento.Dump();
        m_dwResult = kFailed;
        m_Error = {200, 2};
        return false;
    }
    Util::FormatDebug("    >> CONNECTCMD Start");
    // The time is taken before the request, so the limit covers the whole attempt. Without a
    // sender selector no request goes out and the limit ends the step.
    m_dwStartTime = Clock::GameTime();
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Connect(m_dwAddress, m_wPort);
    return false;
}

bool Connect::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (const CTimeMsg* tick = AsTick(message)) {
        // The unsigned difference holds across the clock's wrap: a start at 0xFFFFFF00 and a tick
        // at 0x100 give 512. Exactly 20000 is still within the limit; 20001 is not.
        if (m_dwResult == kRunning && tick->m_dwGameTime - m_dwStartTime > kTimeLimit) {
            m_dwResult = kTimedOut;
            m_Error = {300, 1};
        }
        return false;
    }
    if (message == nullptr || message->GetType() != Controller::Message::Network::ConnectResult::kType)
        return false;
    const auto* result = static_cast<const Controller::Message::Network::ConnectResult*>(message);
    if (result->m_nResult != Controller::Message::Network::ConnectResult::kConnected) {
        m_dwResult = kFailed;
        m_Error = {200, 2};
        memento.m_eConnectKind = ConnectKind::NONE;
        return true;
    }
    Util::FormatDebug("    >> CONNECTCMD End");
    m_dwResult = kDone;
    // The connection is recorded only now, after the network's confirmation, so a pending or
    // failed attempt never looks like an open one to a later Connect.
    memento.m_eConnectKind = m_eKind;
    memento.m_dwAddress = m_dwAddress;
    memento.m_wPort = m_wPort;
    return true;
}

bool Disconnect::Start(Memento& memento)
{
    // The kind is left as it is until the network reports the close, so a Connect started in
    // between still sees the old connection.
    if (memento.m_eConnectKind != ConnectKind::NONE) {
        Util::FormatDebug("    >> DISCONNECTCMD Start");
        if (CSenderSelector::ms_pInstance != nullptr)
            CSenderSelector::ms_pInstance->Disconnect();
    } else {
        Util::FormatDebug("    >> DISCONNECTCMD Start Fail");
        memento.Dump();
        // With nothing open no closing report is to be expected, so the step ends here instead of
        // waiting for one.
        m_dwResult = kDone;
    }
    return false;
}

bool Disconnect::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr || message->GetType() != Controller::Message::Network::Disconnected::kType)
        return false;
    Util::FormatDebug("    >> DISCONNECTCMD End");
    m_dwResult = kDone;
    // Address and port keep their old values; the kind alone tells whether a connection is open.
    memento.m_eConnectKind = ConnectKind::NONE;
    return true;
}

bool AdultDisplay::Start(Memento& memento)
{
    if (memento.m_byLoginFlag == 0)
        return true;
    // The connection message is hidden first, so that it does not stand beside the notice.
    memento.HideMessage();
    PostMessageToKernel(new Framework::GameHandler::Message::MsgBox::ShowRank18());
    m_dwStartTime = Clock::GameTime();
    return false;
}

bool AdultDisplay::OnMessage(Framework::System::IMessage* message, Memento&)
{
    // The limit is exceeded, not reached: with 3000 set, a tick 3000 after the start still waits
    // and one at 3001 ends it.
    if (const CTimeMsg* tick = AsTick(message); tick != nullptr && tick->m_dwGameTime - m_dwStartTime > m_dwTime)
        m_dwResult = kDone;
    return false;
}

// Constructor and destructor are defined here because the header only forward-declares the window
// class, and unique_ptr needs the complete type to delete it.
WaitEnter::WaitEnter() = default;
WaitEnter::~WaitEnter() = default;

bool WaitEnter::Start(Memento&)
{
    Util::FormatDebug("    >> WAITENTER Start");
    // The window stays hidden until the first position packet arrives, so a player who enters
    // without queuing never sees it.
    m_pWindow = std::make_unique<Framework::UIHandler::Handler::Common::TestManageWnd>();
    m_pWindow->Show(false);
    return false;
}

std::string WaitEnter::FormatPosition(const std::string& format, std::uint16_t position)
{
    return Util::FormatWithInteger(format, position);
}

bool WaitEnter::OnMessage(Framework::System::IMessage* message, Memento&)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case CReceivePacketMsg::kType: {
        const auto* received = static_cast<const CReceivePacketMsg*>(message);
        if (received->m_dwOpcode == ACTIONPACKETS::SN_Entered) {
            m_dwResult = kDone;
            return true;
        }
        if (received->m_dwOpcode != 0x04000008 || received->m_pPacket == nullptr)
            return false;
        std::uint16_t position = 0;
        // The position is the two bytes at offsets 16 and 17, so the packet needs at least 18. A
        // shorter one is logged and shown as position 0.
        if (Network::PacketHeader::GetLength(*received->m_pPacket) >= 18)
            position = Network::GetU16(*received->m_pPacket, 16);
        else
            Util::FormatDebug("Queue position packet too short %s(%d)", __FILE__, __LINE__);
        if (m_pWindow != nullptr) {
            m_pWindow->Show(true);
            m_pWindow->MoveTo(kX, kY);
            m_pWindow->SetText(FormatPosition(Memento::Text(0, 30, 29), position));
        }
        return true;
    }
    case CConsoleCommandMsg::kType:
        // Only the cancel word is taken; other console words pass on to the rest of the chain.
        if (static_cast<const CConsoleCommandMsg*>(message)->word != Memento::kCancelWait)
            return false;
        m_dwResult = kFailed;
        return true;
    // Hiding the window counts as giving up the queue, with the same result as the cancel word.
    case Framework::GameHandler::Message::TestManage::HideUI::kType:
        m_dwResult = kFailed;
        return true;
    default:
        return false;
    }
}

Logo::Logo() = default;
Logo::~Logo() = default;

bool Logo::Start(Memento&)
{
    m_dwResult = kRunning;
    // Producer and credit window are made once and kept if Start runs again, while the phase and
    // its start time are set anew.
    if (m_pProducer == nullptr) {
        Framework::DriverKernel::Table::OptionRecord options;
        if (Framework::DriverKernel::Table::IOptionTable::ms_pInstance != nullptr)
            options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance->GetCurrent();
        m_pProducer = std::make_unique<CFadeProducer>(static_cast<std::uint32_t>(options.width),
                                                      static_cast<std::uint32_t>(options.height), 1);
        m_pProducer->RunScript("Producer\\SceneFadeIn.txt", CFadeProducer::kFadeIn);
    }
    if (m_pCredit == nullptr)
        m_pCredit = std::make_unique<Framework::UIHandler::Handler::Credit::CreditWnd>("UI/Game2/ui_creditwnd.txt");
    m_dwPhase = 0;
    m_dwPhaseStart = Clock::GameTime();
    return false;
}

// The caller must have made sure that the producer exists, as it is used here without a test. The
// phase changes together with the script, because OnMessage reads the producer's mode by phase.
void Logo::FadeOut(std::uint32_t time)
{
    m_pProducer->RunScript("Producer\\SceneFadeOut.txt", CFadeProducer::kFadeOut);
    m_dwPhase = 1;
    m_dwPhaseStart = time;
}

bool Logo::OnMessage(Framework::System::IMessage* message, Memento&)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CKeyDownMsg::kType) {
        if (static_cast<const CKeyDownMsg*>(message)->m_dwKey != 27 || m_pProducer == nullptr)
            return false;
        FadeOut(Clock::GameTime());
        return true;
    }
    // The start menu's "play" while the credit shows: the flow is already on its way to the login,
    // so the choice ends the credit as Escape does instead of queuing a second one.
    if (message->GetType() == Model::Message::Scene::Game::kType) {
        // Only the showing phase starts a fade-out, so a repeated choice does not restart one
        // under way. The message is taken in every phase, which keeps it from queuing another
        // login.
        if (m_pProducer != nullptr && m_dwPhase == 0)
            FadeOut(Clock::GameTime());
        return true;
    }
    const CTimeMsg* tick = AsTick(message);
    // After phase 2 the producer is no longer updated, so the result is set once per fade-out.
    if (tick == nullptr || m_pProducer == nullptr || m_dwPhase == 2)
        return false;
    const std::uint32_t mode = m_pProducer->Update(tick->m_dwElapsed);
    // Both conditions must hold: the fade-in has ended and kShowTime has passed since Start. A
    // fade-in ending at 1200 ms is followed by a wait until 5000, while one ending at 6000 goes
    // straight to the fade-out, so the shown time includes the fade-in.
    if (mode == CFadeProducer::kFadeIn && m_dwPhase == 0 && tick->m_dwGameTime - m_dwPhaseStart >= kShowTime) {
        // The tick's own time becomes the start of the new phase, in the same clock that the
        // comparison above uses.
        FadeOut(tick->m_dwGameTime);
    } else if (mode == CFadeProducer::kFadeOut && m_dwPhase == 1) {
        m_dwPhase = 2;
        m_dwResult = kDone;
    }
    return false;
}

} // namespace Model::Connect::State::Command
