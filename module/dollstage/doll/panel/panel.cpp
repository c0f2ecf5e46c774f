/*
 * Turns messages into panel state and that state into draw records. A message the panel takes
 * marks it changed, and the next Collect rebuilds the cached records with Compose before copying
 * them into the frame. Time messages blink the caret and advance the item's animation, whose
 * transform also places the effect. The first record is the panel itself and carries its texts,
 * item and effect; added images follow as records of their own. Image-table entries are held by
 * key, so each successful acquire is paired with one release.
 */
#include <cstddef>
#include <utility>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/animate.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/doll/panel/effect.h"
#include "module/dollstage/doll/panel/face.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/system/message/message.h"

namespace Framework::DollStage::Doll {

namespace {

namespace PanelMsg = Framework::DollStage::Message::Panel;

constexpr std::uint32_t kCaretPhase = 500; // ms; a phase ends once more have passed
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// The bit that names a panel effect's scene among the effects.
constexpr std::uint32_t kPanelScene = 0x80000;

IImageTable::Key ImageKeyOf(const PanelDesc& desc)
{
    return {static_cast<std::uint32_t>(desc.imageId), static_cast<std::uint32_t>(desc.imageIndex)};
}

IImageTable::Key ImageKeyOf(const PanelImageEntry& image)
{
    return {static_cast<std::uint32_t>(image.imageId), static_cast<std::uint32_t>(image.index)};
}

// The table's entry of the key, held from now on; null without a table or an entry.
const IImageTable::Entry* AcquireImage(const IImageTable::Key& key)
{
    IImageTable* table = IImageTable::ms_pInstance;
    return table != nullptr ? table->Acquire(key) : nullptr;
}

void ReleaseImageKey(const IImageTable::Key& key)
{
    if (IImageTable* table = IImageTable::ms_pInstance)
        table->Release(key);
}

// The texture, source rectangle and division of an image-table entry.
void PutImage(const IImageTable::Entry& entry, SPanelInstance& record)
{
    record.texture = entry.texture;
    record.sourceLeft = entry.rect.left;
    record.sourceTop = entry.rect.top;
    record.sourceRight = entry.rect.right;
    record.sourceBottom = entry.rect.bottom;
    record.nineSlice = entry.divided ? 1 : 0;
    record.borderLeft = entry.division.left;
    record.borderTop = entry.division.top;
    record.borderRight = entry.division.right;
    record.borderBottom = entry.division.bottom;
}

// The clip rectangle and layer of the description, which every record of the panel shares.
void PutClip(const PanelDesc& desc, SPanelInstance& record)
{
    record.clipLeft = desc.clipLeft;
    record.clipTop = desc.clipTop;
    record.clipRight = desc.clipRight;
    record.clipBottom = desc.clipBottom;
    record.order = static_cast<std::uint32_t>(desc.layer);
}

} // namespace

CPanel::CPanel(std::uint32_t id) { m_Desc.id = id; }

CPanel::~CPanel()
{
    // Leaving the registries comes first, so that neither can reach the panel while its parts are
    // being released.
    Detach();
    ReleaseImage();
    ReleaseAddedImages();
    DropItem();
    m_pEffect.reset();
}

void CPanel::Attach() { PanelFace::Attach(m_Desc.id, this, this); }

void CPanel::Detach() { PanelFace::Detach(m_Desc.id, this); }

void CPanel::GetDirection(float& x, float& z) const
{
    x = 1.0f;
    z = 1.0f;
}

bool CPanel::OnMessage(Framework::System::IMessage* message)
{
    bool taken = false;
    if (message->GetType() == CTimeMsg::kType) {
        OnTick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    } else {
        taken = Take(message);
        // A time message does not mark the panel changed by itself; OnTick does so when the caret
        // flips. An earlier mark is kept until Collect has used it.
        m_bChanged = m_bChanged || taken;
    }
    // The effect sees just the messages the panel did not take, time messages among them. That is
    // how its clock advances.
    if (taken || m_pEffect == nullptr)
        return taken;
    if (message->GetType() == Framework::DollStage::Message::Effect::Reset::kType)
        m_pEffect.reset();
    else
        m_pEffect->OnMessage(message);
    return false;
}

bool CPanel::Take(Framework::System::IMessage* message)
{
    const std::uint32_t type = message->GetType();
    // Updates are matched by their own panel id, ahead of the delivery test that the messages
    // below must pass.
    if (type == PanelMsg::Update::kType) {
        const auto* update = static_cast<const PanelMsg::Update*>(message);
        if (update->GetPanelId() != m_Desc.id)
            return false;
        OnUpdate(update->m_Desc);
        return true;
    }
    if (!message->IsDelivery() || static_cast<const Framework::System::Message::IDelivery*>(message)->GetTarget() != m_Desc.id)
        return false;
    switch (type) {
    case PanelMsg::Text::kType: {
        auto* text = static_cast<PanelMsg::Text*>(message);
        // The lines are moved out, so the message is empty afterwards. Records still point at the
        // old lines until Compose runs; returning true marks the panel changed, which makes
        // Collect rebuild them first.
        m_Texts = std::move(text->m_Lines);
        text->m_Lines.clear();
        return true;
    }
    case PanelMsg::Caret::kType: {
        const auto* caret = static_cast<const PanelMsg::Caret*>(message);
        // Each caret message restarts the blink in its shown phase, so a caret that has just moved
        // is visible at once.
        m_Caret.timer = 0;
        m_Caret.shown = true;
        m_Caret.enabled = caret->m_byEnabled != 0;
        m_Caret.x = caret->m_nX;
        m_Caret.y = caret->m_nY;
        m_Caret.font = caret->m_nFont;
        m_Caret.color = caret->m_dwColor;
        return true;
    }
    case PanelMsg::Item::kType: OnItem(*static_cast<const PanelMsg::Item*>(message)); return true;
    case PanelMsg::ItemAni::kType:
        m_bItemAnimating = static_cast<const PanelMsg::ItemAni*>(message)->m_byAnimate != 0;
        if (m_pItem != nullptr && m_pItem->animate != nullptr)
            m_pItem->time = 0.0f;
        return true;
    case PanelMsg::ItemDel::kType: DropItem(); return true;
    case PanelMsg::ItemColor::kType:
        if (m_pItem != nullptr)
            m_pItem->instance.color = static_cast<const PanelMsg::ItemColor*>(message)->m_dwColor;
        return true;
    case PanelMsg::Intersect::kType:
        m_bIntersectable = static_cast<const PanelMsg::Intersect*>(message)->m_byIntersectable != 0;
        return true;
    case PanelMsg::AddImg::kType: OnAddImg(*static_cast<const PanelMsg::AddImg*>(message)); return true;
    case PanelMsg::Rotate::kType:
        m_fAngle = static_cast<const PanelMsg::Rotate*>(message)->m_fAngle;
        m_bRotated = m_fAngle != 0.0f;
        return true;
    case PanelMsg::Effect::kType: OnEffect(*static_cast<const PanelMsg::Effect*>(message)); return true;
    default: return false;
    }
}

void CPanel::OnTick(std::uint32_t elapsed)
{
    if (m_Caret.enabled) {
        m_Caret.timer += elapsed;
        // The excess over the phase is dropped: with ticks of 16 ms the caret flips at 512 ms and
        // counts from 0 again.
        if (m_Caret.timer > kCaretPhase) {
            m_Caret.timer = 0;
            m_Caret.shown = !m_Caret.shown;
            m_bChanged = true;
        }
    }
    if (m_pItem == nullptr)
        return;
    // The zero z scale flattens whatever is drawn through this transform onto the panel's plane.
    const Platform::Matrix scaling = Platform::MatrixScaling(0.01f, 0.01f, 0.0f);
    if (!m_bItemAnimating) {
        m_ItemTransform = scaling;
        return;
    }
    PanelItem& item = *m_pItem;
    if (item.animate == nullptr)
        return;
    item.time += static_cast<float>(elapsed) * 0.001f;
    // The loop restarts at 0 and does not carry the remainder over, which keeps the phase passed
    // to Update within 0 to 1.
    if (item.time > item.duration)
        item.time = 0.0f;
    item.animate->Update(item.time / item.duration, 1.0f);
    const BoneMatrixMap& bones = item.animate->GetBoneMatrices();
    if (bones.empty())
        return;
    // The first bone alone moves the whole item. The effect gets the same matrix scaled down, with
    // its translation row cleared, so that it turns with the item but stays at the origin.
    item.instance.transform = bones.begin()->second;
    m_ItemTransform = item.instance.transform * scaling;
    m_ItemTransform.m[3][0] = m_ItemTransform.m[3][1] = m_ItemTransform.m[3][2] = 0.0f;
}

void CPanel::OnUpdate(const PanelDesc& desc)
{
    // The new entry is held before the old one goes, so an unchanged image keeps its texture.
    const IImageTable::Key old = ImageKeyOf(m_Desc);
    // Both the old key and the old pointer are saved before the description is overwritten. The
    // pointer tells whether the key was really acquired; a failed lookup must not be released.
    const IImageTable::Entry* held = m_pImage;
    m_Desc = desc;
    m_pImage = AcquireImage(ImageKeyOf(m_Desc));
    if (held != nullptr)
        ReleaseImageKey(old);
    // The viewport is relative to the panel: left 100 and right 300 give 0 to 200. Negating in 64
    // bits avoids overflow for the lowest 32-bit value.
    m_ItemViewport = {0, PanelFace::EdgeOf(m_Desc.right, -std::int64_t{m_Desc.left}), 0,
                      PanelFace::EdgeOf(m_Desc.bottom, -std::int64_t{m_Desc.top})};
}

void CPanel::ReleaseImage()
{
    // This relies on the description still naming the key under which the image was acquired.
    if (m_pImage != nullptr)
        ReleaseImageKey(ImageKeyOf(m_Desc));
    m_pImage = nullptr;
}

void CPanel::OnAddImg(const PanelMsg::AddImg& message)
{
    ReleaseAddedImages();
    for (const PanelImageEntry& image : message.m_Images) {
        // Images without a table entry are left out, so Compose can use each stored entry without
        // a null test.
        if (const IImageTable::Entry* entry = AcquireImage(ImageKeyOf(image)))
            m_AddedImages.push_back({image, entry});
    }
}

void CPanel::OnEffect(const PanelMsg::Effect& message)
{
    m_bEffectOn = message.m_byOn != 0;
    if (!m_bEffectOn) {
        if (m_pEffect != nullptr)
            m_pEffect->Restart(false);
        return;
    }
    // Scene 5 becomes 0x80005. The comparison below works because the effect stores the id with
    // this bit already set.
    const std::uint32_t scene = static_cast<std::uint32_t>(message.m_nScene) | kPanelScene;
    if (m_pEffect != nullptr && m_pEffect->GetScene() != scene)
        m_pEffect.reset();
    if (m_pEffect == nullptr)
        m_pEffect = std::make_unique<Panel::Effect>();
    // Placements are read at this moment. An item that arrives later does not move a running
    // effect; that takes another effect message.
    if (m_pWeaponLine != nullptr)
        m_pEffect->SetSceneWithPlacements(scene, *m_pWeaponLine);
    else
        m_pEffect->SetScene(scene);
    m_pEffect->Play(message.m_byLoops, static_cast<std::uint32_t>(message.m_nStartTime),
                    static_cast<std::uint32_t>(message.m_nModelKey), static_cast<std::uint32_t>(message.m_nDuration));
}

void CPanel::ReleaseAddedImages()
{
    for (const PanelAddedImage& image : m_AddedImages)
        ReleaseImageKey(ImageKeyOf(image.place));
    m_AddedImages.clear();
}

void CPanel::Collect(std::uint32_t, SFrameDescription& frame)
{
    if (m_bChanged) {
        Compose();
        m_bChanged = false;
    }
    // A hidden panel or one with an empty clip rectangle has no records, so its item and effect
    // are not drawn either.
    if (m_Records.empty())
        return;
    // An index is kept because the insertion may move the vector's storage.
    const std::size_t first = frame.panels.size();
    frame.panels.insert(frame.panels.end(), m_Records.begin(), m_Records.end());
    // The item is added to the frame's copy and not to the cached record, which would otherwise
    // gain another item with each frame.
    if (const SPanelItemInstance* item = ShownItem()) {
        SPanelItemInstance& copy = frame.panels[first].items.emplace_back(*item);
        // Only the copy is reset, so the last animated pose stays stored while animation is off.
        if (!m_bItemAnimating)
            copy.transform = Platform::MatrixIdentity();
    }
    if (m_pEffect != nullptr)
        m_pEffect->Collect(frame.panels[first], m_ItemTransform, m_ItemViewport.x0, m_ItemViewport.x1, m_ItemViewport.y0,
                           m_ItemViewport.y1);
}

void CPanel::Compose()
{
    m_Records.clear();
    if (m_Desc.visible == 0 || m_Desc.clipRight <= m_Desc.clipLeft || m_Desc.clipBottom <= m_Desc.clipTop)
        return;
    SPanelInstance& record = m_Records.emplace_back();
    record.left = m_Desc.left;
    record.top = m_Desc.top;
    record.right = m_Desc.right;
    record.bottom = m_Desc.bottom;
    PutClip(m_Desc, record);
    if (m_pImage != nullptr)
        PutImage(*m_pImage, record);

    // Colour 0 draws the image opaque and untinted, and no quad without an image.
    std::uint32_t rgb = m_Desc.color & kWhite;
    std::uint32_t alpha = m_Desc.color & kOpaque;
    record.visible = 1;
    // Without RGB the tint becomes white and a given alpha is kept: with an image, 0x80000000
    // gives 0x80FFFFFF and 0 gives 0xFFFFFFFF. Without an image the record is only marked
    // invisible and not removed, since texts, item and effect still hang on it.
    if (rgb == 0) {
        if (m_pImage == nullptr)
            record.visible = 0;
        else if (alpha == 0)
            alpha = kOpaque;
        rgb = kWhite;
    }
    record.color = rgb | alpha;
    record.rotated = m_bRotated ? 1 : 0;
    record.angle = m_fAngle;

    if (m_Caret.enabled && m_Caret.shown) {
        m_CaretLine.x = m_Caret.x;
        m_CaretLine.y = m_Caret.y;
        m_CaretLine.font = m_Caret.font;
        m_CaretLine.color = m_Caret.color;
        // Records hold pointers to the caret line and the text lines, so those must stay in place
        // for as long as the records are used.
        record.texts.push_back(&m_CaretLine);
    }
    for (PanelTextLine& line : m_Texts) {
        if (!line.text.empty())
            record.texts.push_back(&line);
    }

    // The first record may move as the added images are appended: what they need is copied first.
    const std::int32_t left = m_Desc.left;
    const std::int32_t top = m_Desc.top;
    for (const PanelAddedImage& image : m_AddedImages) {
        const std::int32_t x = PanelFace::EdgeOf(left, image.place.x);
        const std::int32_t y = PanelFace::EdgeOf(top, image.place.y);
        // Positions are relative to the panel, but an image starting left of or above the screen
        // origin is skipped whole: with the panel at 100, an x of -20 gives 80, while -120 gives
        // -20 and no record.
        if (x < 0 || y < 0)
            continue;
        SPanelInstance& added = m_Records.emplace_back();
        added.left = x;
        added.top = y;
        added.right = PanelFace::EdgeOf(x, image.place.width);
        added.bottom = PanelFace::EdgeOf(y, image.place.height);
        PutClip(m_Desc, added);
        PutImage(*image.entry, added);
        added.visible = 1;
        added.color = 0xFFFFFFFF;
    }
}

bool CPanel::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    return HitTest(ray.screenX, ray.screenY, hit);
}

bool CPanel::HitTest(std::int32_t x, std::int32_t y, Framework::Collision::Hit& hit) const
{
    if (m_Desc.visible == 0 || !m_bIntersectable)
        return false;
    // The clip rectangle decides, not the panel's own, and its right and bottom edges are outside:
    // a clip from 10 to 20 is hit from 10 to 19.
    if (x < m_Desc.clipLeft || x >= m_Desc.clipRight || y < m_Desc.clipTop || y >= m_Desc.clipBottom)
        return false;
    PanelFace::FillHit(m_Desc.id, x, y, hit);
    return true;
}

} // namespace Framework::DollStage::Doll
