#include "module/dollstage/doll/human.h"

namespace Framework::DollStage::Doll::Human {

// The one place the hit-effect bodies are made. None of their kinds can be made yet, so a human
// body keeps its hit-effect settings and shows no hit effects.
std::unique_ptr<IEffectBody> CreateEffectBody(EffectBodyKind /*kind*/, IMainBody& /*owner*/) { return nullptr; }

} // namespace Framework::DollStage::Doll::Human
