#pragma once
// The chat feature as the local player and the dispatch chain reach it: the chat window's lines.
// Each member is a process-wide singleton made with the other game handlers; until the feature is
// built its members are absent and the player goes without it.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IChat {
public:
    class IUIHandler;
    class INetHandler;
    // The kind of a system line.
    static constexpr std::uint32_t kSystemLine = 6;
};

class IChat::IUIHandler : public Framework::Common::Singleton<IChat::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Adds a line of the kind to the chat window.
    virtual void AddLine(std::uint32_t kind, const std::string& text) = 0;
    // The chain's entry: the chat's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
};

// The chat packets.
class IChat::INetHandler : public Common::MessageEntry<IChat::INetHandler> {};

} // namespace Framework::GameHandler
