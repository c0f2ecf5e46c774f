#pragma once
// The chat bubbles (window id 32): over every actor that has one, a name plate (description, guild
// and name lines) and, for 10 seconds after the actor spoke, a speech bubble with its words
// wrapped to short lines. It owns no window of its own: each actor's entry owns two windows built
// from "UI/Game2/ui_ChatBubble.txt", and every tick moves them over the actor's head as the
// renderer's camera sees it. The window manager makes it on the chat's bubble show message and
// calls Create; the actor model and the chat game handler feed it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "module/gamehandler/operation.h"
#include "module/ui/records.h"
#include "module/ui/uihandler.h"

namespace Framework::UI {
class IWindow;
}
namespace Framework::ModelCenter::Model2 {
class IActor;
}

namespace Framework::UIHandler::Handler::Common {

// The chat text said, escaped for the markup, cut into lines of whole characters: each line the
// shortest run that measures 100 pixels or more in font 2, the rest last. The widest line's width
// (at least 1) goes to widest.
std::vector<std::string> WrapSpeech(const std::string& text, std::int32_t& widest);

class ChatBubbleWnd final : public Framework::UI::IUIHandler {
public:
    static constexpr std::int32_t kId = 32;
    static constexpr const char* kLayout = "UI/Game2/ui_ChatBubble.txt";
    // How long a speech bubble shows, in milliseconds of server time.
    static constexpr std::uint32_t kSpeechTime = 10000;
    // The most texts the measure cache keeps before it is emptied.
    static constexpr std::size_t kMeasuredTexts = 256;

    // Both plate switches: the creatures' plates on, those of things on the ground off.
    ChatBubbleWnd();
    // Destroys the windows of every entry.
    ~ChatBubbleWnd() override;
    ChatBubbleWnd(const ChatBubbleWnd&) = delete;
    ChatBubbleWnd& operator=(const ChatBubbleWnd&) = delete;

    // Makes the local player's entry (kind 0, white, the character's name) unless it has one.
    void Create() override;
    // The bubble messages for an actor with an entry (taken also for one without); the tick drops
    // the words whose time ran out and lays every entry out again (not taken); the cursor entering
    // (7) or leaving (8) an actor with an entry sets or clears its hover flag (taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    std::int32_t GetID() const override { return kId; }

    // What a test or a caller reads of an actor's entry: its two windows (null without an entry),
    // its chat lines and the plate's text.
    Framework::UI::IWindow* GetPlate(std::uint32_t actor) const;
    Framework::UI::IWindow* GetSpeech(std::uint32_t actor) const;
    const std::vector<std::string>* GetLines(std::uint32_t actor) const;
    std::size_t GetEntryCount() const { return m_Entries.size(); }

private:
    // One of an entry's two windows, with what was last written to it. (The members every tick
    // reads come first, in all three records, so that a tick touches few cache lines.)
    struct Bubble {
        struct Closer {
            void operator()(Framework::UI::IWindow* bubbleWindow) const;
        };
        bool visible = false;
        Framework::UI::Rect rect;
        std::unique_ptr<Framework::UI::IWindow, Closer> window;
        Framework::UI::IControl::IComposite* text = nullptr;
        Framework::UI::IControl::IComposite* middle = nullptr;
        std::string shown;
    };
    // The plate's lines as last built, and the guild record they were built with.
    struct Plate {
        std::int32_t width = 1;
        std::int32_t height = 4;
        bool marked = false;
        Framework::GameHandler::GuildMarkRecord guild;
        std::string text;
    };
    struct Entry {
        std::uint32_t id = 0;
        std::uint32_t kind = 0;
        // The actor as last found, with the registry and its version it was found in.
        Framework::ModelCenter::Model2::IActor* actor = nullptr;
        const void* registry = nullptr;
        std::uint64_t version = 0;
        std::uint32_t until = 0;
        std::uint8_t hover = 0;
        bool dirty = true; // kind, colour, name or description changed since the plate was built
        std::uint32_t colour = 0xFFFFFF;
        std::int32_t widest = 1;
        std::vector<std::string> lines;
        std::string name;
        Bubble plate;
        Plate built;
        Bubble speechBubble;
        std::string desc;
        std::string speech; // the lines joined
    };

    // The renderer's camera of the frame.
    struct View;

    Entry* Find(std::uint32_t actor);
    const Entry* Find(std::uint32_t actor) const;
    void Add(std::uint32_t actor, std::uint32_t kind, std::uint32_t colour, const std::string& name);
    void MakeBubble(Bubble& bubble);
    void Say(Entry& entry, const std::string& text, std::uint32_t now);
    // The entry's actor, or null; found again only when the actor registry changed since.
    static Framework::ModelCenter::Model2::IActor* ActorOf(Entry& entry);
    // Lays the entry out for the view; an entry whose actor is gone, or without a view, stays as
    // it is.
    void Refresh(Entry& entry, std::uint32_t now, const View* view);
    // Lays every entry out; with expire, an entry whose speech time ran out before now loses its
    // chat lines first.
    void RefreshAll(std::uint32_t now, bool expire);
    // Builds the plate's lines when the entry or its guild record changed; true when it did.
    bool BuildPlate(Entry& entry);
    // Moves and sizes the bubble to the rectangle and, when retext, gives it the text (and the
    // plate's mark pictures); each only when it differs from what the window has.
    void Place(Bubble& bubble, const Framework::UI::Rect& rect, const std::string& text, bool retext, const Plate* plate);
    static void SetVisible(Bubble& bubble, bool visible);
    std::int32_t Measure(const std::string& text);
    // The local player's actor id; 0 outside the game.
    static std::uint32_t OwnId();

    // The entries in ascending actor id.
    std::vector<std::unique_ptr<Entry>> m_Entries;
    bool m_bCreatureNames = true;
    bool m_bGroundNames = false;
    std::unordered_map<std::string, std::int32_t> m_Measured;
    bool m_bMissingReported = false;
};

} // namespace Framework::UIHandler::Handler::Common
