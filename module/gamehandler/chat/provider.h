#pragma once
// The chat family's members: the line store and its iterator, the reference, the UI handler, the
// net handler and the emote macros.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/chat.h"

struct lua_State;

namespace Framework::UIHandler::Handler::GMTool {
class GMToolWnd;
class GMMessage;
}

namespace Framework::GameHandler::Chat {

// The chat text payload (0x050d0003, 0x0511000c): the id at 16, the text's length with its zero
// at kTextLengthAt, the text from kTextAt. The byte-length strings of the area line and the
// whisper stand from kStringsAt. A text holds at most kTextLimit bytes, a name kNameLimit.
constexpr std::uint32_t kTextLengthAt = 20;
constexpr std::uint32_t kTextAt = 24;
constexpr std::uint32_t kStringsAt = 20;
constexpr std::size_t kTextLimit = 255;
constexpr std::size_t kNameLimit = 24;

// The most lines list 0 keeps, and each other list.
constexpr std::size_t kAllLinesLimit = 101;
constexpr std::size_t kListLimit = 51;

class Provider final : public IChat {
public:
    void AddLine(const Line& line) override;
    IIterator* CreateIterator(std::uint32_t list) override;
    void DestroyIterator(IIterator* iterator) override { delete iterator; }

private:
    std::array<std::deque<Line>, kListCount> m_Lists;
    std::deque<Line> m_Empty;  // what an iterator over a list number past 10 reads
};

class Iterator final : public IChat::IIterator {
public:
    explicit Iterator(const std::deque<IChat::Line>& list) : m_List(list) {}

    const IChat::Line& Get() const override;
    bool HasNext() const override { return m_nAt + 1 < m_List.size(); }
    void Next() override
    {
        if (m_nAt < m_List.size())
            ++m_nAt;
    }
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(m_List.size()); }

private:
    const std::deque<IChat::Line>& m_List;
    std::size_t m_nAt = 0;
};

// Registers the instance; the counter starts at 1.
class Reference final : public IChat::IReference {
public:
    Reference() { Register(this); }
    // The counter starts at the id (0 counts as 1).
    explicit Reference(std::uint32_t next) : m_dwNextId(next != 0 ? next : 1) { Register(this); }
    ~Reference() override { Unregister(); }

    IChat* GetChat() override { return &m_Chat; }
    void AddLine(const IChat::Line& line) override;
    std::uint32_t NextLineId() override;

private:
    Provider m_Chat;
    std::uint32_t m_dwNextId = 1;
};

// Registers "refresh_chatwnd", "show_gmtool" and "hide_gmtool" (no arguments) while it lives. It
// owns the game-master tool window handler from "show_gmtool" (or Show for a game master) to
// "hide_gmtool" (or Hide).
class UIHandler final : public IChat::IUIHandler {
public:
    // The console words.
    static constexpr const char* kRefreshWord = "refresh_chatwnd";
    static constexpr const char* kShowToolWord = "show_gmtool";
    static constexpr const char* kHideToolWord = "hide_gmtool";
    // The longest area line (name and text together) that is sent.
    static constexpr std::size_t kAreaLimit = 278;

    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    void AddLine(std::uint32_t kind, const std::string& text) override;
    // Takes "refresh_chatwnd" (posting Refresh); makes or deletes the tool window handler on the
    // tool words without taking them; offers any other message to the tool window handler.
    bool OnMessage(Framework::System::IMessage* message) override;
    void AddCommand(ICommand* command) override { m_Commands.push_back(command); }
    void RemoveCommand(ICommand* command) override;
    // Also makes the tool window handler when the account is a game master's and there is none.
    void Show() override;
    // Also deletes the tool window handler.
    void Hide() override;
    void Refresh() override;
    IChat* GetChat() override;
    void SendChat(const IChat::Line& line) override;
    void SendWhisper(const std::string& text, const std::string& target) override;
    void EnableInput() override;
    void SetWhisperReceiver(const std::string& name) override;
    std::string GetWhisperTarget() const override { return m_strWhisperTarget; }
    void SetWindowByte(std::uint8_t value) override { m_byWindow = value; }
    std::uint8_t GetWindowByte() const override { return m_byWindow; }
    // The tool window handler, or null.
    Framework::UIHandler::Handler::GMTool::GMToolWnd* GetToolWnd() const { return m_pToolWnd.get(); }

private:
    std::unique_ptr<Framework::UIHandler::Handler::GMTool::GMToolWnd> m_pToolWnd;
    std::string m_strWhisperTarget;
    std::uint8_t m_byWindow = 0;
    std::vector<ICommand*> m_Commands;
};

// The received chat packets: whispers, nearby, area and party chat, game-master notices and the
// formatted system notice. A packet whose lengths or strings do not fit is reported and dropped.
// A game-master notice also goes to the game-master message window handler, made on the first one
// and kept until the net handler goes.
class NetHandler final : public IChat::INetHandler {
public:
    NetHandler();
    ~NetHandler() override;
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    // A message that is not taken is offered to the message window handler.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The message window handler, or null.
    Framework::UIHandler::Handler::GMTool::GMMessage* GetMessageWnd() const { return m_pMessageWnd.get(); }

private:
    std::unique_ptr<Framework::UIHandler::Handler::GMTool::GMMessage> m_pMessageWnd;
};

// The macros of "motion_macro.lua", read once when made.
class MotionMacro final : public IChat::IMotionMacro {
public:
    static constexpr const char* kScript = "motion_macro.lua";

    // Reads the script through the resource repository and registers the instance.
    MotionMacro();
    // Given macros, for callers that read them themselves.
    explicit MotionMacro(std::map<std::string, std::int32_t> macros);
    ~MotionMacro() override { Unregister(); }

    bool Play(const std::string& text) override;
    const std::map<std::string, std::int32_t>& GetMacros() const { return m_Macros; }

private:
    std::map<std::string, std::int32_t> m_Macros;
};

// The slang filter's first word found in the text masked wherever it occurs, one '*' per UTF-8
// character of the word; the text as it is without a filter or a word.
std::string MaskSlang(const std::string& text);

// Runs the macro script text as data in an environment of its own under the state's budgets and
// reads its "emotimotion" table: entries 1, 2, ... while each is a table; an entry without a
// string "shortcut" or a number "motion" is skipped; a later shortcut replaces an earlier. An
// error or a missing table is logged and gives no macros. The stack is left as it was.
std::map<std::string, std::int32_t> ReadMacros(lua_State* state, const std::string& text);

} // namespace Framework::GameHandler::Chat
