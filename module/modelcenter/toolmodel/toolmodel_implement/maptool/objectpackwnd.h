#pragma once
// The map editor's palette of things to place: a kind chosen in "cbb_packkind" ("Object", "Water"
// or "Effect"), then a folder (for effects a category) in "lst_packfolder" and an item in
// "lst_packfile". Every item choice goes to the map editor as a pack entry. Objects and water
// descriptions are listed from the data folder ("Object\Static\", "Property\Effect\"), effects
// from the effect scene table.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

class CUIObjectpackWnd final : public CUIWindow {
public:
    static constexpr const char* kObject = "Object";
    static constexpr const char* kWater = "Water";
    static constexpr const char* kEffect = "Effect";
    // The group "btn_category1" shows.
    static constexpr std::int32_t kKindGroup = 11;

    CUIObjectpackWnd() = default;
    ~CUIObjectpackWnd() override = default;
    CUIObjectpackWnd(const CUIObjectpackWnd&) = delete;
    CUIObjectpackWnd& operator=(const CUIObjectpackWnd&) = delete;

    // "btn_category1", the kind choice, the scroll bars and the two lists; the rest goes to the
    // window base.
    bool OnControlEvent(const ControlEvent& event) override;
    // The window's script, then the kinds "Object", "Water", "Effect".
    void LoadScript() override;
    // Shown: the kinds fill the combo box first.
    void SetVisible(bool flag) override;

    // The kinds become the combo box's items; with none, "btn_category1" is disabled instead.
    void FillKinds();
    // The folder under the data folder of the current kind; "" for effects.
    std::string KindFolder() const;
    // Posts the pack entry: kind word, folder, file name, category << 16 | effect.
    void SendChoice();

    const std::string& GetKind() const { return m_strKind; }
    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetFile() const { return m_strFile; }
    std::uint16_t GetCategory() const { return m_wCategory; }
    std::uint16_t GetEffect() const { return m_wEffect; }

private:
    void OnKindChosen(const ControlEvent& event);
    void OnFolderClicked(std::int32_t line);
    void OnFileClicked(std::int32_t line);
    void SetControlText(const std::string& name, const std::string& text);
    void FillFolders();
    void FillFiles();
    void ClearFiles();
    void FillCategories();
    void FillEffects();

    std::string m_strKind;
    std::string m_strFolder;
    std::string m_strFile;
    std::vector<std::string> m_Kinds;
    std::vector<std::uint16_t> m_CategoryIds;
    std::vector<std::uint16_t> m_EffectIds;
    std::uint16_t m_wCategory = 0;
    std::uint16_t m_wEffect = 0;
};
