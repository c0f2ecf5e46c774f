// What a player reads on the sample data set's windows, at every display size the options offer:
// every window layout of the set drawn alone, and the road from the start menu into the game with
// the windows as their handlers fill them. Each frame is read as the recording device drew it (the
// texts with their glyph quads) against the live controls of the windows shown: every text lies in
// a control that holds it whole, with capitals of at least 9 pixels, no glyph cut away and no text
// drawn over another; the controls show inside their windows and the windows on the screen (but
// the name plates and speech bubbles, which follow their heads past its edges); no
// two controls of a window overlap unless one holds the other. On the road the windows shown
// together keep apart (but for modal boxes and the name plates, speech bubbles and tool tip that
// float over the game), each window carries its captions, the field labels stand above their
// fields, the password field shows marks only and a button that cannot be clicked writes its
// caption dimmer than those that can. The menu on another player opens beside the target's window
// and closes by a choice or a press elsewhere. In the game each window the heads-up bar, its
// keys and the system menu open is read, keeps apart from the heads-up windows and closes again.
// A fault names the display size, the step, the window, the control, the text and the numbers.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/pcdialog.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "platform/dialog.h"
#include "tool_mouse.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/renderer/device/displaymode.h"
#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/control/edit.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/charwindow/statewnd.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/common/chatbubblewnd.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/credit/creditwnd.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "module/uihandler/handler/wndhandler.h"
#include "module/uihandler/handlers.h"
#include "platform/render_recording.h"
#include "platform_fixture.h"
#include "road_driver.h"
#include "sample_set.h"
#include "module/system/util/util.h"
#include "sampledata.h"
#include "tools/demo/servers.h"

namespace ReadableWindows {

using Framework::UI::IControl;
using Framework::UI::IWindow;
using UIRect = Framework::UI::Rect;
using DrawnText = Platform::RecordingRender::DrawnText;
namespace Common = Framework::UIHandler::Handler::Common;
namespace Cmd = Model::Connect::State::Command;

// The least height, in pixels, of a text's capital letters (else its digits).
constexpr float kLeastCapHeight = 9.0f;

struct DisplaySize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const DisplaySize&) const = default;
};

bool IsEmpty(const UIRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool Inside(const UIRect& inner, const UIRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Whether the two share an area (touching edges do not): control rectangles or glyph quads.
template <typename First, typename Second>
bool Overlap(const First& a, const Second& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::string Describe(const UIRect& rect)
{
    std::ostringstream text;
    text << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ") " << rect.right - rect.left << " x "
         << rect.bottom - rect.top;
    return text.str();
}

// A visible control of a shown window, as the window's composites hold it now, or of a shown tool
// window, as its control tree holds it.
struct LiveControl {
    const IControl::IComposite* composite = nullptr;
    const CUIControl* tool = nullptr;  // instead of the composite
    UIRect rect;  // screen pixels
    UIRect clip;  // the part of rect that shows

    const std::string& Name() const { return composite != nullptr ? composite->GetName() : tool->GetName(); }
    // The id of the panel (or the tool control's paper) that draws it.
    std::uint32_t PanelId() const { return static_cast<std::uint32_t>(composite != nullptr ? composite->GetId() : tool->GetId()); }
    std::string Label() const { return "control " + (Name().empty() ? std::string("(unnamed)") : Name()) + " " + Describe(rect); }
};

// A shown window with its visible controls, depth first.
struct LiveWindow {
    const IWindow* window = nullptr;
    std::int32_t id = -1;  // the handler's window id; -1 without a handler
    std::string label;     // layout file, id and name, for the reports
    UIRect rect;
    bool modal = false;
    std::uint32_t depth = 0;  // the window with the largest is in front
    std::vector<LiveControl> controls;

    const LiveControl* Find(const std::string& name) const
    {
        const auto found = std::find_if(controls.begin(), controls.end(), [&](const LiveControl& c) { return c.Name() == name; });
        return found != controls.end() ? &*found : nullptr;
    }
};

// A lone caret is drawn as a text of its own; it is no text to read.
bool IsCaret(const DrawnText& text) { return text.text == "|"; }

// The text's owner: the window and control indices, or -1 for none.
struct Owner {
    int window = -1;
    int control = -1;
};

// One frame as the player saw it: the windows shown and the texts drawn, each text with its owner.
struct Frame {
    std::string where;  // the display size and the step, for the reports
    UIRect screen;
    std::vector<LiveWindow> windows;
    std::vector<DrawnText> texts;
    std::vector<Owner> owners;

    const LiveWindow* Window(std::int32_t id) const
    {
        const auto found = std::find_if(windows.begin(), windows.end(), [&](const LiveWindow& w) { return w.id == id; });
        return found != windows.end() ? &*found : nullptr;
    }
    // The texts the window's control of the name drew (all of the window's for an empty name), in
    // drawing order.
    std::vector<std::string> TextsOf(const LiveWindow& window, const std::string& control = "") const
    {
        std::vector<std::string> found;
        const auto index = static_cast<int>(&window - windows.data());
        for (std::size_t t = 0; t < texts.size(); ++t) {
            const Owner& owner = owners[t];
            if (owner.window != index || owner.control < 0 || IsCaret(texts[t]))
                continue;
            if (control.empty() || window.controls[static_cast<std::size_t>(owner.control)].Name() == control)
                found.push_back(texts[t].text);
        }
        return found;
    }
    // The colours the window's control of the name drew its texts in.
    std::set<std::uint32_t> ColoursOf(const LiveWindow& window, std::size_t control) const
    {
        std::set<std::uint32_t> found;
        const auto index = static_cast<int>(&window - windows.data());
        for (std::size_t t = 0; t < texts.size(); ++t) {
            if (owners[t].window == index && owners[t].control == static_cast<int>(control) && !IsCaret(texts[t]))
                found.insert(texts[t].color);
        }
        return found;
    }
};

// The layout a window was built from, when its handler tells.
std::string LayoutOf(const IWindow& window)
{
    if (const auto* base = dynamic_cast<const Framework::UIHandler::Handler::Base*>(window.GetHandler()))
        return base->GetLayout();
    if (dynamic_cast<const Common::ChatBubbleWnd*>(window.GetHandler()) != nullptr)
        return Common::ChatBubbleWnd::kLayout;
    return "";
}

void AddControls(const IControl::IComposite& composite, std::vector<LiveControl>& controls)
{
    for (const IControl::IComposite* child : composite.GetChildren()) {
        if (child == nullptr || !child->GetState().visible)
            continue;
        if (child->GetControl() != nullptr)
            controls.push_back({child, nullptr, child->GetState().rect, child->GetState().clip});
        AddControls(*child, controls);
    }
}

// The windows of the registry whose root shows; a window of the map is labelled with its layout.
std::vector<LiveWindow> ShownWindows(const std::map<const IWindow*, std::string>& layouts)
{
    std::vector<LiveWindow> shown;
    IWindow::IReference* registry = IWindow::IReference::ms_pInstance;
    if (registry == nullptr)
        return shown;
    for (IWindow* window = registry->First(); window != nullptr; window = registry->Next()) {
        const IControl::IComposite* root = window->GetComposite();
        if (root == nullptr || !root->GetState().visible)
            continue;
        LiveWindow live;
        live.window = window;
        live.id = window->GetHandler() != nullptr ? window->GetHandler()->GetID() : -1;
        const auto known = layouts.find(window);
        std::string layout = known != layouts.end() ? known->second : LayoutOf(*window);
        live.label = (layout.empty() ? std::string("a window") : layout) + " (window " + std::to_string(live.id) + " \"" +
                     window->GetDesc().name + "\")";
        live.rect = root->GetState().rect;
        live.modal = window->IsModal();
        live.depth = window->GetDepth();
        AddControls(*root, live.controls);
        shown.push_back(std::move(live));
    }
    return shown;
}

// The tool window's shown controls, depth first.
void AddToolControls(const std::list<CUIControl*>& controls, std::vector<LiveControl>& live)
{
    for (const CUIControl* control : controls) {
        if (control == nullptr || !control->IsShown())
            continue;
        const CUICtrlDrawInfo& at = control->GetDrawInfo();
        const UIRect rect{at.x, at.y, at.x + at.width, at.y + at.height};
        LiveControl shown;
        shown.tool = control;
        shown.rect = rect;
        shown.clip = rect;
        live.push_back(shown);
        AddToolControls(control->GetChildren(), live);
    }
}

// The shown tool windows of the tool UI manager (and their shown child windows), each labelled
// with its name, its depth its z.
void AddToolWindows(const std::list<CUIWindow*>& windows, std::vector<LiveWindow>& shown)
{
    auto* manager = dynamic_cast<CUIManager*>(IUIManager::ms_pInstance);
    for (const CUIWindow* window : windows) {
        if (window == nullptr || !window->IsVisible())
            continue;
        LiveWindow live;
        live.label = "tool window \"" + window->GetName() + "\"";
        const auto at = window->GetScreenPosition();
        const auto size = window->GetSize();
        live.rect = {at.first, at.second, at.first + size.first, at.second + size.second};
        live.modal = manager != nullptr && manager->GetModalWindow() == window;
        live.depth = static_cast<std::uint32_t>(window->GetZ());
        AddToolControls(window->GetControls(), live.controls);
        shown.push_back(std::move(live));
        AddToolWindows(window->GetChildWindows(), shown);
    }
}

std::vector<LiveWindow> ShownToolWindows()
{
    std::vector<LiveWindow> shown;
    if (const auto* manager = dynamic_cast<CUIManager*>(IUIManager::ms_pInstance)) {
        for (std::int32_t layer = 0; layer < 3; ++layer)
            AddToolWindows(manager->GetGroup(layer).windows, shown);
    }
    return shown;
}

// Each text's owner: the control whose panel holds a line of that text at the text's origin (the
// frontmost, should two); a text no panel holds is of the frontmost window that holds its origin,
// without a control, or of none.
std::vector<Owner> Owners(const std::vector<LiveWindow>& windows, const std::vector<DrawnText>& texts)
{
    using Framework::DollStage::Doll::CPanel;
    using Framework::DollStage::Doll::CPaper;
    const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
    std::map<std::tuple<std::string, std::int32_t, std::int32_t>, Owner> lines;
    const auto own = [&](std::size_t w, std::size_t c, const std::vector<PanelTextLine>& held, std::int32_t left, std::int32_t top) {
        for (const PanelTextLine& line : held) {
            Owner& owner = lines[{line.text, left + line.x, top + line.y}];
            if (owner.window < 0 || windows[w].depth >= windows[static_cast<std::size_t>(owner.window)].depth)
                owner = {static_cast<int>(w), static_cast<int>(c)};
        }
    };
    for (std::size_t w = 0; w < windows.size(); ++w) {
        for (std::size_t c = 0; c < windows[w].controls.size() && dolls != nullptr; ++c) {
            const auto* doll = dolls->Find(windows[w].controls[c].PanelId());
            if (const auto* panel = dynamic_cast<const CPanel*>(doll))
                own(w, c, panel->GetTexts(), panel->GetDesc().left, panel->GetDesc().top);
            else if (const auto* paper = dynamic_cast<const CPaper*>(doll))
                own(w, c, paper->GetTexts(), paper->GetX(), paper->GetY());
        }
    }
    std::vector<Owner> owners;
    for (const DrawnText& text : texts) {
        const auto line = lines.find({text.text, text.rect.left, text.rect.top});
        Owner owner = line != lines.end() ? line->second : Owner{};
        for (std::size_t w = 0; w < windows.size() && owner.control < 0; ++w) {
            if (Framework::UI::Control::Contains(windows[w].rect, text.rect.left, text.rect.top) &&
                (owner.window < 0 || windows[w].depth > windows[static_cast<std::size_t>(owner.window)].depth))
                owner.window = static_cast<int>(w);
        }
        owners.push_back(owner);
    }
    return owners;
}

// The tallest drawn glyph among the text's capital letters, else among its digits; 0 for neither.
float CapHeight(const DrawnText& text)
{
    float capitals = 0.0f, digits = 0.0f;
    for (const DrawnText::Glyph& glyph : text.glyphs) {
        const float height = glyph.bottom - glyph.top;
        if (glyph.codePoint >= 'A' && glyph.codePoint <= 'Z')
            capitals = std::max(capitals, height);
        else if (glyph.codePoint >= '0' && glyph.codePoint <= '9')
            digits = std::max(digits, height);
    }
    return capitals > 0.0f ? capitals : digits;
}

// Whether the two are parts of one skill node (its button, its icon and the level-up badge on its
// corner), which draws them as one.
bool OfOneSkillNode(const IControl::IComposite* a, const IControl::IComposite* b)
{
    const IControl::IComposite* node = a->GetParent();
    return node != nullptr && node == b->GetParent() && node->GetControl() != nullptr &&
           node->GetControl()->GetType() == IControl::kSkillTreeNode;
}

// The tool list that holds the control (its rows and their texts, which it lays a little past
// the row's bottom, and its scroll bar); none outside a list.
const CUIControl* ToolListOf(const LiveControl& control)
{
    for (const CUIControl* up = control.tool != nullptr ? control.tool->GetParentControl() : nullptr; up != nullptr; up = up->GetParentControl()) {
        if (up->GetKind() == CK_LIST)
            return up;
    }
    return nullptr;
}

bool IsAncestor(const LiveControl& ancestor, const LiveControl& control)
{
    if (control.composite != nullptr) {
        for (const IControl::IComposite* up = control.composite->GetParent(); up != nullptr; up = up->GetParent()) {
            if (up == ancestor.composite)
                return true;
        }
        return false;
    }
    for (const CUIControl* up = control.tool->GetParentControl(); up != nullptr; up = up->GetParentControl()) {
        if (up == ancestor.tool)
            return true;
    }
    return false;
}

// Whether two drawn texts put glyphs on the same pixels.
bool DrawnOver(const DrawnText& a, const DrawnText& b)
{
    for (const DrawnText::Glyph& first : a.glyphs) {
        for (const DrawnText::Glyph& second : b.glyphs) {
            if (Overlap(first, second))
                return true;
        }
    }
    return false;
}

// The frame's texts that a person could not read: outside every control of their window, with
// capitals too small, cut by their control, with glyphs missing, or drawn over one another in one
// window (a window over another hides what lies under it). A text outside every window is no
// panel's and is left alone.
std::vector<std::string> TextFaults(const Frame& frame, const std::function<std::string(const std::string&)>& fontOf)
{
    std::vector<std::string> faults;
    std::vector<std::string> names(frame.texts.size());
    for (std::size_t t = 0; t < frame.texts.size(); ++t) {
        const DrawnText& text = frame.texts[t];
        const Owner& owner = frame.owners[t];
        if (owner.window < 0 || IsCaret(text))
            continue;
        const LiveWindow& window = frame.windows[static_cast<std::size_t>(owner.window)];
        const std::string quoted = "text \"" + text.text + "\" at (" + std::to_string(text.rect.left) + ", " +
                                   std::to_string(text.rect.top) + ") in " + fontOf(text.font);
        if (owner.control < 0) {
            faults.push_back(window.label + ", " + quoted + ": drawn over the window by none of its controls");
            names[t] = window.label + ", " + quoted;
            continue;
        }
        const LiveControl& control = window.controls[static_cast<std::size_t>(owner.control)];
        names[t] = window.label + ", " + control.Label() + ", " + quoted;
        const std::string where = names[t] + ": ";
        if (const float cap = CapHeight(text); cap > 0.0f && cap < kLeastCapHeight)
            faults.push_back(where + "capitals " + std::to_string(static_cast<int>(cap)) + " px high, at least " +
                             std::to_string(static_cast<int>(kLeastCapHeight)) + " wanted");
        const std::int32_t right = text.rect.left + text.width, bottom = text.rect.top + text.height;
        if (text.rect.left < control.rect.left || text.rect.top < control.rect.top || right > control.rect.right ||
            bottom > control.rect.bottom)
            faults.push_back(where + "cut: the text is " + std::to_string(text.width) + " x " + std::to_string(text.height) +
                             " from offset (" + std::to_string(text.rect.left - control.rect.left) + ", " +
                             std::to_string(text.rect.top - control.rect.top) + "), reaching " + std::to_string(right - control.rect.left) +
                             " x " + std::to_string(bottom - control.rect.top) + " of the control's " +
                             std::to_string(control.rect.right - control.rect.left) + " x " +
                             std::to_string(control.rect.bottom - control.rect.top));
        if (text.glyphs.size() < text.laidOut)
            faults.push_back(where + std::to_string(text.laidOut - text.glyphs.size()) + " of " + std::to_string(text.laidOut) +
                             " glyphs not drawn");
    }
    for (std::size_t a = 0; a < frame.texts.size(); ++a) {
        for (std::size_t b = a + 1; b < frame.texts.size(); ++b) {
            if (!names[a].empty() && !names[b].empty() && frame.owners[a].window == frame.owners[b].window &&
                DrawnOver(frame.texts[a], frame.texts[b]))
                faults.push_back(names[a] + " and " + names[b] + ": drawn over each other");
        }
    }
    return faults;
}

// Whether the window's control is a backdrop of what is drawn after it: a panel that draws no
// text, a picture such as a piece of a frame laid around a text.
bool IsBackdrop(const Frame& frame, int window, std::size_t control)
{
    const LiveControl& live = frame.windows[static_cast<std::size_t>(window)].controls[control];
    const IControl* shown = live.composite != nullptr ? live.composite->GetControl() : nullptr;
    const bool panel = live.tool != nullptr ? live.tool->GetKind() == CK_PANEL : shown != nullptr && shown->GetType() == IControl::kPanel;
    if (!panel)
        return false;
    return std::none_of(frame.owners.begin(), frame.owners.end(), [&](const Owner& owner) {
        return owner.window == window && owner.control == static_cast<int>(control);
    });
}

// The brightness of a text colour (its red, green and blue summed).
std::uint32_t Brightness(std::uint32_t colour) { return (colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF); }

// The buttons of the frame's windows that cannot be clicked but do not look it: a disabled button
// must write its caption dimmer than every caption an enabled button of its window writes, so that
// the player sees at once which he may click.
std::vector<std::string> DisabledLookFaults(const Frame& frame)
{
    std::vector<std::string> faults;
    for (const LiveWindow& window : frame.windows) {
        std::uint32_t dimmestEnabled = ~0u;
        std::vector<std::size_t> disabled;
        for (std::size_t c = 0; c < window.controls.size(); ++c) {
            const IControl::IComposite* composite = window.controls[c].composite;
            const IControl* control = composite != nullptr ? composite->GetControl() : nullptr;
            if (control == nullptr || control->GetType() != IControl::kButton || IsEmpty(window.controls[c].clip))
                continue;
            if (!composite->IsEnabled())
                disabled.push_back(c);
            else
                for (std::uint32_t colour : frame.ColoursOf(window, c))
                    dimmestEnabled = std::min(dimmestEnabled, Brightness(colour));
        }
        for (std::size_t c : disabled) {
            for (std::uint32_t colour : frame.ColoursOf(window, c)) {
                if (dimmestEnabled != ~0u && Brightness(colour) >= dimmestEnabled) {
                    std::ostringstream colours;
                    colours << std::hex << colour;
                    faults.push_back(window.label + ", " + window.controls[c].Label() + ": disabled, its caption is drawn in " +
                                     colours.str() + ", no dimmer than the captions of the buttons that can be clicked");
                }
            }
        }
    }
    return faults;
}

// The frame's windows that leave the screen (but the name plates and speech bubbles), and their
// controls that show outside them or overlap one another (unless one holds the other, is its
// ancestor, is a backdrop drawn before it, or both are parts of one skill node). A control its
// parent cuts away whole shows nothing (a strip scrolled out of its band) and is left alone.
std::vector<std::string> ControlFaults(const Frame& frame)
{
    std::vector<std::string> faults;
    for (std::size_t w = 0; w < frame.windows.size(); ++w) {
        const LiveWindow& window = frame.windows[w];
        const std::string where = window.label + ", ";
        // The name plates and speech bubbles follow their heads past the screen's edges.
        if (window.id != Framework::UI::IUIHandler::IReference::kChatBubbleWindow && !Inside(window.rect, frame.screen))
            faults.push_back(where + "the window " + Describe(window.rect) + " leaves the screen " + Describe(frame.screen));
        for (std::size_t a = 0; a < window.controls.size(); ++a) {
            const LiveControl& first = window.controls[a];
            if (IsEmpty(first.clip))
                continue;
            if (!Inside(first.clip, window.rect))
                faults.push_back(where + first.Label() + ": shows " + Describe(first.clip) + " outside the window " +
                                 Describe(window.rect));
            for (std::size_t b = a + 1; b < window.controls.size(); ++b) {
                const LiveControl& second = window.controls[b];
                if (IsEmpty(second.clip) || !Overlap(first.clip, second.clip) || Inside(first.clip, second.clip) ||
                    Inside(second.clip, first.clip) || IsAncestor(first, second) || IsAncestor(second, first) ||
                    IsBackdrop(frame, static_cast<int>(w), a) ||
                    (first.composite != nullptr && second.composite != nullptr && OfOneSkillNode(first.composite, second.composite)) ||
                    (ToolListOf(first) != nullptr && ToolListOf(first) == ToolListOf(second)))
                    continue;
                faults.push_back(where + first.Label() + " and " + second.Label() + " overlap");
            }
        }
    }
    return faults;
}

// What the frame shows that a person could not read or use: the text and the control faults.
std::vector<std::string> ReadingFaults(const Frame& frame, const std::function<std::string(const std::string&)>& fontOf)
{
    std::vector<std::string> faults = TextFaults(frame, fontOf);
    const std::vector<std::string> controls = ControlFaults(frame);
    faults.insert(faults.end(), controls.begin(), controls.end());
    const std::vector<std::string> disabled = DisabledLookFaults(frame);
    faults.insert(faults.end(), disabled.begin(), disabled.end());
    return faults;
}

// What a step of the road expects of one window: captions of its controls ("" for any text),
// controls that read as amounts, texts drawn anywhere in it (titles, entries), controls that must
// not show, labels that stand directly above their fields, the control that holds the focus, and
// whether it stands in the middle of the screen. Every member has its default, so a step names
// only what it checks.
struct WindowWanted {
    std::int32_t id = -1;
    std::vector<std::pair<std::string, std::string>> captions = {};
    std::vector<std::string> amounts = {};
    std::vector<std::string> texts = {};
    std::vector<std::string> absent = {};
    std::vector<std::string> disabled = {};  // controls that cannot be clicked (and look it)
    std::vector<std::string> enabled = {};   // controls that can
    std::vector<std::pair<std::string, std::string>> labels = {};  // label text, field
    std::string focus = {};
    bool centred = false;
};

// What a step of the road expects of the frame: the windows, the controls of one window no other
// may cover, and the typed password, if any, with its field.
struct StepWanted {
    std::vector<WindowWanted> windows = {};
    std::int32_t uncoveredWindow = -1;
    std::vector<std::string> uncovered = {};
    std::string password = {};
    std::string passwordField = {};
};

// The most a label's bottom may lie above its field's top.
constexpr std::int32_t kLabelGap = 4;

// The first visible control of the window whose shown part overlaps the rectangle; null for none.
// A window is what its controls draw: its own rectangle may span the screen around them.
const LiveControl* Covering(const LiveWindow& window, const UIRect& rect)
{
    const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                    [&](const LiveControl& control) { return !IsEmpty(control.clip) && Overlap(control.clip, rect); });
    return found != window.controls.end() ? &*found : nullptr;
}

// The texts as a list for a report: "a", "b"; "nothing" for none.
std::string Listed(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts)
        list += (list.empty() ? "\"" : ", \"") + text + "\"";
    return list.empty() ? std::string("nothing") : list;
}

// Windows shown together whose controls overlap, unless one is a modal box or one of the floating
// windows (the name plates, speech bubbles and tool tip); and the controls of one window that
// another covers.
std::vector<std::string> WindowsApartFaults(const Frame& frame, const StepWanted& wanted, const std::set<std::int32_t>& floating)
{
    std::vector<std::string> faults;
    for (std::size_t a = 0; a < frame.windows.size(); ++a) {
        for (std::size_t b = a + 1; b < frame.windows.size(); ++b) {
            const LiveWindow& first = frame.windows[a];
            const LiveWindow& second = frame.windows[b];
            if (first.modal || second.modal || floating.count(first.id) != 0 || floating.count(second.id) != 0)
                continue;
            for (const LiveControl& control : first.controls) {
                const LiveControl* other = IsEmpty(control.clip) ? nullptr : Covering(second, control.clip);
                if (other == nullptr)
                    continue;
                faults.push_back(first.label + " and " + second.label + " overlap: " + control.Label() + " and " + other->Label());
                break;
            }
        }
    }
    if (const LiveWindow* under = frame.Window(wanted.uncoveredWindow)) {
        for (const LiveWindow& over : frame.windows) {
            for (const std::string& name : wanted.uncovered) {
                const LiveControl* control = under->Find(name);
                const LiveControl* covering = &over != under && control != nullptr ? Covering(over, control->clip) : nullptr;
                if (covering != nullptr)
                    faults.push_back(over.label + "'s " + covering->Label() + " covers " + under->label + "'s " + control->Label());
            }
        }
    }
    return faults;
}

// Whether the text reads as an amount: a value ("12") or a pair of a value and its maximum or a
// range ("80 / 128", "12~15"), every number above 0 and none above the one after it.
bool IsAmount(const std::string& text)
{
    std::vector<long> numbers;
    for (std::size_t at = text.find_first_of("0123456789"); at != std::string::npos; at = text.find_first_of("0123456789", at)) {
        const std::size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
        numbers.push_back(std::stol(text.substr(at, std::min<std::size_t>(end - at, 9))));
        at = end;
    }
    return !numbers.empty() && numbers.front() > 0 && std::is_sorted(numbers.begin(), numbers.end());
}

// What the window lacks of what the step wants of it.
std::vector<std::string> WindowWantedFaults(const Frame& frame, const WindowWanted& want)
{
    std::vector<std::string> faults;
    const LiveWindow* window = frame.Window(want.id);
    if (window == nullptr)
        return {"window " + std::to_string(want.id) + " is not shown"};
    const std::string where = window->label + ", ";
    for (const std::string& name : want.amounts) {
        const std::vector<std::string> texts = frame.TextsOf(*window, name);
        if (texts.size() != 1 || !IsAmount(texts.front()))
            faults.push_back(where + "control " + name + ": an amount wanted (numbers above 0, a maximum not below its value), it shows " +
                             Listed(texts));
    }
    for (const auto& [name, caption] : want.captions) {
        const LiveControl* control = window->Find(name);
        if (control == nullptr) {
            faults.push_back(where + "control " + name + " (caption \"" + caption + "\") is not shown");
            continue;
        }
        const std::vector<std::string> texts = frame.TextsOf(*window, name);
        const bool shows = caption.empty() ? !texts.empty() : std::find(texts.begin(), texts.end(), caption) != texts.end();
        if (!shows)
            faults.push_back(where + control->Label() + ": caption " + (caption.empty() ? "of any text" : "\"" + caption + "\"") +
                             " wanted, it shows " + Listed(texts));
    }
    const std::vector<std::string> all = frame.TextsOf(*window);
    for (const std::string& text : want.texts) {
        if (std::find(all.begin(), all.end(), text) == all.end())
            faults.push_back(where + "\"" + text + "\" wanted in the window, it shows " + Listed(all));
    }
    for (const std::string& name : want.absent) {
        if (const LiveControl* control = window->Find(name))
            faults.push_back(where + control->Label() + " shows; it should not be there");
    }
    for (const bool enabled : {false, true}) {
        for (const std::string& name : enabled ? want.enabled : want.disabled) {
            const LiveControl* control = window->Find(name);
            if (control == nullptr || control->composite == nullptr)
                faults.push_back(where + "control " + name + " is not shown");
            else if (control->composite->IsEnabled() != enabled)
                faults.push_back(where + control->Label() + (enabled ? " cannot be clicked; it should" : " can be clicked; it should not yet"));
        }
    }
    for (const auto& [caption, field] : want.labels) {
        const LiveControl* input = window->Find(field);
        const LiveControl* label = nullptr;
        for (const LiveControl& control : window->controls) {
            const std::vector<std::string> texts = frame.TextsOf(*window, control.Name());
            if (&control != input && std::find(texts.begin(), texts.end(), caption) != texts.end())
                label = &control;
        }
        if (input == nullptr || label == nullptr) {
            faults.push_back(where + "the label \"" + caption + "\" and its field " + field + " are not both shown");
            continue;
        }
        const std::int32_t gap = input->rect.top - label->rect.bottom;
        if (gap < 0 || gap > kLabelGap || label->rect.left != input->rect.left)
            faults.push_back(where + "the label \"" + caption + "\", " + label->Label() + ", is not directly above " + input->Label() + ": " +
                             std::to_string(gap) + " px between, left edges " + std::to_string(label->rect.left) + " and " +
                             std::to_string(input->rect.left) + " (above, at most " + std::to_string(kLabelGap) +
                             " px between, left edges equal wanted)");
    }
    if (!want.focus.empty()) {
        const IControl::IComposite* focused = window->window->FindByName(want.focus);
        if (focused == nullptr || !focused->HasFocus())
            faults.push_back(where + "control " + want.focus + " does not hold the focus");
    }
    if (want.centred) {
        const std::int32_t dx = (window->rect.left + window->rect.right) - (frame.screen.left + frame.screen.right);
        const std::int32_t dy = (window->rect.top + window->rect.bottom) - (frame.screen.top + frame.screen.bottom);
        if (std::abs(dx) > 2 || std::abs(dy) > 2)
            faults.push_back(where + "the window " + Describe(window->rect) + " is not in the middle of the screen " +
                             Describe(frame.screen) + " (its centre is off by " + std::to_string(dx / 2) + ", " + std::to_string(dy / 2) +
                             ")");
    }
    return faults;
}

// A typed password drawn anywhere as text, or a password field that shows anything but one mark a
// character typed.
std::vector<std::string> PasswordFaults(const Frame& frame, const StepWanted& wanted)
{
    std::vector<std::string> faults;
    if (wanted.password.empty())
        return faults;
    for (const DrawnText& text : frame.texts) {
        if (text.text.find(wanted.password) != std::string::npos)
            faults.push_back("the password is drawn as text: \"" + text.text + "\"");
    }
    std::string marks;
    const LiveWindow* field = nullptr;
    for (const LiveWindow& window : frame.windows) {
        if (window.Find(wanted.passwordField) != nullptr) {
            field = &window;
            for (const std::string& text : frame.TextsOf(window, wanted.passwordField))
                marks += text;
        }
    }
    // One character a byte: the road types ASCII.
    const std::size_t typed = wanted.password.size();
    const bool masked = marks.size() == typed && marks.find_first_not_of(marks[0]) == std::string::npos &&
                        wanted.password.find(marks[0]) == std::string::npos;
    if (field == nullptr)
        faults.push_back("no password field " + wanted.passwordField + " is shown");
    else if (!masked)
        faults.push_back(field->label + ", control " + wanted.passwordField + ": " + std::to_string(typed) + " characters typed, it shows \"" +
                         marks + "\" (one mark a character wanted)");
    return faults;
}

// What the road's frame lacks of what the step wants: windows apart, each wanted window's captions,
// texts, labels, focus and place, and a masked password.
std::vector<std::string> RoadFaults(const Frame& frame, const StepWanted& wanted, const std::set<std::int32_t>& floating)
{
    std::vector<std::string> faults = WindowsApartFaults(frame, wanted, floating);
    for (const WindowWanted& want : wanted.windows) {
        const std::vector<std::string> window = WindowWantedFaults(frame, want);
        faults.insert(faults.end(), window.begin(), window.end());
    }
    const std::vector<std::string> password = PasswordFaults(frame, wanted);
    faults.insert(faults.end(), password.begin(), password.end());
    return faults;
}

// The set's window layouts: every file under Data/UI that holds a window block, by the name the
// program loads it under.
std::vector<std::string> SetLayouts()
{
    std::vector<std::string> layouts;
    for (const auto& [name, bytes] : SampleSet::Packed()) {
        if (!name.starts_with("Data/UI/"))
            continue;
        bool window = false;
        for (const std::string& line : SampleText::Lines(bytes)) {
            const std::vector<std::string> words = SampleText::Words(line);
            window = window || std::find(words.begin(), words.end(), "<window>") != words.end();
        }
        if (window)
            layouts.push_back(name.substr(std::string("Data/").size()));
    }
    return layouts;
}

// The window ids of the game's heads-up bar, chat, minimap, tool tip and target.
constexpr std::int32_t kToolBar = 7;
constexpr std::int32_t kChat = 6;
constexpr std::int32_t kMinimap = 28;
constexpr std::int32_t kToolTip = 11;
constexpr std::int32_t kTarget = 27;
// The menu on another player, and how far beside the target's window it may stand.
constexpr std::int32_t kPlayerMenu = 13;
constexpr std::int32_t kBesideGap = 16;

// A window of the game that a key, the heads-up bar or the system menu opens: its id, the key
// that opens and closes it (0: none), the bar's button and the window's button that close it, and
// a caption it shows.
struct BarWindow {
    const char* what;
    std::int32_t id;
    std::uint32_t key;
    const char* barButton;
    const char* closeButton;
    std::pair<std::string, std::string> caption;
};
constexpr std::uint32_t kKeyI = 73;
const BarWindow kBarWindows[] = {
    {"the character window", 15, 'C', "btn_char", "btn_exit", {"btn_state", "State"}},
    {"the skill window", 14, 'K', nullptr, "btn_exit", {"btn_skill", "Skills"}},
    {"the inventory", 8, kKeyI, "btn_inv", "btn_exit", {"btn_drop", "Drop"}},
    {"the quest window", 4, 'Q', "btn_quest", "btn_exit", {"btn_cancel", "Give up"}},
    {"the party window", 3, 'P', "btn_party", "btn_exit", {"btn_exit", "X"}},
    {"the help window", 21, 'H', "btn_help", "btn_close", {"btn_tab1", "Basics"}},
};

// The characters the login server lists for the road's accounts.
constexpr const char* kCharacters[] = {"Ash", "Birch", "Cedar"};

class ReadableWindowsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        road = std::make_unique<Road::Driver>(*backend, testing::TempDir());
    }
    void TearDown() override
    {
        road.reset();
        PlatformTest::TearDown();
    }

    // Starts the program at the display size, restarting it when it runs at another.
    void StartAt(const DisplaySize& size)
    {
        const auto* running = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
        if (running == nullptr || running->GetCurrent().width != size.width || running->GetCurrent().height != size.height) {
            road->Stop();
            road->Data().WriteFile("bin/option.txt",
                                   "display\t" + std::to_string(size.width) + "\t" + std::to_string(size.height) + "\t32\n");
            ASSERT_TRUE(Run());
        }
        const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
        ASSERT_NE(options, nullptr);
        ASSERT_EQ(options->GetCurrent().width, size.width);
        ASSERT_EQ(options->GetCurrent().height, size.height);
    }

    // Starts the program; the login server lists three characters for each new account (their
    // records are made by the running program's parser).
    bool Run()
    {
        if (!road->Start())
            return false;
        road->login.startCharacters = {{kCharacters[0], Demo::InfoPart(0, 3, Road::Installation::kMap)},
                                       {kCharacters[1], Demo::InfoPart(1, 7, Road::Installation::kMap)},
                                       {kCharacters[2], Demo::InfoPart(2, 12, Road::Installation::kMap)}};
        return true;
    }

    // The display sizes of the display-mode list the options offer, each once, in its order; the
    // program runs after.
    std::vector<DisplaySize> OfferedSizes()
    {
        std::vector<DisplaySize> sizes;
        if (!Run())
            return sizes;
        if (const auto* modes = Framework::Renderer::IDisplayMode::ms_pInstance) {
            for (const Framework::Renderer::DisplayModeEntry& mode : modes->GetModes()) {
                const DisplaySize size{static_cast<std::int32_t>(mode.width), static_cast<std::int32_t>(mode.height)};
                if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
                    sizes.push_back(size);
            }
        }
        return sizes;
    }

    // One pass of the given milliseconds, its frame read: the shown windows, the texts drawn and
    // their owners.
    Frame Capture(const std::string& where, std::uint32_t elapsed = 100, const std::map<const IWindow*, std::string>& layouts = {})
    {
        Platform::RecordingRender& render = backend->Render();
        render.texts.clear();
        road->Pass(elapsed);
        Frame frame;
        frame.where = where;
        const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
        if (options != nullptr)
            frame.screen = {0, 0, options->GetCurrent().width, options->GetCurrent().height};
        frame.windows = ShownWindows(layouts);
        std::vector<LiveWindow> tools = ShownToolWindows();
        frame.windows.insert(frame.windows.end(), std::make_move_iterator(tools.begin()), std::make_move_iterator(tools.end()));
        frame.texts = std::move(render.texts);
        render.texts.clear();
        frame.owners = Owners(frame.windows, frame.texts);
        return frame;
    }

    // The font's face and cell height as the device made it last, e.g. "font2 (NanumGothic, 12 px)".
    // Every text of every frame names its font: the device's log, which grows with every call, is
    // read once, from where the last asking stopped.
    std::string FontOf(const std::string& font) const
    {
        const std::vector<std::string>& calls = backend->Render().calls;
        if (calls.size() < m_nFontCalls) {
            m_Fonts.clear();
            m_nFontCalls = 0;
        }
        constexpr std::string_view kCreate = "CreateFont ";
        for (; m_nFontCalls < calls.size(); ++m_nFontCalls) {
            const std::string& call = calls[m_nFontCalls];
            const std::size_t named = call.rfind(" = ");
            if (!call.starts_with(kCreate) || named == std::string::npos)
                continue;
            std::istringstream words(call.substr(kCreate.size(), named - kCreate.size()));
            std::string height, width, weight, face;
            words >> height >> width >> weight;
            std::getline(words >> std::ws, face);
            m_Fonts[call.substr(named + 3)] = " (" + face + ", " + height + " px" + (weight == "700" ? ", bold" : "") + ")";
        }
        const auto made = m_Fonts.find(font);
        return made != m_Fonts.end() ? font + made->second : font;
    }

    std::vector<std::string> ReadingFaultsOf(const Frame& frame) const
    {
        return ReadingFaults(frame, [this](const std::string& font) { return FontOf(font); });
    }

    // Reports the frame's faults not reported before in this walk, in one failure for the frame.
    static void Report(const Frame& frame, const std::vector<std::string>& faults, std::set<std::string>& reported)
    {
        std::string text;
        std::size_t count = 0;
        for (const std::string& fault : faults) {
            if (reported.insert(fault).second) {
                text += "\n  " + fault;
                ++count;
            }
        }
        if (count != 0)
            ADD_FAILURE() << frame.where << ": " << count << " fault(s):" << text;
    }

    // Whether a window of the handler id shows.
    static bool Shown(std::int32_t id)
    {
        IWindow::IReference* registry = IWindow::IReference::ms_pInstance;
        for (IWindow* window = registry != nullptr ? registry->First() : nullptr; window != nullptr; window = registry->Next()) {
            if (window->GetHandler() != nullptr && window->GetHandler()->GetID() == id && window->GetComposite() != nullptr &&
                window->GetComposite()->GetState().visible)
                return true;
        }
        return false;
    }

    const CCharSelectScene2* Selection() const
    {
        return dynamic_cast<const CCharSelectScene2*>(road->Connection().FindScene("SceneCharSelect"));
    }
    bool Listed() const
    {
        return road->SceneName() == "SceneCharSelect" && Selection() != nullptr && Selection()->GetCharacterCount() == 3 &&
               Shown(Common::CharSelectWnd::kId) && Shown(Common::ChannelSelectWnd::kId);
    }

    // Reads one frame of the road: the reading faults and the step's, each reported once a walk.
    void Step(const std::string& where, const StepWanted& wanted, const std::set<std::int32_t>& floating,
              std::set<std::string>& reported, const std::map<const IWindow*, std::string>& layouts = {})
    {
        const Frame frame = Capture(where, 100, layouts);
        std::vector<std::string> faults = ReadingFaultsOf(frame);
        const std::vector<std::string> roadFaults = RoadFaults(frame, wanted, floating);
        faults.insert(faults.end(), roadFaults.begin(), roadFaults.end());
        Report(frame, faults, reported);
    }

    // Opens each window of the bar's keys alone and reads it, closes it by its key, opens it by
    // the bar's button (or its key) and closes it by its own button; then the character window
    // and the inventory together, which keep apart.
    void OpenEachBarWindow(const std::string& at, const std::set<std::int32_t>& floating, std::set<std::string>& reported)
    {
        using Road::Driver;
        const auto open = [this](const BarWindow& window, bool byBar) {
            if (byBar && window.barButton != nullptr)
                Driver::Click(Driver::OpenWindow(kToolBar), window.barButton);
            else
                Driver::PressKey(window.key);
            return road->RunUntil([&] { return Shown(window.id); }, 20);
        };
        for (const BarWindow& window : kBarWindows) {
            ASSERT_TRUE(open(window, false)) << at << window.what << " opens by its key";
            Step(at + window.what, {.windows = {{.id = window.id, .captions = {window.caption}}}}, floating, reported);
            Driver::PressKey(window.key);
            EXPECT_TRUE(road->RunUntil([&] { return !Shown(window.id); }, 20)) << at << window.what << " closes by its key";
            ASSERT_TRUE(open(window, true)) << at << window.what << " opens by the bar";
            Driver::Click(Driver::OpenWindow(window.id), window.closeButton);
            EXPECT_TRUE(road->RunUntil([&] { return !Shown(window.id); }, 20))
                << at << window.what << " closes by its " << window.closeButton;
        }
        const BarWindow& character = kBarWindows[0];
        const BarWindow& inventory = kBarWindows[2];
        ASSERT_TRUE(open(character, false) && open(inventory, false)) << at;
        Step(at + "the character window and the inventory",
             {.windows = {{.id = character.id, .captions = {character.caption}}, {.id = inventory.id, .captions = {inventory.caption}}}},
             floating, reported);
        for (const BarWindow* window : {&character, &inventory}) {
            Driver::PressKey(window->key);
            EXPECT_TRUE(road->RunUntil([&] { return !Shown(window->id); }, 20)) << at << window->what << " closes by its key";
        }
    }

    // What the stage draws for the named control of the handler's window this frame: its panel's
    // record; none when it draws nothing.
    static std::optional<SPanelInstance> DrawnPanel(Framework::UI::IUIHandler* handler, const std::string& name)
    {
        using Road::Driver;
        IWindow* window = handler != nullptr ? handler->GetWindow() : nullptr;
        const IControl::IComposite* composite = window != nullptr ? window->FindByName(name) : nullptr;
        return composite != nullptr ? Driver::DrawnPanel(*composite) : std::nullopt;
    }

    // The help window read tab by tab, each topic of a tab page by page: a tab shows its own
    // topics, and every line of a page shows whole with the page's counter; the title above the
    // page is the topic's own picture, not the bare frame of the window's other panels.
    void ReadEachHelpPage(const std::string& at, const std::set<std::int32_t>& floating, std::set<std::string>& reported)
    {
        using Road::Driver;
        const BarWindow& help = kBarWindows[5];
        Driver::PressKey(help.key);
        ASSERT_TRUE(road->RunUntil([&] { return Shown(help.id); }, 20)) << at << "the help opens";
        // The picture a panel draws: its atlas and the part of it.
        const auto source = [](const SPanelInstance& panel) {
            return std::make_tuple(panel.texture, panel.sourceLeft, panel.sourceTop, panel.sourceRight, panel.sourceBottom);
        };
        // The pictures drawn so far: the bare frame, then each topic's title.
        using Framework::DollStage::IImageTable;
        auto* images = IImageTable::ms_pInstance;
        auto* names = IImageTable::IImageString::ms_pInstance;
        ASSERT_TRUE(images != nullptr && names != nullptr);
        const IImageTable::Key frameKey{names->FindId("wnd"), 0};
        const IImageTable::Entry* frameEntry = images->Acquire(frameKey);
        ASSERT_NE(frameEntry, nullptr);
        SPanelInstance frame;
        frame.texture = frameEntry->texture;
        frame.sourceLeft = frameEntry->rect.left;
        frame.sourceTop = frameEntry->rect.top;
        frame.sourceRight = frameEntry->rect.right;
        frame.sourceBottom = frameEntry->rect.bottom;
        images->Release(frameKey);
        std::set<decltype(source(frame))> titles{source(frame)};
        std::map<int, int> topics;
        for (const SampleData::HelpTopic& topic : SampleData::HelpTopics()) {
            const std::string tab = "btn_tab" + std::to_string(topic.tab);
            const std::string button = "btn_sub_" + std::to_string(topic.tab) + "_" + std::to_string(++topics[topic.tab]);
            ASSERT_TRUE(Driver::Click(Driver::OpenWindow(help.id), tab)) << at << tab;
            road->Pass();
            ASSERT_TRUE(Driver::Click(Driver::OpenWindow(help.id), button)) << at << "the help's " << topic.name;
            road->Pass();
            decltype(source(frame)) own;
            for (std::size_t page = 0; page < topic.pages.size(); ++page) {
                std::vector<std::string> lines;
                Util::Split(topic.pages[page], lines, "\\");
                lines.push_back(std::to_string(page + 1) + " / " + std::to_string(topic.pages.size()));
                Step(at + "the help's " + topic.name + ", page " + std::to_string(page + 1),
                     {.windows = {{.id = help.id,
                                   .captions = {{tab, SampleData::kHelpTabs[topic.tab - 1]}, {button, topic.name}},
                                   .texts = lines}}},
                     floating, reported);
                const std::optional<SPanelInstance> title = DrawnPanel(Driver::OpenWindow(help.id), "pan_title");
                ASSERT_TRUE(title.has_value() && title->texture != nullptr) << at << "the help's title of " << topic.name;
                if (page == 0) {
                    own = source(*title);
                    EXPECT_TRUE(titles.insert(own).second) << at << "the help's title of " << topic.name << " is a picture of its own";
                }
                EXPECT_EQ(source(*title), own) << at << "the help's title of " << topic.name << " stays on its pages";
                ASSERT_TRUE(Driver::Click(Driver::OpenWindow(help.id), "btn_rightArrow"));
                road->Pass();
            }
        }
        Driver::PressKey(help.key);
        EXPECT_TRUE(road->RunUntil([&] { return !Shown(help.id); }, 20)) << at << "the help closes by its key";
    }

    std::unique_ptr<Road::Driver> road;

private:
    // What FontOf has read of the device's log: each font's description by its name, and the
    // calls read.
    mutable std::map<std::string, std::string> m_Fonts;
    mutable std::size_t m_nFontCalls = 0;
};

// Hides every window shown now and shows it again when it goes.
class ShownAlone {
public:
    ShownAlone()
    {
        IWindow::IReference* registry = IWindow::IReference::ms_pInstance;
        for (IWindow* window = registry != nullptr ? registry->First() : nullptr; window != nullptr; window = registry->Next()) {
            if (window->GetComposite() != nullptr && window->GetComposite()->GetState().visible)
                m_Hidden.push_back(window);
        }
        for (IWindow* window : m_Hidden)
            SetVisible(*window, false);
    }
    ~ShownAlone()
    {
        for (IWindow* window : m_Hidden)
            SetVisible(*window, true);
    }
    ShownAlone(const ShownAlone&) = delete;
    ShownAlone& operator=(const ShownAlone&) = delete;

    static void SetVisible(IWindow& window, bool visible)
    {
        Framework::UI::WindowState state = window.GetState();
        state.visible = visible;
        window.SetState(state);
    }

private:
    std::vector<IWindow*> m_Hidden;
};

TEST_F(ReadableWindowsTest, EveryWindowLayoutOfTheSetReadsAtEveryDisplaySizeOffered)
{
    const std::vector<std::string> layouts = SetLayouts();
    ASSERT_GT(layouts.size(), 40u);
    const std::vector<DisplaySize> sizes = OfferedSizes();
    ASSERT_FALSE(sizes.empty()) << "the options offer no display size";
    for (const DisplaySize& size : sizes) {
        ASSERT_NO_FATAL_FAILURE(StartAt(size));
        const std::string at = std::to_string(size.width) + " x " + std::to_string(size.height);
        std::set<std::string> reported;
        // No time passes: the start stays where it is while each layout is built, shown alone and drawn.
        road->Pass(0);
        const ShownAlone alone;
        for (const std::string& layout : layouts) {
            SCOPED_TRACE(at + ", " + layout);
            IWindow* window = Framework::UI::Window::Factory::Build(layout);
            if (window == nullptr) {
                ADD_FAILURE() << at << ", " << layout << ": builds no window";
                continue;
            }
            ShownAlone::SetVisible(*window, true);
            const Frame frame = Capture(at + ", each layout alone", 0, {{window, layout}});
            EXPECT_EQ(frame.windows.size(), 1u) << "shown alone";
            Report(frame, ReadingFaultsOf(frame), reported);
            Framework::UI::Window::Factory::Destroy(window);
        }
    }
}

// A layout of known faults, drawn alone: a caption wider than its button, two buttons that
// overlap, a label too low for its capitals, a label outside its window, a label away from its
// field, a password edit that does not mask beside one that does, and a second window over the
// first. Each is reported with its control and numbers; the controls without a fault are not named.
TEST_F(ReadableWindowsTest, AFaultyLayoutIsReportedControlByControl)
{
    ASSERT_TRUE(Run());
    road->Pass(0);
    const ShownAlone alone;
    const std::string button = "<title> state none position 6 4 fontIndex 3 color fff0f0f0 text ";
    const std::string label = "<title> fontIndex 3 color ffe8e8e8 text ";
    const std::vector<std::string> lines = {
        "<window> name faulty position left top rect 100 100 400 260 </window>",
        "<button> id btn_narrow rect 10 10 40 24 " + button + "\"A caption wider than its button\" </title> </button>",
        "<button> id btn_first rect 10 44 80 24 " + button + "\"First\" </title> </button>",
        "<button> id btn_second rect 60 54 80 24 " + button + "\"Second\" </title> </button>",
        "<button> id btn_fine rect 150 44 120 28 " + button + "\"Fine\" </title> </button>",
        "<label> id lbl_squashed rect 150 10 100 6 " + label + "\"Squashed\" </title> </label>",
        "<label> id lbl_outside rect 250 140 100 24 border false " + label + "\"Out\" </title> </label>",
        "<label> id lbl_name rect 10 80 120 22 " + label + "\"Name\" </title> </label>",
        "<edit> id edt_plain rect 10 104 120 22 </edit>",
        "<label> id lbl_code rect 160 76 110 22 " + label + "\"Code\" </title> </label>",
        "<edit> id edt_masked rect 150 104 120 22 passwd true </edit>",
    };
    IWindow::IBuilder* builder = IWindow::IBuilder::ms_pInstance;
    ASSERT_NE(builder, nullptr);
    IWindow* window = builder->Build(lines);
    ASSERT_NE(window, nullptr);
    for (const auto& [edit, text] : {std::pair{"edt_plain", "open-text"}, std::pair{"edt_masked", "hunter2"}}) {
        const IControl::IComposite* composite = window->FindByName(edit);
        auto* control = composite != nullptr ? dynamic_cast<Framework::UI::Control::Edit*>(composite->GetControl()) : nullptr;
        ASSERT_NE(control, nullptr) << edit;
        control->SetText(text);
    }
    const Frame frame = Capture("a hand-made layout", 0, {{window, "faulty.txt"}});
    const std::vector<std::string> faults = ReadingFaultsOf(frame);
    using testing::AllOf;
    using testing::Contains;
    using testing::HasSubstr;
    using testing::Not;
    EXPECT_THAT(faults, Contains(AllOf(HasSubstr("faulty.txt"), HasSubstr("control btn_narrow (110, 110)-(150, 134) 40 x 24"),
                                       HasSubstr("\"A caption wider than its button\""), HasSubstr("cut: the text is"),
                                       HasSubstr("from offset (6, 4)"), HasSubstr("of the control's 40 x 24"))));
    EXPECT_THAT(faults, Contains(AllOf(HasSubstr("control btn_narrow"), HasSubstr("glyphs not drawn"))));
    EXPECT_THAT(faults, Contains("faulty.txt (window -1 \"faulty\"), control btn_first (110, 144)-(190, 168) 80 x 24 and control btn_second "
                                 "(160, 154)-(240, 178) 80 x 24 overlap"));
    EXPECT_THAT(faults, Contains(AllOf(HasSubstr("control lbl_squashed (250, 110)-(350, 116) 100 x 6"), HasSubstr("\"Squashed\""),
                                       HasSubstr("capitals"), HasSubstr("px high, at least 9 wanted"))));
    EXPECT_THAT(faults, Contains(AllOf(HasSubstr("control lbl_outside (350, 240)-(450, 264) 100 x 24"),
                                       HasSubstr("outside the window (100, 100)-(400, 260)"))));
    for (const char* clean : {"btn_fine", "lbl_name", "lbl_code", "edt_masked"})
        EXPECT_THAT(faults, Not(Contains(HasSubstr(clean)))) << clean;

    const std::vector<std::string> labels =
        RoadFaults(frame, {.windows = {{.id = -1, .labels = {{"Name", "edt_plain"}, {"Code", "edt_masked"}}}}}, {});
    EXPECT_THAT(labels, testing::ElementsAre(AllOf(HasSubstr("the label \"Code\", control lbl_code"),
                                                   HasSubstr("is not directly above control edt_masked"),
                                                   HasSubstr("6 px between, left edges 260 and 250"))));
    EXPECT_THAT(RoadFaults(frame, {.password = "hunter2", .passwordField = "edt_masked"}, {}), testing::IsEmpty());
    EXPECT_THAT(RoadFaults(frame, {.password = "open-text", .passwordField = "edt_plain"}, {}),
                testing::ElementsAre(HasSubstr("the password is drawn as text: \"open-text\""),
                                     HasSubstr("control edt_plain: 9 characters typed, it shows \"open-text\"")));

    // A second window whose button lies over the first one's: the two overlap, unless it is modal.
    for (const bool modal : {false, true}) {
        IWindow* other = builder->Build({"<window> name other position left top rect 360 140 460 200 modal " + std::string(modal ? "true" : "false") +
                                             " </window>",
                                         "<button> id btn_other rect 0 0 60 30 " + button + "\"Other\" </title> </button>"});
        ASSERT_NE(other, nullptr);
        const Frame both = Capture("two hand-made layouts", 0, {{window, "faulty.txt"}, {other, "other.txt"}});
        const std::vector<std::string> windows = RoadFaults(both, {}, {});
        if (modal)
            EXPECT_THAT(windows, testing::IsEmpty());
        else
            EXPECT_THAT(windows, testing::ElementsAre("faulty.txt (window -1 \"faulty\") and other.txt (window -1 \"other\") overlap: control btn_fine "
                                                      "(250, 144)-(370, 172) 120 x 28 and control btn_other (360, 140)-(420, 170) 60 x 30"));
        Framework::UI::Window::Factory::Destroy(other);
    }
    Framework::UI::Window::Factory::Destroy(window);
}

// The road into the game, read at each display size, apart from the other readable windows'
// tests: it alone takes long on a busy machine.
class ReadableRoadTest : public ReadableWindowsTest {};

TEST_F(ReadableRoadTest, TheRoadIntoTheGameReadsAtEveryDisplaySizeOffered)
{
    using Road::Driver;
    using Road::Installation;
    const std::vector<DisplaySize> sizes = OfferedSizes();
    ASSERT_FALSE(sizes.empty()) << "the options offer no display size";
    constexpr const char* kPassword = "tulip7";
    constexpr std::int32_t kCredit = Framework::UIHandler::Handler::Credit::CreditWnd::kId;
    constexpr std::int32_t kLogin = Framework::UIHandler::Handler::Login::LoginWnd::kId;
    constexpr std::int32_t kLoading = Framework::UIHandler::Handler::Loading::LoadingWnd::kId;
    constexpr std::int32_t kSystem = Framework::UI::IUIHandler::IReference::kSystemWindow;
    constexpr std::int32_t kCharacter = Framework::UIHandler::Handler::CharWindow::StateWnd::kId;
    const auto box = [] { return dynamic_cast<Common::MsgBoxWnd*>(Driver::OpenWindow(Common::MsgBoxWnd::kId)); };
    for (const DisplaySize& size : sizes) {
        ASSERT_NO_FATAL_FAILURE(StartAt(size));
        const std::string at = std::to_string(size.width) + " x " + std::to_string(size.height) + ", ";
        const std::string account = "reader" + std::to_string(size.width);
        std::set<std::string> reported;
        const std::set<std::int32_t> none;

        // The start menu, then the logo.
        Step(at + "the start menu",
             {.windows = {{.id = Common::ModeMenuWnd::kId,
                           .captions = {{"btn_game", "Play"}, {"btn_maptool", "Map Editor"}, {"btn_ceviewer", "Character Viewer"}},
                           .texts = {"Talmire"},
                           .absent = {"btn_exit"},
                           .centred = true}}},
             none, reported);
        // The logo is a band above the start menu, which stays whole and usable while it shows.
        ASSERT_TRUE(road->RunUntil([] { return Shown(kCredit); }));
        Step(at + "the logo",
             {.windows = {{.id = kCredit, .texts = {"Talmire", "Press Esc to skip"}},
                          {.id = Common::ModeMenuWnd::kId,
                           .captions = {{"btn_game", "Play"}, {"btn_maptool", "Map Editor"}, {"btn_ceviewer", "Character Viewer"}},
                           .centred = true}}},
             none, reported);

        // The login window: the server groups, then the account panel with the password typed.
        ASSERT_TRUE(road->RunUntil([] { return Shown(kLogin); }));
        using Framework::Model::Server::IGroup;
        ASSERT_NE(IGroup::ms_pInstance, nullptr);
        const IGroup::Record* group = IGroup::ms_pInstance->Find(Installation::kGroup);
        ASSERT_NE(group, nullptr);
        const std::string groupName = group->strName.c_str();
        const std::string groupButton = "groupbtn_" + std::to_string(Installation::kGroup);
        Step(at + "the login window's server groups",
             {.windows = {{.id = kLogin, .captions = {{groupButton, groupName}}, .texts = {"Choose a server"}, .centred = true}}}, none,
             reported);
        auto* login = road->LoginWindow();
        ASSERT_TRUE(Driver::Click(login, groupButton));
        ASSERT_TRUE(Driver::Type(login, "edt_account", account));
        ASSERT_TRUE(Driver::Type(login, "edt_password", kPassword));
        Step(at + "the login window's account panel",
             {.windows = {{.id = kLogin,
                           .captions = {{"btn_login", "Log In"}, {"btn_quit", "Quit"}, {"btn_pantheon", "Change Server"}, {"pan_pantheon", groupName}},
                           .labels = {{"Account", "edt_account"}, {"Password", "edt_password"}},
                           .focus = "edt_account",
                           .centred = true}},
              .password = kPassword,
              .passwordField = "edt_password"},
             none, reported);
        constexpr std::uint32_t kTab = 9;
        Driver::PressKey(kTab);
        road->Pass();
        const IControl::IComposite* passwordField = login->GetWindow()->FindByName("edt_password");
        EXPECT_TRUE(passwordField != nullptr && passwordField->HasFocus()) << at << "Tab moves the focus to the password field";

        // Logging in without an account: the refusal box, answered.
        ASSERT_TRUE(Driver::Type(login, "edt_account", ""));
        ASSERT_TRUE(Driver::Click(login, "btn_login"));
        ASSERT_TRUE(road->RunUntil([&] { return box() != nullptr && box()->IsOpen(); }));
        Step(at + "the login refusal box", {.windows = {{.id = Common::MsgBoxWnd::kId, .captions = {{"btn_yes", ""}}, .centred = true}}}, none,
             reported, {{box()->GetWindow(), std::string(Common::MsgBoxWnd::kLayoutFolder) + "ui_login_id_error.txt"}});
        ASSERT_TRUE(Driver::Click(box(), "btn_yes"));
        ASSERT_TRUE(road->RunUntil([&] { return box() == nullptr || !box()->IsOpen(); }));

        // The character selection with its three characters and the channel window beside it.
        ASSERT_TRUE(Driver::Type(login, "edt_account", account));
        ASSERT_TRUE(Driver::Type(login, "edt_password", kPassword));
        ASSERT_TRUE(Driver::Click(login, "btn_login"));
        ASSERT_TRUE(road->RunUntil([this] { return Listed(); })) << road->SceneName();
        using Framework::Model::Server::IChannel;
        const IChannel::Record* channel =
            IChannel::ms_pInstance != nullptr ? IChannel::ms_pInstance->Find({group->byListGroup, Installation::kChannel}) : nullptr;
        ASSERT_NE(channel, nullptr);
        const std::string channelButton = "btn_channel_" + std::to_string(Installation::kChannel);
        Step(at + "the character selection",
             {.windows = {{.id = Common::CharSelectWnd::kId,
                           .captions = {{"character_list_btn_0", kCharacters[0]},
                                        {"character_list_btn_1", kCharacters[1]},
                                        {"character_list_btn_2", kCharacters[2]},
                                        {"btn_create_char", "New Character"},
                                        {"btn_connect", "Enter World"},
                                        {"btn_delete_char", "Delete"},
                                        {"btn_logout", "Log Out"}},
                           // Until a channel is chosen the way into the world is closed, and looks it.
                           .disabled = {"btn_connect"},
                           .enabled = {"btn_create_char", "btn_delete_char", "btn_logout"}},
                          {.id = Common::ChannelSelectWnd::kId, .captions = {{channelButton, channel->strName.c_str()}}, .texts = {"Channel"}}}},
             none, reported);

        // The creation with a class chosen, then the start place over it, cancelled; back.
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(Common::CharSelectWnd::kId), "btn_create_char"));
        ASSERT_TRUE(road->RunUntil([] { return Shown(Common::CharCreateWnd::kId); })) << road->SceneName();
        const auto* creation = dynamic_cast<const CCharCreateScene2*>(road->Connection().FindScene("SceneCharCreate"));
        ASSERT_NE(creation, nullptr);
        Framework::UI::IUIHandler* create = Driver::OpenWindow(Common::CharCreateWnd::kId);
        ASSERT_TRUE(Driver::Click(create, "btn_list_2"));
        ASSERT_TRUE(road->RunUntil([creation] { return creation->GetShownClass() == 1; }));
        ASSERT_TRUE(Driver::Type(create, "edit_text", "Reader"));
        Step(at + "the character creation",
             {.windows = {{.id = Common::CharCreateWnd::kId,
                           .captions = {{"btn_list_1", "Warden"},
                                        {"btn_list_2", "Ranger"},
                                        {"btn_list_3", "Mystic"},
                                        {"btn_list_4", "Tinker"},
                                        {"btn_turn_left", "Turn Left"},
                                        {"btn_turn_right", "Turn Right"},
                                        {"btn_ok", "Create"},
                                        {"btn_back", "Back"}},
                           .labels = {{"Name", "edit_text"}}}}},
             none, reported);
        ASSERT_TRUE(Driver::Click(create, "btn_ok"));
        ASSERT_NE(Driver::OpenWindow(Common::CharStartWnd::kId), nullptr) << "the start place is asked for";
        Step(at + "the start place over the creation",
             {.windows = {{.id = Common::CharStartWnd::kId,
                           .captions = {{"btn_briken", ""}, {"btn_loa", ""}, {"btn_exit", "Cancel"}},
                           .texts = {"Where to start"}}},
              .uncoveredWindow = Common::CharCreateWnd::kId,
              .uncovered = {"edit_text", "btn_list_1", "btn_list_2", "btn_list_3", "btn_list_4"}},
             none, reported);
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(Common::CharStartWnd::kId), "btn_exit"));
        road->Pass();
        ASSERT_TRUE(Driver::Click(create, "btn_back"));
        ASSERT_TRUE(road->RunUntil([this] { return Listed(); })) << road->SceneName();

        // A channel and the start: the loading window, then the game with its system menu and the
        // question box of its exit, over the game's heads-up windows.
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(Common::ChannelSelectWnd::kId), channelButton));
        ASSERT_TRUE(road->RunUntil([this] { return Selection()->GetChannel() == Installation::kChannel; }));
        // The chosen channel's button, checked now, still reads the channel's name.
        Step(at + "the channel chosen",
             {.windows = {{.id = Common::ChannelSelectWnd::kId, .captions = {{channelButton, channel->strName.c_str()}}},
                          {.id = Common::CharSelectWnd::kId, .captions = {{"btn_connect", "Enter World"}}, .enabled = {"btn_connect"}}}},
             none, reported);
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(Common::CharSelectWnd::kId), "btn_connect"));
        ASSERT_TRUE(road->RunUntil([this] { return dynamic_cast<Cmd::WaitEnter*>(road->Connection().GetCommand()) != nullptr; }))
            << road->SceneName();
        road->game.Enter();
        ASSERT_TRUE(road->RunUntil([] { return Shown(kLoading); })) << "the loading window shows";
        Step(at + "the loading window", {.windows = {{.id = kLoading}}}, none, reported);
        ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneGame2"; })) << road->SceneName();
        for (int pass = 0; pass < 20; ++pass)
            road->Pass();
        // The game's heads-up windows keep apart, and so does each window the heads-up bar, its
        // keys and the system menu open, from them and from one another where the screen has room;
        // only the name plates, speech bubbles and the tool tip float over the others.
        const std::set<std::int32_t> floating = {Framework::UI::IUIHandler::IReference::kChatBubbleWindow, kToolTip};
        Step(at + "the game's heads-up windows",
             {.windows = {{.id = kToolBar, .captions = {{"btn_char", "Char"}, {"btn_inv", "Bag"}, {"btn_help", "Help"}}},
                          {.id = kChat, .captions = {{"btn_normal", "All"}}},
                          {.id = kMinimap, .captions = {{"btn_bigmap_show", "Map"}}},
                          // Without a target its window draws no empty frame over the tips.
                          {.id = kTarget, .absent = {"pan_back"}}}},
             floating, reported);
        // The menu on another player opens beside the target's window, reads, and closes by a
        // press anywhere else (which goes on to what it pressed) or by a choice; a press on the
        // menu itself leaves it open.
        Framework::GameHandler::IPCDialog::IUIHandler* playerMenu = Framework::GameHandler::IPCDialog::IUIHandler::ms_pInstance;
        ASSERT_NE(playerMenu, nullptr);
        const auto openMenu = [&] {
            playerMenu->Show();
            return road->RunUntil([] { return Shown(kPlayerMenu); }, 20);
        };
        const auto press = [&](std::int32_t window, const std::string& control) {
            const Framework::UI::IUIHandler* handler = Driver::OpenWindow(window);
            const IWindow* pressed = handler != nullptr ? handler->GetWindow() : nullptr;
            const IControl::IComposite* composite = pressed != nullptr ? pressed->FindByName(control) : nullptr;
            ASSERT_NE(composite, nullptr) << control;
            PostMessageToKernel(new CMouseEventMsg(static_cast<std::uint32_t>(composite->GetId()), 1, MouseRecord{}));
            road->Pass();
        };
        ASSERT_TRUE(openMenu()) << at << "the player menu opens";
        Step(at + "the player menu",
             {.windows = {{.id = kPlayerMenu, .captions = {{"btn_trade", "Trade"}, {"btn_party", "Invite"}, {"btn_whisper", "Whisper"}}}}},
             floating, reported);
        {
            const Frame frame = Capture(at + "the player menu's place");
            const LiveWindow* menu = frame.Window(kPlayerMenu);
            const LiveWindow* target = frame.Window(kTarget);
            ASSERT_TRUE(menu != nullptr && target != nullptr);
            // Right of the target's window, a few pixels apart, its top level with the window's.
            EXPECT_TRUE(menu->rect.left >= target->rect.right && menu->rect.left - target->rect.right <= kBesideGap &&
                        std::abs(menu->rect.top - target->rect.top) <= kBesideGap)
                << at << "the player menu " << Describe(menu->rect) << " is not beside the target's window " << Describe(target->rect);
        }
        ASSERT_NO_FATAL_FAILURE(press(kPlayerMenu, "btn_party"));
        EXPECT_TRUE(playerMenu->IsShown() && Shown(kPlayerMenu)) << at << "a press on the player menu leaves it open";
        ASSERT_NO_FATAL_FAILURE(press(kToolBar, "btn_inv"));
        EXPECT_TRUE(road->RunUntil([] { return !Shown(kPlayerMenu); }, 20)) << at << "a press elsewhere closes the player menu";
        EXPECT_FALSE(playerMenu->IsShown());
        ASSERT_TRUE(openMenu()) << at << "the player menu opens again";
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kPlayerMenu), "btn_whisper"));
        EXPECT_TRUE(road->RunUntil([] { return !Shown(kPlayerMenu); }, 20)) << at << "a choice closes the player menu";
        EXPECT_FALSE(playerMenu->IsShown());

        // The heads-up bar and the character window read the character's record through the
        // class and level tables.
        Driver::PressKey('C');
        ASSERT_TRUE(road->RunUntil([] { return Shown(kCharacter); }));
        Step(at + "the character window",
             {.windows = {{.id = kToolBar, .amounts = {"lbl_hp", "lbl_mp"}},
                          {.id = kCharacter,
                           .captions = {{"lbl_name", kCharacters[2]}, {"lbl_exp", ""}, {"lbl_peerage", ""}, {"lbl_advpoint", ""},
                                        {"lbl_statpoint", ""}, {"lbl_fire", ""}, {"lbl_ice", ""}, {"lbl_lightning", ""},
                                        {"lbl_poison", ""}, {"lbl_curse", ""}},
                           .amounts = {"lbl_level", "lbl_str", "lbl_dex", "lbl_con", "lbl_spr", "lbl_damage", "lbl_magicdamage",
                                       "lbl_damagerate", "lbl_defense", "lbl_hp", "lbl_mp"}}}},
             floating, reported);
        Driver::PressKey('C');
        ASSERT_TRUE(road->RunUntil([] { return !Shown(kCharacter); })) << at << "the character window closes by its key";
        ASSERT_NO_FATAL_FAILURE(OpenEachBarWindow(at, floating, reported));
        // A page's lines are laid in the window alone: the smallest size reads them all.
        if (&size == &sizes.front()) {
            ASSERT_NO_FATAL_FAILURE(ReadEachHelpPage(at, floating, reported));
        }
        for (int tries = 0; tries < 10 && !Shown(kSystem); ++tries) {
            Driver::PressKey(27);
            road->Pass();
        }
        ASSERT_TRUE(Shown(kSystem));
        Step(at + "the system menu",
             {.windows = {{.id = kSystem, .texts = {"Options", "Characters", "Log out", "Quit", "Back"}, .centred = true}}}, floating,
             reported);
        // The options the system menu opens, closed again by their cancel button.
        constexpr std::int32_t kOptions = 40;
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSystem), "btn_option"));
        ASSERT_TRUE(road->RunUntil([] { return Shown(kOptions); }, 20)) << at << "the options open";
        Step(at + "the options",
             {.windows = {{.id = kOptions, .captions = {{"btn_ok", "OK"}, {"btn_cancel", "Cancel"}, {"lbl_gamma", "Brightness"}}}}},
             floating, reported);
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kOptions), "btn_cancel"));
        EXPECT_TRUE(road->RunUntil([] { return !Shown(kOptions); }, 20)) << at << "the options close by their cancel button";
        for (int tries = 0; tries < 10 && !Shown(kSystem); ++tries) {
            Driver::PressKey(27);
            road->Pass();
        }
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kSystem), "btn_exit"));
        ASSERT_TRUE(road->RunUntil([&] { return box() != nullptr && box()->IsOpen(); }));
        Step(at + "the exit question box",
             {.windows = {{.id = Common::MsgBoxWnd::kId, .captions = {{"btn_yes", ""}, {"btn_no", ""}}, .centred = true}}}, floating,
             reported, {{box()->GetWindow(), std::string(Common::MsgBoxWnd::kLayoutFolder) + "ui_exitwaittime.txt"}});
    }
}

// The developer tools' windows read as the game's do, and keep apart from one another: the map
// editor's tool bar alone, with each tool's options and the side windows its buttons show, its
// file, save and colour dialogs over it, and the character viewer's window with its file dialog.
// A modal dialog runs passes of its own; the frame is read in the first of them, then the dialog
// is cancelled.
TEST_F(ReadableWindowsTest, TheToolWindowsAndTheirDialogsRead)
{
    using Road::Driver;
    ASSERT_TRUE(Run());
    std::set<std::string> reported;
    const auto tool = [](const char* window, const std::string& name) {
        CUIWindow* found = IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->FindWindowByName(window) : nullptr;
        CUIControl* control = found != nullptr ? found->FindControlByName(name) : nullptr;
        EXPECT_NE(control, nullptr) << window << "'s " << name;
        return control;
    };
    const auto read = [&](const std::string& where) {
        const Frame frame = Capture(where);
        std::vector<std::string> faults = ReadingFaultsOf(frame);
        const std::vector<std::string> apart = RoadFaults(frame, {}, {});
        faults.insert(faults.end(), apart.begin(), apart.end());
        EXPECT_TRUE(std::any_of(frame.windows.begin(), frame.windows.end(),
                                [](const LiveWindow& window) { return window.label.starts_with("tool window"); }))
            << where << ": no tool window shows";
        Report(frame, faults, reported);
    };
    // A dialog the action opens is read in its first pass and cancelled.
    const auto readDialog = [&](const std::string& where, const std::function<void()>& open) {
        int passes = 0;
        bool seen = false;
        Platform::LendDialogPump([&] {
            auto* manager = dynamic_cast<CUIManager*>(IUIManager::ms_pInstance);
            auto* dialog = manager != nullptr ? dynamic_cast<CToolDialogWnd*>(manager->GetModalWindow()) : nullptr;
            if (dialog != nullptr && !seen) {
                seen = true;
                read(where);
                ReleaseOn(dialog->FindControlByName("btn_cancel"));
            }
            road->Pass();
            return ++passes < 50 && !road->HasQuit();
        });
        open();
        road->Pass();
        Platform::LendDialogPump({});
        EXPECT_TRUE(seen) << where << " opens";
    };
    const auto enter = [&](const char* button, const char* scene) {
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(Common::ModeMenuWnd::kId), button));
        ASSERT_TRUE(road->RunUntil([&] { return road->SceneName() == scene; })) << road->SceneName();
        road->Pass();
    };

    ASSERT_NO_FATAL_FAILURE(enter("btn_maptool", "SceneMapTool"));
    read("the map editor's tool bar");
    // Each tool with options shows them under the bar, and its side window beside them.
    for (const char* button : {"btn_tile", "btn_vcolor", "btn_heightb", "btn_height4b", "btn_attr01", "btn_water", "btn_selector",
                               "btn_objstamp", "btn_gridon"}) {
        PressOn(tool("maptoolbar", button));
        read(std::string("the map editor's ") + button + " options");
    }
    ReleaseOn(tool("maptoolbar", "btn_gridon"));
    PressOn(tool("maptoolbar", "btn_objstamp"));
    PressOn(tool("maptoolbar", "btn_packlist"));
    read("the map editor's things to place and pack");
    readDialog("the map editor's save dialog of a pack", [&] { ReleaseOn(tool("packeditwnd", "btn_packsave")); });
    PressOn(tool("maptoolbar", "btn_vcolor"));
    readDialog("the map editor's colour dialog", [&] {
        PressOn(tool("maptoolbar", "vertexcolor"));
        ReleaseOn(tool("maptoolbar", "vertexcolor"));
    });
    readDialog("the map editor's open dialog", [&] { ReleaseOn(tool("maptoolbar", "btn_open")); });

    // The map editor's exit ends the program; the viewer is entered in a program of its own.
    road->Stop();
    ASSERT_TRUE(Run());
    ASSERT_NO_FATAL_FAILURE(enter("btn_ceviewer", "SceneCharView"));
    read("the character viewer");
    readDialog("the character viewer's skeleton dialog", [&] { ReleaseOn(tool(CCharViewerUIMgr::kWindowName, "btn_skel")); });
}

} // namespace ReadableWindows
