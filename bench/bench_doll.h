#pragma once
// The doll of the doll registry's benchmarks: it counts what it is offered and takes what is
// addressed to it. It is made in a source of its own, so that neither side of a comparison can
// see through its virtual calls.

#include <cstdint>

#include "module/dollstage/doll.h"

// A new doll (owned by the caller) of the id and class.
Framework::DollStage::IDoll* MakeBenchDoll(std::uint32_t id, Framework::DollStage::DollClass dollClass);
