#include "recording_kernel.h"

#include "module/system/message/message.h"

RecordingKernel::RecordingKernel()
{
    if (Framework::System::IMessage::IAllocator::ms_pInstance == nullptr)
        m_pPool = std::make_unique<Framework::System::Message::Allocator>();
}

RecordingKernel::~RecordingKernel() { Clear(); }

void RecordingKernel::Clear()
{
    for (Framework::System::IMessage* message : posted)
        delete message;
    posted.clear();
    consoleLines.clear();
    commands.clear();
    logLines.clear();
}

std::vector<std::uint32_t> RecordingKernel::PostedTypes() const
{
    std::vector<std::uint32_t> types;
    for (const Framework::System::IMessage* message : posted)
        types.push_back(message->GetType());
    return types;
}

void RecordingKernel::Commands::Register(const std::string& word, int minimum, int maximum, const std::string&)
{
    m_log.push_back("register " + word + " " + std::to_string(minimum) + " " + std::to_string(maximum));
}

void RecordingKernel::Commands::Register(const std::string& word, int count, const std::string& usage)
{
    Register(word, count, count, usage);
}

void RecordingKernel::Commands::Register(const std::string& word, int count) { Register(word, count, count, {}); }

void RecordingKernel::Commands::Unregister(const std::string& word) { m_log.push_back("unregister " + word); }

void RecordingKernel::LogLines::Log(int level, const std::string& text)
{
    m_lines.push_back(std::to_string(level) + ": " + text);
}
