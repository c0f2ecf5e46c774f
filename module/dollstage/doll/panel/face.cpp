/*
 * Enters a doll in the two registries that draw it and pick it, takes it out again, and fills in
 * the hit it reports.
 */
#include "module/dollstage/doll/panel/face.h"

#include "module/dollstage/message/inputmsg.h"

namespace Framework::DollStage::Doll::PanelFace {

void Attach(std::uint32_t id, Sketch::IRenderUnit* unit, Framework::Collision::IPanel* face)
{
    if (Sketch::CSketchBook* book = Sketch::CSketchBook::ms_pInstance)
        book->Register(id, unit, Sketch::kGroupAlways);
    if (Framework::Collision::Panel::IReference* panels = Framework::Collision::Panel::IReference::ms_pInstance)
        panels->Add(face);
}

void Detach(std::uint32_t id, Framework::Collision::IPanel* face)
{
    if (Sketch::CSketchBook* book = Sketch::CSketchBook::ms_pInstance)
        book->Unregister(id, Sketch::kGroupAlways);
    Framework::Collision::Panel::IReference* panels = Framework::Collision::Panel::IReference::ms_pInstance;
    // Another face may have been added under the same id since; comparing the pointer keeps this
    // call from removing that one.
    if (panels != nullptr && panels->Find(id) == face)
        panels->Remove(id);
}

void FillHit(std::uint32_t id, std::int32_t x, std::int32_t y, Framework::Collision::Hit& hit)
{
    // The point stays in screen pixels, so the hit carries no depth.
    hit.kind = static_cast<std::uint32_t>(MouseRecord::kPanel);
    hit.id = id;
    hit.point = {static_cast<float>(x), static_cast<float>(y), 0.0f};
}

} // namespace Framework::DollStage::Doll::PanelFace
