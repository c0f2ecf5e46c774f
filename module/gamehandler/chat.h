#pragma once
// The chat feature: the lines the chat window shows (eleven lists of lines in arrival order), what
// the player types (nearby, party and area chat, whispers, emote macros, chat commands), the
// received chat packets, and AddLine, through which every feature shows a result or error. Each
// member is a process-wide singleton made with the other game handlers.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// The line store: list 0 holds every line (at most 101, the oldest dropped first); a line of type
// 3 or 7 also goes to list 2, of type 0 to list 0 only, of any other type t to list t (at most
// 51 each). A type outside 0 to 10 goes to list 0 only.
class IChat {
public:
    class IIterator;
    class IReference;
    class IUIHandler;
    class INetHandler;
    class IMotionMacro;

    // The line types the features use: 0 nearby chat, 1 party, 2 to 4 and 7 guild, 5 whispers,
    // 6 system and command results, 8 area lines, 9 game-master notices, 10 personal store.
    static constexpr std::uint32_t kNearbyLine = 0;
    static constexpr std::uint32_t kPartyLine = 1;
    static constexpr std::uint32_t kWhisperLine = 5;
    static constexpr std::uint32_t kSystemLine = 6;
    static constexpr std::uint32_t kAreaLine = 8;
    static constexpr std::uint32_t kNoticeLine = 9;
    static constexpr std::uint32_t kListCount = 11;

    struct Line {
        std::uint32_t type = 0;
        std::uint32_t id = 0;  // non-zero once stored through the reference
        std::string text;      // already formatted for the window's markup
    };

    virtual ~IChat() = default;
    // Stores a copy of the line in its lists, dropping each list's oldest line past its size.
    virtual void AddLine(const Line& line) = 0;
    // A new iterator over the list (0 to 10; another number gives an empty list), owned by the
    // caller until DestroyIterator; positioned on the list's first line.
    virtual IIterator* CreateIterator(std::uint32_t list) = 0;
    // Deletes the iterator; null is ignored.
    virtual void DestroyIterator(IIterator* iterator) = 0;
};

// A reader of one list: it asks Count first, then reads that many lines alternating Get and
// Next. Valid until the next line is added.
class IChat::IIterator {
public:
    virtual ~IIterator() = default;
    // The current line; an empty line past the end.
    virtual const Line& Get() const = 0;
    // Whether a line follows the current one.
    virtual bool HasNext() const = 0;
    virtual void Next() = 0;
    virtual std::uint32_t Count() const = 0;
};

// The feature's data: the line store (owned) and the line-id counter.
class IChat::IReference : public Framework::Common::Singleton<IChat::IReference> {
public:
    virtual ~IReference() = default;
    virtual IChat* GetChat() = 0;
    // Stores the line; a line whose id is 0 gets the next id first.
    virtual void AddLine(const Line& line) = 0;
    // The counter's value, then advances it (1 follows 0xFFFFFFFF, so 0 is never handed out).
    virtual std::uint32_t NextLineId() = 0;
};

// The chat window logic. The operations other than AddLine do nothing until the feature is made.
class IChat::IUIHandler : public Framework::Common::Singleton<IChat::IUIHandler> {
public:
    // A chat command: sees every typed line before the emote macros and the server.
    class ICommand {
    public:
        virtual ~ICommand() = default;
        // True when the command took the line.
        virtual bool OnChat(const Line& line) = 0;
    };

    virtual ~IUIHandler() = default;
    // Adds a line of the type (an id is given on the way) and posts the chat's Refresh.
    virtual void AddLine(std::uint32_t kind, const std::string& text) = 0;
    // The chain's entry: the chat's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Appends a command (not owned); RemoveCommand removes the first entry equal to it.
    virtual void AddCommand(ICommand* /*command*/) {}
    virtual void RemoveCommand(ICommand* /*command*/) {}
    // Posts the chat and bubble windows' show (or hide) messages.
    virtual void Show() {}
    virtual void Hide() {}
    // Posts the chat's Refresh.
    virtual void Refresh() {}
    // The line store, or null.
    virtual IChat* GetChat() { return nullptr; }
    // A typed line of the type (0 nearby, 1 party, 8 area): the chat commands, then the emote
    // macros, then the slang mask and the request; adds no line itself.
    virtual void SendChat(const Line& /*line*/) {}
    // Whispers the text to the named player and adds the "To" line.
    virtual void SendWhisper(const std::string& /*text*/, const std::string& /*target*/) {}
    // Puts the input focus on the chat edit.
    virtual void EnableInput() {}
    // Puts the name into the chat window's whisper field.
    virtual void SetWhisperReceiver(const std::string& /*name*/) {}
    // The last whispered player's name.
    virtual std::string GetWhisperTarget() const { return {}; }
    // One byte the chat window stores and reads back.
    virtual void SetWindowByte(std::uint8_t /*value*/) {}
    virtual std::uint8_t GetWindowByte() const { return 0; }
};

// The chat packets.
class IChat::INetHandler : public Common::MessageEntry<IChat::INetHandler> {};

// The emote macros: typed texts that play an emote motion.
class IChat::IMotionMacro : public Framework::Common::Singleton<IChat::IMotionMacro> {
public:
    virtual ~IMotionMacro() = default;
    // True when the whole text is a macro of a motion other than 0, which is then played.
    virtual bool Play(const std::string& text) = 0;
};

} // namespace Framework::GameHandler
