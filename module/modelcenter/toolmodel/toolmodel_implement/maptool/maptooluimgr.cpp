/*
 * Creates the map editor's windows, registers them with the UI manager under the names in
 * kWindows, and removes them by those same names. The table and MakeMaptoolWindow are tied
 * together by position alone.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptooluimgr.h"

#include <memory>
#include <string>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/customtilewnd.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/mappackeditwnd.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolbar.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/objectpackwnd.h"
#include "module/tools/uimanager.h"

namespace {

// The window of the entry's place in the table.
std::unique_ptr<CUIWindow> MakeMaptoolWindow(std::size_t index)
{
    // The cases follow the order of kWindows: reordering the table would give windows the wrong
    // name and script. Any index from 3 on gets the last window, so a new entry needs its own
    // case.
    switch (index) {
    case 0:
        return std::make_unique<CUICustomTileWnd>();
    case 1:
        return std::make_unique<CUIMaptoolBar>();
    case 2:
        return std::make_unique<CUIObjectpackWnd>();
    default:
        return std::make_unique<CUIMapPackEditWnd>();
    }
}

} // namespace

CMaptoolUIMgr::~CMaptoolUIMgr() { Release(); }

void CMaptoolUIMgr::Init(CMaptool* maptool)
{
    // Comes before the manager check, so the base receives the tool even without a UI manager.
    IMaptoolImplement::Init(maptool);
    IUIManager* manager = IUIManager::ms_pInstance;
    if (manager == nullptr)
        return;
    for (std::size_t i = 0; i < std::size(kWindows); ++i) {
        std::unique_ptr<CUIWindow> window = MakeMaptoolWindow(i);
        window->SetName(kWindows[i].name);
        window->SetScriptFile(kWindows[i].script);
        // release() gives up ownership to the manager, so name and script are set beforehand.
        manager->AddWindow(window.release(), kWindows[i].name);
    }
}

void CMaptoolUIMgr::Release()
{
    // Also reached from the destructor, when the manager may already be gone.
    if (IUIManager* manager = IUIManager::ms_pInstance; manager != nullptr) {
        for (const WindowEntry& entry : kWindows)
            manager->RemoveWindow(entry.name);
    }
}
