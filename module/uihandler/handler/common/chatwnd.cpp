/*
 * Shows the chat log of one mode at a time and sends what the player types. A refresh reads the
 * mode's lines from the chat handler, turns each into coloured markup through a cache keyed by
 * line id, and rewrites the text view when the lines or the mode changed. Typed text goes through
 * ParseChatPrefix, where the first character can switch the mode, and then to the chat or guild
 * handler. Tab clicks, prefixes and sending share m_nMode, which picks both the lines read and the
 * channel written to; the see-through state decides which tabs and scroll parts show.
 */
#include "module/uihandler/handler/common/chatwnd.h"

#include <array>
#include <string_view>

#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/system/util/util.h"
#include "module/ui/control/basic.h"
#include "module/ui/control/button.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/textbox.h"
#include "module/ui/message.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/guild/guildtools.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IAuction;
using Framework::GameHandler::IChat;
using Framework::GameHandler::IGuild;

constexpr const char* kLayout = "UI/Game2/ui_chatwnd.txt";
constexpr std::size_t kTextReserve = 100000;
// A piece of a line ends once it is wider than this.
constexpr std::int32_t kPieceWidth = 300;
// The text view's background: see-through, and a dark quarter-opaque shade.
constexpr std::uint32_t kClearBackground = 0x00FFFFFF;
// The top byte is the opacity: 0x40 is 64 of 255, about a quarter, while the 0x00 above hides
// nothing behind it.
constexpr std::uint32_t kShadedBackground = 0x40010101;

constexpr const char* kNormalTab = "btn_normal";
constexpr const char* kPartyTab = "btn_party";
constexpr const char* kGuildTab = "btn_guild";
constexpr const char* kOfficerTab = "btn_guildmember";
constexpr const char* kStoreTab = "btn_pcstore";

// The position of each line kind's colour tag in the draw provider's array, kinds 0 to 10.
constexpr std::array<std::uint8_t, 11> kColorTagOfKind = {0, 1, 2, 3, 4, 7, 8, 5, 6, 9, 10};
constexpr std::uint32_t kWideFontKind = 9;

// Kind 5 takes the tag at position 7; a kind past the table, such as 11, falls back to position 0.
std::string_view ColorTagOf(std::uint32_t kind)
{
    return Draw::ChatColorTags[kind < kColorTagOfKind.size() ? kColorTagOfKind[kind] : 0];
}

std::int32_t FontOf(std::uint32_t kind) { return kind == kWideFontKind ? 4 : 2; }

// The tab that shows the mode as checked; null for a mode without one.
const char* TabOf(std::int32_t mode)
{
    switch (mode) {
    case kChatNormal:
    case kChatNotice: return kNormalTab;
    case kChatParty: return kPartyTab;
    case kChatGuild:
    case kChatGuildWhisper: return kGuildTab;
    case kChatGuildOfficer: return kOfficerTab;
    case kChatPCStore: return kStoreTab;
    default: return nullptr;
    }
}

// The name between the first character and the first blank, and the text after that blank;
// false when the text has no blank.
bool SplitName(const std::string& text, std::string& name, std::string& rest)
{
    // The text must begin with its prefix character, so the blank is at 1 or later and blank - 1
    // cannot wrap. For "Bob hi there the name is Bob and the rest is hi there; without a blank
    // neither output is touched.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos)
        return false;
    name = text.substr(1, blank - 1);
    rest = text.substr(blank + 1);
    return true;
}

IChat::IUIHandler* ChatUI() { return IChat::IUIHandler::ms_pInstance; }

// Covers the null case too, so callers may use the auction pointer once this is true.
bool StoreAllowed(const IAuction* auction) { return auction != nullptr && auction->IsStoreAllowed() != 0; }

} // namespace

ChatPrefix ParseChatPrefix(std::int32_t mode, const std::string& target, const std::string& text, bool inParty)
{
    // Starts from the current mode and target, so a text without a prefix comes back unchanged.
    // The -1 tells Send to leave the tab checks alone.
    ChatPrefix parsed{mode, target, text, -1};
    if (text.empty())
        return parsed;
    switch (text[0]) {
    case '"':
        if (SplitName(text, parsed.target, parsed.text))
            parsed.mode = kChatWhisper;
        // Without a blank the text still starts with its own quote, so a lone quoted word ends
        // here as well and goes out as normal chat, quote included. "Bob "hi also turns into
        // normal chat, with "hi as its text.
        if (!parsed.text.empty() && parsed.text[0] == '"')
            parsed.mode = kChatNormal;
        break;
    case ';':
    case '!':
    case '#':
    case '&': {
        // The one-character prefixes: the mode each selects and the tab states it shows.
        static constexpr struct {
            char prefix;
            std::int32_t mode;
            std::int32_t tabs;
        } kPrefixes[] = {{';', kChatParty, kChatParty},
                         {'!', kChatNotice, kChatNormal},
                         {'#', kChatGuild, kChatGuild},
                         {'&', kChatGuildOfficer, kChatGuildOfficer}};
        // Outside a party the text keeps its ';' and stays in the current mode.
        if (text[0] == ';' && !inParty)
            break;
        for (const auto& one : kPrefixes) {
            if (one.prefix == text[0]) {
                parsed.mode = one.mode;
                parsed.tabs = one.tabs;
                parsed.text.erase(0, 1);
            }
        }
        break;
    }
    case '\'':
        if (SplitName(text, parsed.target, parsed.text)) {
            parsed.mode = kChatGuildWhisper;
            if (!parsed.text.empty() && parsed.text[0] == '"')
                parsed.mode = kChatNormal;
        }
        parsed.tabs = kChatGuild;
        break;
    default: break;
    }
    return parsed;
}

std::string FormatChatLine(std::uint32_t kind, const std::string& text)
{
    const std::int32_t font = FontOf(kind);
    const std::string_view tag = ColorTagOf(kind);
    const std::string font_tag = "<font=" + std::to_string(font) + ">";
    std::string result;
    // Escaping comes before cutting, so that the cut treats each escape as one unit and a
    // backslash in the words cannot pass for the one that ends each piece. Pieces are measured in
    // the font they are tagged with: a width of 300 still fits, 301 ends the piece. An empty text
    // gives an empty result.
    ChatText::Cut(
        ChatText::Escape(text), [font](const std::string& shown) { return Framework::UI::Control::WidthOf(font, shown); },
        [](std::int32_t width) { return width > kPieceWidth; },
        [&](const std::string& piece, std::int32_t) {
            result.append(font_tag).append(tag).append(piece).append("</color></font>\\");
        });
    return result;
}

ChatWnd::ChatWnd() : Base(kId, kLayout)
{
    m_strText.reserve(kTextReserve);
    // The layout decides whether the input starts open; OnClose and LeaveInput rely on this flag
    // being right.
    if (Framework::UI::IControl::IComposite* panel = Need("pan_text"))
        m_bInputShown = panel->GetDesc().visible;
    Check(kNormalTab, true);
    if (Framework::UI::IControl::IComposite* view = Need("textview"))
        PostMessageToKernel(new Framework::DollStage::Message::Panel::Intersect(static_cast<std::uint32_t>(view->GetId()), false));
    // ToggleSeeThrough writes this byte; without a chat handler the window starts shaded.
    m_bSeeThrough = ChatUI() != nullptr && ChatUI()->GetWindowByte() == 1;
    ApplySeeThrough();
    if (m_bSeeThrough)
        Check("btn_resize", true);
    ShowChannelTabs(!m_bSeeThrough);
    // Comes last because it reads m_bSeeThrough to decide whether the officer right needs
    // checking.
    Refresh();
}

ChatWnd::~ChatWnd() = default;

Framework::UI::IControl::IComposite* ChatWnd::Need(const char* name)
{
    Framework::UI::IControl::IComposite* composite = FindComposite(*this, name);
    // Each missing name is logged once, however often it is asked for; without a window nothing is
    // logged.
    if (composite == nullptr && GetWindow() != nullptr && m_Missing.insert(name).second)
        Util::NullLog(Util::Format("ChatWnd: the layout %s has no \"%s\"", kLayout, name));
    return composite;
}

void ChatWnd::Check(const char* name, bool check)
{
    if (Framework::UI::IControl::IComposite* composite = Need(name))
        if (auto* button = dynamic_cast<Framework::UI::Control::Button*>(composite->GetControl()))
            button->SetCheck(check);
}

bool ChatWnd::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case GM::Chat::Refresh::kType: Refresh(); return true;
    case GM::Chat::EnableInput::kType:
        ShowInput(true);
        if (Framework::UI::IControl::IComposite* edit = Need("edit_text"))
            PostMessageToKernel(new Framework::UI::Message::Focus::Force(edit->GetId()));
        return true;
    case GM::Chat::WhisperReceiverName::kType:
        Prefill("\"", static_cast<const GM::Chat::WhisperReceiverName*>(message)->m_strName);
        return true;
    case GM::Chat::GuildWhisperName::kType:
        Prefill("'", static_cast<const GM::Chat::GuildWhisperName*>(message)->m_strName);
        return true;
    default: return false;
    }
}

bool ChatWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type == Framework::UI::IControl::kEdit && name == "edit_text") {
        if (subtype == 4) {
            LeaveInput(true);
            return true;
        }
        if (subtype == 12) {
            // The handler's target replaces the one kept here even when it is empty; in that case
            // the event is not taken and the input stays as it was.
            m_strWhisperTarget = ChatUI() != nullptr ? ChatUI()->GetWhisperTarget() : std::string();
            if (m_strWhisperTarget.empty())
                return false;
            Prefill("\"", m_strWhisperTarget);
            return true;
        }
        return false;
    }
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    static constexpr std::pair<const char*, std::int32_t> kTabs[] = {
        {kNormalTab, kChatNormal}, {kPartyTab, kChatParty},   {kGuildTab, kChatGuild},
        {kOfficerTab, kChatGuildOfficer}, {kStoreTab, kChatPCStore},
    };
    for (const auto& [tab, mode] : kTabs) {
        if (name == tab) {
            SelectTab(mode);
            return true;
        }
    }
    if (name == "btn_resize") {
        ToggleSeeThrough();
        return true;
    }
    if (name == "textview_scroll_endbtn") {
        if (auto* view = FindControl<Framework::UI::Control::TextBox>(*this, "textview"))
            view->SetText(m_strText, false);
        return true;
    }
    return false;
}

void ChatWnd::SelectTab(std::int32_t mode)
{
    // Set first, because Refresh reads the lines of m_nMode.
    m_nMode = mode;
    ShowTabs(mode);
    Refresh();
}

void ChatWnd::ShowTabs(std::int32_t mode)
{
    // A mode without a tab gives null, which clears all four tabs of the loop. The names are
    // compared as text, not as pointers.
    const char* checked = TabOf(mode);
    for (const char* tab : {kNormalTab, kPartyTab, kGuildTab, kStoreTab})
        Check(tab, checked != nullptr && std::string_view(tab) == checked);
    // The officer tab stands apart: it is cleared only while m_bOfficerChat holds.
    if (mode == kChatGuildOfficer)
        Check(kOfficerTab, true);
    else if (m_bOfficerChat)
        Check(kOfficerTab, false);
}

bool ChatWnd::OnClose()
{
    // With the input open, closing only drops the typed text and hides the input; false means that
    // there was no input to close.
    if (!m_bInputShown)
        return false;
    LeaveInput(false);
    return true;
}

void ChatWnd::LeaveInput(bool send)
{
    PostMessageToKernel(new Framework::UI::Message::Focus::Force(-1));
    Framework::UI::IControl::IComposite* composite = Need("edit_text");
    // Either way the edit is empty before the input is hidden, since Send clears it on each path
    // that finds one.
    if (send) {
        Send();
    } else if (auto* edit = composite != nullptr ? dynamic_cast<Framework::UI::Control::Edit*>(composite->GetControl()) : nullptr) {
        edit->Clear();
    }
    if (composite != nullptr)
        composite->KillFocus();
    ShowInput(false);
}

void ChatWnd::ShowInput(bool show)
{
    m_bInputShown = show;
    if (Framework::UI::IControl::IComposite* panel = Need("pan_text"))
        panel->SetVisible(show);
}

// Fills the edit with prefix, name and a blank, the form ParseChatPrefix splits again on sending;
// without that blank the typed words would join the name. Only the tab checks move to normal here:
// m_nMode changes when Send parses the text.
void ChatWnd::Prefill(const std::string& prefix, const std::string& name)
{
    ShowInput(true);
    if (Framework::UI::IControl::IComposite* edit = Need("edit_text")) {
        PostMessageToKernel(new Framework::UI::Message::Focus::Force(edit->GetId()));
        edit->SetFocus();
        if (auto* control = dynamic_cast<Framework::UI::Control::Edit*>(edit->GetControl()))
            control->SetText(prefix + name + " ");
    }
    Check(kNormalTab, true);
    for (const char* tab : {kGuildTab, kPartyTab, kStoreTab})
        Check(tab, false);
    if (m_bOfficerChat)
        Check(kOfficerTab, false);
}

void ChatWnd::Send()
{
    Framework::UI::IControl::IComposite* composite = Need("edit_text");
    auto* edit = composite != nullptr ? dynamic_cast<Framework::UI::Control::Edit*>(composite->GetControl()) : nullptr;
    if (edit == nullptr)
        return;
    std::string text = edit->GetText();
    if (text.empty()) {
        edit->Clear();
        return;
    }
    // A typed a\b becomes a[:BS:]b. Escape leaves such text as it is, so formatting it later does
    // not escape it twice.
    Util::ReplaceAll(text, "\\", "[:BS:]");
    const ChatPrefix parsed = ParseChatPrefix(m_nMode, m_strWhisperTarget, text, Framework::GameHandler::InParty());
    // Mode and target are kept before the check for empty text, so a prefix alone has an effect:
    // "Bob and a blank send nothing, but the next plain text is whispered to Bob.
    m_nMode = parsed.mode;
    m_strWhisperTarget = parsed.target;
    if (parsed.tabs >= 0)
        ShowTabs(parsed.tabs);
    edit->Clear();
    if (parsed.text.empty())
        return;
    IGuild::IUIHandler* guild = IGuild::IUIHandler::ms_pInstance;
    switch (m_nMode) {
    case kChatWhisper:
        if (ChatUI() != nullptr)
            ChatUI()->SendWhisper(parsed.text, m_strWhisperTarget);
        break;
    case kChatGuild:
        if (guild != nullptr)
            guild->GuildChat(parsed.text);
        break;
    case kChatGuildOfficer:
        if (guild != nullptr)
            guild->OfficerChat(parsed.text);
        break;
    case kChatGuildWhisper:
        if (guild != nullptr)
            guild->GuildWhisper(m_strWhisperTarget, parsed.text);
        break;
    default:
        // The store mode has no channel of its own: its text goes out as normal chat, while
        // m_nMode stays on the store so that its lines remain in view.
        if (ChatUI() != nullptr)
            ChatUI()->SendChat({static_cast<std::uint32_t>(m_nMode == kChatPCStore ? kChatNormal : m_nMode), 0, parsed.text});
        break;
    }
    // Channel modes last until another is chosen, while one-off modes fall back: after a guild
    // whisper the next plain text goes to the guild, after a whisper or a notice to normal chat.
    switch (m_nMode) {
    case kChatParty:
    case kChatGuild:
    case kChatGuildOfficer:
    case kChatPCStore: break;
    case kChatGuildWhisper: m_nMode = kChatGuild; break;
    default: m_nMode = kChatNormal; break;
    }
}

const std::string* ChatLineCache::Find(std::uint32_t id) const
{
    const auto found = m_Lines.find(id);
    return found != m_Lines.end() ? &found->second : nullptr;
}

const std::string& ChatLineCache::Keep(std::uint32_t id, std::string text)
{
    // Drops the line that was kept first, not the one used least: with a limit of 2, keeping 5, 6
    // and 7 drops 5. The id must not be in the cache yet, which Cached ensures by calling Find
    // first; a repeated id would stand twice in m_Order, and its older place would erase the newer
    // text.
    if (!m_Order.empty() && m_Order.size() >= m_Limit) {
        m_Lines.erase(m_Order.front());
        m_Order.pop_front();
    }
    m_Order.push_back(id);
    return m_Lines.insert_or_assign(id, std::move(text)).first->second;
}

const std::string& ChatWnd::Cached(std::uint32_t kind, std::uint32_t id, const std::string& text)
{
    // Id 0 marks a line without a number, which cannot be looked up again: it is formatted on each
    // call into one shared string. The returned reference is therefore good only until the next
    // call, and Refresh appends it at once.
    if (id != 0) {
        if (const std::string* kept = m_Cache.Find(id))
            return *kept;
    }
    std::string formatted = FormatChatLine(kind, text);
    if (id == 0) {
        m_strUnnumbered = std::move(formatted);
        return m_strUnnumbered;
    }
    return m_Cache.Keep(id, std::move(formatted));
}

void ChatWnd::Refresh()
{
    IChat* chat = ChatUI() != nullptr ? ChatUI()->GetChat() : nullptr;
    IChat::IIterator* view = chat != nullptr ? chat->CreateIterator(static_cast<std::uint32_t>(m_nMode)) : nullptr;
    m_Read.clear();
    m_ReadIds.clear();
    // A single line with id 0 makes the whole view unnumbered, since equal ids then no longer
    // prove equal text.
    bool numbered = true;
    if (view != nullptr) {
        const std::uint32_t count = view->Count();
        for (std::uint32_t i = 0; i < count; ++i, view->Next()) {
            const IChat::Line& line = view->Get();
            m_Read.push_back(&line);
            m_ReadIds.push_back(line.id);
            numbered = numbered && line.id != 0;
        }
    }
    // The same numbered lines of the same mode show the same text: the view keeps it.
    if (!numbered || m_nMode != m_nShownMode || m_ReadIds != m_ShownIds || m_ReadIds.empty()) {
        // With 4, 5, 6 on show, reading 4, 5, 6 again skips this block; reading 5, 6, 7 builds the
        // text anew, but formats only 7 if the cache still holds the others. An empty view also
        // comes here, so that old text is cleared.
        m_strText.clear();
        for (const IChat::Line* line : m_Read)
            m_strText += Cached(line->type, line->id, line->text);
        // Swapping lets both vectors keep their storage; the old ids left in m_ReadIds are cleared
        // by the next refresh.
        m_ShownIds.swap(m_ReadIds);
        // The -1 keeps the next refresh from taking an unnumbered view for an unchanged one.
        m_nShownMode = numbered ? m_nMode : -1;
        if (auto* text = FindControl<Framework::UI::Control::TextBox>(*this, "textview"))
            text->SetText(m_strText, false);
    }
    // The pointers lead to lines got from the iterator, so they are dropped before it is
    // destroyed.
    m_Read.clear();
    if (view != nullptr)
        chat->DestroyIterator(view);
    const IAuction* auction = IAuction::ms_pInstance;
    if (StoreAllowed(auction))
        ShowComposite(*this, kStoreTab, auction->GetState() != 0);
    // The right is looked up only while the channel tabs show and another mode is active;
    // otherwise m_bOfficerChat keeps its last value.
    if (!m_bSeeThrough && m_nMode != kChatGuildOfficer) {
        m_bOfficerChat = OfficerChatAllowed();
        if (m_nOfficerEnabled != (m_bOfficerChat ? 1 : 0)) {
            m_nOfficerEnabled = m_bOfficerChat ? 1 : 0;
            if (Framework::UI::IControl::IComposite* tab = Need(kOfficerTab))
                tab->SetEnable(m_bOfficerChat);
        }
    }
}

bool ChatWnd::OfficerChatAllowed() const
{
    const IGuild::IUIHandler* guild = IGuild::IUIHandler::ms_pInstance;
    if (guild == nullptr || !guild->IsJoined())
        return false;
    const IGuild::GuildRecord record = guild->GetRecord();
    // The right belongs to the player's own grade in the guild record, so a change of grade or of
    // its rights shows at the next lookup.
    return (Guild::GradeRights(record, record.wOwnGrade) & IGuild::kOfficerChat) != 0;
}

void ChatWnd::ShowChannelTabs(bool show)
{
    // The store tab is left out because it depends on the auction's state; Refresh and
    // ToggleSeeThrough handle it.
    for (const char* tab : {kNormalTab, kPartyTab, kGuildTab, kOfficerTab})
        if (Need(tab) != nullptr)
            ShowComposite(*this, tab, show);
}

void ChatWnd::ToggleSeeThrough()
{
    // Flipped first, because the steps below all work from the new state.
    m_bSeeThrough = !m_bSeeThrough;
    Check("btn_resize", m_bSeeThrough);
    if (ChatUI() != nullptr)
        ChatUI()->SetWindowByte(m_bSeeThrough ? 1 : 0);
    ShowChannelTabs(!m_bSeeThrough);
    const IAuction* auction = IAuction::ms_pInstance;
    if (m_bSeeThrough && StoreAllowed(auction) && auction->GetState() != 0)
        ShowComposite(*this, kStoreTab, true);
    ApplySeeThrough();
}

void ChatWnd::ApplySeeThrough()
{
    if (Framework::UI::IControl::IComposite* view = Need("textview")) {
        if (auto* text = dynamic_cast<Framework::UI::Control::TextBox*>(view->GetControl()))
            text->SetImageColor(m_bSeeThrough ? kClearBackground : kShadedBackground);
        // Redraws the view's composite after the colour change, even if its control is no text
        // box.
        view->Refresh();
    }
    for (const char* part : {"textview_scroll", "textview_scroll_endbtn"})
        if (Need(part) != nullptr)
            ShowComposite(*this, part, !m_bSeeThrough);
}

} // namespace Framework::UIHandler::Handler::Common
