#pragma once
// The doll handler: the dolls' message entry. It creates and destroys dolls, serves its console
// words and hands every other message to the doll registry.

#include "module/dollstage/doll.h"

class CConsoleCommandMsg;

namespace Framework::DollStage::Doll::Handler {

class Provider final : public IDoll::IHandler {
public:
    // Registers the console words "show_effectname" (1 argument), "reload_split" and
    // "refresh_damage" (none), then becomes the handler instance. "settracealone", which the game
    // model registers, is served too but not taken, so that the game model sees it as well; the
    // trace-alone switch starts on.
    Provider();
    // Clears the instance and unregisters the three words.
    ~Provider() override;

    // In order: while the trace-alone switch is off, a weapon trace whose switch byte is 1 is
    // dropped (taken); a create message has the registry make the doll (taken); a description
    // binding goes to the animation-description factory (taken); the handler's
    // console words but "settracealone" are taken; a destroy message has the registry destroy its doll (taken);
    // everything else is the registry's route.
    bool OnMessage(Framework::System::IMessage* message) override;

    bool IsTraceAlone() const { return m_bTraceAlone; }

private:
    // True when it took the word (one of its own but "settracealone").
    bool OnConsoleCommand(const CConsoleCommandMsg& command);

    bool m_bTraceAlone = true;
};

} // namespace Framework::DollStage::Doll::Handler
