#pragma once
// The map editor's pack edit window: buttons that switch the pack editing options of the tool
// objects (lock, bounding boxes, attributes shown, attribute or height editing, new pack, save)
// and the list "lst_pack" of the pack's members by file name and doll id. It keeps no editing
// logic: every control becomes a posted message to the map editor. Control group 90 holds the
// attribute mode's controls, group 80 the height mode's.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

class CUIMapPackEditWnd final : public CUIWindow {
public:
    static constexpr std::int32_t kAttrGroup = 90;
    static constexpr std::int32_t kHeightGroup = 80;

    // One pack member as the list messages give it.
    struct Member {
        std::string kind;
        std::string folder;
        std::string file;
        std::uint32_t dollId = 0;
        std::uint32_t effect = 0;
    };

    CUIMapPackEditWnd() = default;
    // Forgets the members before the window goes.
    ~CUIMapPackEditWnd() override;
    CUIMapPackEditWnd(const CUIMapPackEditWnd&) = delete;
    CUIMapPackEditWnd& operator=(const CUIMapPackEditWnd&) = delete;

    // The buttons' presses (0) and releases (1), "edt_packattr"'s changed text and a "lst_pack"
    // line click become the window's messages; the rest goes to the window base.
    bool OnControlEvent(const ControlEvent& event) override;
    // The window base first; then the four member-list messages (taken).
    bool OnMessage(Framework::System::IMessage* message) override;

    // The image state of the control of the name; nothing when there is none.
    void SetControlState(const std::string& name, std::int32_t state);
    // Attribute editing on or off: posted, group 90 shown or hidden; on also leaves the height mode.
    void SetAttrMode(bool on);
    // Group 80 shown; on also leaves the attribute mode.
    void SetHeightMode(bool on);
    // Both modes left.
    void LeaveModes();

    // The members, ascending by doll id.
    const std::map<std::uint32_t, Member>& GetMembers() const { return m_Members; }

private:
    // "lst_pack" refilled in doll id order, the line of the id (when given) selected.
    void RebuildList(std::optional<std::uint32_t> selected);
    // The step buttons beside "edt_packattr": the edit's script text as the index while nothing is
    // typed.
    void StepAttrIndex();
    void PostAttrIndex(const std::string& text);

    std::map<std::uint32_t, Member> m_Members;
};
