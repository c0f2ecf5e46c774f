#pragma once
// The show, hide and shown test that the feature windows share: each feature's UI handler that the
// game's keys open and close derives from it.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// A feature window's show, hide and shown test.
class IWindowToggle {
public:
    virtual ~IWindowToggle() = default;
    virtual bool IsShown() const = 0;
    // Posts the feature's show message and marks the window shown.
    virtual void Show() = 0;
    // Posts the feature's hide message and marks the window hidden.
    virtual void Hide() = 0;
    // The chain's entry of the feature's UI handler: its console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
};

} // namespace Framework::GameHandler
