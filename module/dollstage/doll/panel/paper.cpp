/*
 * Keeps one rectangular interface panel, with an optional image, colour and text lines, and adds
 * at most one record for it to each frame. Messages addressed to its id change the stored fields
 * in OnMessage, and Collect reads them when a frame is built, so a change shows in the next frame
 * collected. Picking tests the same rectangle that is drawn. Construction does not register the
 * panel: Attach does that under the id, and destruction detaches it before the texture goes.
 */
#include <string>
#include <utility>

#include "module/dollstage/doll/panel.h"
#include "module/dollstage/doll/panel/face.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/table/heldunit.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/resmanager/resource.h"
#include "module/system/message/message.h"

namespace Framework::DollStage::Doll {

namespace {

// The division borders (left, top, right, bottom) of a mode: 1 left and right, 2 top and bottom,
// 3 all four sides.
void DivisionOf(std::int32_t mode, std::int32_t size, SPanelInstance& record)
{
    // Mode 1 with size 8 gives left and right 8, top and bottom 0; a mode outside 1 to 3 gives
    // four zero borders.
    const bool sides = mode == 1 || mode == 3;
    const bool ends = mode == 2 || mode == 3;
    record.borderLeft = sides ? size : 0;
    record.borderRight = sides ? size : 0;
    record.borderTop = ends ? size : 0;
    record.borderBottom = ends ? size : 0;
}

// The display size of the current options; the defaults without an option table.
Framework::DriverKernel::Table::OptionRecord CurrentOptions()
{
    // Read afresh on each call, so a changed display size reaches the clip rectangle with the next
    // collected frame.
    if (const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance)
        return options->GetCurrent();
    return {};
}

} // namespace

CPaper::CPaper(const CPaperMakeMsg& make)
    : m_dwId(make.GetDollId()), m_dwParent(make.GetParentId()), m_bIntersectable(make.m_byIntersectable != 0),
      m_nX(make.m_nX), m_nY(make.m_nY), m_nWidth(make.m_nWidth), m_nHeight(make.m_nHeight), m_nLayer(make.m_nLayer),
      m_bVisible(make.m_byVisible != 0), m_nImageX(make.m_nImageX), m_nImageY(make.m_nImageY),
      m_nImageWidth(make.m_nImageWidth), m_nImageHeight(make.m_nImageHeight)
{
    // A paper may start without an image and show only colour or text; m_pTexture then stays null.
    if (!make.m_strImage.empty())
        LoadTexture(make.m_strImage);
}

CPaper::~CPaper()
{
    // Detach comes first, so the registration is gone before the texture and the object behind it
    // are.
    Detach();
    ReleaseTexture();
}

void CPaper::Attach() { PanelFace::Attach(m_dwId, this, this); }

void CPaper::Detach() { PanelFace::Detach(m_dwId, this); }

void CPaper::GetDirection(float& x, float& z) const
{
    x = 1.0f;
    z = 1.0f;
}

void CPaper::LoadTexture(const std::string& name)
{
    m_pTexture = Framework::DriverKernel::Table::LoadUnit<Framework::ResManager::IResource>(
        name, Framework::ResManager::ResourceType::Texture);
}

void CPaper::ReleaseTexture()
{
    // The texture is a held reference that must be given back once; clearing the pointer also
    // makes Collect treat the paper as having no image.
    Framework::DriverKernel::Table::ReleaseUnit(m_pTexture);
    m_pTexture = nullptr;
}

bool CPaper::OnMessage(Framework::System::IMessage* message)
{
    // The delivery check must precede the cast, since only a delivery carries a target. False
    // leaves the message untaken, and so does a type the switch does not know.
    if (!message->IsDelivery() || static_cast<const Framework::System::Message::IDelivery*>(message)->GetTarget() != m_dwId)
        return false;
    switch (message->GetType()) {
    case CPaperLayerMsg::kType: m_nLayer = static_cast<const CPaperLayerMsg*>(message)->m_nLayer; return true;
    case CPaperMoveMsg::kType: {
        const auto* move = static_cast<const CPaperMoveMsg*>(message);
        m_nX = move->m_nX;
        m_nY = move->m_nY;
        return true;
    }
    case CPaperSizeMsg::kType: {
        const auto* size = static_cast<const CPaperSizeMsg*>(message);
        m_nWidth = size->m_nWidth;
        m_nHeight = size->m_nHeight;
        return true;
    }
    case CPaperImageMsg::kType: {
        const auto* image = static_cast<const CPaperImageMsg*>(message);
        // The old texture is released first because LoadTexture overwrites the pointer, and its
        // reference would otherwise be lost.
        ReleaseTexture();
        LoadTexture(image->m_strImage);
        m_nImageX = image->m_nX;
        m_nImageY = image->m_nY;
        m_nImageWidth = image->m_nWidth;
        m_nImageHeight = image->m_nHeight;
        return true;
    }
    case CPaperColorMsg::kType: {
        const auto* color = static_cast<const CPaperColorMsg*>(message);
        m_bUseColor = color->m_byUse != 0;
        m_dwColor = color->m_dwColor;
        return true;
    }
    case CPaperDivisionMsg::kType: {
        const auto* division = static_cast<const CPaperDivisionMsg*>(message);
        m_nDivisionMode = division->m_nMode;
        m_nDivisionSize = division->m_nSize;
        return true;
    }
    // Replaces the position, size, image rectangle and visibility together; the texture, colour,
    // division, layer and text lines keep their values.
    case CPaperResetMsg::kType: {
        const auto* reset = static_cast<const CPaperResetMsg*>(message);
        m_nX = reset->m_nX;
        m_nY = reset->m_nY;
        m_nWidth = reset->m_nWidth;
        m_nHeight = reset->m_nHeight;
        m_nImageX = reset->m_nImageX;
        m_nImageY = reset->m_nImageY;
        m_nImageWidth = reset->m_nImageWidth;
        m_nImageHeight = reset->m_nImageHeight;
        m_bVisible = reset->m_byFlag != 0;
        return true;
    }
    case CPaperVisibleMsg::kType: m_bVisible = static_cast<const CPaperVisibleMsg*>(message)->m_byVisible != 0; return true;
    case CPaperIntersectableMsg::kType:
        m_bIntersectable = static_cast<const CPaperIntersectableMsg*>(message)->m_byIntersectable != 0;
        return true;
    case Message::Panel::Text::kType: {
        auto* text = static_cast<Message::Panel::Text*>(message);
        // The new lines replace the old ones and are moved out of the message, so whoever reads
        // the message afterwards finds none. The clear guarantees that, as a moved-from container
        // need not be empty.
        m_Texts = std::move(text->m_Lines);
        text->m_Lines.clear();
        return true;
    }
    default: return false;
    }
}

void CPaper::Collect(std::uint32_t, SFrameDescription& frame)
{
    // A visible paper still adds no record when it has neither texture, colour nor text lines.
    if (!m_bVisible || (m_pTexture == nullptr && !m_bUseColor && m_Texts.empty()))
        return;
    const Framework::DriverKernel::Table::OptionRecord options = CurrentOptions();
    SPanelInstance& record = frame.panels.emplace_back();
    record.left = m_nX;
    record.top = m_nY;
    record.right = PanelFace::EdgeOf(m_nX, m_nWidth);
    record.bottom = PanelFace::EdgeOf(m_nY, m_nHeight);
    record.clipRight = options.width;
    record.clipBottom = options.height;
    record.order = static_cast<std::uint32_t>(m_nLayer);
    if (m_pTexture != nullptr) {
        record.texture = m_pTexture;
        record.sourceLeft = m_nImageX;
        record.sourceTop = m_nImageY;
        record.sourceRight = PanelFace::EdgeOf(m_nImageX, m_nImageWidth);
        record.sourceBottom = PanelFace::EdgeOf(m_nImageY, m_nImageHeight);
        // Mode 0 draws the image as one piece; the borders matter only for a divided image, so
        // they are set only with a texture.
        record.nineSlice = m_nDivisionMode != 0 ? 1 : 0;
        DivisionOf(m_nDivisionMode, m_nDivisionSize, record);
    }
    // Covers the panel's own quad, not its text: a paper with nothing but text lines sends its
    // record with visible 0.
    record.visible = m_pTexture != nullptr || m_bUseColor ? 1 : 0;
    // Opaque white stands in when no colour is in use, which leaves the texture's own colours
    // unchanged under multiplication.
    record.color = m_bUseColor ? m_dwColor : 0xFFFFFFFF;
    for (PanelTextLine& line : m_Texts) {
        // The record points into m_Texts instead of copying, so the frame must be finished with
        // before a text message replaces the lines or the paper is destroyed.
        if (!line.text.empty())
            record.texts.push_back(&line);
    }
}

bool CPaper::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    // Only the ray's screen coordinates count here; a panel has no depth to test.
    return HitTest(ray.screenX, ray.screenY, hit);
}

bool CPaper::HitTest(std::int32_t x, std::int32_t y, Framework::Collision::Hit& hit) const
{
    if (!m_bIntersectable || !m_bVisible)
        return false;
    // The left and top edges belong to the paper, the right and bottom ones do not, so a point on
    // the border between two adjoining papers hits just one. A zero width or height gives no area
    // to hit as long as the edge equals the start.
    if (x < m_nX || x >= PanelFace::EdgeOf(m_nX, m_nWidth) || y < m_nY || y >= PanelFace::EdgeOf(m_nY, m_nHeight))
        return false;
    PanelFace::FillHit(m_dwId, x, y, hit);
    return true;
}

} // namespace Framework::DollStage::Doll
