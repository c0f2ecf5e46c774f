/*
 * Keeps one switch for the whole process and, while it is on, passes a component's change on to
 * its creature's mediator; while it is off, nothing is passed.
 */
#include "share/logicobject/mediator/imediator.h"

#include "share/logicobject/icreature.h"

namespace Framework::Mediator {

namespace {

bool g_bSwitchedOn = false;

} // namespace

bool IsSwitchedOn() { return g_bSwitchedOn; }

void SwitchOn(bool on) { g_bSwitchedOn = on; }

bool Tell(const ICreature* creature, bool (IMediator::*change)())
{
    if (!IsSwitchedOn() || creature == nullptr)
        return false;
    IMediator* mediator = creature->GetMediator();
    return mediator != nullptr && (mediator->*change)();
}

} // namespace Framework::Mediator
