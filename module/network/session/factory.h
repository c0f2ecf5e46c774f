#pragma once
// The session factory: makes the sessions, keeps the live ones in order and ticks them, and owns
// the three session states.

#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "module/network/session.h"

namespace Network::Session {

// The property that holds the initial session key: four hexadecimal digits, the first key byte
// first. It must match the servers'.
constexpr const char* kKeyProperty = "session_key";
constexpr std::array<std::uint8_t, 2> kDefaultKey = {0x3A, 0x7C};

// The key every session starts from: the property's value, or the default when the property is
// absent or malformed (reported, without its value).
std::array<std::uint8_t, 2> InitialKey();
// The key a property value gives, by the same rule: the default for the empty text or a malformed
// one (reported, without its value).
std::array<std::uint8_t, 2> KeyFromText(const std::string& text);

class Factory final : public ISession::IFactory {
public:
    // Makes the states (Established, Connecting, Closed) and registers the instance.
    Factory();
    // Deletes the sessions still alive without closing them, then the states in the opposite
    // order of their making.
    ~Factory() override;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    ISession* Create() override;
    void Destroy(ISession* session) override;
    bool IsLive(const ISession* session) const override;

    // Ticks every live session in the order they were made; a session that closes during its
    // tick is gone before the next one is ticked.
    void TickAll();

private:
    std::list<ISession*> m_Sessions;
};

} // namespace Network::Session
