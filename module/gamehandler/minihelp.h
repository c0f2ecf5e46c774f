#pragma once
// The mini-help tips as the dispatch chain reaches them: the UI handler is a process-wide singleton
// made with the other game handlers; until the feature is made it is absent and the chain passes it
// by. The tips come from the tip table, cycled by a cursor.

#include <array>
#include <cstdint>
#include <string>

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class IMiniHelp {
public:
    class IUIHandler;

    // One tip: text category and code (text type 6), fade-in, display and fade-out times and the
    // wait before it shows (ms).
    using MiniHelpTip = std::array<std::uint16_t, 6>;
};

// The mini help's console words and tips.
class IMiniHelp::IUIHandler : public Common::MessageEntry<IMiniHelp::IUIHandler> {
public:
    // Posts the mini-help window's show message when hidden and marks it shown.
    virtual void Show() {}
    // Posts the hide message.
    virtual void Hide() {}
    virtual bool IsShown() const { return false; }
    // The tip at the cursor; at the end, the first one. Zeros without tips.
    virtual MiniHelpTip GetCurrent() { return {}; }
    // Moves the cursor to the first tip and answers it.
    virtual MiniHelpTip GetFirst() { return {}; }
    // Advances the cursor and answers that tip; past the last, the first.
    virtual MiniHelpTip GetNext() { return {}; }
    // The tip text (text type 6) of the category and code.
    virtual std::string GetText(std::uint16_t /*category*/, std::uint16_t /*code*/) const { return {}; }
};

} // namespace Framework::GameHandler
