// The tool bar's option panels: the tile palette of a tile folder and the custom tile, the ground
// attribute of the current tile and the effect panel.

#include <cstdio>
#include <optional>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/customtilewnd.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolbar.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolwndkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/util/util.h"
#include "share/packet/truncate.h"

// The position is the attribute code. ShowAttributes fills the combo in this order and the chosen
// row comes back as the code, so moving a text changes what is posted: row 5, 돌, is sent as 5.
const char* const CUIMaptoolBar::kAttributeTexts[10] = {
    "없음", "마른 흙", "젖은 흙", "깊은 물", "얕은 물", "돌", "잔디", "풀숲", "눈", "모래"};

namespace {

// An image of one state showing the texture's rectangle.
CUICtrlImageInfo TileImage(const std::string& texture, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height)
{
    CUICtrlImageInfo image;
    image.texture = texture;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.state = 0;
    image.stateFlags = {1, 0, 0, 0};
    return image;
}

// Seconds with one decimal of a span in milliseconds.
std::string Seconds(std::int32_t milliseconds)
{
    char text[32];
    // The signed word is read as unsigned first, so a set high bit gives a long span rather than a
    // negative one: 1500 gives 1.5, -1 gives 4294967.3.
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(static_cast<std::uint32_t>(milliseconds)) * 0.001);
    return text;
}

std::string PositionText(float value)
{
    // Room for the longest finite float: a sign, 39 digits, the point, 3 decimals and the
    // terminator make 45 characters.
    char text[48];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    return text;
}

// The edit of the effect panel; none (unreported) when the layout lacks it.
CUIEdit* EffectEdit(const CUIWindow& window, const char* name)
{
    return MaptoolWnd::FindKind<CUIEdit>(window, name, CK_EDIT);
}

// The order binds this list to the texts of ShowEffectInfo and the values of ConfirmEffect, which
// go by the same index: 0 and 1 for the times, 2 to 4 for the position.
constexpr const char* kEffectEdits[] = {"edt_lifeTime", "edt_flytime", "edt_positionX", "edt_positionY",
                                        "edt_positionZ"};

} // namespace

std::string CUIMaptoolBar::TilePanelName(std::int32_t k) { return Util::Format("pan_tile%.2d", k + 1); }

// The mark copies the tile's alignment and draw point, so it follows the tile wherever the layout
// puts it. If either control is missing the mark stays as it was.
void CUIMaptoolBar::MarkTile(std::int32_t k)
{
    CUIControl* mark = MaptoolWnd::Require(*this, "pan_tilemark", "pMarkControl != NULL");
    CUIControl* tile = MaptoolWnd::Require(*this, TilePanelName(k), "pTileControl != NULL");
    if (mark == nullptr || tile == nullptr)
        return;
    mark->SetDrawSize({kTileSize, kTileSize});
    mark->SetAlignAxis(tile->GetHAlign(), tile->GetVAlign());
    mark->SetDrawPoint(tile->GetDrawPoint());
    mark->SetColor(true, kMarkColor);
}

void CUIMaptoolBar::SelectTile(std::int32_t k)
{
    // The texture name is the one kept from the last custom tile preview, whichever tile is
    // chosen.
    PostMessageToKernel(new CMapTileIndexMsg(k, m_strTileTexture));
    m_nCurrentTile = k;
    MarkTile(k);
}

void CUIMaptoolBar::ShowTileFolder(const std::string& folder)
{
    for (std::int32_t k = 0; k < 4; ++k) {
        // The file name is joined directly, so the folder must end with a backslash. The four
        // rectangles of 64 x 64 start at (0, 0), (256, 0), (0, 64) and (256, 64) for k from 0 to
        // 3; the fifth panel is left to the custom tile.
        if (CUIControl* tile = MaptoolWnd::Require(*this, TilePanelName(k), "pControl != NULL"))
            tile->SetImage(TileImage(folder + "maptex_first.dds", (k % 2) * 256, (k / 2) * kTileSize, kTileSize, kTileSize));
    }
    if (CUIControl* title = MaptoolWnd::Require(*this, "tilewnd_title", "pTitleControl != NULL"))
        title->SetTextString("title - " + folder);
}

void CUIMaptoolBar::ApplyTilePath()
{
    const auto* edit = MaptoolWnd::RequireKind<CUIEdit>(*this, "edt_path", CK_EDIT, "pEdit != NULL", nullptr);
    if (edit == nullptr)
        return;
    const std::string folder = "MapTile\\" + edit->GetText() + "\\";
    if (!MaptoolFile::IsAccepted(folder))
        return;
    PostMessageToKernel(new CMapBaseTexturePathMsg(folder));
    ShowTileFolder(folder);
}

bool CUIMaptoolBar::ShowMapTiles()
{
    if (const std::optional<std::string> folder = MaptoolWnd::MapTileFolder())
        ShowTileFolder(*folder);
    return true;
}

bool CUIMaptoolBar::ShowCustomTilePreview(const CMapCustomTilePreviewMsg& message)
{
    CUIControl* tile = MaptoolWnd::Require(*this, TilePanelName(4), "pControl != NULL");
    const std::optional<std::string> folder = MaptoolWnd::MapTileFolder();
    // Nothing is stored, marked or posted unless both the panel and the folder are there; the
    // message still counts as taken.
    if (tile == nullptr || !folder)
        return true;
    tile->SetImageDivision(0, 0);
    tile->SetImage(TileImage(*folder + message.m_strText, 0, 0, -1, -1));
    m_strTileTexture = message.m_strText;
    MarkTile(4);
    PostMessageToKernel(new CMapTileIndexMsg(4, message.m_strText));
    // The preview makes the custom tile current, as the editor was told, so that an attribute
    // chosen next goes to it.
    m_nCurrentTile = 4;
    return true;
}

void CUIMaptoolBar::ShowAttributeText(std::int32_t code)
{
    CUIControl* panel = MaptoolWnd::Require(*this, "pan_attribute", "pPanel != NULL");
    if (panel == nullptr)
        return;
    // A code outside 0 to 9, such as -1 or 10, shows an empty text instead of reading past the
    // table.
    const bool known = code >= 0 && code < static_cast<std::int32_t>(std::size(kAttributeTexts));
    panel->SetText(0, 0, known ? kAttributeTexts[code] : "");
}

// Opening only fills and shows the combo, and the code is not used. Closing shows and posts the
// code even when the combo is missing; the second message adds the tile it belongs to, so
// m_nCurrentTile must be up to date by then.
void CUIMaptoolBar::ShowAttributes(bool show, std::int32_t code)
{
    auto* combo = MaptoolWnd::RequireKind<CUIComboBox>(*this, "cbb_attribute", CK_COMBOBOX, "pCombo != NULL", nullptr);
    if (combo != nullptr) {
        combo->SetComboItems({std::begin(kAttributeTexts), std::end(kAttributeTexts)});
        combo->RebuildCombo();
        combo->SetVisible(show);
    }
    if (show)
        return;
    ShowAttributeText(code);
    PostMessageToKernel(new CMapTileAttributeMsg(code));
    PostMessageToKernel(new CMaptoolTileIndexMsg(m_nCurrentTile, code));
}

void CUIMaptoolBar::ShowAttributeCode(std::int32_t code) { ShowAttributeText(code); }

bool CUIMaptoolBar::ShowEffectInfo(const CEffectInfoMsg& message)
{
    // ConfirmEffect posts this same message type with the flag set; ignoring it keeps the bar from
    // filling its edits and scene list from its own message.
    if (message.m_bFromWindow)
        return false;
    m_dwEffectDoll = message.m_dwDollId;
    m_dwSelectedScene = static_cast<std::uint32_t>(message.m_Parameters[1]);
    const std::string texts[] = {Seconds(message.m_Parameters[2]), Seconds(message.m_Parameters[3]),
                                 PositionText(message.GetPosition(0)), PositionText(message.GetPosition(1)),
                                 PositionText(message.GetPosition(2))};
    for (std::size_t i = 0; i < std::size(kEffectEdits); ++i) {
        if (CUIEdit* edit = EffectEdit(*this, kEffectEdits[i]))
            edit->ChangeText(texts[i]);
    }
    auto* list = MaptoolWnd::FindKind<CUIList>(*this, "lst_sceneId", CK_LIST);
    if (list == nullptr)
        return true;
    list->ClearLines();
    // Cleared and filled together with the lines, since OnControlEvent uses a row number as index
    // into it.
    m_SceneIds.clear();
    auto* table = Framework::DriverKernel::Table::IEffectScene::ms_pInstance;
    const Framework::ResManager::Resource::Units::EffectDesc* effect =
        table != nullptr ? table->Find(static_cast<std::uint32_t>(message.m_Parameters[0])) : nullptr;
    if (effect != nullptr) {
        for (const auto& [id, scene] : effect->mapScenes) {
            // The id is stored even for a null scene, whose row is blank; skipping it would shift
            // the later rows against their ids.
            m_SceneIds.push_back(id);
            CListLineData line;
            line.AddColumnText(scene != nullptr ? scene->name : std::string());
            list->AddLine(std::move(line));
        }
    }
    list->UpdateListScrollBar();
    return true;
}

void CUIMaptoolBar::ConfirmEffect()
{
    float values[std::size(kEffectEdits)] = {};
    for (std::size_t i = 0; i < std::size(kEffectEdits); ++i) {
        if (const CUIEdit* edit = EffectEdit(*this, kEffectEdits[i]))
            values[i] = Util::ToFloat(edit->GetTextInfo().text);
    }
    // Times go from seconds back to whole milliseconds, so 1.5 gives 1500, and a missing edit
    // counts as 0. The edits show one decimal, so an untouched time of 1234 was shown as 1.2 and
    // goes back as 1200.
    const std::array<std::int32_t, 7> parameters = {0,
                                                    static_cast<std::int32_t>(m_dwSelectedScene),
                                                    Packet::TruncateToInt32(values[0] * 1000.0f),
                                                    Packet::TruncateToInt32(values[1] * 1000.0f),
                                                    CEffectInfoMsg::PositionWord(values[2]),
                                                    CEffectInfoMsg::PositionWord(values[3]),
                                                    CEffectInfoMsg::PositionWord(values[4])};
    PostMessageToKernel(new CEffectInfoMsg(m_dwEffectDoll, parameters, true));
}
