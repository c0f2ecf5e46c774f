#pragma once
// An effect instance of one unit played on the stage: the kernel that records what is posted, the
// doll registry with an owner doll standing at (10, 0, 0), the effect tables, the unit factory,
// the effect factory and the reference of instances, made in memory and taken down in order.

#include <cstdint>
#include <memory>

#include "effect_stage.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/effect/factory.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/reference.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/sketch.h"
#include "module/resmanager/resource/boneid.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace EffectStage {

class PlayedUnit {
public:
    static constexpr std::uint32_t kDoll = 0x40;
    static constexpr std::uint32_t kId = 0x77;
    static constexpr std::uint32_t kEffect = 0x00040001;
    static constexpr std::uint32_t kScene = 1;

    PlayedUnit()
    {
        owner = new OwnerDoll(kDoll);
        owner->world = Platform::MatrixTranslation(10.0f, 0.0f, 0.0f);
        dolls->Register(kDoll, owner);
    }
    ~PlayedUnit()
    {
        reference.reset();
        factory.reset();
        unitFactory.reset();
        units.reset();
        scenes.reset();
        dolls.reset();
        book.reset();
        boneIds.reset();
        kernel.reset();
        messages.reset();
    }

    // The instance (id kId on the owner doll) of one unit, number 1, of the record's type under
    // the control; the record is the test's.
    Framework::DollStage::Effect::Provider* Make(std::int32_t type, const EffectControl& control,
                                                 const Framework::ResManager::Resource::Units::EffectUnitRecord& record)
    {
        EffectUnitDesc& desc = units->Put("unit", type);
        desc.record = record;
        desc.record.unitType = type;
        scenes->Put(kEffect, kScene, {{1, "unit"}}, {control});
        factory->Register(kDoll, kId, kEffect);
        return dynamic_cast<Framework::DollStage::Effect::Provider*>(reference->Find(kId));
    }

    // The unit of number 1 of the instance as its class.
    template <typename Unit>
    Unit* UnitOf(const Framework::DollStage::Effect::Provider& instance) const
    {
        return dynamic_cast<Unit*>(instance.FindUnit(1u << 16));
    }

    void Tick(std::uint32_t dt, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            CTimeMsg tick(dt, 0, 0);
            reference->OnMessage(&tick);
        }
    }

    std::unique_ptr<Framework::System::Message::Allocator> messages =
        std::make_unique<Framework::System::Message::Allocator>();
    std::unique_ptr<RecordingKernel> kernel = std::make_unique<RecordingKernel>();
    std::unique_ptr<Framework::ResManager::Resource::BoneID> boneIds =
        std::make_unique<Framework::ResManager::Resource::BoneID>();
    std::unique_ptr<Framework::DollStage::Sketch::CSketchBook> book =
        std::make_unique<Framework::DollStage::Sketch::CSketchBook>();
    std::unique_ptr<Framework::DollStage::Doll::Reference::Provider> dolls =
        std::make_unique<Framework::DollStage::Doll::Reference::Provider>();
    std::unique_ptr<SceneTable> scenes = std::make_unique<SceneTable>();
    std::unique_ptr<UnitTable> units = std::make_unique<UnitTable>();
    std::unique_ptr<Framework::DollStage::Effect::Unit::Factory> unitFactory =
        std::make_unique<Framework::DollStage::Effect::Unit::Factory>();
    std::unique_ptr<Framework::DollStage::Effect::Factory> factory =
        std::make_unique<Framework::DollStage::Effect::Factory>();
    std::unique_ptr<Framework::DollStage::Effect::Reference> reference =
        std::make_unique<Framework::DollStage::Effect::Reference>();
    OwnerDoll* owner = nullptr; // held by the doll registry
};

} // namespace EffectStage
