/*
 * Merges posted messages and those of four event sources into one stream, and routes messages back
 * to the sources. The input and network sources are singletons reached through ms_pInstance, which
 * lets a console word swap the network source at run time; the other two live in m_vecEvents.
 * ForEachSource hides this difference and fixes the order that Poll, OnMessage and Dequeue share.
 * Init and Shutdown are a pair guarded by m_bInit, and messages in a Queue belong to it until
 * popped.
 */
#include "module/controller/msgqueue.h"

#include "module/controller/event/input.h"
#include "module/controller/event/network.h"
#include "module/controller/event/script.h"
#include "module/controller/event/timer.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/analysis/network.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace Framework::Controller::MsgQueue {

namespace {

constexpr const char* kDebugNetwork = "debug_network";
constexpr const char* kNetworkAnalysis = "networkanalysis";
constexpr const char* kNetworkAnalysisSave = "networkanalysis_save";

using System::Support::Console::ICommand;
using Analysis = System::Support::Analysis::INetwork;

// Minimum and maximum are the same, so the word takes exactly count arguments.
ConsoleCommandEntry Entry(const char* word, std::uint8_t count, const char* usage)
{
    ConsoleCommandEntry entry;
    entry.name = word;
    entry.minimum = count;
    entry.maximum = count;
    entry.usage = usage;
    return entry;
}

} // namespace

void Queue::Push(System::IMessage* message)
{
    // A stored null would look like an empty queue to the callers of Pop and stop Clear too early.
    if (message != nullptr)
        m_Messages.push_back(message);
}

System::IMessage* Queue::Pop()
{
    if (m_Messages.empty())
        return nullptr;
    System::IMessage* message = m_Messages.front();
    m_Messages.pop_front();
    return message;
}

void Queue::Clear()
{
    while (System::IMessage* message = Pop())
        delete message;
}

Provider::Provider() { Init(); }

Provider::~Provider() { Shutdown(); }

void Provider::Init()
{
    if (m_bInit)
        return;
    m_bInit = true;
    new Event::Input::Provider();
    // The pointer is not kept: the constructor registers the instance, and Shutdown deletes it
    // through ms_pInstance.
    new Event::Network::Provider();

    auto script = std::make_unique<CScriptEventQueue>();
    // Taken before the move, which leaves the local pointer null.
    CScriptEventQueue& scriptSource = *script;
    m_vecEvents.push_back(std::move(script));
    scriptSource.Init();

    auto timer = std::make_unique<CTimerEventQueue>();
    CTimerEventQueue& timerSource = *timer;
    m_vecEvents.push_back(std::move(timer));
    timerSource.Init();

    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetMsgSink(this);

    if (ICommand::ms_pInstance != nullptr) {
        ICommand::ms_pInstance->Register(Entry(kDebugNetwork, 0, ""));
        ICommand::ms_pInstance->Register(Entry(kNetworkAnalysis, 1, "networkanalysis [interval]"));
        ICommand::ms_pInstance->Register(Entry(kNetworkAnalysisSave, 0, ""));
    }
}

void Provider::Shutdown()
{
    // The destructor calls this again after an explicit Shutdown; the second run ends here.
    if (!m_bInit)
        return;
    m_bInit = false;
    if (ICommand::ms_pInstance != nullptr) {
        ICommand::ms_pInstance->Unregister(kDebugNetwork);
        ICommand::ms_pInstance->Unregister(kNetworkAnalysis);
        ICommand::ms_pInstance->Unregister(kNetworkAnalysisSave);
    }
    // Nothing may be posted to a queue that is gone.
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetMsgSink(nullptr);
    m_vecEvents.clear();
    delete Event::IInput::ms_pInstance;
    delete Event::INetwork::ms_pInstance;
    m_Posted.Clear();
}

template <typename Visit>
bool Provider::ForEachSource(Visit visit) const
{
    if (Event::IInput::ms_pInstance != nullptr && visit(*Event::IInput::ms_pInstance))
        return true;
    if (Event::INetwork::ms_pInstance != nullptr && visit(*Event::INetwork::ms_pInstance))
        return true;
    for (const auto& source : m_vecEvents) {
        if (visit(*source))
            return true;
    }
    return false;
}

void Provider::Poll()
{
    ForEachSource([](IEvent& source) {
        source.Poll();
        // False keeps the walk going, so every source is polled.
        return false;
    });
}

bool Provider::OnMessage(System::IMessage* message)
{
    if (message->GetType() == CConsoleCommandMsg::kType) {
        const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message);
        // Commands with other words go on to the sources like any message.
        if (command != nullptr && OnConsoleWord(*command))
            return true;
    }
    return ForEachSource([message](IEvent& source) { return source.OnMessage(message); });
}

System::IMessage* Provider::Dequeue()
{
    if (System::IMessage* message = m_Posted.Pop())
        return message;
    System::IMessage* message = nullptr;
    ForEachSource([&message](IEvent& source) {
        message = source.Dequeue();
        // Stops at the first source that has a message, so the timer's tick comes out only when
        // the sources before it have none.
        return message != nullptr;
    });
    return message;
}

void Provider::Post(System::IMessage* message) { m_Posted.Push(message); }

bool Provider::OnConsoleWord(const CConsoleCommandMsg& command)
{
    if (command.word == kDebugNetwork) {
        Event::INetwork* network = Event::INetwork::ms_pInstance;
        // Replacing the source would drop its session and unread messages, so it must be idle.
        if (network == nullptr || network->IsIdle()) {
            // The old instance goes first, because its destructor clears the singleton pointer
            // that the new one sets.
            delete network;
            new Event::Network::Debug();
        } else if (IDriverKernel::ms_pInstance != nullptr) {
            IDriverKernel::ms_pInstance->PrintConsole("Cannot Change NetworkMode to DebugMode");
        }
        // The word counts as taken even when the change was refused.
        return true;
    }
    if (command.word == kNetworkAnalysis) {
        if (Analysis::ms_pInstance != nullptr)
            Analysis::ms_pInstance->SetInterval(static_cast<std::uint32_t>(Util::ToInt(command.GetArg(0))));
        return true;
    }
    if (command.word == kNetworkAnalysisSave) {
        if (Analysis::ms_pInstance != nullptr)
            Analysis::ms_pInstance->Save();
        return true;
    }
    return false;
}

} // namespace Framework::Controller::MsgQueue
