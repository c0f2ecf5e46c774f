/*
 * Builds and updates the two party controls, whose children are clones of a template's children.
 * CopyLayout names each clone after the control plus a suffix, and later updates look the child up
 * again by that name, so no pointer to a child is kept here. ApplyProperty hands a slot its member
 * and runs Refresh, which spreads the texts, colours and hit points over the children, while
 * ShowState picks the slot's own picture. Presses on the slot or its descendants leave as event 1.
 * Values set before CopyLayout find no children and have to be set again after it.
 */
#include "module/ui/control/party.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/child.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "platform/debug.h"

namespace Framework::UI::Control {

namespace {

// The slot's children, in the order CopyLayout clones them.
struct SlotChild {
    const char* suffix;
    std::int32_t kind;
};
// Each suffix is added both to the template's name and to the slot's, so it has to match the
// layout's child names and the literals used in Refresh.
constexpr SlotChild kSlotChildren[] = {
    {"_classtype_panel", IControl::kPanel}, {"_level_panel", IControl::kPanel},
    {"_pcname_panel", IControl::kPanel},    {"_mapname_panel", IControl::kPanel},
    {"_forceleave_btn", IControl::kButton}, {"_hp_processbar", IControl::kProcessBar},
};
constexpr const char* kClassPanel = "_classtype_panel";
constexpr const char* kForceLeave = "_forceleave_btn";
constexpr SlotChild kStateChildren[] = {
    {"_bg", IControl::kPanel},    {"_pcname", IControl::kPanel},     {"_level", IControl::kPanel},
    {"_class", IControl::kPanel}, {"_hp", IControl::kProcessBar},
};

// The slot's looks by image state.
constexpr std::int32_t kSlotNormal = 0;
constexpr std::int32_t kSlotOver = 1;
constexpr std::int32_t kSlotSelected = 2;
// The press parameters of the slot's event 1.
constexpr std::int32_t kPressForceLeave = 5;
constexpr std::int32_t kPressSlot = 7;

// The panel of the composite (found by kind), or null.
template <typename Control>
Control* ControlOf(IControl::IComposite* composite)
{
    // The cast is unchecked: it relies on the caller having looked the composite up with the kind
    // that belongs to Control.
    return composite != nullptr ? static_cast<Control*>(composite->GetControl()) : nullptr;
}

// Creates the back end and its panel as every control, keeping the control's own state.
bool CreateKeepingState(IControl& control, ControlState& state, const std::string& name, const DrawOptions& options)
{
    // Taken before the base create and put back only when that succeeds, so whatever the call
    // writes into the state is undone.
    const ControlState kept = state;
    // The qualified call skips virtual dispatch; a plain Create would come back to the control's
    // own override and recurse.
    if (!control.IControl::Create(name, options))
        return false;
    state = kept;
    return true;
}

} // namespace

IControl::IComposite* CloneChild(IControl::IComposite* owner, const std::string& destination, std::int32_t kind,
                                 const std::string& source, const IControl::IComposite* templ, const ImageInfo* image)
{
    IControl::IComposite* from = FindChildOfType(templ, source, kind);
    if (from == nullptr || owner == nullptr)
        return nullptr;
    // A copy with only the name changed, so the clone keeps the rest of the source's desc.
    ControlDesc desc = from->GetDesc();
    desc.name = destination;
    ControlProperty property;
    TitleInfo title;
    // Stays null for buttons and bars; only a panel passes a title on.
    const TitleInfo* titled = nullptr;
    switch (kind) {
    case IControl::kPanel: {
        const auto* panel = static_cast<const Panel*>(from->GetControl());
        property.panel = panel->GetSettings();
        property.image = panel->GetImage();
        title = panel->GetTitle();
        titled = &title;
        break;
    }
    case IControl::kButton: {
        const auto* button = static_cast<const Button*>(from->GetControl());
        property.button = button->GetProperty();
        property.image = button->GetImage();
        break;
    }
    // Every kind other than a panel or a button is read as a ProcessBar, so a further kind needs
    // its own case before it can be cloned.
    default: {
        const auto* bar = static_cast<const ProcessBar*>(from->GetControl());
        property.processBar.maxSize = bar->GetMaxSize();
        property.image = bar->GetImage();
        break;
    }
    }
    // Comes after the switch so that the given picture wins over the one copied from the source.
    if (image != nullptr)
        property.image = *image;
    return CreateChild(owner, kind, desc, titled, &property).composite;
}

// Closing has to happen here: once the base destructor runs, a virtual call no longer reaches this
// class and the class pictures are gone.
SlotCtrl::~SlotCtrl()
{
    if (m_bCreated)
        SlotCtrl::Close();
}

bool SlotCtrl::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pComposite == nullptr || message->GetType() != CMouseEventMsg::kType)
        return false;
    // The target is passed on unfiltered, because presses on descendants count too and an enter on
    // something else is what ends the hover look.
    const auto* event = static_cast<const CMouseEventMsg*>(message);
    if (event->m_dwKind == 1)
        return OnPress(event->GetTarget());
    if (event->m_dwKind == CMouseEventMsg::kEnter)
        OnHover(event->GetTarget());
    return false;
}

void SlotCtrl::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

bool SlotCtrl::Create(const std::string& name, const DrawOptions& options)
{
    return CreateKeepingState(*this, m_State, name, options);
}

bool SlotCtrl::Close()
{
    m_ClassImages.clear();
    return PictureControl::Close();
}

void SlotCtrl::ApplyProperty(const ControlProperty& property)
{
    m_Member = property.slot.member;
    // insert keeps keys that are already there, so where the member and the slot block both have a
    // picture for state 2, the member's stays.
    m_Member.images.insert(property.slot.images.begin(), property.slot.images.end());
    const auto image = m_Member.images.find(kSlotNormal);
    if (image != m_Member.images.end())
        m_Image = image->second;
    else
        m_Image.color = 0;
    Refresh(m_Member.empty);
    // Refresh pushes the state only when it finds a picture for the look; this push covers the
    // case where it finds none.
    Update(m_State);
}

void SlotCtrl::AddClassImage(std::uint32_t classType, const ImageInfo& image) { m_ClassImages.emplace(classType, image); }

// The pointer leads into the map and is good only until Close empties it.
const ImageInfo* SlotCtrl::FindClassImage(std::uint32_t classType) const
{
    const auto found = m_ClassImages.find(classType);
    return found != m_ClassImages.end() ? &found->second : nullptr;
}

void SlotCtrl::CopyLayout(const SlotCtrl* templ, const PartyMemberInfo* member)
{
    if (templ == nullptr || member == nullptr) {
        Platform::DebugTrap("i_pBaseCtrl && i_pPCInfo");
        return;
    }
    for (const SlotChild& child : kSlotChildren) {
        // Made into a string to compare the text; two equal literals need not share an address.
        const bool classPanel = std::string(child.suffix) == kClassPanel;
        // With a slot "s1" and a template "base", "base_level_panel" becomes "s1_level_panel".
        // When the template has no picture for the class, the null leaves the panel with the
        // template's own.
        CloneChild(m_pComposite, m_strName + child.suffix, child.kind, templ->GetName() + child.suffix,
                   templ->GetComposite(), classPanel ? templ->FindClassImage(member->classType) : nullptr);
    }
}

SlotCtrl::IComposite* SlotCtrl::Child(const char* suffix, std::int32_t kind) const
{
    return FindChildOfType(m_pComposite, m_strName + suffix, kind);
}

void SlotCtrl::Refresh(bool empty)
{
    if (empty) {
        // Only the slot's own picture changes here; the children keep their last texts. A slot
        // that reacts to hover rests in state 0, any other shows state 2.
        ShowState(m_Member.hoverWhenEmpty ? kSlotNormal : kSlotSelected);
        return;
    }
    const std::uint32_t shade = m_Member.available ? kAvailableColor : kAwayColor;
    if (auto* name = ControlOf<Panel>(Child("_pcname_panel", kPanel))) {
        name->SetText(m_Member.name);
        // The leader's colour wins over the grey of a member who is not available.
        name->SetTextColor(m_Member.leader ? kLeaderColor : shade);
    }
    if (auto* map = ControlOf<Panel>(Child("_mapname_panel", kPanel))) {
        map->SetText(Util::Format("[ %s ]", m_Member.mapName.c_str()));
        map->SetTextColor(shade);
    }
    if (auto* level = ControlOf<Panel>(Child("_level_panel", kPanel))) {
        level->SetText(Util::Format("Lv.%u", m_Member.level));
        level->SetTextColor(shade);
    }
    // The record holds a fraction and the bar wants a percentage: 0.25 becomes 25.
    if (auto* bar = ControlOf<ProcessBar>(Child("_hp_processbar", kProcessBar)))
        bar->SetPercent(m_Member.hitPoints * 100.0f);
    ShowState(m_Member.selected ? kSlotSelected : kSlotNormal);
}

void SlotCtrl::ShowState(std::int32_t state)
{
    // A state without a picture keeps the current one and pushes nothing.
    const auto image = m_Member.images.find(state);
    if (image == m_Member.images.end())
        return;
    m_Image = image->second;
    Update(m_State);
}

bool SlotCtrl::OnPress(std::uint32_t target)
{
    // A press on an empty slot is still taken, but raises nothing.
    if (target == static_cast<std::uint32_t>(m_pComposite->GetId())) {
        if (!m_Member.empty)
            Raise(1, kPressSlot);
        return true;
    }
    // Null means the target lies outside the slot, so the press is left to others.
    IComposite* pressed = m_pComposite->FindById(static_cast<std::int32_t>(target));
    if (pressed == nullptr)
        return false;
    // The parameter is worked out before the raise, and no member is read after it, as a listener
    // may destroy the control.
    Raise(1, pressed->GetName() == m_strName + kForceLeave ? kPressForceLeave : kPressSlot);
    return true;
}

void SlotCtrl::OnHover(std::uint32_t target)
{
    if (!m_Member.empty || !m_Member.hoverWhenEmpty)
        return;
    // An enter on another target restores state 0, so no leave event is needed.
    ShowState(target == static_cast<std::uint32_t>(m_pComposite->GetId()) ? kSlotOver : kSlotNormal);
}

PartyState::~PartyState()
{
    if (m_bCreated)
        PartyState::Close();
}

bool PartyState::OnMessage(Framework::System::IMessage* message)
{
    static_cast<void>(message);
    return false;
}

void PartyState::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

bool PartyState::Create(const std::string& name, const DrawOptions& options)
{
    return CreateKeepingState(*this, m_State, name, options);
}

void PartyState::ApplyProperty(const ControlProperty& property)
{
    m_byStateCount = property.partyState.maxState;
    m_Image = property.image;
    Update(m_State);
}

void PartyState::AddStateImage(std::int32_t key, const ImageInfo& image) { m_StateImages.emplace(key, image); }

void PartyState::CopyLayout(const IComposite* templ)
{
    if (templ == nullptr) {
        Platform::DebugTrap("i_pBaseComposite != NULL");
        return;
    }
    // No replacement picture is passed, so each clone starts with the template's; SetClass changes
    // the class panel later.
    for (const SlotChild& child : kStateChildren)
        CloneChild(m_pComposite, m_strName + child.suffix, child.kind, templ->GetName() + child.suffix, templ);
}

PartyState::IComposite* PartyState::Child(const char* suffix, std::int32_t kind) const
{
    return FindChildOfType(m_pComposite, m_strName + suffix, kind);
}

void PartyState::SetName(const std::string& name, bool leader)
{
    if (auto* panel = ControlOf<Panel>(Child("_pcname", kPanel))) {
        // The title is copied, changed and set whole, so whatever else the template gave it
        // survives a new name.
        TitleInfo title = panel->GetTitle();
        title.text = name;
        title.color = leader ? SlotCtrl::kLeaderColor : SlotCtrl::kAvailableColor;
        panel->SetTitle(title);
    }
}

void PartyState::SetLevel(std::uint8_t level)
{
    if (auto* panel = ControlOf<Panel>(Child("_level", kPanel))) {
        TitleInfo title = panel->GetTitle();
        title.text = Util::Format("LV.%d", level);
        panel->SetTitle(title);
    }
}

void PartyState::SetHpPercent(float percent)
{
    // Takes the percentage as it is, 50 for half, unlike the fraction in the member record that
    // the slot multiplies by 100.
    if (auto* bar = ControlOf<ProcessBar>(Child("_hp", kProcessBar)))
        bar->SetPercent(percent);
    Update(m_State);
}

void PartyState::SetClass(std::uint8_t classType)
{
    auto* panel = ControlOf<Panel>(Child("_class", kPanel));
    if (panel == nullptr)
        return;
    ControlProperty property;
    // ApplyProperty overwrites the panel's flags and picture map along with its picture, so the
    // present settings are read back first; a default block would reset them.
    property.panel = panel->GetSettings();
    const auto image = m_StateImages.find(classType);
    property.image = image != m_StateImages.end() ? image->second : ImageInfo{};
    panel->ApplyProperty(property);
}

} // namespace Framework::UI::Control
