/*
 * Keeps one option record, m_Options, and the controls of the window in step. Loading writes the
 * record into check marks, radio markers, sliders and the display list; OnEvent goes the other way
 * and writes a control's new state into the record, passing most changes on to the game straight
 * away. Confirming hands the record to the option table and saves it, while cancelling and closing
 * overwrite it with the saved one and send its effects again. Display size, depth and mode travel
 * separately through SetDisplay, because ApplyOptions does not carry them.
 */
#include "module/uihandler/handler/option/optionwnd.h"

#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minihelp.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/renderer/device/displaymode.h"
#include "module/renderer/message/displaymsg.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/scroll.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/message/volumemsg.h"

namespace Framework::UIHandler::Handler::Option {

namespace {

using Framework::DriverKernel::Table::IOptionTable;
using Framework::DriverKernel::Table::OptionRecord;

// A page name is the shared suffix of its panel ("pan_sound") and its button ("btn_sound"), so
// adding a page needs both controls in the layout.
constexpr const char* kPages[] = {"screen", "sound", "game"};

// Without a kernel the line is dropped, so callers need no check of their own.
void Execute(const std::string& line)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->ExecuteConsole(line);
}

void SetInputMode(std::int32_t mode)
{
    if (auto* player = Framework::ModelCenter::Model2::IGameUser::ms_pInstance)
        player->SetInputMode(mode);
}

// Without an option table this gives a default-made record, which Cancel and OnClose then take
// over like a saved one.
OptionRecord Saved()
{
    const IOptionTable* table = IOptionTable::ms_pInstance;
    return table != nullptr ? table->GetSaved() : OptionRecord{};
}

// Compares just the four fields that SetDisplay posts, so a differing volume or shadow switch does
// not count as a display change.
bool SameDisplay(const OptionRecord& a, const OptionRecord& b)
{
    return a.width == b.width && a.height == b.height && a.depth == b.depth && a.mode == b.mode;
}

// SelectDisplay parses this text back into numbers, splitting at "[", "]" and "*". A change of the
// format or of the order of the three numbers has to be made there too.
std::string DisplayText(std::int32_t width, std::int32_t height, std::int32_t depth)
{
    return Util::Format("%d * %d [%d]", width, height, depth);
}

} // namespace

// Base has already built the window from the layout here, which LoadOptions and ShowPage need to
// find their controls.
OptionWnd::OptionWnd() : Base(kId, "UI/Game2/Option/ui_optionwnd.txt")
{
    LoadOptions();
    ShowPage("screen");
}

void OptionWnd::SetCheck(const std::string& name, bool checked) { ShowComposite(*this, name + "_check", checked); }

// The visibility of the mark itself is the old state; the record is not consulted. The caller must
// store the result in the matching field.
std::uint8_t OptionWnd::ToggleCheck(const std::string& name)
{
    Framework::UI::IControl::IComposite* mark = FindComposite(*this, name + "_check");
    // A missing mark counts as unchecked, so the result is then 1.
    const bool checked = mark == nullptr || !mark->GetState().visible;
    if (mark != nullptr)
        mark->SetVisible(checked);
    return checked ? 1 : 0;
}

// Radio choices have one marker that is moved about. With "pan_trace_" and "2", the control
// "pan_trace_check" takes the rectangle of "pan_trace_2" and 2 is returned. If either control is
// missing the marker stays put, but the number is still returned.
std::int32_t OptionWnd::SelectRadio(const std::string& group, const std::string& number)
{
    Framework::UI::IControl::IComposite* marker = FindComposite(*this, group + "check");
    Framework::UI::IControl::IComposite* panel = FindComposite(*this, group + number);
    if (marker != nullptr && panel != nullptr) {
        // The whole description is copied and just its rectangle replaced, so the marker keeps its
        // other properties.
        Framework::UI::ControlDesc desc = marker->GetDesc();
        desc.rect = panel->GetDesc().rect;
        marker->SetDesc(desc);
    }
    return Util::ToInt(number);
}

void OptionWnd::LoadOptions()
{
    // Without a table the record keeps the values it had, and the controls below are filled from
    // those.
    if (const IOptionTable* table = IOptionTable::ms_pInstance)
        m_Options = table->GetCurrent();
    SetCheck("pan_minihelp", m_Options.minihelp != 0);
    SetCheck("pan_trade", m_Options.trade_mode != 0);
    SetCheck("pan_party", m_Options.party_mode != 0);
    SetCheck("pan_guild", m_Options.guild_mode != 0);
    // Mode 0 is the state shown as checked; a click on this panel leaves both the mark and the
    // mode alone.
    SetCheck("pan_winmode", m_Options.mode == 0);
    SetCheck("pan_shadow", m_Options.shadow != 0);
    SetCheck("pan_bloom", m_Options.bloom != 0);
    SetCheck("pan_water", m_Options.water != 0);
    SetCheck("pan_specular", m_Options.specular != 0);
    SelectTrace(Util::Format("%d", m_Options.trace));
    // Needs the record loaded, since it preselects the item by the record's width, height and
    // depth.
    FillDisplayModes();
    SelectControl(Util::Format("%d", m_Options.controltype));
    if (auto* sound = FindControl<Framework::UI::Control::SlideBar>(*this, "sld_sound"))
        sound->SetValue(m_Options.backsound);
    if (auto* effect = FindControl<Framework::UI::Control::SlideBar>(*this, "sld_effect"))
        effect->SetValue(m_Options.effectsound);
    // The slider works in hundredths: a gamma of 1.2 is shown as 120, and OnEvent multiplies by
    // 0.01 on the way back.
    if (auto* gamma = FindControl<Framework::UI::Control::SlideBar>(*this, "sld_gamma"))
        gamma->SetValueF(m_Options.gamma * 100.0f);
}

// Compares with 1 exactly, which is what ToggleCheck stores for a checked panel.
void OptionWnd::ShowMiniHelp()
{
    auto* tips = Framework::GameHandler::IMiniHelp::IUIHandler::ms_pInstance;
    if (tips == nullptr)
        return;
    if (m_Options.minihelp == 1)
        tips->Show();
    else
        tips->Hide();
}

// Sends the full set of effects whatever has changed, so it can follow a replacement of the whole
// record. The display mode and the trade, party and guild settings are not part of it.
void OptionWnd::ApplyOptions()
{
    SetInputMode(m_Options.controltype);
    ShowMiniHelp();
    Execute(Util::Format("rc_shadow %d", m_Options.shadow != 0 ? 1 : 0));
    Execute(Util::Format("rc_bloom %d", m_Options.bloom != 0 ? 1 : 0));
    Execute(Util::Format("rc_envwater %d", m_Options.water != 0 ? 1 : 0));
    Execute(Util::Format("rc_specularmap %d", m_Options.specular != 0 ? 1 : 0));
    Execute(Util::Format("settracealone %d", m_Options.trace));
    Execute(Util::Format("rc_gamma %.2f", static_cast<double>(m_Options.gamma)));
    PostMessageToKernel(new CEffectVolumnMsg(m_Options.effectsound));
    PostMessageToKernel(new CBGVolumnMsg(m_Options.backsound));
}

// Walks through the page names so that showing one page also hides the others and releases their
// buttons. A missing panel or button ends the walk, leaving the remaining pages as they were.
void OptionWnd::ShowPage(const std::string& page)
{
    for (const char* each : kPages) {
        Framework::UI::IControl::IComposite* panel = FindComposite(*this, std::string("pan_") + each);
        auto* button = FindControl<Framework::UI::Control::Button>(*this, std::string("btn_") + each);
        if (panel == nullptr || button == nullptr)
            return;
        panel->SetVisible(page == each);
        button->SetCheck(page == each);
    }
}

void OptionWnd::FillDisplayModes()
{
    auto* combo = FindControl<Framework::UI::Control::ComboBox>(*this, "com_display");
    if (combo == nullptr)
        return;
    combo->ClearItems(false);
    // The item of the options' size and depth; when the device offers no mode of that depth (the
    // screen then runs at the depth it has), the first item of the size; else the first item.
    std::int32_t exact = -1;
    // Both markers use -1 for "not found", because 0 is a valid position.
    std::int32_t sized = -1;
    std::int32_t position = 0;
    if (const auto* modes = Framework::Renderer::IDisplayMode::ms_pInstance) {
        for (const Framework::Renderer::DisplayModeEntry& mode : modes->GetModes()) {
            const auto width = static_cast<std::int32_t>(mode.width);
            const auto height = static_cast<std::int32_t>(mode.height);
            Framework::UI::ComboItem item;
            item.data = position;
            item.index = position;
            item.text = DisplayText(width, height, mode.depth);
            if (combo->AddItem(item, false) && width == m_Options.width && height == m_Options.height) {
                // Keeps the first item of the size; later items of the same size can still win
                // through an equal depth.
                if (sized < 0)
                    sized = position;
                if (mode.depth == m_Options.depth && exact < 0)
                    exact = position;
            }
            ++position;
        }
    }
    combo->ResetList();
    // For options of 1024 * 768 [32] and the modes 800 * 600 [32], 1024 * 768 [16], 1024 * 768
    // [32], sized is 1 and exact is 2, so item 2 is selected. Without the third mode it would be
    // item 1, and without both 1024 modes item 0.
    combo->SelectItem(exact >= 0 ? exact : sized >= 0 ? sized : 0);
}

// The table receives the entire record, so other settings changed so far become current along with
// the display. The option file is not written here.
void OptionWnd::SetDisplay()
{
    PostMessageToKernel(new Framework::ViewCenter::Message::Display::UpdateDisplay(m_Options.width, m_Options.height,
                                                                                    m_Options.depth, m_Options.mode));
    if (IOptionTable* table = IOptionTable::ms_pInstance)
        table->SetCurrent(m_Options);
}

void OptionWnd::Cancel()
{
    PostMessageToKernel(new Framework::GameHandler::Message::Option::HideUI());
    const OptionRecord saved = Saved();
    // The comparison has to come before the record is replaced, or the difference would be lost.
    // An unchanged display is left out so that no display update is posted for nothing.
    if (!SameDisplay(saved, m_Options)) {
        m_Options.width = saved.width;
        m_Options.height = saved.height;
        m_Options.depth = saved.depth;
        m_Options.mode = saved.mode;
        SetDisplay();
    }
    m_Options = saved;
    ApplyOptions();
}

// No SetDisplay call is made, and ApplyOptions carries no display fields, which is why a display
// mode chosen earlier stays on the screen.
bool OptionWnd::OnClose()
{
    PostMessageToKernel(new Framework::GameHandler::Message::Option::HideUI());
    m_Options = Saved();
    ApplyOptions();
    return true;
}

void OptionWnd::SelectDisplay()
{
    auto* combo = FindControl<Framework::UI::Control::ComboBox>(*this, "com_display");
    if (combo == nullptr)
        return;
    std::vector<std::string> fields;
    // "1024 * 768 [32]" gives the width, the height and the depth as the first three fields.
    Util::Split(combo->GetSelectedText(), fields, "[]*");
    // A text that does not hold three parts changes nothing.
    if (fields.size() < 3)
        return;
    const std::int32_t width = Util::ToInt(fields[0]);
    const std::int32_t height = Util::ToInt(fields[1]);
    // The depth is narrowed to eight bits before it is compared and stored.
    const auto depth = static_cast<std::uint8_t>(Util::ToInt(fields[2]));
    // Choosing the mode already in the record again posts no display update.
    if (width == m_Options.width && height == m_Options.height && depth == m_Options.depth)
        return;
    m_Options.width = width;
    m_Options.height = height;
    m_Options.depth = depth;
    SetDisplay();
}

// Returns true for an event it has handled and false for an unknown type, subtype or name. The
// last parameter is ignored.
bool OptionWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    using Framework::UI::IControl;
    if (type == IControl::kButton && subtype == 1) {
        if (name == "btn_exit" || name == "btn_cancel") {
            Cancel();
        } else if (name == "btn_ok") {
            // The record must become the current one before Save is called. Without a table
            // nothing is kept, but the window still closes.
            if (IOptionTable* table = IOptionTable::ms_pInstance) {
                table->SetCurrent(m_Options);
                table->Save();
            }
            PostMessageToKernel(new Framework::GameHandler::Message::Option::HideUI());
        } else if (name == "btn_screen" || name == "btn_sound" || name == "btn_game") {
            // The part after the underscore is the page name: "btn_sound" gives "sound", which has
            // to match an entry of kPages.
            ShowPage(name.substr(name.find('_') + 1));
        } else {
            return false;
        }
        return true;
    }
    if (type == IControl::kPanel && subtype == 1) {
        if (name == "pan_minihelp") {
            m_Options.minihelp = ToggleCheck(name);
            ShowMiniHelp();
        } else if (name == "pan_trade") {
            // Trade, party and guild settings just change the record here; nothing is sent until
            // the record is handed to the option table.
            m_Options.trade_mode = ToggleCheck(name);
        } else if (name == "pan_party") {
            m_Options.party_mode = ToggleCheck(name);
        } else if (name == "pan_guild") {
            m_Options.guild_mode = ToggleCheck(name);
        } else if (name == "pan_winmode") {
            // Neither the mark nor the mode is touched; the click is answered with a chat line and
            // counts as taken.
            if (auto* chat = Framework::GameHandler::IChat::IUIHandler::ms_pInstance)
                chat->AddLine(6, kNoWindowMode);
        } else if (name == "pan_shadow" || name == "pan_bloom" || name == "pan_water" || name == "pan_specular") {
            // The chained condition below yields the field itself, not a copy, so the assignment
            // writes into the record. "pan_specular" is the case left over at its end.
            const std::uint8_t checked = ToggleCheck(name);
            (name == "pan_shadow"  ? m_Options.shadow
             : name == "pan_bloom" ? m_Options.bloom
             : name == "pan_water" ? m_Options.water
                                   : m_Options.specular) = checked;
            ApplyOptions();
        } else if (name.rfind("pan_control_", 0) == 0 && name != "pan_control_check") {
            // "pan_control_" is 12 characters long, so "pan_control_1" passes on "1". The marker
            // "pan_control_check" shares the prefix and is excluded above because it carries no
            // number.
            const std::int32_t mode = SelectControl(name.substr(12));
            m_Options.controltype = static_cast<std::uint8_t>(mode);
            SetInputMode(mode);
        } else if (name.rfind("pan_trace_", 0) == 0 && name != "pan_trace_check") {
            // The prefix has 10 characters here: "pan_trace_2" stores 2.
            m_Options.trace = SelectTrace(name.substr(10));
            ApplyOptions();
        } else {
            return false;
        }
        return true;
    }
    if (type == IControl::kComboBox && subtype == 1 && name == "com_display") {
        SelectDisplay();
        return true;
    }
    // From here on only slide bar events of subtype 7 are left.
    if (type != IControl::kSlideBar || subtype != 7)
        return false;
    // Looked up before the name is checked; if the control is missing, the branches below store 0.
    auto* slider = FindControl<Framework::UI::Control::SlideBar>(*this, name);
    if (name == "sld_gamma") {
        // A slider at 120 gives 1.2, sent as "rc_gamma 1.20".
        m_Options.gamma = (slider != nullptr ? slider->GetValueF() : 0.0f) * 0.01f;
        Execute(Util::Format("rc_gamma %.2f", static_cast<double>(m_Options.gamma)));
    } else if (name == "sld_sound") {
        m_Options.backsound = slider != nullptr ? slider->GetValue() : 0;
        // Sends this one volume instead of calling ApplyOptions, so moving a slider does not
        // repeat the console lines.
        PostMessageToKernel(new CBGVolumnMsg(m_Options.backsound));
    } else if (name == "sld_effect") {
        m_Options.effectsound = slider != nullptr ? slider->GetValue() : 0;
        PostMessageToKernel(new CEffectVolumnMsg(m_Options.effectsound));
    } else {
        return false;
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::Option
