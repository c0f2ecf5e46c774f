/*
 * Fills a list with the texture files of the current map's tile folder and turns a click on a line
 * into two messages posted to the kernel. The folder comes from the map editor through
 * MapTileFolder, which tells an unusable folder (none) from an empty one; FillCustomTiles stops on
 * both. A refill runs when the update message arrives and also drops the remembered choice.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/customtilewnd.h"

#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolwndkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/util/util.h"

namespace MaptoolWnd {

std::optional<std::string> MapTileFolder()
{
    CMaptool* maptool = CMaptool::ms_pInstance;
    const Framework::ResManager::Resource::Units::Map* map =
        maptool != nullptr ? maptool->GetResMessenger().GetMap() : nullptr;
    if (map == nullptr)
        return std::nullopt;
    std::string folder = map->GetTileFolder();
    // An empty folder skips the check and is returned as an empty string, not as none.
    if (!folder.empty() && !MaptoolFile::IsAccepted(folder))
        return std::nullopt;
    return folder;
}

} // namespace MaptoolWnd

void CUICustomTileWnd::FillCustomTiles()
{
    const std::optional<std::string> folder = MaptoolWnd::MapTileFolder();
    if (!folder || folder->empty())
        return;
    auto* list = MaptoolWnd::RequireKind<CUIList>(*this, kList, CK_LIST, "pControl != NULL", nullptr);
    if (list == nullptr)
        return;
    // The lines and the choice go only once the folder and the control are there, so a refill that
    // cannot run leaves both standing.
    list->ClearLines();
    m_strChosen.clear();
    std::vector<std::string> files;
    // The folder is joined to "s*.*" without a separator, so it has to end in one itself.
    Util::ListDataFiles(files, 1, "Texture\\" + *folder + "s*.*");
    for (const std::string& file : files) {
        CListLineData line;
        line.AddColumnText(file);
        list->AddLine(std::move(line));
    }
    list->UpdateListScrollBar();
}

bool CUICustomTileWnd::OnMessage(Framework::System::IMessage* message)
{
    if (CUIWindow::OnMessage(message))
        return true;
    if (message == nullptr || message->GetType() != CMapCustomTileWndUpdateMsg::kType)
        return false;
    FillCustomTiles();
    return true;
}

bool CUICustomTileWnd::OnControlEvent(const ControlEvent& event)
{
    if (event.kind != CK_LIST || event.argument1 != CUIList::kSelected || event.name != kList)
        return CUIWindow::OnControlEvent(event);
    auto* list = MaptoolWnd::RequireKind<CUIList>(*this, kList, CK_LIST, "pUIControl != NULL",
                                                  "pUIControl->GetKind() == CK_LIST");
    if (list == nullptr)
        return true;
    // A null line and a line without columns both give an empty choice, and then nothing is
    // posted.
    const CListLineData* line = list->GetLine(event.argument2);
    m_strChosen = line != nullptr && !line->GetColumns().empty() ? line->GetColumns().front() : std::string();
    if (!m_strChosen.empty()) {
        // CMaptool stores the name from this message, and its handling of tile index 4 reads that
        // stored name.
        PostMessageToKernel(new CMapCustomTileMsg(m_strChosen));
        PostMessageToKernel(new CMapCustomTilePreviewMsg(m_strChosen));
    }
    return true;
}
