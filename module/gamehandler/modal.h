#pragma once
// The modal feature: the one pending yes/no question of the game and whether a message box is
// shown.

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// The pending question.
class IModal {
public:
    virtual ~IModal() = default;

    class IReference;
    class INetHandler;
    class IUIHandler;
};

// The trade and party invitations and the trade question.
class IModal::INetHandler : public Common::MessageEntry<IModal::INetHandler> {};
// The modal window logic; the chain offers it every message and it takes none.
class IModal::IUIHandler : public Common::MessageEntry<IModal::IUIHandler> {};

// The modal feature's state as the rest of the program reads it.
class IModal::IReference : public Framework::Common::Singleton<IModal::IReference> {
public:
    virtual ~IReference() = default;
    // True while a message box is shown.
    virtual bool IsBoxOpen() const = 0;
    // Set by the message-box window when a box opens, cleared when it closes.
    virtual void SetBoxOpen(bool open) = 0;
};

} // namespace Framework::GameHandler

namespace Framework::GameHandler::Modal {

class Reference final : public IModal::IReference {
public:
    // Registers the instance; no box is open.
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    bool IsBoxOpen() const override { return m_bBoxOpen; }
    void SetBoxOpen(bool open) override { m_bBoxOpen = open; }

private:
    bool m_bBoxOpen = false;
};

} // namespace Framework::GameHandler::Modal
