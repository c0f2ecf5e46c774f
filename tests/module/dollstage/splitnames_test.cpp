// The names the split script knows a creature's numbers by, and what an unknown number prints.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module/dollstage/doll/human/splitnames.h"
#include "recording_kernel.h"

namespace SplitNamesTesting {

namespace Split = Framework::DollStage::Doll::Human::Split;

// One question to a name table. The call is wrapped in a function so that it runs inside the loop,
// once that row's kernel exists to record the print; the table text merely labels a failure.
struct NameCase {
    const char* table;
    std::function<std::string()> ask;
    std::string name;
    std::string printed; // empty: nothing printed
};

TEST(SplitNames, KnownAndUnknownValues)
{
    // An unknown number gives an empty name and a message, except for monsters, which fall back to
    // "twolimbs" and still print. The weapon rows include -1, which has a name, and 1027, which
    // has none although it lies between 1025 and 1037.
    const NameCase cases[] = {
        {"weapon", [] { return Split::WeaponClassName(1025); }, "sword", ""},
        {"weapon", [] { return Split::WeaponClassName(1024); }, "short_sword", ""},
        {"weapon", [] { return Split::WeaponClassName(1037); }, "wand", ""},
        {"weapon", [] { return Split::WeaponClassName(-1); }, "magic", ""},
        {"weapon", [] { return Split::WeaponClassName(1027); }, "", "Invalid weapon class"},
        {"monster", [] { return Split::MonsterTypeName(3); }, "insect", ""},
        {"monster", [] { return Split::MonsterTypeName(0); }, "twolimbs", "Invalid Monster Type"},
        {"monster", [] { return Split::MonsterTypeName(5); }, "twolimbs", "Invalid Monster Type"},
        {"direction", [] { return Split::AttackDirectionName(7); }, "downleft_upright", ""},
        {"direction", [] { return Split::AttackDirectionName(8); }, "", "Invalid Attack Dir"},
        {"attack", [] { return Split::AttackTypeName(1); }, "cut", ""},
        {"attack", [] { return Split::AttackTypeName(2); }, "", "Invalid Attack Type"},
        {"finish", [] { return Split::FinishTypeName(2); }, "enormous_finish", ""},
        {"finish", [] { return Split::FinishTypeName(0xFFFFFFFF); }, "", "Invalid Finish Type"},
    };
    for (const NameCase& c : cases) {
        // A new kernel per row, so its printed list holds the output of this one call and must
        // match exactly, including being empty.
        RecordingKernel kernel;
        EXPECT_EQ(c.ask(), c.name) << c.table;
        const std::vector<std::string> expected = c.printed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.printed};
        EXPECT_EQ(kernel.printed, expected) << c.table << " " << c.name;
    }
}

TEST(SplitNames, UnknownValueWithoutKernelStillAnswers)
{
    // No kernel is created here, so there is nowhere to print; the fallback names have to come
    // back all the same.
    EXPECT_EQ(Split::WeaponClassName(7), "");
    EXPECT_EQ(Split::MonsterTypeName(9), "twolimbs");
}

} // namespace SplitNamesTesting
