/*
 * Shows an item in a cell by posting messages to the cell's panel, and turns mouse input into
 * numbered events. Two bindings work side by side: SetItem gives the item that sockets, glow,
 * count and tooltip are read from, while SetItemIndex or the property block chooses the model.
 * Update sends sockets and count again before the base class handles the state. The bound item is
 * not owned but is read again at each Update, so it must stay alive until another item or null is
 * bound.
 */
#include "module/ui/control/item.h"

#include <vector>

#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/operation.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/child.h"
#include "share/logicobject/article/iitem.h"

namespace Framework::UI::Control {

namespace {

using ItemFunc = Framework::GameHandler::IOperation::IItemFunc;

// The text code whose items always glow with scene 7.
constexpr std::uint16_t kSevenGlowCode = 0x101;
constexpr std::int32_t kSevenGlowScene = 7;
// Results of GetSocketGlow from 0 to this value are played as scenes; a higher one means that the
// upgrade glow decides.
constexpr std::int32_t kLastSocketGlow = 6;
constexpr std::int32_t kGlowDuration = 2000;
constexpr std::int32_t kSocketSize = 32;
// The text category of item descriptions.
constexpr std::uint32_t kDescriptionCategory = 0x14;

// Posts the message when there is a kernel; deletes it otherwise.
void Post(Framework::System::IMessage* message)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PostMsg(message);
    else
        delete message;
}

} // namespace

Item::~Item()
{
    if (m_bCreated)
        Item::Close();
}

bool Item::OnMessage(Framework::System::IMessage* message)
{
    // The null tests come first because IsAddressedTo is given both pointers, and the handlers
    // below use m_pComposite unchecked.
    if (m_pComposite == nullptr || message == nullptr || !IsAddressedTo(message, m_pComposite))
        return false;
    if (message->GetType() == CMouseEventMsg::kType) {
        const auto* event = static_cast<const CMouseEventMsg*>(message);
        return OnMouseEvent(event->m_dwKind, event->m_Mouse);
    }
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto* drag = static_cast<const CDragNDropMsg*>(message);
        return OnDrag(drag->m_dwDropped, drag->m_Press.button, drag->m_Mouse);
    }
    return false;
}

bool Item::OnMouseEvent(std::uint32_t kind, const MouseRecord& mouse)
{
    // This has to stand before the switch, where case 1 would raise 1 instead of 13. The
    // comparison is exact, so Shift together with another modifier counts as a plain press.
    if (kind == 1 && mouse.modifiers == MouseRecord::kShift) {
        Raise(13, 0);
        return true;
    }
    switch (kind) {
    case 1:
        // The overlay changes only if Raise returns true, but the press is taken either way.
        if (Raise(1, 0))
            SetCoolTimeImage(0.0f);
        return true;
    case 3:
        Raise(2, 0);
        return true;
    case CMouseEventMsg::kEnter:
        // Set whatever Raise returns, because ShowItemModel reads the flag too: a model shown
        // while the cursor is over the cell starts animated.
        m_bHighlight = true;
        if (Raise(4, PositionParameter(mouse.x, mouse.y)))
            SendItemAni();
        return true;
    case CMouseEventMsg::kLeave:
        m_bHighlight = false;
        // If Raise returns false, the picture's colour and the running animation stay as they are;
        // only the flag has changed.
        if (!Raise(5, 0))
            return true;
        if (m_Image.color != kPlainColor) {
            m_Image.color = kPlainColor;
            Update(m_State);
        }
        SendItemAni();
        return true;
    default:
        return false;
    }
}

bool Item::OnDrag(std::uint32_t dropped, std::int32_t button, const MouseRecord& mouse)
{
    // Refusing here keeps the tracker from seeing the message, so a cell that cannot be moved
    // never begins a drag.
    if (!m_Block.moveable)
        return false;
    return m_Drag.Step(dropped, button, mouse, m_pComposite->GetState().rect, false,
                       [this](std::int32_t position) { return Raise(7, position); });
}

void Item::SetTitle(const TitleInfo& title)
{
    // Without a back end the title is not kept either, so GetTitle goes on returning the earlier
    // one.
    if (m_pDraw == nullptr)
        return;
    m_Title = title;
    m_pDraw->SetText(m_Title);
}

void Item::Update(const ControlState& state)
{
    // Socket and count positions come from the composite's current rectangle and m_Block, not from
    // the state passed in.
    UpdateSockets();
    UpdateCountText();
    PictureControl::Update(state);
}

bool Item::Close() { return IControl::Close(); }

void Item::ApplyProperty(const ControlProperty& property)
{
    // The block must be in place before Update, which computes offsets and model size from its
    // cells.
    m_Block = property.item;
    m_Image = property.image;
    Update(ControlState(m_State));
    // ShowItemModel posts nothing for index 0, so a block without an item does not take away a
    // model already shown; SetItemIndex does that.
    m_nItemIndex = m_Block.itemIndex;
    ShowItemModel();
}

void Item::SetItem(const Framework::Article::IItem* item, bool showCount)
{
    // Stored first because the three updates read both members. With null they clear the sockets
    // and glow, the count and the tooltip.
    m_pItem = item;
    m_bShowCount = showCount;
    UpdateSockets();
    UpdateCountText();
    UpdateDescription();
}

void Item::SetItemIndex(std::int32_t index, std::int32_t cellsAcross, std::int32_t cellsDown)
{
    // Only 0 to 0 is skipped. The same non-zero index goes through again, so a changed cell count
    // still reaches the model.
    if (m_nItemIndex == 0 && index == 0)
        return;
    m_nItemIndex = index;
    // ShowItemModel takes its size from these. Sockets and count are placed by them too but are
    // not sent here; they follow at the next SetItem or Update.
    m_Block.cellsAcross = cellsAcross;
    m_Block.cellsDown = cellsDown;
    if (index != 0)
        ShowItemModel();
    else if (m_pComposite != nullptr)
        Post(new Framework::DollStage::Message::Panel::ItemDel(static_cast<std::uint32_t>(m_pComposite->GetId())));
}

void Item::SetColor(std::uint32_t color)
{
    // The test saves a full Update, which would post the sockets and the count again for no
    // change.
    if (color == m_Image.color)
        return;
    m_Image.color = color;
    Update(ControlState(m_State));
}

void Item::SetItemColor(std::uint32_t color)
{
    // The tint is not stored, and ShowItemModel does not send it, so a caller that needs it on a
    // newly shown model has to set it again.
    if (m_pComposite != nullptr)
        Post(new Framework::DollStage::Message::Panel::ItemColor(static_cast<std::uint32_t>(m_pComposite->GetId()), color));
}

void Item::SetHighlight(bool highlight)
{
    if (highlight == m_bHighlight)
        return;
    m_bHighlight = highlight;
    SendItemAni();
}

void Item::CreateCoolTimePanel()
{
    // The overlay gets the model's size at this moment and is not resized by SetItemIndex, so the
    // cells should be set beforehand.
    if (m_pCoolTime == nullptr)
        m_pCoolTime = Control::CreateCoolTimePanel(m_pComposite, ModelWidth(), ModelHeight());
}

void Item::PlayCoolTimeEffect(std::int32_t elapsed, std::int32_t total)
{
    // Without an overlay the flag stays clear, so a call made after CreateCoolTimePanel can still
    // start the effect.
    if (m_bCoolTimeEffectStarted || m_pCoolTime == nullptr)
        return;
    PlayCoolTimeScene(m_pCoolTime, elapsed, total);
    m_bCoolTimeEffectStarted = true;
}

void Item::SetCoolTimeImage(float fraction) { ShowCoolTimeFraction(m_pCoolTime, fraction); }

std::int32_t Item::OffsetX() const
{
    if (m_Block.type != 1 || m_pComposite == nullptr)
        return 0;
    const Rect& rect = m_pComposite->GetState().rect;
    // A cell 100 wide with a model of 2 cells of 32 gives (100 - 64) / 2 = 18. A model wider than
    // the cell gives a negative offset and sticks out evenly on both sides.
    return WrapSubtract(WrapSubtract(rect.right, rect.left), ModelWidth()) / 2;
}

std::int32_t Item::OffsetY() const
{
    if (m_Block.type != 1 || m_pComposite == nullptr)
        return 0;
    const Rect& rect = m_pComposite->GetState().rect;
    return WrapSubtract(WrapSubtract(rect.bottom, rect.top), ModelHeight()) / 2;
}

std::int32_t Item::ModelWidth() const { return WrapMultiply(m_Block.cellsAcross, m_Block.cellWidth); }

std::int32_t Item::ModelHeight() const { return WrapMultiply(m_Block.cellsDown, m_Block.cellHeight); }

void Item::ShowItemModel()
{
    if (m_nItemIndex == 0 || m_pComposite == nullptr)
        return;
    auto* model = new Framework::DollStage::Message::Panel::Item(static_cast<std::uint32_t>(m_pComposite->GetId()));
    model->m_nX = OffsetX();
    model->m_nY = OffsetY();
    model->m_nWidth = ModelWidth();
    model->m_nHeight = ModelHeight();
    // The index is padded to at least four digits: 12 becomes "Item\0012.txt", and 12345 keeps its
    // five.
    model->m_strName = Util::Format("Item\\%.4d.txt", m_nItemIndex);
    model->m_byAnimate = m_bHighlight ? 1 : 0;
    ItemFunc* items = ItemFunc::ms_pInstance;
    // The lookup takes 16 bits, so only the low 16 bits of the index count. Without the item
    // functions the flag is 0.
    model->m_byWeapon = items != nullptr && items->GetWeaponFlag(static_cast<std::uint16_t>(m_nItemIndex)) ? 1 : 0;
    // Post comes last: with no kernel it deletes the message, so no field may be set afterwards.
    Post(model);
}

void Item::SendItemAni()
{
    if (m_nItemIndex == 0 || m_pComposite == nullptr)
        return;
    // Sends the flag as it stands, so callers set m_bHighlight before calling.
    Post(new Framework::DollStage::Message::Panel::ItemAni(static_cast<std::uint32_t>(m_pComposite->GetId()), m_bHighlight));
}

bool Item::HasItemRow() const { return m_pItem != nullptr && m_pItem->GetFlyweight() != nullptr; }

void Item::UpdateSockets()
{
    ItemFunc* items = ItemFunc::ms_pInstance;
    // The functions below are called with m_pItem unchecked, so an item without its table row is
    // treated as no item at all.
    if (!HasItemRow() || items == nullptr) {
        ClearSockets();
        return;
    }
    if (m_pComposite == nullptr)
        return;
    auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
    const std::int32_t socketImage = names != nullptr ? static_cast<std::int32_t>(names->GetOrAddId("Socket")) : 0;
    // Posted even when the item has no sockets. The empty message is the same one ClearSockets
    // sends, so the pictures of the item before do not stay.
    auto* pictures = new Framework::DollStage::Message::Panel::AddImg(static_cast<std::uint32_t>(m_pComposite->GetId()));
    const std::uint32_t sockets = items->GetSocketCount(m_pItem);
    for (std::uint32_t i = 0; i < sockets; ++i) {
        const Framework::GameHandler::SocketIcon icon = items->GetSocketPlacement(m_pItem, static_cast<std::uint8_t>(i));
        PanelImageEntry entry;
        // Icon positions count from the item's cells, not from the panel: with an offset of 18, an
        // icon at 32 goes to 50.
        entry.x = WrapAdd(OffsetX(), static_cast<std::int32_t>(icon.x));
        entry.y = WrapAdd(OffsetY(), static_cast<std::int32_t>(icon.y));
        entry.width = kSocketSize;
        entry.height = kSocketSize;
        entry.imageId = socketImage;
        entry.index = static_cast<std::int32_t>(icon.kind);
        pictures->m_Images.push_back(entry);
    }
    Post(pictures);
    UpdateGradeEffect();
}

void Item::ClearSockets()
{
    if (m_pComposite == nullptr)
        return;
    Post(new Framework::DollStage::Message::Panel::AddImg(static_cast<std::uint32_t>(m_pComposite->GetId())));
    StopGradeEffect();
}

void Item::UpdateGradeEffect()
{
    // m_pItem is used here without a test; UpdateSockets, the one caller, has already checked it
    // with HasItemRow.
    ItemFunc* items = ItemFunc::ms_pInstance;
    if (items == nullptr)
        return;
    std::uint32_t scene = kSevenGlowScene;
    if (items->GetTextCode(m_pItem) != kSevenGlowCode) {
        scene = items->GetSocketGlow(m_pItem);
        // A socket glow of 3 is played as scene 3. A 9 is above 6, so the running glow is stopped
        // and the upgrade glow is asked: 0 leaves it stopped, any other value is played.
        if (scene > static_cast<std::uint32_t>(kLastSocketGlow)) {
            StopGradeEffect();
            scene = items->GetUpgradeGlow(m_pItem);
            if (scene == 0)
                return;
        }
    }
    PlayGradeEffect(static_cast<std::int32_t>(scene));
}

void Item::PlayGradeEffect(std::int32_t scene) { PostPanelEffect(m_pComposite, scene, kGlowDuration, 0, 0, true); }

void Item::StopGradeEffect() { PostPanelEffect(m_pComposite, 0, 0, 0, 0, false); }

void Item::UpdateCountText()
{
    TitleInfo title;
    title.font = 2;
    title.color = 0xFFFFFFFFu;
    title.lineHeight = 1;
    title.multiline = false;
    ItemFunc* items = ItemFunc::ms_pInstance;
    if (HasItemRow() && m_bShowCount && items != nullptr && items->IsStackable(m_pItem)) {
        title.text = Util::Format("%d", static_cast<int>(items->GetStackCount(m_pItem)));
        std::int32_t width = 0;
        std::int32_t height = 0;
        Measure(title.font, title.text, width, height);
        // Right-aligns the count with one unit free at the edge. With offset 0, a model 64 wide
        // and text 14 wide, x is 64 - 14 - 1 = 49; y is found the same way from the heights.
        title.x = WrapSubtract(WrapSubtract(WrapAdd(OffsetX(), ModelWidth()), width), 1);
        title.y = WrapSubtract(WrapSubtract(WrapAdd(OffsetY(), ModelHeight()), height), 1);
    }
    // Sent even when the text is empty, as that removes the count of an earlier item.
    SetTitle(title);
}

void Item::UpdateDescription()
{
    // Cleared before the checks, so an unbound item or a missing table leaves an empty tooltip,
    // not the previous item's.
    m_strTooltip.clear();
    ItemFunc* items = ItemFunc::ms_pInstance;
    auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
    if (!HasItemRow() || items == nullptr || texts == nullptr)
        return;
    Framework::DriverKernel::Table::IStringRep::Replacements replacements;
    // An unfilled field still gets an entry, with an empty value, so its tag is listed among the
    // replacements.
    for (const auto& entry : items->GetDescriptionFields(m_pItem))
        replacements.emplace_back(entry.tag, entry.filled != 0 ? entry.value : std::string());
    // Cutting the code to 16 bits keeps it out of the category in the upper half of the key: code
    // 0x101 gives 0x140101.
    const auto code = static_cast<std::uint16_t>(items->GetTextCode(m_pItem));
    m_strTooltip = texts->GetTextWithReplacements(0, (kDescriptionCategory << 16) | code, replacements);
}

} // namespace Framework::UI::Control
