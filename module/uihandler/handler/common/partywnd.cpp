/*
 * Presents the party as six slots plus controls that depend on the player's role, and turns clicks
 * into calls on the party handler. A RefreshAll message discards the slots and builds them anew
 * from the party iterator, then sets the role controls. Clicks enter through OnEvent; some act at
 * once, others open a message box whose answer returns through OnModalResult with the low byte of
 * the box code. The handler owns the party data, so after a request the window waits for the next
 * RefreshAll to show the result. The slot map holds plain pointers to controls living in the
 * window's composite tree.
 */
#include "module/uihandler/handler/common/partywnd.h"

#include <cstdlib>

#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/child.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/party.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/common/itemwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IParty;
using Framework::UI::Control::SlotCtrl;

// The parameter of a slot's click on its force-leave button.
constexpr std::int32_t kForceLeave = 5;

// SetRoleControls hides this whole list before it shows what the role needs. A control that its
// switch shows must therefore be listed here, or it would stay visible after a change of role.
const char* const kRoleControls[] = {"btn_partyname",      "btn_partyleadertrust", "btn_partyunion",   "btn_partydisband",
                                     "btn_partysecession", "combo_partyitemway",   "lbl_partyitemway"};

IParty::IUIHandler* PartyUI() { return IParty::IUIHandler::ms_pInstance; }

// A true answer also proves that the party handler exists, which is why code behind this check
// calls it without another null test.
bool IsLeader() { return PartyUI() != nullptr && PartyUI()->GetState() == IParty::kLeader; }

// The slot control's record of a party member.
Framework::UI::PartyMemberInfo SlotRecord(const IParty::PartyMemberInfo& member, std::uint32_t leader)
{
    Framework::UI::PartyMemberInfo record;
    record.characterId = member.dwId;
    record.level = member.dwLevel;
    record.classType = member.dwClass;
    record.name = ChatText::Escape(member.strName);
    record.mapName = member.strMapName;
    record.hitPoints = member.fHP;
    record.available = member.bySameMap != 0;
    for (std::uint32_t i = 0; i < IParty::kStatusIcons; ++i)
        record.bytes[i] = member.byStatus[i];
    record.leader = member.dwId == leader;
    return record;
}

} // namespace

PartyWnd::PartyWnd() : Base(kId, "UI/Game2/ui_partyinfo.txt") { Rebuild(); }

PartyWnd::~PartyWnd() { m_Slots.clear(); }

SlotCtrl* PartyWnd::GetSlot(std::int32_t key) const
{
    const auto found = m_Slots.find(key);
    return found != m_Slots.end() ? found->second : nullptr;
}

void PartyWnd::Report(const std::string& check)
{
    // The set remembers each text for the life of the window, so a check that fails on every
    // refresh traps only once.
    if (m_Reported.insert(check).second)
        Platform::DebugTrap(check.c_str());
}

void PartyWnd::Rebuild()
{
    if (GetWindow() == nullptr)
        return;
    IParty::IUIHandler* party = PartyUI();
    IParty::IReference::IIterator* members = party != nullptr ? party->CreateIterator() : nullptr;
    // Without a member list the old slots stay as they are; only the role controls below are still
    // updated.
    if (members == nullptr) {
        Report("pPartyInfo");
    } else {
        // The controls are detached while the map still knows them; clearing it first would leave
        // the old slots in the window with nothing pointing to them.
        for (const auto& [key, slot] : m_Slots)
            GetWindow()->DetachComposite(slot->GetComposite());
        m_Slots.clear();
        const std::uint32_t count = members->Count();
        for (std::int32_t i = 0; i < kSlots; ++i) {
            // All six positions are filled. With two members, positions 0 and 1 become member
            // slots and 2 to 5 become empty ones; the iterator is not read past the count.
            const IParty::PartyMemberInfo* member = static_cast<std::uint32_t>(i) < count ? members->Current() : nullptr;
            MakeSlot(i, member);
            if (member != nullptr)
                members->Next();
        }
    }
    SetRoleControls(party != nullptr ? party->GetState() : IParty::kNoParty);
    if (members != nullptr)
        party->ReleaseIterator(members);
}

// Clones one of the two layout templates, which carry the suffix 0. The copies get suffixes 1 to
// 6, so they never share a template's name. If the template is missing, the position gets no
// control and GetSlot answers null for its key.
void PartyWnd::MakeSlot(std::int32_t position, const IParty::PartyMemberInfo* member)
{
    const char* format = member != nullptr ? "pcinfoslot_%d" : "emptyslot_%d";
    const std::string templateName = Util::Format(format, 0);
    auto* templ = FindControl<SlotCtrl>(*this, templateName);
    Framework::UI::IControl::IComposite* root = GetWindow()->GetComposite();
    if (templ == nullptr || root == nullptr) {
        Report(templateName);
        return;
    }
    Framework::UI::ControlDesc desc = templ->GetComposite()->GetDesc();
    const std::int32_t height = std::abs(desc.rect.bottom - desc.rect.top);
    desc.visible = true;
    desc.enabled = true;
    desc.name = Util::Format(format, position + 1);
    // Slots are stacked by the template's height: with a template from 10 to 50, position 2
    // reaches from 90 to 130.
    desc.rect.top += position * height;
    desc.rect.bottom = desc.rect.top + height;
    const Framework::UI::Control::Child child = Framework::UI::Control::CreateChild(root, Framework::UI::IControl::kSlotCtrl, desc);
    auto* slot = dynamic_cast<SlotCtrl*>(child.control);
    if (slot == nullptr)
        return;
    Framework::UI::ControlProperty property;
    property.slot.images = templ->GetMember().images;
    if (member != nullptr) {
        property.slot.member = SlotRecord(*member, PartyUI() != nullptr ? PartyUI()->GetLeaderID() : 0);
        slot->CopyLayout(templ, &property.slot.member);
    } else {
        property.slot.member.empty = true;
    }
    slot->ApplyProperty(property);
    // The key is the position plus one for both kinds of slot, matching the number in the
    // control's name.
    m_Slots[position + 1] = slot;
}

// Selection is exclusive: every slot is rewritten, and only the one with this name gets the flag.
// A name that matches no slot clears the selection.
void PartyWnd::Select(const std::string& name)
{
    for (const auto& [key, slot] : m_Slots) {
        Framework::UI::ControlProperty property;
        property.slot.member = slot->GetMember();
        property.slot.member.selected = slot->GetComposite() != nullptr && slot->GetComposite()->GetName() == name;
        slot->ApplyProperty(property);
    }
}

void PartyWnd::SetVisible(const char* name, bool visible)
{
    // The report text contains the flag, so a missing control is reported once for hiding and once
    // for showing.
    if (!ShowComposite(*this, name, visible))
        Report(Util::Format("SetControllerVisible( \"%s\" , %s )", name, visible ? "TRUE" : "FALSE"));
}

void PartyWnd::SetRoleControls(std::uint32_t role)
{
    for (const char* name : kRoleControls)
        SetVisible(name, false);
    if (auto* title = FindControl<Framework::UI::Control::Panel>(*this, "panel_partyname"))
        title->SetText(role != IParty::kNoParty && PartyUI() != nullptr ? ChatText::Escape(PartyUI()->GetPartyName()) : std::string());
    auto* combo = FindControl<Framework::UI::Control::ComboBox>(*this, "combo_partyitemway");
    if (combo != nullptr) {
        // The rule is selected first because the label then copies the combo box's selected text.
        // A plain member sees only this label, while the leader and a player without a party get
        // the combo box itself.
        combo->SelectItem(PartyUI() != nullptr ? PartyUI()->GetItemWay() : 0);
        if (auto* label = FindControl<Framework::UI::Control::Label>(*this, "lbl_partyitemway"))
            label->SetText(combo->GetSelectedText());
    }
    switch (role) {
    case IParty::kNoParty:
        SetVisible("btn_partyunion", true);
        SetVisible("combo_partyitemway", true);
        break;
    case IParty::kLeader:
        SetVisible("btn_partyname", true);
        SetVisible("btn_partyleadertrust", true);
        SetVisible("btn_partysecession", true);
        SetVisible("combo_partyitemway", true);
        break;
    case IParty::kMember:
        SetVisible("btn_partysecession", true);
        SetVisible("lbl_partyitemway", true);
        break;
    default:
        break;
    }
}

bool PartyWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == GM::Party::RefreshAll::kType)
        Rebuild();
    return false;
}

bool PartyWnd::OnClose()
{
    IParty::IUIHandler* party = PartyUI();
    if (party == nullptr || !party->IsShown())
        return false;
    party->Hide();
    return true;
}

bool PartyWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    if (owner != kId)
        return false;
    IParty::IUIHandler* party = PartyUI();
    // A box of this window that was answered with anything but 1 is still taken, so a cancelled
    // box ends here without a request.
    if (result != 1 || party == nullptr)
        return true;
    switch (subCode) {
    // Only the low byte of a box code comes back: kCreateBox is 258, or 0x0102, and arrives as 2.
    // The entrust box arrives as 6 and falls to the default, as it only informs the player.
    case kRenameBox & 0xFF:
        party->Rename(text);
        break;
    case kCreateBox & 0xFF: {
        const auto* combo = FindControl<Framework::UI::Control::ComboBox>(*this, "combo_partyitemway");
        const std::int32_t data = combo != nullptr ? combo->GetSelectedData() : -1;
        // The range is checked before the cast, which would turn 300 into 44. A missing combo box
        // gives -1 and so falls back to the handler's current rule.
        party->Create(text, data >= 0 && data <= 255 ? static_cast<std::uint8_t>(data) : party->GetItemWay());
        break;
    }
    case kDisbandBox & 0xFF:
        party->Disband();
        break;
    case kLeaveBox & 0xFF:
        party->Leave();
        break;
    default:
        break;
    }
    return true;
}

void PartyWnd::AskBox(const char* layout, std::uint16_t code)
{
    // Splits the code into family and sub-code, so 259 gives 1 and 3. Passing kId as owner is what
    // lets OnModalResult recognise the answer.
    OpenMessageBox(layout, static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF), kId);
}

void PartyWnd::OnSlotEvent(const std::string& name, std::int32_t parameter)
{
    // Any click other than the force-leave button only moves the selection. The button itself
    // works for the leader alone, and neither an empty slot nor the leader's own can be expelled.
    if (parameter != kForceLeave) {
        Select(name);
        return;
    }
    if (!IsLeader())
        return;
    SlotCtrl* pressed = nullptr;
    for (const auto& [key, slot] : m_Slots)
        if (slot->GetComposite() != nullptr && slot->GetComposite()->GetName() == name)
            pressed = slot;
    if (pressed == nullptr) {
        Report("pSlotCtrl");
        return;
    }
    const Framework::UI::PartyMemberInfo& member = pressed->GetMember();
    if (!member.empty && member.characterId != PartyUI()->GetMyID())
        PartyUI()->Expel(member.characterId);
    Select(name);
}

void PartyWnd::OnEntrust()
{
    if (!IsLeader())
        return;
    // Only the first selected slot counts. If it holds another member, leadership is handed over
    // at once without a box; with no selection, an empty slot or the leader's own, the box opens
    // instead.
    for (const auto& [key, slot] : m_Slots) {
        const Framework::UI::PartyMemberInfo& member = slot->GetMember();
        if (!member.selected)
            continue;
        if (!member.empty && member.characterId != PartyUI()->GetMyID()) {
            PartyUI()->Delegate(member.characterId);
            return;
        }
        break;
    }
    AskBox("ui_partyleadertrust.txt", kEntrustBox);
}

bool PartyWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    if (subtype != 1)
        return false;
    IParty::IUIHandler* party = PartyUI();
    if (type == Framework::UI::IControl::kSlotCtrl) {
        OnSlotEvent(name, parameter);
        return true;
    }
    if (type == Framework::UI::IControl::kComboBox && name == "combo_partyitemway") {
        // The event is taken even when the player is not the leader, but then nothing is sent. A
        // player without a party can so choose a rule beforehand, which OnModalResult reads from
        // the combo box when the party is created.
        if (IsLeader() && parameter >= 0 && parameter <= 255)
            party->SetItemWay(static_cast<std::uint8_t>(parameter));
        return true;
    }
    if (type != Framework::UI::IControl::kButton)
        return false;
    if (name == "btn_exit") {
        if (party != nullptr && party->IsShown())
            party->Hide();
    } else if (name == "btn_partyleadertrust") {
        OnEntrust();
    } else if (name == "btn_partyunion") {
        AskBox("ui_partyunion.txt", kCreateBox);
    } else if (name == "btn_partydisband") {
        if (IsLeader())
            AskBox("ui_partydisband.txt", kDisbandBox);
    } else if (name == "btn_partysecession") {
        AskBox("ui_partysecession.txt", kLeaveBox);
    } else if (name == "btn_partyname") {
        if (IsLeader())
            AskBox("ui_partyname.txt", kRenameBox);
    } else if (name == "tab_guild") {
        if (party != nullptr)
            party->Hide();
        if (auto* guild = Framework::GameHandler::IGuild::IUIHandler::ms_pInstance)
            guild->Show();
    } else {
        return false;
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
