#include "module/system/time/time.h"

#include "platform/process.h"

namespace Framework::System::Time {

Provider::Provider() : m_rawStart(Platform::Milliseconds())
{
    Update();
    Register(this);
}

Provider::~Provider() { Unregister(); }

void Provider::SetServerTime(const TimeSync&) { Update(); }

void Provider::SetReference(const TimeSync&) {}

void Provider::Update()
{
    m_rawTime = Platform::Milliseconds();
    m_gameTime = m_rawTime - m_rawStart;
    m_serverTime = m_gameTime;
}

std::uint32_t Provider::GetLiveTime() const { return Platform::Milliseconds(); }

} // namespace Framework::System::Time
