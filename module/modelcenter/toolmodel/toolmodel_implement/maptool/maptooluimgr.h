#pragma once
// The map editor's window part: it makes the editor's four tool windows when the editor starts
// and removes them when it ends. The windows talk to the editor only by posted messages.

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

class CMaptoolUIMgr final : public IMaptoolImplement {
public:
    // The windows in the order they are made and removed: name and layout script.
    struct WindowEntry {
        const char* name;
        const char* script;
    };
    static constexpr WindowEntry kWindows[] = {
        {"customtilewnd", "UI\\Maptool\\ui_mapcustomtilewindow.txt"},
        {"maptoolbar", "UI\\Maptool\\ui_maptoolbar.txt"},
        {"objectpackwnd", "UI\\ObjectPacktool\\ui_objectpackwindow.txt"},
        {"packeditwnd", "UI\\Maptool\\ui_mappackedit.txt"},
    };

    CMaptoolUIMgr() = default;
    // Removes the windows.
    ~CMaptoolUIMgr() override;
    CMaptoolUIMgr(const CMaptoolUIMgr&) = delete;
    CMaptoolUIMgr& operator=(const CMaptoolUIMgr&) = delete;

    // Stores the editor; each window is made, named, given its script and handed to the tool UI
    // manager, which loads the script (nothing without a manager).
    void Init(CMaptool* maptool) override;
    // Asks the tool UI manager to remove each window by name, in the order they were made.
    void Release() override;
};
