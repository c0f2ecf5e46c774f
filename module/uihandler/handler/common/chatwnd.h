#pragma once
// The chat window (id 6): the chat game handler's lines in one text view, filtered by a row of
// channel tabs, and the one-line chat input, whose first character (or the selected tab) chooses
// the channel a typed line goes to; the line goes on to the chat or guild game handler. Built from
// "UI/Game2/ui_chatwnd.txt" when made; the window manager makes it on the chat's show message.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "module/gamehandler/chat.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

// The channel the next typed line goes to; it also picks the line list shown.
enum ChatMode : std::int32_t {
    kChatNormal = 0,
    kChatParty = 1,
    kChatGuild = 2,
    kChatGuildWhisper = 3,
    kChatGuildOfficer = 4,
    kChatWhisper = 5,
    kChatNotice = 8,
    kChatPCStore = 10,
};

// A typed line after its first character was read.
struct ChatPrefix {
    std::int32_t mode = kChatNormal;
    std::string target;         // the whisper target
    std::string text;           // what is sent
    std::int32_t tabs = -1;     // the mode whose tab states to show; -1 leaves the tabs alone
};

// Reads the first character of the text typed in the mode with the whisper target: a double
// quote, a name and a blank whisper the rest to the name (a rest that begins with a double quote
// goes as normal chat); ";" goes to the party when inParty (else the line stays as it is); "!"
// is a notice, "#" guild and "&" officer chat; "'", a name and a blank whisper to a guild member.
// Anything else, and the empty text, change nothing.
ChatPrefix ParseChatPrefix(std::int32_t mode, const std::string& target, const std::string& text, bool inParty);

// The text view's text of one chat line of the kind: the line, escaped for the markup, in pieces
// of whole characters no wider than 300 pixels in the kind's font (a piece ends after the
// character that makes it wider), each as "<font=F>" + the kind's colour tag + piece +
// "</color></font>" and one line separator, so that the view's lines follow one another without
// an empty line between. The empty text gives the empty text.
std::string FormatChatLine(std::uint32_t kind, const std::string& text);

// The formatted chat lines by line id, the oldest forgotten first once more than the limit are kept.
class ChatLineCache {
public:
    explicit ChatLineCache(std::size_t limit) : m_Limit(limit) {}
    // The kept text of the id; null when none is kept.
    const std::string* Find(std::uint32_t id) const;
    // Keeps the text under the id (not kept before) and answers the kept text; the oldest id goes
    // when the limit is passed.
    const std::string& Keep(std::uint32_t id, std::string text);
    bool Contains(std::uint32_t id) const { return m_Lines.count(id) != 0; }

private:
    std::size_t m_Limit;
    std::unordered_map<std::uint32_t, std::string> m_Lines;
    std::deque<std::uint32_t> m_Order;
};

class ChatWnd final : public Base {
public:
    static constexpr std::int32_t kId = 6;
    // The most formatted lines kept.
    static constexpr std::size_t kCachedLines = 500;

    // Builds the window, checks "btn_normal", takes the see-through choice the chat game handler
    // keeps and shows the lines of mode 0.
    ChatWnd();
    ~ChatWnd() override;

    // Takes the chat's Refresh, EnableInput, WhisperReceiverName and GuildWhisperName.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Enter and the typed quote in "edit_text", the tabs, "btn_resize" and the view's end button.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
    // Escape while the input line shows: the line is cleared and leaves, and the keys go back to
    // the game (true); without the line false.
    bool OnClose() override;

    std::int32_t GetMode() const { return m_nMode; }
    const std::string& GetWhisperTarget() const { return m_strWhisperTarget; }
    bool IsSeeThrough() const { return m_bSeeThrough; }
    bool IsInputShown() const { return m_bInputShown; }
    bool IsOfficerChatAllowed() const { return m_bOfficerChat; }
    // The text view's whole text as last built.
    const std::string& GetText() const { return m_strText; }
    // Whether the formatted line of the id is kept.
    bool IsCached(std::uint32_t id) const { return m_Cache.Contains(id); }

private:
    void Refresh();
    void Send();
    void Prefill(const std::string& prefix, const std::string& name);
    void ShowTabs(std::int32_t mode);
    void SelectTab(std::int32_t mode);
    void ToggleSeeThrough();
    void ApplySeeThrough();
    void ShowChannelTabs(bool show);
    void ShowInput(bool show);
    // The input line gives up the focus and hides, its text sent or cleared.
    void LeaveInput(bool send);
    void FocusInput();
    bool OfficerChatAllowed() const;
    void Check(const char* name, bool check);
    const std::string& Cached(std::uint32_t kind, std::uint32_t id, const std::string& text);
    // The composite of the name; a missing one is reported once.
    Framework::UI::IControl::IComposite* Need(const char* name);

    bool m_bInputShown = false;
    bool m_bSeeThrough = false;
    bool m_bOfficerChat = false;
    std::string m_strWhisperTarget;
    std::int32_t m_nMode = kChatNormal;
    std::string m_strText;
    ChatLineCache m_Cache{kCachedLines};
    // The ids of the lines the view shows now (none when a line has no id) and their mode.
    std::vector<std::uint32_t> m_ShownIds;
    std::vector<std::uint32_t> m_ReadIds;
    std::vector<const Framework::GameHandler::IChat::Line*> m_Read;
    std::int32_t m_nShownMode = -1;
    std::string m_strUnnumbered;     // the formatting of a line without an id
    std::int32_t m_nOfficerEnabled = -1; // the officer tab's enabled flag as last set; -1 before
    std::set<std::string> m_Missing;
};

} // namespace Framework::UIHandler::Handler::Common
