/*
 * Drives the loading progress bar and the map title that fades after loading. SetMapImage chooses
 * both pictures and sets a flag; once that flag is set, hiding the loading window shows the title.
 * Time messages then carry the title through fade in, hold and fade out until it hides itself. The
 * loading window keeps no pointer to the title but looks it up by id at each use, so the title may
 * be absent and is checked for null.
 */
#include "module/uihandler/handler/loading/loadingwnd.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/imagetable.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/records.h"
#include "module/ui/window.h"
#include "module/uihandler/handlers.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Loading {

namespace {

// The map title window: the registered one, else a new one from the factory; null when neither.
MapTitleWnd* MapTitle()
{
    // An already registered title is reused; the factory is asked only when the registry has none.
    // The cast turns a null handler, or one of another class, into null, which leaves callers a
    // single check.
    UI::IUIHandler::IReference* registry = UI::IUIHandler::IReference::ms_pInstance;
    Framework::UI::IUIHandler* handler = registry != nullptr ? registry->Find(MapTitleWnd::kId) : nullptr;
    if (handler == nullptr && UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        handler = UI::IUIHandler::IFactory::ms_pInstance->Create(MapTitleWnd::kId);
    return dynamic_cast<MapTitleWnd*>(handler);
}

} // namespace

LoadingWnd::LoadingWnd() : Base(kId, "UI/Game2/ui_loadwnd.txt")
{
    if (UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        UI::IUIHandler::IFactory::ms_pInstance->Create(MapTitleWnd::kId);
}

LoadingWnd::~LoadingWnd()
{
    if (UI::IUIHandler::IFactory::ms_pInstance != nullptr)
        UI::IUIHandler::IFactory::ms_pInstance->Destroy(MapTitleWnd::kId);
}

void LoadingWnd::Show(bool show)
{
    Base::Show(show);
    // The flag is not cleared here, so every later hide shows the title again. A loading window
    // that got no map picture hides without a title.
    if (show || !m_bMapImage)
        return;
    ShowComposite(*this, "pan_barend", false);
    if (MapTitleWnd* title = MapTitle())
        title->Show(true);
}

void LoadingWnd::SetProgress(std::uint32_t done)
{
    // Without a total there is no ratio to compute, and the division below would be by zero.
    if (m_dwTotal == 0)
        return;
    Framework::UI::IControl::IComposite* composite = FindComposite(*this, "pro_loading");
    auto* bar = composite != nullptr ? dynamic_cast<Framework::UI::Control::ProcessBar*>(composite->GetControl()) : nullptr;
    // A layout without the bar is reported; a window that could not be built at all is not.
    if (bar == nullptr && GetWindow() != nullptr)
        Platform::DebugTrap(composite == nullptr ? "pComposite != NULL" : "pBar != NULL");
    // The division is done in double and narrowed at the end: 3 of 8 steps gives 37.5. The value
    // is kept even when the layout has no bar.
    m_fPercent = static_cast<float>(static_cast<double>(done) / static_cast<double>(m_dwTotal) * 100.0);
    if (bar != nullptr)
        bar->SetPercent(m_fPercent);
    // The end piece needs an exact match, so a count that jumps past the total does not show it.
    if (done == m_dwTotal)
        ShowComposite(*this, "pan_barend", true);
}

void LoadingWnd::SetMapImage(std::uint16_t mapIndex)
{
    auto* panel = FindControl<Framework::UI::Control::Panel>(*this, "pan_map");
    if (panel == nullptr)
        return;
    // Starting from the panel's current image keeps its image id and the other settings; only the
    // index is replaced.
    Framework::UI::ImageInfo image = panel->GetImage();
    image.index = mapIndex;
    panel->SetImage(image);
    if (MapTitleWnd* title = MapTitle())
        title->SetTitle(mapIndex);
    // Reached only when the panel exists, but set even if no title window could be made.
    m_bMapImage = true;
}

void MapTitleWnd::SetTitle(std::uint16_t index)
{
    Framework::UI::IControl::IComposite* composite = FindComposite(*this, "pan_maptitle");
    auto* panel = composite != nullptr ? dynamic_cast<Framework::UI::Control::Panel*>(composite->GetControl()) : nullptr;
    if (panel == nullptr)
        return;
    Framework::UI::ImageInfo image = panel->GetImage();
    image.index = index;
    panel->SetImage(image);
    using Framework::DollStage::IImageTable;
    // Without an image table the rectangle is empty, so the title panel gets zero width and
    // height.
    const IImageTable::Rect rect = IImageTable::ms_pInstance != nullptr
                                       ? IImageTable::ms_pInstance->GetRect({static_cast<std::uint32_t>(image.imageId), index})
                                       : IImageTable::Rect{};
    using Framework::UI::WrapAdd;
    using Framework::UI::WrapSubtract;
    const std::int32_t width = WrapSubtract(rect.right, rect.left);
    const std::int32_t height = WrapSubtract(rect.bottom, rect.top);
    const Framework::UI::IControl::IComposite* root = GetWindow()->GetComposite();
    // Halves are taken separately with integer division. A window 1024 wide and a picture 300 wide
    // give left 512 - 150 = 362 and right 662.
    const std::int32_t windowWidth = root != nullptr ? WrapSubtract(root->GetState().rect.right, root->GetState().rect.left) : 0;
    // A control's rectangle holds its edges: left, top, right, bottom.
    const std::int32_t left = windowWidth / 2 - width / 2;
    Framework::UI::ControlDesc desc = composite->GetDesc();
    desc.rect = {left, 0, WrapAdd(left, width), height};
    composite->SetDesc(desc);
}

void MapTitleWnd::Show(bool show)
{
    Base::Show(show);
    // Hiding also resets the phase to 1, so the next showing begins with the fade in.
    m_nPhase = 1;
}

bool MapTitleWnd::OnMessage(Framework::System::IMessage* message)
{
    if (IsShown() && message != nullptr && message->GetType() == CTimeMsg::kType)
        Advance(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    return false;
}

void MapTitleWnd::Advance(std::uint32_t elapsed)
{
    // Time is summed per phase, and OnMessage calls this only while the window is shown, so a
    // hidden title stands still.
    m_dwElapsed += elapsed;
    if (m_nPhase < 0 || m_nPhase >= static_cast<std::int32_t>(kPhaseDurations.size()))
        return;
    const std::uint32_t duration = kPhaseDurations[static_cast<std::size_t>(m_nPhase)];
    // A phase ends on the first tick that takes the sum above its duration, and the excess is
    // dropped: 3040 in the 3000 phase starts the hold at 0, not 40. The colour stays as it was on
    // that tick.
    if (m_dwElapsed > duration) {
        m_dwElapsed = 0;
        if (m_nPhase < 3) {
            ++m_nPhase;
        } else {
            m_nPhase = 0;
            Show(false);
        }
        return;
    }
    // x runs from 0 to 1 within the phase. In the fade in, 1500 of 3000 gives 0.5 and alpha 127;
    // in the fade out, 2000 of 8000 gives 0.25 and alpha 191.
    const double x = static_cast<double>(m_dwElapsed) / static_cast<double>(duration);
    std::uint32_t alpha = 0;
    switch (m_nPhase) {
    case 1: alpha = static_cast<std::uint32_t>(x * 255); break;
    case 2: alpha = 255; break;
    case 3: alpha = static_cast<std::uint32_t>((1 - x) * 255); break;
    default: return;
    }
    // Near the end of the fade out the alpha truncates to 0; the panel then keeps its last colour
    // until the phase ends and the window hides.
    if (m_nPhase == 3 && alpha == 0)
        return;
    if (auto* panel = FindControl<Framework::UI::Control::Panel>(*this, "pan_maptitle")) {
        Framework::UI::ImageInfo image = panel->GetImage();
        image.color = alpha << 24;
        panel->SetImage(image);
    }
}

} // namespace Framework::UIHandler::Handler::Loading
