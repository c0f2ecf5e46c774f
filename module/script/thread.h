#pragma once
// A client-script thread: one script's lines, run by its own parser; its command lines become
// console command messages that carry the thread's id.

#include <cstddef>
#include <cstdint>
#include <string>

#include "module/script/parser.h"

namespace Framework::System {
class IMessage;
}
class IPropertyManager;
class CConsoleCommandMsg;

class IScriptThread {
public:
    virtual ~IScriptThread() = default;
    // Gives the thread (and its parser) the id.
    virtual void Init(std::int32_t id) = 0;
    // Runs the thread to the next line that yields and fills the result. A command line that the
    // command filter takes is returned as its console command message (owned by the caller), its
    // source id the thread's id; every other result returns null.
    virtual Framework::System::IMessage* Step(ScriptStepResult& result) = 0;
    virtual std::int32_t GetId() const = 0;
    virtual void SetId(std::int32_t id) = 0;
    // Appends the lines of the script file; a file that cannot be loaded appends nothing and is
    // reported on the console.
    virtual void Load(const std::string& fileName) = 0;
};

class CScriptThread final : public IScriptThread {
public:
    // Conditions and the thread's own "set_property" lines use the property manager (may be null).
    explicit CScriptThread(IPropertyManager* properties);

    void Init(std::int32_t id) override;
    Framework::System::IMessage* Step(ScriptStepResult& result) override;
    std::int32_t GetId() const override { return m_nId; }
    void SetId(std::int32_t id) override { m_nId = id; }
    void Load(const std::string& fileName) override;

    // The keys that a "set_property" line of the -1 thread may not change: they say where files are
    // read and what the kernel runs on. Typed on the console the word reaches them all.
    static bool IsProtectedKey(const std::string& key);

private:
    // Sets the key in the thread's own property set, or in the global one for the -1 thread.
    void SetProperty(const std::string& key, const std::string& value);
    // Runs a "load_script" or "set_property" command on the thread itself (the file's lines go
    // after the line of the command); false for any other command, which the thread sends on.
    bool HandleInline(const CConsoleCommandMsg& command, std::size_t line);
    // Inserts the lines of the script file before the position.
    void InsertScript(const std::string& fileName, std::size_t position);

    std::int32_t m_nId = -1;
    IPropertyManager* m_pProperties;
    CScriptParser m_Parser;
    ScriptLines m_Lines;
};
