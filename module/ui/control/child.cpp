/*
 * Makes and removes child controls at run time, posts panel effects, and drives the cool-time
 * overlay. A child is a composite, which holds place and state, paired with a control, which holds
 * behaviour; CreateChild binds the two to each other and hangs the composite under a parent.
 * DestroyChild undoes this. The overlay functions build on the same path: CreateCoolTimePanel
 * makes a panel child, ShowCoolTimeFraction swaps its still picture, and PlayCoolTimeScene posts
 * an effect to the driver kernel by composite id.
 */
#include "module/ui/control/child.h"

#include <string>

#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "module/ui/control/panel.h"
#include "platform/debug.h"
#include "share/packet/truncate.h"

namespace Framework::UI::Control {

namespace {

// The pictures of the cool-time overlay: one per 36th of the cool-down, 35 the last.
constexpr std::int32_t kCoolTimeSteps = 36;
constexpr std::int32_t kCoolTimeFull = 35;
constexpr std::int32_t kCoolTimeScene = 10;

// Looked up at each use, so it follows the image table even if the table was absent at first.
std::int32_t CoolTimeImageId() { return ImageIdOf("cooltime"); }

} // namespace

Child CreateChild(IControl::IComposite* parent, std::int32_t type, const ControlDesc& desc, const TitleInfo* title,
                  const ControlProperty* property)
{
    IControl::IFactory* factory = IControl::IFactory::ms_pInstance;
    if (factory == nullptr || parent == nullptr)
        return {};
    IControl::IComposite* composite = factory->CreateComposite();
    if (composite == nullptr)
        return {};
    IControl* control = factory->CreateControl(type);
    // The composite must be created before it is attached, because attaching sets its parent and
    // Provider::SetParent refuses a composite that is not created. A failed attach leaves the
    // composite out of the parent's child list, so both halves can be destroyed here without a
    // stale pointer remaining.
    if (control == nullptr || !composite->Create(desc) || !AttachComposite(parent, composite)) {
        factory->DestroyControl(control);
        factory->DestroyComposite(composite);
        return {};
    }
    // The control learns its composite before Create and ApplyProperty run.
    // ComboBox::ApplyProperty, for one, builds its own children under that composite and builds
    // none without it.
    control->SetComposite(composite);
    control->Create(desc.name, {});
    if (title != nullptr)
        control->SetTitle(*title);
    // Provider::SetControl pushes the composite's current state into the control at once, so the
    // control is created and titled first.
    composite->SetControl(control);
    if (property != nullptr)
        control->ApplyProperty(*property);
    return {composite, control};
}

std::int32_t ImageIdOf(const char* name)
{
    auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
    return names != nullptr ? static_cast<std::int32_t>(names->GetOrAddId(name)) : 0;
}

IControl::IComposite* FindChildOfType(const IControl::IComposite* owner, const std::string& name, std::int32_t type)
{
    IControl::IComposite* child = owner != nullptr ? owner->FindByName(name) : nullptr;
    if (child == nullptr) {
        Util::FormatDebug("%s is missing", name.c_str());
        return nullptr;
    }
    if (child->GetControl() == nullptr || child->GetControl()->GetType() != type) {
        Util::FormatDebug("%s is not a control of type %d", name.c_str(), type);
        return nullptr;
    }
    return child;
}

void DestroyChild(IControl::IComposite* child)
{
    if (child == nullptr)
        return;
    // Unhooking comes before destruction so that the parent's child list never holds a destroyed
    // composite.
    if (IControl::IComposite* parent = child->GetParent()) {
        parent->RemoveChild(child);
        child->SetParent(nullptr);
    }
    if (IControl::IFactory* factory = IControl::IFactory::ms_pInstance)
        factory->DestroyComposite(child);
    else
        delete child;
}

void PostPanelEffect(const IControl::IComposite* composite, std::int32_t scene, std::int32_t duration,
                     std::int32_t start, std::uint8_t loops, bool on, std::int32_t modelKey)
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    if (kernel == nullptr || composite == nullptr)
        return;
    // Every field is filled in before PostMsg, and the message is not touched after it has been
    // handed over. It addresses the panel by composite id, not by pointer.
    auto* effect = new Framework::DollStage::Message::Panel::Effect(static_cast<std::uint32_t>(composite->GetId()));
    effect->m_nScene = scene;
    effect->m_nModelKey = modelKey;
    effect->m_nDuration = duration;
    effect->m_nStartTime = start;
    effect->m_byLoops = loops;
    effect->m_byOn = on ? 1 : 0;
    kernel->PostMsg(effect);
}

IControl::IComposite* CreateCoolTimePanel(IControl::IComposite* parent, std::int32_t width, std::int32_t height)
{
    ControlDesc desc;
    desc.visible = true;
    desc.enabled = true;
    desc.border = true;
    desc.layer = 100;
    desc.rect = {0, 0, width, height};
    desc.horizontalAlign = kAlignNear;
    desc.verticalAlign = kAlignNear;
    desc.name = "pan_cooltime";
    const Child child = CreateChild(parent, IControl::kPanel, desc);
    if (child.composite == nullptr)
        return nullptr;
    // The overlay starts on the last picture, so a later ShowCoolTimeFraction that also works out
    // at 35 changes nothing.
    if (auto* panel = dynamic_cast<Panel*>(child.control))
        panel->SetImage({0xFFFFFFu, CoolTimeImageId(), kCoolTimeFull});
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PostMsg(new Framework::DollStage::Message::Panel::Intersect(
            static_cast<std::uint32_t>(child.composite->GetId()), false));
    return child.composite;
}

void ShowCoolTimeFraction(IControl::IComposite* overlay, float fraction)
{
    if (overlay == nullptr)
        return;
    auto* panel = dynamic_cast<Panel*>(overlay->GetControl());
    if (panel == nullptr) {
        Platform::DebugTrap("pPanel != NULL");
        return;
    }
    // The pictures count the part already elapsed, hence 1 - fraction. A fraction of 1 gives
    // picture 0, 0.5 gives 18, and 0.02 gives 35.28, truncated to 35.
    const std::int32_t index = Packet::TruncateToInt32((1.0f - fraction) * static_cast<float>(kCoolTimeSteps));
    if (index == panel->GetImage().index)
        return;
    panel->SetImage({index == kCoolTimeFull ? 0xFFFFFFu : 0u, CoolTimeImageId(), index});
}

// The effect keeps its full length and is entered part-way: with total 10000 and elapsed 4000 it
// is posted with duration 10000 and start 4000.
void PlayCoolTimeScene(const IControl::IComposite* overlay, std::int32_t elapsed, std::int32_t total)
{
    PostPanelEffect(overlay, kCoolTimeScene, total, elapsed, 1, true);
}

} // namespace Framework::UI::Control
