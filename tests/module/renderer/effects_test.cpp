// The effect set over the program's own effect files on the recording device: the loading order,
// the shared parameter numbering, the empty slot, resets, and the faults of files that do not fit
// the table.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"
#include "platform/effect_file.h"
#include "renderer_fixture.h"

namespace EffectSetTesting {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The device's name of a wrapper's effect ("effect3").
std::string NameOf(const EffectWrapper& wrapper)
{
    // The cast gives access to Name(), which the test takes from the recording device's own effect
    // class. The wrapper must hold an effect, so callers check GetEffect() for null first.
    return static_cast<const Platform::EffectCore*>(wrapper.GetEffect())->Name();
}

class EffectSetTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        // The files must be on disk before MakeCore, because the effects load while the core is
        // made. A test that needs a broken or missing file changes it after this and before its
        // own MakeCore.
        WriteEffects();
    }

    // Dereferences the core, so it may be called only after MakeCore.
    EffectManager& Effects() { return *core->GetEffects(); }
};

TEST_F(EffectSetTest, TheFilesLoadInTheirOrderAndEveryParameterBindsByName)
{
    MakeCore(Settings());
    EXPECT_THAT(boxes, IsEmpty()) << "every file is there and compiles";
    // The order the device made them in, by file name.
    std::map<std::string, std::string> fileOf;
    // Slot 0 holds nothing, so each walk over the slots starts at 1.
    for (std::uint32_t number = 1; number < EffectManager::kSlotCount; ++number) {
        const EffectWrapper* wrapper = Effects().GetEffect(number);
        ASSERT_NE(wrapper, nullptr) << number;
        ASSERT_NE(wrapper->GetEffect(), nullptr) << wrapper->GetFileName();
        ASSERT_NE(wrapper->GetDeclaration(), nullptr);
        // Keyed by the device's name, because a slot's number does not say when its effect was
        // made. The log gives the names in order of creation, and this map turns them back into
        // files.
        fileOf[NameOf(*wrapper)] = wrapper->GetFileName();
    }
    std::vector<std::string> order;
    // The name follows "= " in the logged call, so the substring starts two characters after the
    // match. A name that no wrapper has would add an empty string and fail the comparison below.
    for (const std::string& call : Render().CallsStartingWith("CreateEffect"))
        order.push_back(fileOf[call.substr(call.find("= ") + 2)]);
    EXPECT_THAT(order, ElementsAre("geometry.fx", "boneanimation.fx", "shadowobject.fx", "bloomeffect.fx",
                                   "bloomlow.fx", "glow.fx", "blurglow.fx", "billboard.fx", "geoenvwater.fx", "trace.fx",
                                   "skybox.fx", "itemmesh.fx", "tracemesh.fx", "obb.fx"));
    EXPECT_THAT(traps, IsEmpty());

    // Every number but 20 is bound in exactly one effect, under the name the effect has.
    std::set<std::uint32_t> bound;
    // The parameter numbers are shared by all effects, so a number bound in one effect must have a
    // zero handle in the others. The set spans the whole walk, and insert() reports false for a
    // number that an earlier effect has already bound.
    for (std::uint32_t number = 1; number < EffectManager::kSlotCount; ++number) {
        const EffectWrapper& wrapper = *Effects().GetEffect(number);
        for (std::uint32_t parameter = 0; parameter < EffectWrapper::kParameterCount; ++parameter) {
            const Platform::D3DXHANDLE handle = wrapper.GetHandle(parameter);
            if (handle == 0)
                continue;
            EXPECT_TRUE(bound.insert(parameter).second) << parameter;
            EXPECT_NE(wrapper.GetEffect()->GetParameterName(handle)[0], '\0');
        }
    }
    // The numbers run from 0 to 122, which makes 123, and 20 is bound nowhere, which leaves 122.
    EXPECT_EQ(bound.size(), 122u);
    EXPECT_EQ(bound.count(20), 0u);
    // One name under several numbers.
    const std::pair<std::uint32_t, std::uint32_t> aci[] = {{1, 3}, {2, 60}, {11, 96}, {10, 103}};
    // Each pair is an effect's slot and a parameter number. Since one number belongs to one
    // effect, the four effects that each declare "Aci" need four numbers for it.
    for (const auto& [effect, number] : aci) {
        const EffectWrapper& wrapper = *Effects().GetEffect(effect);
        EXPECT_STREQ(wrapper.GetEffect()->GetParameterName(wrapper.GetHandle(number)), "Aci");
    }
    const EffectWrapper& water = *Effects().GetEffect(kEffectGeoEnvWater);
    // A parameter can also be a member of a structure. It is bound, and named by the effect, with
    // its full path.
    EXPECT_STREQ(water.GetEffect()->GetParameterName(water.GetHandle(40)), "g_wave2.fST");
}

TEST_F(EffectSetTest, SlotZeroIsEmptyAndNumbersOutsideStopAtTheRangeError)
{
    MakeCore(Settings());
    EXPECT_EQ(Effects().GetEffect(0), nullptr);
    EXPECT_EQ(Effects().GetEffect(15), nullptr);
    EffectWrapper& geometry = *Effects().GetEffect(kEffectGeometry);
    // 123 is the first number past the table, whose last one is 122.
    geometry.SetFloat(123, 1.0f);
    EXPECT_EQ(geometry.GetHandle(200), 0u);
    geometry.BindParameter(123, "color");
    // The list holds the traps of the whole test, so it also shows that execution goes on after
    // each of them. GetHandle still returns 0 for a number outside.
    EXPECT_THAT(traps, ElementsAre("invalid vector<T> subscript", "invalid vector<T> subscript",
                                   "invalid vector<T> subscript", "invalid vector<T> subscript"));
}

TEST_F(EffectSetTest, TheSettersReachTheEffectByNumber)
{
    MakeCore(Settings());
    EffectWrapper& geometry = *Effects().GetEffect(kEffectGeometry);
    // Making the core logs calls too. They are dropped here so that the exact list below holds the
    // setters' calls alone.
    Render().calls.clear();
    geometry.SetFloat2(65, {2.0f, -0.5f});
    geometry.SetElementFloat3(68, 2, {1.0f, 2.0f, 3.0f});
    geometry.SetElementFloat(69, 5, 1.0f);  // no element 5: nothing
    Platform::Matrix matrix = Platform::MatrixTranslation(1.0f, 2.0f, 3.0f);
    geometry.SetMatrix(57, matrix);
    // Four setters give three calls, since the one for the absent element 5 never reaches the
    // effect. The device numbers effects as it makes them, and geometry.fx is loaded first, hence
    // "effect1".
    EXPECT_THAT(Render().calls, ElementsAre("SetFloatArray effect1 g_f2FogValue",
                                            "SetFloatArray effect1 PositionPointLight[2]", "SetMatrix effect1 viewProj"));
    // The log shows only which parameter was set, so the value is read back through the same
    // handle. Both floats are exact in binary and can be compared for equality.
    Platform::Vector2 fog;
    geometry.GetEffect()->GetValue(geometry.GetHandle(65), &fog, sizeof(fog));
    EXPECT_EQ(fog, (Platform::Vector2{2.0f, -0.5f}));
}

TEST_F(EffectSetTest, AResetKeepsEveryHandleAndLooksNothingUpAgain)
{
    MakeCore(Settings());
    // Zero handles are recorded as well, so a parameter that became bound or unbound during the
    // reset would also show as a difference.
    std::vector<Platform::D3DXHANDLE> before;
    for (std::uint32_t number = 1; number < EffectManager::kSlotCount; ++number) {
        for (std::uint32_t parameter = 0; parameter < EffectWrapper::kParameterCount; ++parameter)
            before.push_back(Effects().GetEffect(number)->GetHandle(parameter));
    }
    // The first frame meets the lost device in Present. The second one, with Present working
    // again, has to bring it back.
    Render().presentResult = Platform::D3DERR_DEVICELOST;
    core->Render();
    Render().presentResult = Platform::D3D_OK;
    Render().calls.clear();
    core->Render();  // recovers
    ASSERT_FALSE(core->GetDxMgr()->IsDeviceLost());
    // The log was cleared after the failed frame, so both notices come from the recovering one:
    // one of each for each of the 14 effects.
    EXPECT_EQ(Render().CallsStartingWith("OnLostDevice").size(), 14u);
    EXPECT_EQ(Render().CallsStartingWith("OnResetDevice").size(), 14u);
    EXPECT_THAT(Render().CallsStartingWith("CreateEffect"), IsEmpty());
    std::vector<Platform::D3DXHANDLE> after;
    for (std::uint32_t number = 1; number < EffectManager::kSlotCount; ++number) {
        for (std::uint32_t parameter = 0; parameter < EffectWrapper::kParameterCount; ++parameter)
            after.push_back(Effects().GetEffect(number)->GetHandle(parameter));
    }
    EXPECT_EQ(after, before);
}

TEST_F(EffectSetTest, AFileThatDoesNotCompileIsReportedOnceAndBindsNothing)
{
    Write("Shader/BoneAnimation.fx", "float4x4 modelViewProj\n");
    MakeCore(Settings());
    const EffectWrapper& bone = *Effects().GetEffect(kEffectBoneAnimation);
    EXPECT_EQ(bone.GetEffect(), nullptr);
    // The vertex declaration does not depend on the effect having compiled.
    EXPECT_NE(bone.GetDeclaration(), nullptr);
    EXPECT_EQ(bone.GetHandle(0), 0u);
    EXPECT_THAT(debugOutput, ElementsAre("boneanimation.fx: line 2: ';' expected\n"));
    // With no effect there is nothing to look names up in, so the check for missing names, which
    // the next test sets off, is not reached.
    EXPECT_THAT(traps, IsEmpty());
    // The player is told once which file draws nothing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], testing::HasSubstr("Data/Shader: BoneAnimation.fx. What they draw is not shown."));
    // Its setters do nothing; the others are whole.
    Effects().GetEffect(kEffectBoneAnimation)->SetFloat(4, 1.0f);
    // shadowobject.fx is loaded right after boneanimation.fx, so a bound handle here shows that
    // loading went on past the failure.
    EXPECT_NE(Effects().GetEffect(kEffectShadowObject)->GetHandle(77), 0u);
}

TEST_F(EffectSetTest, ANameMissingFromACompiledEffectStopsAtItsCheck)
{
    // This file compiles but declares a single parameter, so the effect exists and each other name
    // it should have fails its own lookup.
    Write("Shader/Glow.fx", "float4x4 modelViewProj;\ntechnique T { pass { vertex %{ %} fragment %{ %} } }\n");
    MakeCore(Settings());
    // "g_boneMatrix", "glowColor", "diffuseTex" and "baseColor" are missing.
    EXPECT_THAT(traps, ElementsAre("hConst != NULL", "hConst != NULL", "hConst != NULL", "hConst != NULL"));
    // 72 must be modelViewProj, the one parameter declared. A failed lookup leaves its own handle
    // at 0 and does not undo the ones that succeeded.
    EXPECT_NE(Effects().GetEffect(kEffectGlow)->GetHandle(72), 0u);
    EXPECT_EQ(Effects().GetEffect(kEffectGlow)->GetHandle(74), 0u);
}

TEST_F(EffectSetTest, MissingFilesLeaveTheirWrappersEmptyAndWithoutADeviceTheBloomIsNotLoaded)
{
    // SetUp has written these files, so they are removed before the core is made.
    std::filesystem::remove(root + "Shader/Obb.fx");
    std::filesystem::remove(root + "Shader/Glow.fx");
    MakeCore(Settings());
    EXPECT_EQ(Effects().GetEffect(kEffectObb)->GetEffect(), nullptr);
    EXPECT_THAT(traps, IsEmpty());
    // One box names both.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], testing::HasSubstr("Glow.fx"));
    EXPECT_THAT(boxes[0], testing::HasSubstr("Obb.fx"));

    // A second manager, loaded with no device at all. The slots can then be empty in two ways: the
    // bloom slots have no wrapper, while the geometry slot has a wrapper without an effect. Code
    // that may run without a device has to check both pointers.
    EffectManager withoutDevice;
    withoutDevice.Load(nullptr);
    EXPECT_EQ(withoutDevice.GetEffect(kEffectBloom), nullptr);
    EXPECT_EQ(withoutDevice.GetEffect(kEffectBloomLow), nullptr);
    ASSERT_NE(withoutDevice.GetEffect(kEffectGeometry), nullptr);
    EXPECT_EQ(withoutDevice.GetEffect(kEffectGeometry)->GetEffect(), nullptr);
}

} // namespace EffectSetTesting
