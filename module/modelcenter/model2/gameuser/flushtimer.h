#pragma once
// The local player's timer: the flush request every 300000 ms, the party position notice every
// 1000 ms, and the death window when the player dies.

#include <cstdint>
#include <optional>

namespace Framework::System {
class IMessage;
}

namespace Framework::ModelCenter::Model2::GameUser {

class FlushTimer {
public:
    static constexpr std::uint32_t kFlushPeriod = 300000;
    static constexpr std::uint32_t kNotifyPeriod = 1000;

    // The last flush is at the server time.
    explicit FlushTimer(std::uint32_t now) : m_dwLastFlush(now) {}

    // The tick: a flush more than 300000 ms after the last sends the flush request and prints
    // "                  >>> Flush Data"; the party notice runs more than 1000 ms after the last
    // (the first tick sets the last notice time). Not taken. The player's death posts
    // the death window: taken. Anything else is not taken.
    bool OnMessage(Framework::System::IMessage* message);

private:
    void Flush(std::uint32_t now);

    std::uint32_t m_dwLastFlush;
    // There is one player at a time, so its timer keeps the last party notice.
    std::optional<std::uint32_t> m_LastNotify;
};

} // namespace Framework::ModelCenter::Model2::GameUser
