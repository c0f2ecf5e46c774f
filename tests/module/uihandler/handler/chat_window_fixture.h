/*
 * Stands in for the handlers a chat window talks to, so a test can drive the window and read back
 * what it sent. The fakes register themselves on construction and unregister on destruction, and
 * the fixture puts the layout on the shelf before a test opens the window. Input goes straight to
 * the window's `OnEvent`; sends from the chat and guild fakes land in one shared `calls` list,
 * which therefore also shows their order. The lookup helpers ask the registry afresh at every
 * call, so they keep working after a window is destroyed and reopened.
 */
#pragma once
// The chat window over the window-handler fixture: a chat game handler that keeps its lines in the
// real line store and writes what it is asked to send into `calls`, a guild handler with the
// player's grade rights, a party of a settable role, a personal store of a settable state, and a
// chat layout holding the controls the window names.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/party/provider.h"
#include "module/ui/control/button.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/common/chatwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {

class FakeChatUI final : public Framework::GameHandler::IChat::IUIHandler {
public:
    FakeChatUI() { Register(this); }
    ~FakeChatUI() override { Unregister(); }

    void AddLine(std::uint32_t kind, const std::string& text) override { lines.AddLine({kind, 0, text}); }
    Framework::GameHandler::IChat* GetChat() override { return lines.GetChat(); }
    void SendChat(const Framework::GameHandler::IChat::Line& line) override
    {
        // Tests compare this text exactly: a line of type 8 with the text "all" is recorded as
        // "chat 8 all". Nothing is added to `lines`, so a test that wants a sent line shown adds
        // it itself.
        calls.push_back("chat " + std::to_string(line.type) + " " + line.text);
    }
    void SendWhisper(const std::string& text, const std::string& target) override
    {
        calls.push_back("whisper " + target + " " + text);
    }
    std::string GetWhisperTarget() const override { return lastWhisper; }
    // The byte is kept here and not in the window, so it outlives a destroyed window and the next
    // one can read it.
    void SetWindowByte(std::uint8_t value) override { windowByte = value; }
    std::uint8_t GetWindowByte() const override { return windowByte; }

    Framework::GameHandler::Chat::Reference lines;
    std::vector<std::string> calls;
    std::string lastWhisper;
    std::uint8_t windowByte = 0;
};

class FakeGuildChat final : public Framework::GameHandler::IGuild::IUIHandler {
public:
    FakeGuildChat(std::vector<std::string>& calls) : m_Calls(calls) { Register(this); }
    ~FakeGuildChat() override { Unregister(); }

    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    bool IsJoined() const override { return joined; }
    Framework::GameHandler::IGuild::GuildRecord GetRecord() const override { return record; }
    // Recorded whether or not `joined` is set; the fake does no checking of its own.
    void GuildChat(const std::string& text) override { m_Calls.push_back("guild " + text); }
    void OfficerChat(const std::string& text) override { m_Calls.push_back("officer " + text); }
    void GuildWhisper(const std::string& to, const std::string& text) override
    {
        m_Calls.push_back("guild whisper " + to + " " + text);
    }

    bool joined = false;
    Framework::GameHandler::IGuild::GuildRecord record;

private:
    // Borrowed, not owned: the vector must outlive this handler.
    std::vector<std::string>& m_Calls;
};

class FakeStore final : public Framework::GameHandler::IAuction {
public:
    FakeStore() { Register(this); }
    ~FakeStore() override { Unregister(); }
    void SetStoreAllowed(std::uint8_t value) override { allowed = value; }
    std::uint8_t IsStoreAllowed() const override { return allowed; }
    std::uint32_t GetState() const override { return state; }

    std::uint8_t allowed = 0;
    std::uint32_t state = kNone;
};

class ChatWindowTest : public WindowHandlersTest {
protected:
    using ChatWnd = Framework::UIHandler::Handler::Common::ChatWnd;

    // A test that needs another layout puts it under the same path before it calls `OpenChat`.
    ChatWindowTest() { shelf.PutScript("UI/Game2/ui_chatwnd.txt", Layout()); }

    // The chat layout; `without` names a control left out.
    static std::vector<std::string> Layout(const std::string& without = "")
    {
        std::vector<std::string> lines = {"<window> name chat rect 0 300 320 240 </window>"};
        for (const char* tab : {"btn_normal", "btn_party", "btn_guild", "btn_guildmember", "btn_pcstore", "btn_resize"})
            if (without != tab)
                lines.push_back(Util::Format("<button> id %s rect 0 0 40 16 </button>", tab));
        // The textbox stays open here and is closed after the scroll bar, which nests the bar and
        // its end button inside it.
        lines.push_back("<textbox> id textview rect 0 20 300 160 chattype 1");
        lines.push_back("<vscroll> id textview_scroll rect 280 0 20 160");
        lines.push_back("<button> id textview_scroll_endbtn rect 0 140 20 20 </button>");
        lines.push_back("</vscroll> </textbox>");
        // The panel starts hidden and holds the edit, so a visible `pan_text` shows that the
        // window opened its input.
        lines.push_back("<panel> id pan_text rect 0 200 300 20 visible false");
        lines.push_back("<edit> id edit_text rect 0 0 300 20 maxlength 255 </edit> </panel>");
        return lines;
    }

    ChatWnd* OpenChat()
    {
        // The window is taken from the registry, not from the factory's result, so a null return
        // also covers a window that was made but not registered.
        Factory().Create(ChatWnd::kId);
        return dynamic_cast<ChatWnd*>(Registry().Find(ChatWnd::kId));
    }

    template <typename Control>
    Control* Find(const std::string& name)
    {
        auto* window = Registry().Find(ChatWnd::kId);
        return window != nullptr ? Framework::UIHandler::Handler::FindControl<Control>(*window, name) : nullptr;
    }
    Framework::UI::IControl::IComposite* Composite(const std::string& name)
    {
        auto* window = Registry().Find(ChatWnd::kId);
        return window != nullptr ? Framework::UIHandler::Handler::FindComposite(*window, name) : nullptr;
    }
    // A control that isn't found also gives false, so only a true result proves that it exists.
    bool Visible(const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = Composite(name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    bool Checked(const std::string& name)
    {
        auto* button = Find<Framework::UI::Control::Button>(name);
        return button != nullptr && button->IsChecked();
    }
    // Types the text into the input line and presses Enter.
    void Type(ChatWnd& window, const std::string& text)
    {
        // Needs an open window whose layout has `edit_text`; the result of `Find` is used
        // unchecked. The text replaces whatever the line held.
        Find<Framework::UI::Control::Edit>("edit_text")->SetText(text);
        window.OnEvent(Framework::UI::IControl::kEdit, "edit_text", 4, 0);
    }
    // The event goes by name without a hit test, so a hidden tab can be clicked too.
    void Click(ChatWnd& window, const std::string& button) { window.OnEvent(Framework::UI::IControl::kButton, button, 1, 0); }

    FakeChatUI chat;
    // `chat` has to be declared before this member, which keeps a reference to its `calls`.
    FakeGuildChat guild{chat.calls};
    Framework::GameHandler::Party::Reference party;
    FakeStore store;
};

} // namespace WindowHandlers
