/*
 * Shows the held item or skill as a panel that follows the mouse, and requests tool-tips for
 * window controls. Refresh messages read what is held from the game handlers and build or drop the
 * panel; cursor moves then shift the panel that the current state names. The panels are not
 * touched directly: creation, picture, placement and removal are posted to the kernel as messages,
 * so their order matters. The two panel flags record whether creation has been requested, and the
 * update methods do nothing while their flag is clear.
 */
#include "module/modelcenter/systemmodel/cursorcontrol.h"

#include <string>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/child.h"
#include "module/ui/records.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/item/iflyweight.h"

namespace {

namespace Panel = Framework::DollStage::Message::Panel;
using Framework::UI::WrapAdd;
using Framework::UI::WrapMultiply;
using Framework::UI::WrapSubtract;

// Whether a window control of the type shows its tool-tip when the mouse enters it.
bool ShowsToolTip(std::int32_t type)
{
    using Control = Framework::UI::IControl;
    switch (type) {
    case Control::kPanel:
    case Control::kButton:
    case Control::kSkillTreeNode:
    case Control::kItem:
    case Control::kQuickSlotCtrl:
    case Control::kEmotiButton: return true;
    default: return false;
    }
}

// Makes the panel of the id, not hit by the mouse.
void CreateCursorPanel(std::uint32_t panel)
{
    PostMessageToKernel(new Panel::Create(panel));
    // This must follow the creation, since it refers to the panel by id. The panel lies under the
    // pointer, so if it could be hit it would get in the way of picking what is beneath it.
    PostMessageToKernel(new Panel::Intersect(panel, false));
}

// Sets both rectangles of the description.
void SetRect(PanelDesc& desc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // The clip rectangle is kept equal to the panel rectangle, so the picture is not cut; changing
    // one alone would crop the panel or leave an old clip behind.
    desc.left = desc.clipLeft = left;
    desc.top = desc.clipTop = top;
    desc.right = desc.clipRight = right;
    desc.bottom = desc.clipBottom = bottom;
}

} // namespace

CCursorControl::CCursorControl()
{
    m_SkillDesc.second = 1;
    m_ItemDesc.second = 1;
}

CCursorControl::~CCursorControl() { DestroySkillPanel(); }

bool CCursorControl::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    // Mouse events are only observed and passed on, while the cursor position message below is
    // taken.
    case CMouseEventMsg::kType: OnMouseEvent(*static_cast<const CMouseEventMsg*>(message)); return false;
    case CMouseCursorMsg::kType: {
        const auto& cursor = *static_cast<const CMouseCursorMsg*>(message);
        OnCursorMove(cursor.m_nX, cursor.m_nY);
        return true;
    }
    case Framework::GameHandler::Message::Inven::RefreshCursor::kType: RefreshItem(); return false;
    case Framework::GameHandler::Message::Skill::RefreshCursor::kType: {
        const auto* skills = Framework::GameHandler::ISkill::IUIHandler::ms_pInstance;
        // A null skill is a valid argument here: it removes the skill panel.
        RefreshSkill(skills != nullptr ? skills->GetHeldSkill() : nullptr);
        return false;
    }
    default: return false;
    }
}

void CCursorControl::OnCursorMove(std::int32_t x, std::int32_t y)
{
    // The position is stored even when nothing is held, so that a panel made later appears at the
    // pointer without waiting for a move.
    m_nX = x;
    m_nY = y;
    if (m_State == kItem)
        UpdateItemPanel();
    else if (m_State == kSkill)
        UpdateSkillPanel();
}

void CCursorControl::OnMouseEvent(const CMouseEventMsg& event)
{
    const MouseRecord& mouse = event.m_Mouse;
    // A left click may change the held skill, so it is read again and the panel is updated or
    // removed to match.
    if (event.m_dwKind == CMouseEventMsgInDS::kLeftDown && m_bSkillPanel) {
        const auto* skills = Framework::GameHandler::ISkill::IUIHandler::ms_pInstance;
        RefreshSkill(skills != nullptr ? skills->GetHeldSkill() : nullptr);
    }
    if (event.m_dwKind == CMouseEventMsg::kEnter && mouse.pickKind == MouseRecord::kPanel) {
        const auto* controls = Framework::UI::IControl::IReference::ms_pInstance;
        // For a panel hit the pick id is used as a composite id to find the control; hits of other
        // kinds are excluded above because their ids are not looked up this way.
        const Framework::UI::IControl* control =
            controls != nullptr ? controls->FindByComposite(static_cast<std::int32_t>(mouse.pickId)) : nullptr;
        if (control != nullptr && ShowsToolTip(control->GetType()) && !control->GetTooltip().empty())
            PostMessageToKernel(new Framework::GameHandler::Message::ToolTip::ShowUI(mouse.x, mouse.y, control->GetTooltip()));
    }
    // Leaving posts the hide request without checking whether a tool-tip was shown.
    if (event.m_dwKind == CMouseEventMsg::kLeave)
        PostMessageToKernel(new Framework::GameHandler::Message::ToolTip::HideUI());
}

void CCursorControl::RefreshItem()
{
    auto* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
    const Framework::Article::IItem* item = inventory != nullptr ? inventory->GetCursorItem() : nullptr;
    const Framework::Article::Item::STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (item != nullptr && row == nullptr)
        Util::NullLog(Util::Format("CCursorControl: the item %u at the cursor has no table row", unsigned{item->GetIndex()}));
    // An empty cursor and an item without a table row end the same way; only the second is logged.
    if (row == nullptr) {
        DestroyItemPanel();
        m_State = kNone;
        return;
    }
    // An existing item panel is dropped and made anew, so the new item's picture and size start on
    // a fresh panel. The skill panel, by contrast, is reused.
    if (m_bItemPanel)
        DestroyItemPanel();
    // The table gives the size in cells; these pixel sizes are also what UpdateItemPanel uses to
    // centre the panel.
    m_nItemWidth = WrapMultiply(row->byWidth, kCellPixels);
    m_nItemHeight = WrapMultiply(row->byHeight, kCellPixels);
    CreateItemPanel();
    // The picture is posted after CreateItemPanel has posted the creation, because it addresses
    // that panel by id.
    auto* picture = new Panel::Item(kItemPanel);
    picture->m_nWidth = m_nItemWidth;
    picture->m_nHeight = m_nItemHeight;
    // The index is padded to four digits: item 37 gives "Item\0037.txt".
    picture->m_strName = Util::Format("Item\\%.4d.txt", int{item->GetIndex()});
    PostMessageToKernel(picture);
    m_ItemDesc.id = kItemPanel;
    m_ItemDesc.visible = 1;
    m_ItemDesc.layer = kLayer;
    m_ItemDesc.imageIndex = 0;
    m_ItemDesc.color = kItemColor;
    UpdateItemPanel();
    // The state is set last because DestroyItemPanel, which may have run above, resets it; without
    // this the panel would not follow the cursor.
    m_State = kItem;
}

void CCursorControl::RefreshSkill(const Framework::Article::ISkill::IFlyweight* skill)
{
    const Framework::Article::ISkill::IFlyweight::Stock* row = skill != nullptr ? skill->Get() : nullptr;
    if (skill != nullptr && row == nullptr)
        Util::NullLog("CCursorControl: the skill at the cursor has no table row");
    if (row == nullptr) {
        DestroySkillPanel();
        m_State = kNone;
        return;
    }
    // Only the first skill creates the panel; a later one just changes the icon in the description
    // sent by the update.
    if (!m_bSkillPanel) {
        CreateCursorPanel(kSkillPanel);
        m_bSkillPanel = true;
    }
    m_SkillDesc.id = kSkillPanel;
    m_SkillDesc.visible = 1;
    m_SkillDesc.layer = kLayer;
    m_SkillDesc.color = kSkillColor;
    m_SkillDesc.imageId = Framework::UI::Control::ImageIdOf("skill_icon");
    m_SkillDesc.imageIndex = row->wIconIndex;
    UpdateSkillPanel();
    m_State = kSkill;
}

void CCursorControl::CreateItemPanel()
{
    CreateCursorPanel(kItemPanel);
    m_bItemPanel = true;
    // The effect belongs to creation, so it plays on each refresh that finds an item, but not on
    // cursor moves.
    PlayEventEffect(kPickUpEvent, 0, 0, 0, 0);
}

void CCursorControl::UpdateItemPanel()
{
    if (!m_bItemPanel)
        return;
    // The panel is centred on the pointer: with a width of 60 and x = 100 it spans 70 to 130.
    std::int32_t left = WrapSubtract(m_nX, m_nItemWidth / 2);
    std::int32_t top = WrapSubtract(m_nY, m_nItemHeight / 2);
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // Right and bottom are derived from the clamped corner, so the size is kept at the screen
    // edge. With a width of 60 and x = 10, left goes from -20 to 0 and right becomes 60, not 40.
    SetRect(m_ItemDesc, left, top, WrapAdd(left, m_nItemWidth), WrapAdd(top, m_nItemHeight));
    PostMessageToKernel(new Panel::Update(m_ItemDesc));
}

void CCursorControl::UpdateSkillPanel()
{
    if (!m_bSkillPanel)
        return;
    // The skill icon has a fixed size and is not clamped, so it stays centred on the pointer and
    // its left or top may be negative.
    SetRect(m_SkillDesc, WrapSubtract(m_nX, kSkillHalf), WrapSubtract(m_nY, kSkillHalf), WrapAdd(m_nX, kSkillHalf),
            WrapAdd(m_nY, kSkillHalf));
    PostMessageToKernel(new Panel::Update(m_SkillDesc));
}

void CCursorControl::DestroyItemPanel()
{
    // Clearing the flag and state at once stops further updates from being posted for a panel
    // whose removal is still queued.
    m_bItemPanel = false;
    m_State = kNone;
    PostMessageToKernel(new Panel::Destroy(kItemPanel));
}

void CCursorControl::DestroySkillPanel()
{
    m_bSkillPanel = false;
    m_State = kNone;
    // The request is posted whether or not a panel was made, as callers, including the destructor,
    // do not check the flag first.
    PostMessageToKernel(new Panel::Destroy(kSkillPanel));
}
