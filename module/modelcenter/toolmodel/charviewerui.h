#pragma once
// The character viewer's user interface: the part that creates and removes its main window, and
// that window, whose buttons ask the viewer for its file pickers and whose edit boxes and lists
// show what the viewer chose. Window and viewer talk only by posted messages.

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

class CCharViewer;

// A part of the character viewer.
class ICharViewerImplement {
public:
    virtual ~ICharViewerImplement() = default;
    // Starts the part for the viewer (not owned).
    virtual void Init(CCharViewer* viewer) = 0;
    // Ends the part.
    virtual void Release() = 0;
    // True when the part takes the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// Creates the viewer's main window and removes it again.
class CCharViewerUIMgr final : public ICharViewerImplement {
public:
    static constexpr const char* kWindowName = "charviewermainwnd";
    static constexpr const char* kScriptFile = "UI\\CharView\\ui_charviewmainwnd.txt";

    CCharViewerUIMgr() = default;
    // Removes the main window.
    ~CCharViewerUIMgr() override;
    CCharViewerUIMgr(const CCharViewerUIMgr&) = delete;
    CCharViewerUIMgr& operator=(const CCharViewerUIMgr&) = delete;

    // Keeps the viewer (a null viewer is a broken invariant) and hands a new main window to the
    // tool UI manager, which loads its script.
    void Init(CCharViewer* viewer) override;
    // Removes the main window from the tool UI manager.
    void Release() override;
    // Never takes a message.
    bool OnMessage(Framework::System::IMessage*) override { return false; }

private:
    CCharViewer* m_pCharViewer = nullptr;
};

// The viewer's main window: "btn_skel", "btn_mesh", "btn_anim", "btn_tpack", "btn_add",
// "btn_allclear", the lists "lst_list" and "lst_anim", and the edits "edt_skel", "edt_mesh" and
// "edt_tpack".
class CCharViewerMainWnd final : public CUIWindow {
public:
    // The buttons' clicks, an edit's changed text and a "lst_list" line click; the rest goes to
    // the window base.
    bool OnControlEvent(const ControlEvent& event) override;
    // The window base first; else the viewer's message shows its text, taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The edits report their empty text while the script builds them; the time-length text
    // starts as "1" once the window stands.
    void OnScriptLoaded() override { m_strTimeLength.assign(1, '1'); }
    // Posts the menu message with the type, the text and the time-length text.
    void SendMenu(std::int32_t type, const std::string& text = "");

    const std::string& GetCurrentAnimation() const { return m_strCurrentAnimation; }
    const std::string& GetTimeLengthText() const { return m_strTimeLength; }

private:
    void OnListSelect(std::int32_t index);
    void AddAnimationLine();
    void ClearAnimationLines();
    void OnViewerMessage(std::int32_t type, const std::string& text);
    void SetAnimationName(const std::string& name);
    void ShowInEdit(const char* name, const std::string& text);

    std::string m_strCurrentAnimation;
    std::string m_strTimeLength = "1";
};
