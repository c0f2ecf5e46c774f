#pragma once
// The NPC dialog feature (NPC menus, quest talks and teleport lists) as the dispatch chain reaches
// it: each member is a process-wide singleton made with the other game handlers; until the feature
// is built its members are absent and the chain passes them by.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class INPCDialog {
public:
    class ITeleportHandler;
    class IQuestHandler;
    class INPCHandler;
    class IUIHandler;
};

// The teleport packets.
class INPCDialog::ITeleportHandler : public Common::MessageEntry<INPCDialog::ITeleportHandler> {};
// The quest-talk packets.
class INPCDialog::IQuestHandler : public Common::MessageEntry<INPCDialog::IQuestHandler> {};
// The NPC-talk packets.
class INPCDialog::INPCHandler : public Common::MessageEntry<INPCDialog::INPCHandler> {};
// The dialog's console words.
class INPCDialog::IUIHandler : public Common::MessageEntry<INPCDialog::IUIHandler> {
public:
    // Closes the dialog with an NPC, when one is open.
    virtual void Close() = 0;
};

} // namespace Framework::GameHandler
