/*
 * Carries the program from start to exit with a few owned part pointers and one quit flag. Init
 * fills the pointers through the parts maker, Run repeats RunOnce until Pump raises the flag, and
 * the destructor hands everything back through the same maker. Messages go from the queue to
 * Dispatch, where the first handler to answer true ends the trip. Init has to come before Run,
 * because RunOnce skips null parts and would otherwise neither handle messages nor draw.
 */
#include "module/controller/process.h"

#include "framework/common/ownership.h"
#include "framework/services.h"
#include "module/controller/event/network.h"
#include "module/controller/msgqueue.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/modelcenter.h"
#include "module/renderer/viewcenter.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/sound/mssmgr.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "platform/dialog.h"

namespace Framework::Controller::Process {

using Framework::Common::DeleteAndClear;

namespace {

Provider::Parts g_programParts;

// The frame clock's live reading; 0 while no clock exists.
std::uint32_t LiveTime()
{
    return System::ITime::ms_pInstance != nullptr ? System::ITime::ms_pInstance->GetLiveTime() : 0;
}

} // namespace

IMsgQueue* Provider::Parts::CreateMsgQueue() { return new MsgQueue::Provider(); }

void Provider::Parts::StartResourceManager() { ResManager::Initialize(); }

// The leading :: selects the global function; without it the name would find this member and call
// itself without end.
IViewCenter* Provider::Parts::CreateViewCenter() { return ::CreateViewCenter(); }

void Provider::Parts::CreateBaseServices() { Framework::CreateServices(); }

IModelCenter* Provider::Parts::CreateModelCenter() { return ::Model::Center::CreateProvider(); }

IMssMgr* Provider::Parts::CreateSoundManager() { return new CMssMgr(); }

void Provider::Parts::StopResourceManager() { ResManager::Finalize(); }

void Provider::Parts::DestroyBaseServices() { Framework::DestroyServices(); }

// Only the maker is chosen here, and no part exists until Init. A maker passed in must outlive the
// provider, since the destructor calls it again.
Provider::Provider(Parts* parts) : m_pParts(parts != nullptr ? parts : &g_programParts) {}

Provider::~Provider()
{
    // Teardown runs before anything is deleted, so the view center, sound manager, queue and base
    // services are still there while the model center shuts down.
    if (m_pModelCenter != nullptr)
        m_pModelCenter->Teardown();
    DeleteAndClear(m_pModelCenter);
    DeleteAndClear(m_pViewCenter);
    DeleteAndClear(m_pSoundManager);
    m_pParts->StopResourceManager();
    DeleteAndClear(m_pMsgQueue);
    // The order is not the mirror of Init: the base services were made after the queue and the
    // view center, yet they outlive both.
    m_pParts->DestroyBaseServices();
}

void Provider::Init()
{
    m_pMsgQueue = m_pParts->CreateMsgQueue();
    m_pParts->StartResourceManager();
    m_pViewCenter = m_pParts->CreateViewCenter();
    m_pParts->CreateBaseServices();
    m_pModelCenter = m_pParts->CreateModelCenter();
    if (m_pModelCenter != nullptr)
        m_pModelCenter->Construct();
    m_pSoundManager = m_pParts->CreateSoundManager();
    if (m_pSoundManager != nullptr)
        m_pSoundManager->Init();
}

void Provider::Run()
{
    // A modal dialog runs passes of this loop until it is answered; a quit read meanwhile cancels
    // it, and the loop ends after the pass that opened it.
    Platform::LendDialogPump([this] {
        // A dialog opened by a handler re-enters RunOnce while the outer pass is still inside
        // Dispatch. The outer message has already left the queue, so the nested pass does not meet
        // it again.
        RunOnce();
        return !m_bQuit;
    });
    while (!m_bQuit) {
        const std::uint32_t start = LiveTime();
        RunOnce();
        // Unsigned subtraction stays right when the clock wraps: a start of 4294967000 and an end
        // of 200 give 496. Exactly 500 is not reported.
        const std::uint32_t elapsed = LiveTime() - start;
        if (elapsed > kCriticalPassTime) {
            Util::NullLog("Critical Perform : RunOnce()" + Util::Format(" [%u(%u)]", elapsed, kCriticalPassTime) +
                          Util::Format(" %s(%d)", __FILE__, __LINE__));
        }
    }
    // The lent function captures this provider, so it is withdrawn before Run returns; a later
    // dialog must not call into a finished loop.
    Platform::LendDialogPump({});
}

// The flag is raised here and never lowered, so a second Run on the same provider returns without
// making a pass.
void Provider::Pump()
{
    // Without a kernel there is no window and no way to learn of the quit message.
    if (IDriverKernel::ms_pInstance == nullptr || IDriverKernel::ms_pInstance->PumpMessages())
        m_bQuit = true;
}

void Provider::RunOnce()
{
    Pump();
    if (m_pMsgQueue != nullptr) {
        m_pMsgQueue->Poll();
        // The quit flag is not tested here: after a quit the rest of the queue is still handled
        // and the frame is still drawn.
        while (System::IMessage* message = m_pMsgQueue->Dequeue()) {
            // Window and network input is gathered before each message, not just once a pass, so a
            // long queue holds up neither.
            Pump();
            if (MsgQueue::Event::INetwork::ms_pInstance != nullptr)
                MsgQueue::Event::INetwork::ms_pInstance->Collect();
            Dispatch(message);
            // The message is deleted whether or not a handler took it, so no handler may keep the
            // pointer after OnMessage returns.
            delete message;
        }
    }
    // Drawing follows the drain, so the frame shows the state that this pass's messages left
    // behind.
    if (m_pViewCenter != nullptr)
        m_pViewCenter->RenderFrame();
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->GetIDFactory()->EndFrame();
}

void Provider::Dispatch(System::IMessage* message)
{
    if (m_pViewCenter != nullptr && m_pViewCenter->OnMessage(message))
        return;
    if (m_pMsgQueue != nullptr && m_pMsgQueue->OnMessage(message))
        return;
    if (m_pModelCenter != nullptr && m_pModelCenter->OnMessage(message))
        return;
    if (m_pSoundManager != nullptr && m_pSoundManager->OnMessage(message))
        return;
    using ResManager::IResource;
    // This is the end of the chain, so the answer is not needed; a message that nobody takes is
    // simply dropped by the caller.
    if (IResource::IHandler::ms_pInstance != nullptr)
        IResource::IHandler::ms_pInstance->OnMessage(message);
}

} // namespace Framework::Controller::Process
