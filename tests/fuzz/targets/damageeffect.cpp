// The damage numbers' file: "Effect/damageeffect.csv" read by the doll factory as it is made, its
// tracks read over a run, then read again from the disk.

#include <cstdint>

#include "module/dollstage/doll/factory.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/damage_file.h"

namespace Fuzz::DamageEffect {

namespace {

// Reads every track over a run; true when one of them has keys.
bool ReadsTracks(const Framework::DollStage::DamageEffect& damage)
{
    float sum = 0.0f;
    for (std::int32_t t = 0; t < 1000; t += 111)
        sum += damage.alpha.Get(t, t) + damage.scale.Get(t, t) + damage.height.Get(t, t) + damage.move.Get(t, t);
    (void)sum;
    return !damage.alpha.GetSpans().empty() || !damage.scale.GetSpans().empty() || !damage.height.GetSpans().empty() ||
           !damage.move.GetSpans().empty();
}

} // namespace

bool Run(std::string_view input)
{
    WriteDataFiles(input, "Effect/damageeffect.csv");
    ResourceManager resources;
    Framework::DollStage::Doll::Factory::Provider factory;
    const bool read = ReadsTracks(factory.GetDamageTable());
    factory.RefreshDamage();
    ReadsTracks(factory.GetDamageTable());
    return read;
}

Seeds MakeSeeds() { return {std::string(DamageFile::kEightLines)}; }

} // namespace Fuzz::DamageEffect
