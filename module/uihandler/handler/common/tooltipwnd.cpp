#include "module/uihandler/handler/common/tooltipwnd.h"

#include <array>
#include <vector>

#include "module/dollstage/message/inputmsg.h"  // the panel header uses the mouse record
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "module/ui/control/textbox.h"
#include "module/ui/records.h"
#include "module/ui/window.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::UI::WrapAdd;
using Framework::UI::WrapMultiply;
using Framework::UI::WrapSubtract;

// The layout's controls, in the order of the bits that record a missing one.
constexpr std::array<const char*, 10> kTipParts = {
    "pan_top_left",    "pan_top_center",    "pan_top_right",    "pan_middle_left", "pan_middle_center",
    "pan_middle_right", "pan_bottom_left", "pan_bottom_center", "pan_bottom_right", "textbox"};
constexpr std::size_t kTipTextBox = 9;
// Frame pieces: the top and bottom rows are 9 high; the corners and sides keep their own width
// but for the right column, which is the last 59 pixels of the box.
constexpr std::int32_t kTipEdge = 9;
constexpr std::int32_t kTipRightColumn = 59;
// The text box is this much narrower than the box.
constexpr std::int32_t kTipTextMargin = 20;
// Added to the lines' height for the text's height.
constexpr std::int32_t kTipTextPadding = 10;
// The box is the text's height plus the top and bottom rows.
constexpr std::int32_t kTipFrameHeight = 2 * kTipEdge;
// A point this far right of and below the point places a box in the upper left quarter.
constexpr std::int32_t kTipGapX = 20;
constexpr std::int32_t kTipGapY = 30;

// Whether a piece between markup brackets is text: it holds neither '=' nor '/' and is not
// exactly "center".
bool IsTipTextPiece(const std::string& piece)
{
    return piece.find_first_of("=/") == std::string::npos && piece != "center";
}

} // namespace

ToolTipWnd::Measure ToolTipWnd::MeasureText(const std::string& text)
{
    Measure measure;
    std::vector<std::string> lines;
    Util::Split(text, lines, "\\");
    measure.lines = lines.size();
    std::uint32_t widestCount = 0;
    bool first = true;
    std::vector<std::string> pieces;
    for (const std::string& line : lines) {
        pieces.clear();
        Util::Split(line, pieces, "<>");
        std::uint32_t count = 0;
        std::string measured;
        for (const std::string& piece : pieces) {
            if (IsTipTextPiece(piece)) {
                count += Util::CountWidth(piece);
                measured += piece;
            } else if (piece.compare(0, 3, "set") == 0) {
                count = 0;
                measured.clear();
                measure.extra = Util::ToInt(piece.size() > 4 ? piece.substr(4) : std::string());
            }
        }
        if (first || count > widestCount) {
            widestCount = count;
            measure.widest = std::move(measured);
            first = false;
        }
    }
    return measure;
}

void ToolTipWnd::SetText(const std::string& text)
{
    if (GetWindow() == nullptr)
        return;
    const Measure measure = MeasureText(text);
    int width = 0;
    int height = 0;
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->MeasureText(kFont, measure.widest.c_str(), width, height);
    const auto lines = static_cast<std::int32_t>(measure.lines);
    LayOut(WrapAdd(width, measure.extra), WrapAdd(WrapMultiply(lines, kLineHeight), kTipTextPadding), text);
}

Framework::UI::IControl::IComposite* ToolTipWnd::Part(std::size_t index)
{
    Framework::UI::IControl::IComposite* composite = GetWindow()->FindByName(kTipParts[index]);
    const std::uint32_t bit = 1u << index;
    if (composite == nullptr && (m_dwReported & bit) == 0) {
        m_dwReported |= bit;
        Util::NullLog(Util::Format("ToolTipWnd: the layout has no \"%s\"", kTipParts[index]));
    }
    return composite;
}

void ToolTipWnd::LayOut(std::int32_t width, std::int32_t height, const std::string& text)
{
    const std::int32_t textWidth = width < kLeastTextWidth ? kLeastTextWidth : width;
    const std::int32_t boxWidth = WrapAdd(textWidth, kTipTextMargin);
    const std::int32_t centerWidth = WrapSubtract(boxWidth, kLeastTextWidth);
    // Rows of three: the top edge, the middle and the bottom edge; in each the centre piece
    // stretches and the right piece keeps to the box's right edge.
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            Framework::UI::IControl::IComposite* composite = Part(row * 3 + column);
            if (composite == nullptr)
                continue;
            Framework::UI::ControlDesc desc = composite->GetDesc();
            Framework::UI::Rect& rect = desc.rect;
            if (row == 0) {
                rect.bottom = WrapAdd(rect.top, kTipEdge);
            } else if (row == 1) {
                rect.bottom = WrapAdd(rect.top, height);
            } else {
                rect.top = WrapAdd(height, kTipEdge);
                rect.bottom = WrapAdd(height, kTipFrameHeight);
            }
            if (column == 1) {
                rect.right = WrapAdd(rect.left, centerWidth);
            } else if (column == 2) {
                rect.left = WrapSubtract(boxWidth, kTipRightColumn);
                rect.right = boxWidth;
            }
            composite->SetDesc(desc);
        }
    }
    if (Framework::UI::IControl::IComposite* composite = Part(kTipTextBox)) {
        Framework::UI::ControlDesc desc = composite->GetDesc();
        desc.rect.right = WrapAdd(desc.rect.left, WrapSubtract(boxWidth, kTipTextMargin));
        desc.rect.bottom = WrapAdd(desc.rect.top, height);
        composite->SetDesc(desc);
        PostMessageToKernel(
            new Framework::DollStage::Message::Panel::Intersect(static_cast<std::uint32_t>(composite->GetId()), false));
        if (auto* box = dynamic_cast<Framework::UI::Control::TextBox*>(composite->GetControl()))
            box->SetText(text, false);
        else
            Util::NullLog("ToolTipWnd: \"textbox\" is no text box");
    }
    Framework::UI::WindowState state = GetWindow()->GetState();
    state.rect.right = WrapAdd(state.rect.left, boxWidth);
    state.rect.bottom = WrapAdd(state.rect.top, WrapAdd(height, kTipFrameHeight));
    GetWindow()->SetState(state);
    Place(boxWidth, WrapAdd(height, kTipFrameHeight));
}

void ToolTipWnd::Place(std::int32_t boxWidth, std::int32_t boxHeight)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetWindow()->GetPosition(x, y);
    if (y > kHalfHeight) {
        y = WrapSubtract(y, boxHeight);
        if (x > kHalfWidth)
            x = WrapSubtract(x, boxWidth);
    } else if (x > kHalfWidth) {
        x = WrapSubtract(x, boxWidth);
    } else {
        x = WrapAdd(x, kTipGapX);
        y = WrapAdd(y, kTipGapY);
    }
    MoveTo(x, y);
}

} // namespace Framework::UIHandler::Handler::Common
