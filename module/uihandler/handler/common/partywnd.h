#pragma once
// The party window (id 3): the party sheet with six member slots made at run time from the
// layout's two slot templates, the party name, the item distribution rule and the buttons through
// which the player creates, renames, hands over, expels, leaves or switches to the guild window.
// Every request goes to the party UI handler, mostly after a message box the window opens and
// whose answer comes back to it. The window manager makes it on the party's show message.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "module/gamehandler/party.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UI::Control {
class SlotCtrl;
}

namespace Framework::UIHandler::Handler::Common {

class PartyWnd final : public Base {
public:
    static constexpr std::int32_t kId = 3;
    static constexpr std::int32_t kSlots = 6;
    // The box codes the window opens; the low bytes 1 to 4 come back to OnModalResult.
    static constexpr std::uint16_t kRenameBox = 257;
    static constexpr std::uint16_t kCreateBox = 258;
    static constexpr std::uint16_t kDisbandBox = 259;
    static constexpr std::uint16_t kLeaveBox = 260;
    static constexpr std::uint16_t kEntrustBox = 262;

    // Builds "UI/Game2/ui_partyinfo.txt" and rebuilds the slots and role controls.
    PartyWnd();
    // Forgets the slots (the window destroys them with itself).
    ~PartyWnd() override;

    void Show(bool) override {}
    // The party's RefreshAll rebuilds; no message is taken, so that the state window gets it too.
    bool OnMessage(Framework::System::IMessage* message) override;
    // While the party UI handler reports the window open: hides it through the handler (true);
    // otherwise false.
    bool OnClose() override;
    // Boxes of owner 3: taken; only result 1 acts, by sub-code: 1 renames the party to the text,
    // 2 creates a party of the text with the combo box's rule, 3 disbands, 4 leaves. Other owners
    // are not taken.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // Slot clicks and force-leave buttons, the item rule combo box and the buttons (see the
    // source's table); any other event is not taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // The slot control under the key 1 to 6, or null.
    Framework::UI::Control::SlotCtrl* GetSlot(std::int32_t key) const;

private:
    void Rebuild();
    // Makes the slot of the position 0 to 5: a member slot for the member, else an empty slot.
    void MakeSlot(std::int32_t position, const Framework::GameHandler::IParty::PartyMemberInfo* member);
    void Select(const std::string& name);
    void SetRoleControls(std::uint32_t role);
    void SetVisible(const char* name, bool visible);
    void OnSlotEvent(const std::string& name, std::int32_t parameter);
    void OnEntrust();
    void AskBox(const char* layout, std::uint16_t code);
    // Reports a failed check the first time its text fails.
    void Report(const std::string& check);

    std::map<std::int32_t, Framework::UI::Control::SlotCtrl*> m_Slots;
    std::set<std::string> m_Reported;
};

} // namespace Framework::UIHandler::Handler::Common
