#pragma once
// The developer commands: one provider, made by the game scene for an account of that privilege (Create and
// Destroy in module/gamehandler/process.h). Until the tool is built there is none.

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// The chain's entry: what the provider's net handler takes.
class IDeveloper : public Common::MessageEntry<IDeveloper> {};

} // namespace Framework::GameHandler
