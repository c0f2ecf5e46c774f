/*
 * Runs one script's lines and turns its command lines into messages. Step asks the parser for the
 * next yielding line, has the command filter parse it, and either carries it out on the thread or
 * returns it stamped with the thread's id. Load and an inline "load_script" both end in
 * InsertScript, which changes the m_Lines that the parser reads at the next step.
 */
#include "module/script/thread.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"

namespace {

void PrintOnConsole(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(text);
}

} // namespace

CScriptThread::CScriptThread(IPropertyManager* properties) : m_pProperties(properties), m_Parser(properties) {}

// The two ids must agree: SetProperty writes by m_nId, while conditions read by the parser's own
// copy.
void CScriptThread::Init(std::int32_t id)
{
    m_nId = id;
    m_Parser.SetId(id);
}

bool CScriptThread::IsProtectedKey(const std::string& key)
{
    for (const char* protectedKey : {"BinaryPath", "RealDataPath", "DataPath", "PackIO", "WindowHandle"}) {
        if (key == protectedKey)
            return true;
    }
    return key.starts_with("path_");
}

Framework::System::IMessage* CScriptThread::Step(ScriptStepResult& result)
{
    result = m_Parser.Step(m_Lines);
    if (result.kind != ScriptStepKind::Command || IDriverKernel::ms_pInstance == nullptr)
        return nullptr;
    ICommandFilter* filter = IDriverKernel::ms_pInstance->GetCommandFilter();
    const auto line = static_cast<std::size_t>(result.line);
    // When the filter yields no command, the kind stays Command, so the scheduler still counts the
    // line towards the thread's turn.
    std::unique_ptr<CConsoleCommandMsg> command(filter != nullptr ? filter->Parse(m_Lines[line].text) : nullptr);
    if (command == nullptr)
        return nullptr;
    if (HandleInline(*command, line)) {
        // The changed kind keeps the scheduler stepping, where a Command would make it return. The
        // parsed command is freed here.
        result.kind = ScriptStepKind::Inline;
        return nullptr;
    }
    command->m_nSender = m_nId;
    return command.release();
}

bool CScriptThread::HandleInline(const CConsoleCommandMsg& command, std::size_t line)
{
    if (command.word == "load_script") {
        // The file runs next: its lines go right after this one.
        InsertScript(command.GetArg(0), line + 1);
        return true;
    }
    if (command.word == "set_property") {
        SetProperty(command.GetArg(0), command.GetArg(1));
        return true;
    }
    return false;
}

void CScriptThread::SetProperty(const std::string& key, const std::string& value)
{
    if (m_pProperties == nullptr)
        return;
    // A numbered thread writes to its own set, so the protected keys matter only for -1, which
    // writes to the global one.
    if (m_nId != -1)
        m_pProperties->SetOf(static_cast<std::uint32_t>(m_nId), key, value);
    else if (IsProtectedKey(key))
        PrintOnConsole("set_property: a script may not change " + key);
    else
        m_pProperties->SetValue(key, value);
}

void CScriptThread::Load(const std::string& fileName) { InsertScript(fileName, m_Lines.size()); }

void CScriptThread::InsertScript(const std::string& fileName, std::size_t position)
{
    using Framework::ResManager::IResource;
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(fileName);
    if (script == nullptr) {
        PrintOnConsole("Cannot load the script " + fileName);
        return;
    }
    const std::vector<std::string>& texts = script->GetLines();
    ScriptLines lines = MakeScriptLines(texts);
    m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_Lines.size())),
                   std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    // Comes last because texts refers to the script's own lines, which must live until they are
    // copied.
    IResource::IRepository::ms_pInstance->Release(script);
}
