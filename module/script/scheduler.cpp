/*
 * Shares the main loop's passes among the script threads and gives out their console messages one
 * per Step. Start has to come first, since it creates the two lists the threads live in; OnMessage
 * then adds threads, and Step runs the front thread of the current list and moves or destroys it
 * by the kind of result. The cycle fields are shared by Step, Prepare and EndOfCycle and cleared
 * together by ResetCycle. FlushDestroyed must be called between passes: it also refills the step
 * budget, without which Step answers null once 1000 steps are spent.
 */
#include "module/script/scheduler.h"

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace {

const struct {
    const char* word;
    int arguments;
    const char* usage;
} kSchedulerWords[] = {
    {"set_property", 2, "set_property [key_word] [value]"},
    {"load_script", 1, "load_script [file_name]"},
    {"create_script", 2, "create_script [ID] [file_name]"},
    {"destroy_script", 1, "destroy_script [ID]"},
};

ICommandFilter* SchedulerFilter()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

CScriptScheduler::~CScriptScheduler()
{
    ICommandFilter* filter = SchedulerFilter();
    if (!m_bStarted || filter == nullptr)
        return;
    for (const auto& entry : kSchedulerWords)
        filter->Unregister(entry.word);
}

void CScriptScheduler::Start()
{
    if (m_bStarted)
        return;
    // CreateThread ignores a key that has no list, so a script can be loaded only after these two
    // calls.
    m_Threads.AddList(kRunning);
    m_Threads.AddList(kWaiting);
    ResetCycle();
    if (ICommandFilter* filter = SchedulerFilter()) {
        for (const auto& entry : kSchedulerWords)
            filter->Register(entry.word, entry.arguments, entry.usage);
    }
    m_bStarted = true;
}

// Also closes an open block and returns to the running list, so a caller that wants the waiting
// list sets it afterwards. The step count stays, as it belongs to the poll and not to the cycle.
void CScriptScheduler::ResetCycle()
{
    m_bReady = false;
    m_nBlock = 0;
    m_dwRunLength = 0;
    m_dwServed = 0;
    m_dwCycleSize = 0;
    m_nCurrentThread = -1;
    m_nCurrentList = kRunning;
}

void CScriptScheduler::FlushDestroyed()
{
    for (const std::int32_t id : m_DestroyQueue)
        m_Threads.DestroyThread(id);
    m_DestroyQueue.clear();
    m_dwStepsSincePoll = 0;
}

bool CScriptScheduler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message);
    if (command == nullptr)
        return false;
    const std::string& word = command->word;
    if (word == "set_property") {
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->GetPropertyManager()->SetValue(command->GetArg(0), command->GetArg(1));
        return true;
    }
    if (word == "load_script" || word == "create_script") {
        const bool console = word == "load_script";
        const std::int32_t id = console ? -1 : Util::ToInt(command->GetArg(0));
        // Does nothing when the id already has a thread; the file is then appended to that
        // thread's lines.
        m_Threads.CreateThread(id, kRunning);
        if (IScriptThread* thread = m_Threads.FindThread(id))
            thread->Load(command->GetArg(console ? 0 : 1));
        return true;
    }
    if (word == "destroy_script") {
        m_DestroyQueue.push_back(Util::ToInt(command->GetArg(0)));
        return true;
    }
    return false;
}

void CScriptScheduler::Prepare()
{
    if (m_bReady || !m_bStarted || m_Threads.IsEmpty())
        return;
    const IScriptProperty::ThreadList* running = m_Threads.GetList(kRunning);
    const IScriptProperty::ThreadList* waiting = m_Threads.GetList(kWaiting);
    if (running == nullptr || waiting == nullptr) {
        Platform::DebugTrap("pList != NULL");
        return;
    }
    // With list 1 empty and two threads waiting, the size becomes 2 while the current list stays
    // 1; Step then finds no front thread, switches to list 2 and returns null, and the next Step
    // serves the waiting threads.
    if (m_nCurrentList == kRunning && !running->empty()) {
        m_dwCycleSize = static_cast<std::uint32_t>(running->size());
    } else {
        m_dwCycleSize = static_cast<std::uint32_t>(waiting->size());
        if (m_dwCycleSize == 0) {
            ResetCycle();
            return;
        }
    }
    m_bReady = true;
}

Framework::System::IMessage* CScriptScheduler::Step()
{
    Prepare();
    if (!m_bReady)
        return nullptr;
    const std::uint32_t limit = m_nCurrentList == kRunning ? 3 : 1;
    // A command that reaches 3 clears the count, so it is inline lines that can leave it this
    // high, when the step bound cut the loop off.
    if (m_dwRunLength >= limit) {
        ResetCycle();
        return nullptr;
    }
    while (m_dwStepsSincePoll < kStepBound) {
        IScriptThread* thread = m_Threads.GetFirst(m_nCurrentList);
        if (thread == nullptr) {
            m_nCurrentList = m_nCurrentList == kRunning ? kWaiting : kRunning;
            return nullptr;
        }
        m_nCurrentThread = thread->GetId();
        ScriptStepResult result;
        Framework::System::IMessage* message = thread->Step(result);
        ++m_dwStepsSincePoll;
        const bool running = m_nCurrentList == kRunning;
        switch (result.kind) {
        case ScriptStepKind::NoLines:
        case ScriptStepKind::End:
            m_Threads.DestroyThread(m_nCurrentThread);
            ++m_dwServed;
            m_dwRunLength = 0;
            break;
        case ScriptStepKind::Wait:
            // From the waiting list this is a move onto itself, which puts the thread at the back.
            m_Threads.MoveToList(kWaiting, m_nCurrentList, m_nCurrentThread);
            ++m_dwServed;
            m_dwRunLength = 0;
            break;
        case ScriptStepKind::Command:
            if (!running) {
                // The wait held: the thread runs again from the next cycle on, but its command
                // goes out now.
                m_Threads.MoveToList(kRunning, kWaiting, m_nCurrentThread);
                ++m_dwServed;
                m_dwRunLength = 0;
            } else {
                if (m_nBlock == 0)
                    ++m_dwRunLength;
                // Three commands count 1, 2, 3 and the third sends the thread to the back. Inside
                // a block the count stands still, so the thread keeps the front.
                if (m_dwRunLength >= 3) {
                    m_Threads.MoveToBack(kRunning, m_nCurrentThread);
                    ++m_dwServed;
                    m_dwRunLength = 0;
                }
            }
            return message;
        case ScriptStepKind::Inline:
            if (!running) {
                m_Threads.MoveToList(kWaiting, kWaiting, m_nCurrentThread);
                ++m_dwServed;
                m_dwRunLength = 0;
            } else if (m_nBlock == 0) {
                // Counts without giving up the turn: after two inline lines the next command makes
                // 3 and rotates the thread.
                ++m_dwRunLength;
            }
            break;
        case ScriptStepKind::Block:
            m_nBlock = result.argument;
            if (m_nBlock == 0) {
                m_Threads.MoveToBack(m_nCurrentList, m_nCurrentThread);
                ++m_dwServed;
                m_dwRunLength = 0;
            }
            break;
        default: break;
        }

        if (!EndOfCycle())
            return nullptr;
    }
    return nullptr;
}

bool CScriptScheduler::EndOfCycle()
{
    if (m_dwServed < m_dwCycleSize)
        return true;
    if (m_nCurrentList != kRunning) {
        ResetCycle();
        return false;
    }
    ResetCycle();
    // Has to follow ResetCycle, which selects the running list. Prepare then counts the waiting
    // threads, including those that began to wait in this cycle; with none, m_bReady stays false
    // and the turn ends.
    m_nCurrentList = kWaiting;
    Prepare();
    return m_bReady;
}
