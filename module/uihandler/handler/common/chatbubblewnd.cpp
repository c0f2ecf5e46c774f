/*
 * Keeps two windows for each known actor, a name plate and a speech bubble, and holds them over
 * the actor's head on the screen. Messages add, remove or change entries, which are sorted by
 * actor id and hold the texts, the hover flag and the speech's end time. Every path ends in
 * Refresh, which decides visibility, projects the head, rebuilds the plate's text if needed and
 * lets Place write only what differs. Ticks run it for all entries and also drop speech that has
 * run out. The player's own entry comes from Create and is out of reach of the create and destroy
 * messages.
 */
#include "module/uihandler/handler/common/chatbubblewnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/renderer/renderer.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/ui/control/basic.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/truncate.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::ModelCenter::Model2::IActor;
using Framework::UI::Rect;

// Plate and speech texts are both measured in this one font, so cached widths need no font in
// their key.
constexpr std::int32_t kFont = 2;
constexpr std::int32_t kSpeechWidth = 100;
constexpr std::int32_t kLineHeight = 16;
// Used on each side: the window is twice this larger than its text, and Place insets the text box
// by the same amount.
constexpr std::int32_t kPadding = 4;
constexpr std::int32_t kMarkWidth = 27;
constexpr std::int32_t kMarkSize = 24;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr float kHeadAbove = 0.5f;
// How far from the screen's origin a head's screen point is held, in pixels: a head nearly in the
// camera's plane projects millions of screens aside, and its windows' rectangles must not wrap.
constexpr std::int32_t kFarAside = 1 << 20;

// A tag that moves nothing, put before a line that has no tag of its own but holds an escaped
// bracket: the text layer undoes those escapes only in a line with a tag.
constexpr std::string_view kMarkupLine = "<space=0>";

// The escaped text as the markup shows it.
std::string ShownText(std::string_view escaped)
{
    std::string shown;
    shown.reserve(escaped.size());
    std::size_t at = 0;
    // A unit length of 0 ends the loop. Going unit by unit keeps an escape sequence whole, so it
    // is turned back into the single character it stands for.
    for (std::size_t length = ChatText::UnitLengthAt(escaped, at); length != 0; length = ChatText::UnitLengthAt(escaped, at)) {
        shown += ChatText::Shown(escaped.substr(at, length));
        at += length;
    }
    return shown;
}

// The line, with kMarkupLine in front when it holds an escaped bracket and no tag.
std::string MarkedUp(std::string line)
{
    const bool escaped = line.find("[:GT:]") != std::string::npos || line.find("[:LT:]") != std::string::npos;
    if (escaped && line.find('<') == std::string::npos)
        line.insert(0, kMarkupLine);
    return line;
}

std::int32_t Half(std::int32_t value) { return value / 2; }

} // namespace

// One reading of the camera and the screen size. RefreshAll shares a single reading among all
// entries; a failed one is passed on as a null pointer.
struct ChatBubbleWnd::View {
    Platform::Matrix viewProjection;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // Reads the renderer's; false without one that draws.
    bool Read()
    {
        IRenderer* renderer = IRenderer::ms_pInstance;
        return renderer != nullptr && renderer->GetView(viewProjection, width, height);
    }
};

// Escapes the text before cutting it, so that brackets typed by a speaker stay text. A piece
// counts as full from 100 pixels on, and widest ends as the largest piece width: pieces of 40 and
// 72 give 72. It starts at 1, so a text without pieces still has a positive width.
std::vector<std::string> WrapSpeech(const std::string& text, std::int32_t& widest)
{
    std::vector<std::string> lines;
    widest = 1;
    ChatText::Cut(
        ChatText::Escape(text), [](const std::string& shown) { return Framework::UI::Control::WidthOf(kFont, shown); },
        [](std::int32_t width) { return width >= kSpeechWidth; },
        [&](const std::string& piece, std::int32_t width) {
            lines.push_back(piece);
            widest = std::max(widest, width);
        });
    return lines;
}

// The windows come from the window factory and have to go back to it, so the owning pointer uses
// this in place of a plain delete.
void ChatBubbleWnd::Bubble::Closer::operator()(Framework::UI::IWindow* bubbleWindow) const
{
    Framework::UI::Window::Factory::Destroy(bubbleWindow);
}

ChatBubbleWnd::ChatBubbleWnd() = default;

// Destroys the windows while this object is still whole, since each of them was given it as its
// handler.
ChatBubbleWnd::~ChatBubbleWnd()
{
    m_Entries.clear();
    m_Measured.clear();
}

// Gives 0 when there is no player yet.
std::uint32_t ChatBubbleWnd::OwnId()
{
    const auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    return user != nullptr ? user->GetId() : 0;
}

namespace {

// The first of the entries (sorted by id) whose id is not below the actor.
template <typename Entries>
auto LowerBound(Entries& entries, std::uint32_t actor)
{
    // The entries are owning pointers, so the comparison looks through them and none may be null.
    // The search is right only while Add keeps the ids in ascending order.
    return std::lower_bound(entries.begin(), entries.end(), actor,
                            [](const auto& entry, std::uint32_t id) { return entry->id < id; });
}

} // namespace

// The lower bound may be the next larger id, hence the equality test: with ids 3 and 8, a search
// for 5 lands on 8 and gives null. Each entry is its own allocation, so the pointer outlives later
// inserts but not the erasing of that entry.
ChatBubbleWnd::Entry* ChatBubbleWnd::Find(std::uint32_t actor)
{
    const auto found = LowerBound(m_Entries, actor);
    return found != m_Entries.end() && (*found)->id == actor ? found->get() : nullptr;
}

const ChatBubbleWnd::Entry* ChatBubbleWnd::Find(std::uint32_t actor) const
{
    const auto found = LowerBound(m_Entries, actor);
    return found != m_Entries.end() && (*found)->id == actor ? found->get() : nullptr;
}

Framework::UI::IWindow* ChatBubbleWnd::GetPlate(std::uint32_t actor) const
{
    const Entry* entry = Find(actor);
    return entry != nullptr ? entry->plate.window.get() : nullptr;
}

Framework::UI::IWindow* ChatBubbleWnd::GetSpeech(std::uint32_t actor) const
{
    const Entry* entry = Find(actor);
    return entry != nullptr ? entry->speechBubble.window.get() : nullptr;
}

const std::vector<std::string>* ChatBubbleWnd::GetLines(std::uint32_t actor) const
{
    const Entry* entry = Find(actor);
    return entry != nullptr ? &entry->lines : nullptr;
}

// Builds one window from the layout and ties it to this handler. If that fails the bubble stays
// without a window, which SetVisible and Place accept by doing nothing, so the entry itself
// remains usable. A missing layout and a missing control share one flag, so only the first trouble
// is logged, not one for each actor.
void ChatBubbleWnd::MakeBubble(Bubble& bubble)
{
    bubble.window.reset(Framework::UI::Window::Factory::Build(kLayout));
    Framework::UI::IWindow* window = bubble.window.get();
    if (window == nullptr) {
        if (!m_bMissingReported)
            Util::NullLog(Util::Format("ChatBubbleWnd: the layout %s cannot be built", kLayout));
        m_bMissingReported = true;
        return;
    }
    window->SetHandler(this);
    // Plates and bubbles stand over the world and under every window, also once raised by a click
    // or laid anew with the others by the window registry: they lie in the layer type under the
    // bottom windows. Their layer is the registry's, at least its base (none is given without a
    // registry), so that the root's layer stays positive: panels draw in the unsigned order of
    // their layers, and a negative one would come last, in front of everything.
    Framework::UI::WindowState state = window->GetState();
    state.layerType = Framework::UI::kLayerUnder;
    state.layer = std::max(state.layer, Framework::UI::IWindow::IReference::kBaseLayer);
    window->SetState(state);
    bubble.text = window->FindByName("textbox");
    bubble.middle = window->FindByName("pan_middle");
    if ((bubble.text == nullptr || bubble.middle == nullptr) && !m_bMissingReported) {
        Util::NullLog(Util::Format("ChatBubbleWnd: the layout %s lacks \"textbox\" or \"pan_middle\"", kLayout));
        m_bMissingReported = true;
    }
    if (bubble.text != nullptr)
        PostMessageToKernel(new Framework::DollStage::Message::Panel::Intersect(static_cast<std::uint32_t>(bubble.text->GetId()), false));
    // The cached state starts from what the window really has, because SetVisible and Place
    // compare with it to decide whether a write is needed.
    bubble.visible = window->GetState().visible;
    bubble.rect = window->GetState().rect;
}

// Inserts at the lower bound, which keeps the order that Find relies on. It does not look for an
// existing entry; both callers do that first, and a second entry with the same id would be hidden
// from Find.
void ChatBubbleWnd::Add(std::uint32_t actor, std::uint32_t kind, std::uint32_t colour, const std::string& name)
{
    Entry& entry = **m_Entries.insert(LowerBound(m_Entries, actor), std::make_unique<Entry>());
    entry.id = actor;
    entry.kind = kind;
    entry.colour = colour & kWhite;
    entry.name = name;
    MakeBubble(entry.plate);
    MakeBubble(entry.speechBubble);
}

// Makes the entry of the player's own character. It does nothing without a player or when the
// entry exists, so repeated calls are harmless.
void ChatBubbleWnd::Create()
{
    const std::uint32_t own = OwnId();
    const auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    if (user == nullptr || Find(own) != nullptr)
        return;
    const Framework::Creature::IPC* pc = user->GetPC();
    const Framework::Creature::Info* info = pc != nullptr ? pc->GetInfo() : nullptr;
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    const std::string name = info != nullptr ? std::string(info->szName, ::strnlen(info->szName, sizeof info->szName)) : std::string();
    Add(own, GM::Chat::BUBBLE_NPC, kWhite, name);
    View view;
    const bool viewed = view.Read();
    Refresh(*Find(own), Clock::ServerTime(), viewed ? &view : nullptr);
}

// The bubble messages are taken even when no entry matches the actor. Ticks are used but answered
// with false, so they are not taken from others.
bool ChatBubbleWnd::OnMessage(Framework::System::IMessage* message)
{
    const std::uint32_t now = Clock::ServerTime();
    switch (message->GetType()) {
    case GM::Chat::CreateBubble::kType: {
        const auto& create = *static_cast<const GM::Chat::CreateBubble*>(message);
        // A second create message for a known actor changes nothing; new text or colour has to
        // come through UpdateBubble.
        if (create.m_dwActorId != OwnId() && Find(create.m_dwActorId) == nullptr)
            Add(create.m_dwActorId, create.m_dwKind, create.m_dwColour, create.m_strText);
        return true;
    }
    case GM::Chat::DestroyBubble::kType: {
        const std::uint32_t actor = static_cast<const GM::Chat::DestroyBubble*>(message)->m_dwActorId;
        // Uses the lower bound instead of Find because erasing needs the position. Erasing the
        // entry destroys both of its windows.
        const auto found = LowerBound(m_Entries, actor);
        if (actor != OwnId() && found != m_Entries.end() && (*found)->id == actor)
            m_Entries.erase(found);
        return true;
    }
    case GM::Chat::BubbleVisible::kType: {
        const auto& visible = *static_cast<const GM::Chat::BubbleVisible*>(message);
        // Switch 0 governs entries of kind 0 and switch 1 those of kind 1. Other numbers leave
        // both flags alone.
        if (visible.m_dwSwitch == 0)
            m_bCreatureNames = visible.m_byValue != 0;
        else if (visible.m_dwSwitch == 1)
            m_bGroundNames = visible.m_byValue != 0;
        // Speech is not expired here; that is left to the ticks, which bring their own server
        // time.
        RefreshAll(now, false);
        return true;
    }
    case GM::Chat::BubbleChat::kType: {
        const auto& chat = *static_cast<const GM::Chat::BubbleChat*>(message);
        Entry* entry = Find(chat.m_dwActorId);
        // An empty text is ignored, so it does not cut short a speech that is still showing.
        if (entry != nullptr && !chat.m_strText.empty()) {
            Say(*entry, chat.m_strText, now);
            View view;
            Refresh(*entry, now, view.Read() ? &view : nullptr);
        }
        return true;
    }
    case GM::Chat::BubbleDesc::kType: {
        const auto& desc = *static_cast<const GM::Chat::BubbleDesc*>(message);
        if (Entry* entry = Find(desc.m_dwActorId)) {
            entry->desc = desc.m_strText;
            // The flag outlives this message if the plate is hidden: Refresh returns before
            // BuildPlate then, and the new text is built when the plate next shows.
            entry->dirty = true;
            View view;
            Refresh(*entry, now, view.Read() ? &view : nullptr);
        }
        return true;
    }
    case GM::Chat::UpdateBubble::kType: {
        const auto& update = *static_cast<const GM::Chat::UpdateBubble*>(message);
        if (Entry* entry = Find(update.m_dwActorId)) {
            entry->kind = update.m_dwKind;
            entry->colour = update.m_dwColour & kWhite;
            entry->name = update.m_strText;
            entry->dirty = true;
            View view;
            Refresh(*entry, now, view.Read() ? &view : nullptr);
        }
        return true;
    }
    case CTimeMsg::kType: {
        RefreshAll(static_cast<const CTimeMsg*>(message)->m_dwServerTime, true);
        return false;
    }
    case CMouseEventMsg::kType: {
        const auto& mouse = *static_cast<const CMouseEventMsg*>(message);
        if (mouse.m_dwKind != CMouseEventMsg::kEnter && mouse.m_dwKind != CMouseEventMsg::kLeave)
            return false;
        Entry* entry = Find(mouse.GetTarget());
        // Enter and leave are taken only when the target is an actor with an entry; for any other
        // target they pass on.
        if (entry == nullptr)
            return false;
        entry->hover = mouse.m_dwKind == CMouseEventMsg::kEnter ? 1 : 0;
        View view;
        Refresh(*entry, now, view.Read() ? &view : nullptr);
        return true;
    }
    default: return false;
    }
}

// Replaces the running speech and restarts its time, so nothing queues up. Every line ends in a
// backslash, the text layer's line break here: "hi" and "you" become "hi\you\". MarkedUp works on
// each line by itself, because a tag in one line does not help the next.
void ChatBubbleWnd::Say(Entry& entry, const std::string& text, std::uint32_t now)
{
    entry.until = now + kSpeechTime;
    entry.lines = WrapSpeech(text, entry.widest);
    entry.speech.clear();
    for (const std::string& line : entry.lines)
        entry.speech.append(MarkedUp(line)).push_back('\\');
}

// Remembers widths by text, since the same names are measured again and again. Once the table
// holds more than kMeasuredTexts entries it is emptied whole before the next insert, which bounds
// its size without tracking age.
std::int32_t ChatBubbleWnd::Measure(const std::string& text)
{
    const auto found = m_Measured.find(text);
    if (found != m_Measured.end())
        return found->second;
    if (m_Measured.size() > kMeasuredTexts)
        m_Measured.clear();
    const std::int32_t width = Framework::UI::Control::WidthOf(kFont, text);
    m_Measured.emplace(text, width);
    return width;
}

// Rebuilds the plate's text and size, and answers whether it did. The guild is asked for on every
// call, so a changed guild name is noticed without a message; otherwise the dirty flag has to be
// set. The lines run from top to bottom as description, guild and name, each left out when empty.
bool ChatBubbleWnd::BuildPlate(Entry& entry)
{
    const auto* pcFunc = Framework::GameHandler::IOperation::IPCFunc::ms_pInstance;
    // Without a name the record stays empty, so neither a guild line nor marks can appear.
    const Framework::GameHandler::GuildMarkRecord guild = !entry.name.empty() && pcFunc != nullptr
                                                              ? pcFunc->GetGuildMark(entry.id)
                                                              : Framework::GameHandler::GuildMarkRecord{};
    Plate& plate = entry.built;
    if (!entry.dirty && std::memcmp(guild.name, plate.guild.name, sizeof guild.name) == 0 &&
        guild.mark1 == plate.guild.mark1 && guild.mark2 == plate.guild.mark2)
        return false;
    entry.dirty = false;
    plate.guild = guild;
    const std::string_view guildName(guild.name, ::strnlen(guild.name, sizeof guild.name));

    // At least 1, so a plate without lines still has a positive width.
    std::int32_t widest = 1;
    std::int32_t lines = 0;
    plate.text.clear();
    const auto addLine = [&](const std::string& line, const std::string& escaped) {
        // Measures the text as it is shown: tags and escape sequences take up no room on the
        // screen but would lengthen the raw string.
        widest = std::max(widest, Measure(ShownText(escaped)));
        plate.text.append(line).push_back('\\');
        ++lines;
    };
    if (!entry.desc.empty()) {
        const std::string escaped = GameText(0, 110, 85) + ChatText::Escape(entry.desc);
        addLine("<center><color=BBBBFF>" + escaped + "</color>", escaped);
    }
    // Has to be settled before the guild and name lines, which both move aside by 27 pixels to
    // make room for the marks.
    plate.marked = !guildName.empty() && (guild.mark1 != 0 || guild.mark2 != 0);
    if (!entry.name.empty() && !guildName.empty()) {
        const std::string escaped = ChatText::Escape(guildName);
        addLine((plate.marked ? "<set=27><color=C8FFC8>" : "<color=C8FFC8>") + escaped + "</color>", escaped);
    }
    if (!entry.name.empty()) {
        const std::string escaped = ChatText::Escape(entry.name);
        std::string line = entry.colour != kWhite ? Util::Format("<color=%6X>", entry.colour) + escaped + "</color>" : escaped;
        if (plate.marked)
            line.insert(0, "<set=27>");
        addLine(MarkedUp(line), escaped);
    }
    // The mark's room is added once, not for each line. A widest line of 60 gives 87 with marks,
    // and three lines give a height of 2 * 4 + 16 * 3 = 56.
    plate.width = widest + (plate.marked ? kMarkWidth : 0);
    // The text box is inset by the padding on all four sides, so the height holds it twice.
    plate.height = 2 * kPadding + kLineHeight * lines;
    return true;
}

// The cached flag keeps the tick from reading and writing the window's state when nothing has
// changed.
void ChatBubbleWnd::SetVisible(Bubble& bubble, bool visible)
{
    if (bubble.window == nullptr || bubble.visible == visible)
        return;
    bubble.visible = visible;
    Framework::UI::WindowState state = bubble.window->GetState();
    state.visible = visible;
    bubble.window->SetState(state);
}

// Moves the bubble and sets its text, each only when it differs from what was last written, as
// this runs on every tick. The caller passes retext as false to spare the text comparison. The
// plate is given for name plates only; speech passes null and gets no marks.
void ChatBubbleWnd::Place(Bubble& bubble, const Rect& rect, const std::string& text, bool retext, const Plate* plate)
{
    if (bubble.window == nullptr)
        return;
    const bool moved = rect != bubble.rect;
    const bool retexted = retext && text != bubble.shown;
    if (!moved && !retexted)
        return;
    const std::int32_t w = Framework::UI::WrapSubtract(rect.right, rect.left);
    const std::int32_t h = Framework::UI::WrapSubtract(rect.bottom, rect.top);
    if (moved) {
        if (bubble.middle != nullptr) {
            Framework::UI::ControlDesc desc = bubble.middle->GetDesc();
            // Control rectangles are relative to the window. For a window of 95 by 24 the middle
            // gets 0, 0, 95, 24 and the text 4, 4, 91, 20, which is just one line of 16 high.
            desc.rect = {0, 0, w, h};
            bubble.middle->SetDesc(desc);
        }
        if (bubble.text != nullptr) {
            Framework::UI::ControlDesc desc = bubble.text->GetDesc();
            desc.rect = {kPadding, kPadding, w - kPadding, h - kPadding};
            bubble.text->SetDesc(desc);
        }
        Framework::UI::WindowState state = bubble.window->GetState();
        state.rect = rect;
        bubble.window->SetState(state);
        bubble.rect = rect;
    }
    if (retexted && bubble.text != nullptr) {
        if (auto* box = dynamic_cast<Framework::UI::Control::TextBox*>(bubble.text->GetControl()))
            box->SetText(text, false);
        bubble.shown = text;
        if (plate != nullptr && plate->marked) {
            auto* images = new Framework::DollStage::Message::Panel::AddImg(static_cast<std::uint32_t>(bubble.text->GetId()));
            const auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
            const auto add = [&](const char* image, std::uint16_t index) {
                // Index 0 means no image of that sort, so a guild may show a background or an icon
                // alone.
                if (index == 0)
                    return;
                const std::int32_t id = names != nullptr ? static_cast<std::int32_t>(names->FindId(image)) : 0;
                images->m_Images.push_back({0, 1, kMarkSize, kMarkSize, id, index});
            };
            add("guildbg_s", plate->guild.mark2);
            add("guildicon_s", plate->guild.mark1);
            PostMessageToKernel(images);
        }
    }
}

// Keeps the found actor until the repository or its version changes, which spares a search for
// each entry on each tick. A failed search is kept in the same way. Version 0 is never trusted and
// searches every time.
IActor* ChatBubbleWnd::ActorOf(Entry& entry)
{
    IActor::IRepository* registry = IActor::IRepository::ms_pInstance;
    if (registry == nullptr)
        return nullptr;
    const std::uint64_t version = registry->GetVersion();
    if (version == 0 || version != entry.version || registry != entry.registry) {
        entry.actor = registry->Find(entry.id);
        entry.registry = registry;
        entry.version = version;
    }
    return entry.actor;
}

void ChatBubbleWnd::Refresh(Entry& entry, std::uint32_t now, const View* view)
{
    // The signed difference survives the clock's wrap: at 0xFFFFFFF0 with an end at 0x10 it is
    // -32, so the speech still shows. A plain comparison would end it at once.
    bool speech = !entry.lines.empty() && static_cast<std::int32_t>(now - entry.until) < 0;
    // Speech forces the plate on, even when names are switched off, because the bubble is placed
    // by the plate's height.
    bool plate = speech || entry.hover != 0 || (entry.kind == 0 && m_bCreatureNames) || (entry.kind == 1 && m_bGroundNames);
    IActor* actor = ActorOf(entry);
    // Without an actor or a view there is nothing to project, and both windows keep their last
    // state.
    if (actor == nullptr || view == nullptr)
        return;
    const auto* doll = actor->GetRemoteDoll();
    if (doll != nullptr && !doll->IsVisible())
        speech = plate = false;
    const Platform::Vector2 ground = actor->GetPosition();
    // The actor's ground position has two coordinates; its y becomes the world's z, and the height
    // takes the world's y.
    const Platform::Vector3 head{ground.x, actor->GetHeight() + actor->GetLabelHeight() + kHeadAbove, ground.y};
    const Platform::Vector4 clip = Platform::Vec3Transform(head, view->viewProjection);
    // Tested before the division below, which needs a finite w other than zero.
    if (clip.w == 0.0f || !std::isfinite(clip.w) || !std::isfinite(clip.z)) {
        speech = plate = false;
    } else {
        // A head behind the camera or beyond the far plane draws nothing. One beside the screen
        // keeps its windows: the part of a plate that reaches into the screen is drawn.
        const float depth = clip.z / clip.w;
        // Written as a negation so that a depth that is not a number hides the windows too; the
        // plain opposite comparisons would let it through.
        if (!(depth >= 0.0f && depth <= 1.0f))
            speech = plate = false;
    }
    SetVisible(entry.plate, plate);
    SetVisible(entry.speechBubble, speech);
    // A hidden plate is neither built nor moved. Since speech implies the plate, the speech bubble
    // is hidden here as well.
    if (!plate)
        return;
    const bool rebuilt = BuildPlate(entry);
    const Platform::Vector2 screen = Math::ClipToScreen(clip, view->width, view->height);
    const std::int32_t sx = std::clamp(Packet::TruncateToInt32(screen.x), -kFarAside, kFarAside);
    const std::int32_t sy = std::clamp(Packet::TruncateToInt32(screen.y), -kFarAside, kFarAside);
    using Framework::UI::WrapAdd;
    using Framework::UI::WrapSubtract;
    const Plate& built = entry.built;
    const std::int32_t plateWidth = built.width + 2 * kPadding;
    const std::int32_t left = WrapSubtract(sx, Half(plateWidth));
    // Puts the plate's lower edge 30 pixels below the head's point. With the point at 300 and one
    // line, the height is 24, so the plate runs from 306 to 330.
    const std::int32_t top = WrapAdd(WrapSubtract(sy, built.height), 30);
    // The text is also offered while none has been shown yet, even if the plate was not rebuilt
    // this time.
    Place(entry.plate, {left, top, WrapAdd(left, plateWidth), WrapAdd(top, built.height)}, built.text,
          rebuilt || entry.plate.shown.empty(), &built);
    if (!speech)
        return;
    const std::int32_t speechHeight = 2 * kPadding + kLineHeight * static_cast<std::int32_t>(entry.lines.size());
    const std::int32_t speechWidth = entry.widest + 2 * kPadding;
    const std::int32_t speechLeft = WrapSubtract(sx, Half(speechWidth));
    // Stacks the speech on the plate with a gap of 2 pixels, which is 30 less 28. In the same
    // example, one line of speech 24 high runs from 280 to 304, and the plate starts at 306.
    const std::int32_t speechTop = WrapAdd(WrapSubtract(WrapSubtract(sy, speechHeight), built.height), 28);
    Place(entry.speechBubble, {speechLeft, speechTop, WrapAdd(speechLeft, speechWidth), WrapAdd(speechTop, speechHeight)},
          entry.speech, true, nullptr);
}

// Refreshes all entries against one view and one time. With expire set, speech past its end is
// first dropped for good, so its lines no longer linger in GetLines.
void ChatBubbleWnd::RefreshAll(std::uint32_t now, bool expire)
{
    View view;
    const View* seen = view.Read() ? &view : nullptr;
    for (const std::unique_ptr<Entry>& entry : m_Entries) {
        // True only once the time is past the end. At the exact end Refresh already hides the
        // speech, and a later tick clears it.
        if (expire && !entry->lines.empty() && static_cast<std::int32_t>(entry->until - now) < 0) {
            entry->lines.clear();
            entry->speech.clear();
            entry->widest = 1;
        }
        Refresh(*entry, now, seen);
    }
}

} // namespace Framework::UIHandler::Handler::Common
