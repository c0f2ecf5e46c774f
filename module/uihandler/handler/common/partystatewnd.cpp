/*
 * Keeps a list of the other party members in step with the party handler. A party RefreshAll
 * message makes the window visible and then runs Refresh, which walks the party's iterator, lets
 * Ensure bring the number of entries to the number of other members, and writes each member into
 * the entry found by its name. Entries are looked up by name every time, so the names "state0",
 * "state1" and so on are the only link between a row and its control. Visibility has two levels:
 * Show changes the window's state, while Refresh hides or shows the root composite according to
 * the party size.
 */
#include "module/uihandler/handler/common/partystatewnd.h"

#include <string>

#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/child.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/party.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IParty;
using Framework::UI::Control::PartyState;

// The state byte of an entry made at run time.
constexpr std::uint8_t kEntryStates = 10;

std::string EntryName(std::uint32_t index) { return Util::Format("state%u", index); }

} // namespace

void PartyStateWnd::Show(bool show)
{
    Framework::UI::IWindow* window = GetWindow();
    if (window == nullptr)
        return;
    // The state is read, changed in one flag and written back, so that its other fields keep their
    // values.
    Framework::UI::WindowState state = window->GetState();
    state.visible = show;
    window->SetState(state);
}

bool PartyStateWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == Framework::GameHandler::Message::Party::RefreshAll::kType) {
        // The window is shown before the refresh, because Refresh decides only about the root
        // composite and may hide that again for a small party.
        Show(true);
        Refresh();
    }
    return false;
}

// Fills entries by position: k counts the other members in iterator order. For the members A, the
// player, B, A goes to "state0" and B to "state1", since the player's own record is skipped
// without advancing k.
void PartyStateWnd::Refresh()
{
    const Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
    if (pc == nullptr)
        return;
    const std::string own = Framework::GameHandler::Guild::OwnName(*pc);
    Framework::UI::IControl::IComposite* root = GetWindow() != nullptr ? GetWindow()->GetComposite() : nullptr;
    IParty::IUIHandler* party = IParty::IUIHandler::ms_pInstance;
    if (root == nullptr || party == nullptr)
        return;
    IParty::IReference::IIterator* members = party->CreateIterator();
    if (members == nullptr)
        return;
    const std::uint32_t count = members->Count();
    // Entries made earlier stay in place under the hidden root and are reused later. The return
    // also guarantees that Ensure gets at least 1; a count of 0 would wrap count - 1 round to a
    // huge unsigned number. From here on every path must release the iterator.
    if (count < 2) {
        root->SetVisible(false);
        party->ReleaseIterator(members);
        return;
    }
    root->SetVisible(true);
    const std::uint32_t leader = party->GetLeaderID();
    Ensure(count - 1);
    std::uint32_t k = 0;
    for (const IParty::PartyMemberInfo* member = members->Current(); member != nullptr; members->Next(), member = members->Current()) {
        if (member->strName == own)
            continue;
        Framework::UI::IControl::IComposite* entry = root->FindByName(EntryName(k));
        auto* state = entry != nullptr ? dynamic_cast<PartyState*>(entry->GetControl()) : nullptr;
        if (state != nullptr) {
            state->SetName(ChatText::Escape(member->strName), member->dwId == leader);
            state->SetLevel(static_cast<std::uint8_t>(member->dwLevel));
            state->SetClass(static_cast<std::uint8_t>(member->dwClass));
            // The member record holds hit points as a fraction and the control takes a percentage:
            // 0.5 becomes 50.
            state->SetHpPercent(member->fHP * 100.0f);
            for (std::uint32_t j = 0; j < IParty::kStatusIcons; ++j) {
                Framework::UI::IControl::IComposite* composite = root->FindByName(Util::Format("pan_status_%u", j));
                auto* panel = composite != nullptr ? dynamic_cast<Framework::UI::Control::Panel*>(composite->GetControl()) : nullptr;
                if (panel == nullptr)
                    continue;
                // The status byte is both switch and picture number: 0 hides the panel, any other
                // value is the image index to show.
                if (member->byStatus[j] == 0) {
                    composite->SetVisible(false);
                    continue;
                }
                Framework::UI::ImageInfo image = panel->GetImage();
                image.index = member->byStatus[j];
                panel->SetImage(image);
                composite->SetVisible(true);
            }
        }
        ++k;
    }
    party->ReleaseIterator(members);
}

void PartyStateWnd::Ensure(std::uint32_t n)
{
    Framework::UI::IWindow* window = GetWindow();
    // Surplus entries go from the highest index down. Going from 3 entries to 1 detaches "state2"
    // and then "state1", so the remaining names have no gap.
    while (m_dwEntries > n) {
        --m_dwEntries;
        // "state0" is the template and stays.
        if (m_dwEntries > 0)
            window->DetachComposite(window->FindByName(EntryName(m_dwEntries)));
    }
    // Starts at 1 at the lowest, because index 0 comes from the layout. On the first call with n =
    // 3 and no entries counted yet, only "state1" and "state2" are made.
    for (std::uint32_t i = m_dwEntries > 1 ? m_dwEntries : 1; i < n; ++i)
        MakeEntry(i);
    m_dwEntries = n;
}

void PartyStateWnd::MakeEntry(std::uint32_t index)
{
    Framework::UI::IControl::IComposite* templ = GetWindow()->FindByName(EntryName(0));
    auto* model = templ != nullptr ? dynamic_cast<PartyState*>(templ->GetControl()) : nullptr;
    if (model == nullptr)
        return;
    Framework::UI::ControlDesc desc = templ->GetDesc();
    desc.name = EntryName(index);
    // Rows are spaced by the template's bottom edge: if that is 76, entry 2 reaches from 152 to
    // 228.
    desc.rect.top = static_cast<std::int32_t>(index) * templ->GetDesc().rect.bottom;
    desc.rect.bottom = desc.rect.top + kEntryHeight;
    Framework::UI::ControlProperty property;
    property.partyState.maxState = kEntryStates;
    property.image = model->GetImage();
    const Framework::UI::Control::Child child = Framework::UI::Control::CreateChild(
        GetWindow()->GetComposite(), Framework::UI::IControl::kPartyState, desc, nullptr, &property);
    auto* entry = dynamic_cast<PartyState*>(child.control);
    if (entry == nullptr)
        return;
    // The new control starts with the template's main image only, so the pictures kept per state
    // are copied one by one.
    for (const auto& [key, image] : model->GetStateImages())
        entry->AddStateImage(key, image);
    entry->CopyLayout(templ);
}

} // namespace Framework::UIHandler::Handler::Common
