/*
 * Runs the file and colour dialogs as modal tool windows, holding the caller while passes of the
 * main loop go on. The back end builds a window, RunModal gives it to the tool UI manager and
 * waits until its state is Chosen or Cancelled, and the answer is copied out before the window is
 * removed. A control event meets the particular dialog first, then the shared OK and Cancel
 * handling, then the window base. The manager owns the window while it is shown, so RunModal looks
 * it up by id before each pass. InstallToolDialogs hands the back end to the platform layer.
 */
#include "module/modelcenter/toolmodel/tooldialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/toolmodel/commonfiledlg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"

namespace {

// One index serves both name tables and m_Components: 0 is red, 1 green, 2 blue.
constexpr const char* kBars[3] = {"sld_red", "sld_green", "sld_blue"};
constexpr const char* kEdits[3] = {"edt_red", "edt_green", "edt_blue"};
constexpr std::int32_t kMaxComponent = 255;

// Names sorted without regard to letter case (ties by bytes), each once.
void SortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Util::ToLower(a);
        const std::string lb = Util::ToLower(b);
        // The tie by bytes puts identical names side by side, which unique needs to drop them.
        // "A.txt" and "a.txt" both stay.
        return la != lb ? la < lb : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

// A name the file dialog takes: a path below the current folder without wildcards.
bool AcceptableName(const std::string& name)
{
    // The name must not be empty, since back() is read; OnOk tests that first. A trailing slash
    // would name a folder, not a file.
    return Util::StaysInFolder(name) && name.find_first_of("*?") == std::string::npos && name.back() != '/' &&
           name.back() != '\\';
}

// The dialog window of the id while the tool UI manager shows it; none otherwise.
template <typename Window>
Window* LiveWindow(std::int32_t id)
{
    IUIManager* manager = IUIManager::ms_pInstance;
    // The dynamic cast also gives null when the id belongs to a window of another type.
    return manager != nullptr ? dynamic_cast<Window*>(manager->FindWindowById(id)) : nullptr;
}

// Shows the window as the modal tool window and runs passes of the main loop until it is answered,
// the loop reads the quit message or the window is gone; take reads a chosen answer. True when
// chosen.
template <typename Window, typename Take>
bool RunModal(std::unique_ptr<Window> window, Take take)
{
    IUIManager* manager = IUIManager::ms_pInstance;
    // One modal window at a time: a dialog asked for while another is open is answered at once
    // with false, and the unique_ptr deletes the unused window.
    if (manager == nullptr || !Platform::HasDialogPump() || manager->GetModalWindow() != nullptr)
        return false;
    window->SetName(Window::kName);
    window->SetScriptFile(Window::kScriptFile);
    // The id is read before release() gives the window away; from then on it is the handle by
    // which the window is found.
    const std::int32_t id = window->GetId();
    manager->AddWindow(window.release(), Window::kName);
    Window* shown = LiveWindow<Window>(id);
    if (shown == nullptr)
        return false;
    // Without its OK and Cancel buttons the dialog could not be answered and would hold the
    // caller, so it is taken down and the missing script is named on the console.
    if (!shown->IsComplete()) {
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->PrintConsole(std::string("Dialog script missing: ") + Window::kScriptFile);
        manager->RemoveWindowById(id);
        return false;
    }
    manager->SetModalWindow(shown);
    shown->SetVisible(true);
    manager->ActivateWindow(shown);

    bool chosen = false;
    for (;;) {
        // Looked up before each pass, because a pass can remove the window; the pointer from
        // before the loop must not be used here.
        Window* live = LiveWindow<Window>(id);
        if (live == nullptr || live->GetState() == CToolDialogWnd::State::Cancelled)
            break;
        if (live->GetState() == CToolDialogWnd::State::Chosen) {
            // The answer lives in the window, so it has to be read before the removal below.
            take(*live);
            chosen = true;
            break;
        }
        // When the loop has read the quit message the dialog ends as not chosen, without another
        // look at the state.
        if (!Platform::RunDialogPass())
            break;
    }
    // The manager is fetched again, as it may have gone during the passes. The modal mark is
    // cleared if it still belongs to this dialog, so that another window's mark survives.
    if (IUIManager* after = IUIManager::ms_pInstance; after != nullptr) {
        if (CUIWindow* modal = after->GetModalWindow(); modal != nullptr && modal->GetId() == id)
            after->SetModalWindow(nullptr);
        after->RemoveWindowById(id);
        after->ActivateTopWindow();
    }
    return chosen;
}

} // namespace

// --- shared ---------------------------------------------------------------------------------

bool CToolDialogWnd::IsComplete() const
{
    return Find("btn_ok", CK_BUTTON) != nullptr && Find("btn_cancel", CK_BUTTON) != nullptr;
}

CUIControl* CToolDialogWnd::Find(const char* name, std::int32_t kind) const
{
    CUIControl* control = FindControlByName(name);
    // The kind test is what lets the callers cast the result straight to the control's class. They
    // take null as "not in the script" and go on without that control.
    return control != nullptr && control->GetKind() == kind ? control : nullptr;
}

bool CToolDialogWnd::OnControlEvent(const ControlEvent& event)
{
    if (event.kind == CK_BUTTON && event.argument1 == CUIButton::kReleased) {
        if (event.name == "btn_cancel") {
            Answer(State::Cancelled);
            return true;
        }
        if (event.name == "btn_ok") {
            // Once the dialog is answered, a further OK click is swallowed and cannot change the
            // result. OnOk may also leave the state Open, which keeps the dialog up.
            if (m_State == State::Open)
                OnOk();
            return true;
        }
    }
    return CUIWindow::OnControlEvent(event);
}

// --- file dialog ----------------------------------------------------------------------------

CFileDialogWnd::CFileDialogWnd(Platform::FileRequest request) : m_Request(std::move(request)) {}

void CFileDialogWnd::OnScriptLoaded()
{
    if (CUIControl* title = FindControlByName("txt_title"); title != nullptr)
        title->SetTextString(m_Request.title);
    if (auto* combo = static_cast<CUIComboBox*>(Find("cmb_filter", CK_COMBOBOX)); combo != nullptr) {
        std::vector<std::string> descriptions;
        for (const auto& filter : m_Request.filters)
            descriptions.push_back(filter.first);
        combo->SetComboItems(descriptions);
        combo->RebuildCombo();
        // The list of filters stays hidden until "btn_filter" is clicked.
        combo->SetVisible(false);
    }
    std::string folder;
    // A starting folder outside the data folder is replaced by the top of the data folder.
    if (!CCommonFileDlg::InDataFolder(m_Request.folder, folder))
        folder.clear();
    // m_strFolder is either empty, meaning the data folder, or ends in a slash; the listing, the
    // step up and the final path build on that.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Set directly as well, because ChooseFilter changes nothing when the request has no filters.
    m_nFilter = 0;
    // The filter has to be settled before Enter, whose Refill lists files by it.
    ChooseFilter(0);
    Enter(folder);
}

bool CFileDialogWnd::OnControlEvent(const ControlEvent& event)
{
    if (event.kind == CK_LIST && event.argument1 == CUIList::kSelected) {
        // A negative argument turns into a huge index here, so each use below tests the sign
        // first.
        const auto index = static_cast<std::size_t>(event.argument2);
        if (event.name == "lst_folder") {
            if (event.argument2 >= 0 && index < m_FolderLines.size()) {
                const std::string line = m_FolderLines[index];
                if (line == "..") {
                    // The search starts before the closing slash: for "char/human/" (11 bytes) it
                    // starts at 9, finds the slash at 4 and goes to "char/". From "char/" none is
                    // found and the top is entered. The ".." line exists just when the folder is
                    // not empty, so the subtraction cannot wrap.
                    const std::size_t slash = m_strFolder.find_last_of('/', m_strFolder.size() - 2);
                    Enter(slash == std::string::npos ? std::string() : m_strFolder.substr(0, slash + 1));
                } else {
                    Enter(m_strFolder + line + "/");
                }
            }
            return true;
        }
        if (event.name == "lst_file") {
            CUIControl* edit = Find("edt_name", CK_EDIT);
            // A picked file merely fills the name box; OK still has to confirm it.
            if (edit != nullptr && event.argument2 >= 0 && index < m_FileLines.size())
                edit->SetTextString(m_FileLines[index]);
            return true;
        }
    }
    if (event.kind == CK_BUTTON && event.argument1 == CUIButton::kReleased && event.name == "btn_filter") {
        if (CUIControl* combo = Find("cmb_filter", CK_COMBOBOX); combo != nullptr)
            combo->SetVisible(true);
        return true;
    }
    if (event.kind == CK_COMBOBOX && event.argument1 == CUIComboBox::kChosen && event.name == "cmb_filter") {
        ChooseFilter(event.argument2);
        // ChooseFilter changes the filter and its text but not the lists, so they are filled again
        // here.
        Refill();
        return true;
    }
    return CToolDialogWnd::OnControlEvent(event);
}

void CFileDialogWnd::ChooseFilter(std::int32_t index)
{
    // An index out of range keeps the filter in use.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Request.filters.size())
        return;
    m_nFilter = index;
    if (CUIControl* text = FindControlByName("txt_filter"); text != nullptr)
        text->SetTextString(m_Request.filters[static_cast<std::size_t>(index)].first);
}

void CFileDialogWnd::Enter(const std::string& folder)
{
    m_strFolder = folder;
    Refill();
}

void CFileDialogWnd::Refill()
{
    std::vector<std::string> found;
    m_FolderLines.clear();
    // Folders are listed with "*" whatever the filter, so that every subfolder can still be
    // entered.
    Util::ListDataFiles(found, 0, m_strFolder + "*");
    SortNames(found);
    // Put in after the sort so that it stays on top. At the top of the data folder it is left out,
    // which keeps browsing from climbing above it.
    if (!m_strFolder.empty())
        m_FolderLines.emplace_back("..");
    m_FolderLines.insert(m_FolderLines.end(), found.begin(), found.end());

    m_FileLines.clear();
    std::vector<std::string> patterns;
    // One filter may hold several patterns: "*.bmp;*.tga" is listed in two calls. Without any
    // filter all files are shown.
    if (static_cast<std::size_t>(m_nFilter) < m_Request.filters.size())
        Util::Split(m_Request.filters[static_cast<std::size_t>(m_nFilter)].second, patterns, ";");
    else
        patterns.emplace_back("*");
    for (const std::string& pattern : patterns) {
        const std::string trimmed = Util::Trim(pattern);
        // A pattern that would lead out of the current folder is skipped.
        if (trimmed.empty() || !Util::StaysInFolder(trimmed))
            continue;
        Util::ListDataFiles(found, 1, m_strFolder + trimmed);
        m_FileLines.insert(m_FileLines.end(), found.begin(), found.end());
    }
    // A file matched by two patterns is in the list twice until this call drops the second.
    SortNames(m_FileLines);
    ShowLines("lst_folder", m_FolderLines);
    ShowLines("lst_file", m_FileLines);
}

void CFileDialogWnd::ShowLines(const char* name, const std::vector<std::string>& lines)
{
    auto* list = static_cast<CUIList*>(Find(name, CK_LIST));
    if (list == nullptr)
        return;
    // List and vector must hold the same lines in the same order, because a click reports a line
    // index that is looked up in m_FolderLines or m_FileLines.
    list->ClearLines();
    for (const std::string& text : lines) {
        CListLineData line;
        line.AddColumnText(text);
        list->AddLine(std::move(line));
    }
}

void CFileDialogWnd::OnOk()
{
    const auto* edit = static_cast<const CUIEdit*>(Find("edt_name", CK_EDIT));
    const std::string name = edit != nullptr ? Util::Trim(edit->GetText()) : std::string();
    // Each early return leaves the state Open, so the dialog stays up and the name can be
    // corrected.
    if (name.empty() || !AcceptableName(name))
        return;
    if (!m_Request.save && m_Request.fileMustExist) {
        std::vector<std::string> found;
        // Wildcards were refused above, so this looks for the one name typed.
        Util::ListDataFiles(found, 1, m_strFolder + name);
        if (found.empty())
            return;  // open mode: only an existing file
    }
    // The first two pieces need no separator, as each ends in a slash or is empty: "/game/data/" +
    // "char/" + "human\a.txt" gives "/game/data/char/human/a.txt". The path is stored before the
    // answer, since RunModal reads it once the state is Chosen.
    m_strPath = CCommonFileDlg::AbsoluteDataFolder() + m_strFolder + Util::ReplaceEach(name, {"\\"}, {"/"});
    Answer(State::Chosen);
}

// --- colour dialog --------------------------------------------------------------------------

CColorDialogWnd::CColorDialogWnd(std::uint32_t color)
    : m_Components{color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu}
{
}

void CColorDialogWnd::OnScriptLoaded()
{
    // From here on edit and slide bar events count as input.
    m_bLoaded = true;
    for (std::size_t component = 0; component < 3; ++component)
        Show(component, true, true);
}

// The two flags let a handler leave out the control being used: writing the number back into the
// edit would replace the text while it is typed.
void CColorDialogWnd::Show(std::size_t component, bool bar, bool edit)
{
    const auto value = static_cast<std::int32_t>(m_Components[component]);
    if (auto* slide = static_cast<CUISlideBar*>(Find(kBars[component], CK_SLIDEBAR)); bar && slide != nullptr)
        slide->SetSlideValue(value);
    if (CUIControl* box = Find(kEdits[component], CK_EDIT); edit && box != nullptr)
        box->SetTextString(std::to_string(value));
}

bool CColorDialogWnd::OnControlEvent(const ControlEvent& event)
{
    // The edits report their empty text while the script builds them: not the user's input.
    for (std::size_t component = 0; m_bLoaded && component < 3; ++component) {
        if (event.kind == CK_SLIDEBAR && event.argument1 == CUISlideBar::kDragged && event.name == kBars[component]) {
            const auto* slide = static_cast<const CUISlideBar*>(Find(kBars[component], CK_SLIDEBAR));
            // Clamping here, with the masks in the constructor, keeps each component within 0 to
            // 255, which GetColor relies on.
            if (slide != nullptr)
                m_Components[component] = static_cast<std::uint32_t>(std::clamp(slide->GetSlideValue(), 0, kMaxComponent));
            Show(component, false, true);
            return true;
        }
        if (event.kind == CK_EDIT && event.argument1 == CUIEdit::kChanged && event.name == kEdits[component]) {
            const auto* edit = static_cast<const CUIEdit*>(Find(kEdits[component], CK_EDIT));
            // Typing "300" stores 255 and moves the bar to 255, while the edit keeps "300".
            if (edit != nullptr)
                m_Components[component] = static_cast<std::uint32_t>(std::clamp(Util::ToInt(edit->GetText()), 0, kMaxComponent));
            Show(component, true, false);
            return true;
        }
    }
    return CToolDialogWnd::OnControlEvent(event);
}

std::uint32_t CColorDialogWnd::GetColor() const
{
    // Red sits in the lowest byte: components 255, 128, 0 give 0x000080FF. The top byte of the
    // colour passed in is not kept and comes back as 0.
    return m_Components[0] | (m_Components[1] << 8) | (m_Components[2] << 16);
}

// --- back end -------------------------------------------------------------------------------

bool CToolDialogBackend::ChooseFile(const Platform::FileRequest& request, std::string& path)
{
    // The caller's path is written when a file was chosen and otherwise left alone. RunModal
    // returns after the dialog has ended, so capturing by reference holds.
    return RunModal(std::make_unique<CFileDialogWnd>(request), [&path](const CFileDialogWnd& window) { path = window.GetPath(); });
}

bool CToolDialogBackend::ChooseColor(const Platform::ColorRequest& request, std::uint32_t& color)
{
    // The dialog opens with the request's colour; on cancel the caller's value stays as it was.
    return RunModal(std::make_unique<CColorDialogWnd>(request.color),
                    [&color](const CColorDialogWnd& window) { color = window.GetColor(); });
}

// The platform layer takes ownership of the back end.
void InstallToolDialogs() { Platform::InstallDialogBackend(std::make_unique<CToolDialogBackend>()); }
