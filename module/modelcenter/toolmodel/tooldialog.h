#pragma once
// The tools' interactive dialogs: the file dialog and the colour dialog, modal tool windows built
// from their scripts "UI\Com\ui_filedialog.txt" and "UI\Com\ui_colordialog.txt", and the dialog
// back end that shows them. A dialog runs passes of the main loop (lent to the dialog layer) until
// it is answered; meanwhile the tool UI manager gives the input to it alone.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "platform/dialog.h"

// What the two dialog windows share: their answer and their OK and Cancel buttons.
class CToolDialogWnd : public CUIWindow {
public:
    enum class State { Open, Chosen, Cancelled };

    State GetState() const { return m_State; }
    // Whether the script gave the window its "btn_ok" and "btn_cancel" buttons.
    bool IsComplete() const;
    // "btn_cancel" cancels, "btn_ok" asks the window to choose (OnOk); the rest goes to the base.
    bool OnControlEvent(const ControlEvent& event) override;

protected:
    // The OK button: answers chosen when the window's input is acceptable; else stays open.
    virtual void OnOk() = 0;
    void Answer(State state) { m_State = state; }
    // The control of the name when it is of the kind; none otherwise.
    CUIControl* Find(const char* name, std::int32_t kind) const;

private:
    State m_State = State::Open;
};

// The file dialog: "lst_folder" (the folders of the current folder, ".." first below the data
// folder), "lst_file" (its files that match the filter), the filter combo "cmb_filter" opened by
// "btn_filter" (the filter's description in "txt_filter" when there is one), the name edit
// "edt_name", "btn_ok" and "btn_cancel"; the request's title shows in "txt_title" when there is
// one. Folders are listed below the data folder only, never above it.
class CFileDialogWnd final : public CToolDialogWnd {
public:
    static constexpr const char* kName = "ui_filedialog";
    static constexpr const char* kScriptFile = "UI\\Com\\ui_filedialog.txt";

    explicit CFileDialogWnd(Platform::FileRequest request);

    // Shows the title and the filters, and enters the request's folder (the data folder when the
    // request's lies outside it).
    void OnScriptLoaded() override;
    // A folder line enters it; a file line puts its name in the edit; a filter choice lists anew.
    bool OnControlEvent(const ControlEvent& event) override;

    // The current folder below the data folder, '/'-separated and ending in '/' ("" at its top).
    const std::string& GetFolder() const { return m_strFolder; }
    const std::vector<std::string>& GetFolderLines() const { return m_FolderLines; }
    const std::vector<std::string>& GetFileLines() const { return m_FileLines; }
    std::int32_t GetFilter() const { return m_nFilter; }
    // The chosen path: the data folder, the current folder and the name.
    const std::string& GetPath() const { return m_strPath; }

private:
    void OnOk() override;
    void Enter(const std::string& folder);
    void ChooseFilter(std::int32_t index);
    void Refill();
    void ShowLines(const char* name, const std::vector<std::string>& lines);

    Platform::FileRequest m_Request;
    std::string m_strFolder;
    std::int32_t m_nFilter = 0;
    std::vector<std::string> m_FolderLines;
    std::vector<std::string> m_FileLines;
    std::string m_strPath;
};

// The colour dialog: the slide bars "sld_red", "sld_green" and "sld_blue" (0 to 255), each with
// its edit "edt_red", "edt_green" and "edt_blue", "btn_ok" and "btn_cancel". A bar's move shows
// in its edit, an edit's number (cut to 0 to 255) moves its bar.
class CColorDialogWnd final : public CToolDialogWnd {
public:
    static constexpr const char* kName = "ui_colordialog";
    static constexpr const char* kScriptFile = "UI\\Com\\ui_colordialog.txt";

    explicit CColorDialogWnd(std::uint32_t color);

    // Shows the start colour.
    void OnScriptLoaded() override;
    bool OnControlEvent(const ControlEvent& event) override;
    // 0x00BBGGRR.
    std::uint32_t GetColor() const;

private:
    void OnOk() override { Answer(State::Chosen); }
    void Show(std::size_t component, bool bar, bool edit);

    std::uint32_t m_Components[3] = {0, 0, 0};  // red, green, blue
    bool m_bLoaded = false;
};

// The dialog back end of the tool windows. A request answers cancelled at once without the tool UI
// manager, without a lent main-loop entry, or while a modal tool window stands; a dialog script
// without its OK and Cancel buttons answers cancelled with a console line.
class CToolDialogBackend final : public Platform::IDialogBackend {
public:
    bool ChooseFile(const Platform::FileRequest& request, std::string& path) override;
    bool ChooseColor(const Platform::ColorRequest& request, std::uint32_t& color) override;
};

// Installs the tool dialogs as the dialog layer's back end.
void InstallToolDialogs();
