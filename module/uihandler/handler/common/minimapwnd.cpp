/*
 * Once per tick this code scrolls a small map under a fixed player position, slides a day and
 * night strip, and shows party members as markers or as edge indicators. OnMessage sends the time
 * message to OnTick, which draws the clock first and draws the rest only when ReadPlayer succeeds.
 * World Y runs across and world X runs down, one unit to a pixel, in ShowPlace and ShowIndicator
 * alike. Composites are looked up by name at each use, so a layout without one of them loses only
 * the parts that need it. Button clicks in OnEvent change the window at once and pass big map
 * requests on to the minimap feature.
 */
#include "module/uihandler/handler/common/minimapwnd.h"

#include <cmath>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

// Indexed by the party position that WalkParty passes, side by side with kPartyMarkerNames, so the
// two lists must keep the same order and the index must stay below 6.
constexpr const char* kIndicatorNames[] = {"pan_partyindicate_0", "pan_partyindicate_1", "pan_partyindicate_2",
                                           "pan_partyindicate_3", "pan_partyindicate_4", "pan_partyindicate_5"};
constexpr std::int32_t kBarWidth = 512;
constexpr std::int32_t kBarHeight = 45;
constexpr std::int32_t kIconHeight = 34;
constexpr std::int32_t kSunWidth = 42;
constexpr std::int32_t kMoonWidth = 36;
constexpr float kLeastLength = 0.000001f;

// The composite's rectangle moved to the left edge, with the width and height and its top kept.
Framework::UI::Rect Strip(const Framework::UI::IControl::IComposite& composite, std::int32_t left, std::int32_t width,
                          std::int32_t height)
{
    const std::int32_t top = composite.GetDesc().rect.top;
    return {left, top, left + width, top + height};
}

} // namespace

// Both bars are 512 wide and lie end to end, so together they cover the strip while they slide
// left. Day takes 16 hours at 32 pixels and night 8 hours at 64, which is 512 pixels each, so the
// bars meet without a jump at 6 and at 22.
ClockStrip ClockStripAt(float hour)
{
    ClockStrip strip;
    // Written as a negated range so that a NaN hour also fails it and gives the hidden strip.
    if (!(hour >= 0.0f && hour < 24.0f))
        return strip;
    strip.shown = true;
    if (hour > 6.0f && hour < 22.0f) {
        // At 12 the first bar is at 6 * -32 = -192 and the second follows at 320.
        strip.firstBar = Math::TruncSaturate((hour - 6.0f) * -32.0f);
        strip.secondBar = strip.firstBar + kBarWidth;
    } else {
        // Counts hours since 22 across midnight: 23 gives 1 and 3 gives 5. At 3 the second bar is
        // at -320 and the first follows at 192. Exactly 6 also comes here, giving -512 and 0,
        // which is where the day branch starts.
        const float h = hour >= 22.0f ? hour - 22.0f : hour + 2.0f;
        strip.secondBar = Math::TruncSaturate(h * -64.0f);
        strip.firstBar = strip.secondBar + kBarWidth;
    }
    // Unlike the bar test above, this one includes both 6 and 22, so at those two hours the sun
    // shows over bars placed by the night branch.
    if (hour >= 6.0f && hour <= 22.0f) {
        strip.sun = true;
        // The sun moves 5 pixels left an hour: 45 at 6, 15 at 12 and -35 at 22.
        strip.icon = 45 - Math::TruncSaturate((hour - 6.0f) * 5.0f);
    } else {
        strip.moon = true;
        // Hours counted from 23, so the moon stands at 45 at 23, at 29 at midnight and at -3 at 2.
        // Between 22 and 23 the count is negative and the moon is to the right of 45.
        const float n = hour >= 22.0f ? hour - 23.0f : hour + 1.0f;
        strip.icon = 45 - Math::TruncSaturate(n * 16.0f);
    }
    return strip;
}

MinimapWnd::MinimapWnd()
    : MapView(kId, "UI/Game2/ui_minimapwnd.txt", 1u << ::Model::IConnect::kGameMaster | 1u << ::Model::IConnect::kDeveloper)
{
    Fold(false);
    ShowBigmapButtons(true);
    ShowMapPictures("pan_minimap_bg");
    AddNpcMarkers();
}

// The two buttons trade places, so one of them is there to undo the current state. Only visibility
// changes; the tick goes on updating a folded map.
void MinimapWnd::Fold(bool folded)
{
    ShowComposite(*this, "btn_minimap_show", folded);
    ShowComposite(*this, "btn_minimap_hide", !folded);
    ShowComposite(*this, "pan_minimap", !folded);
}

void MinimapWnd::ShowBigmapButtons(bool closed)
{
    ShowComposite(*this, "btn_bigmap_show", closed);
    ShowComposite(*this, "btn_bigmap_hide", !closed);
}

// The message must not be null. The tick is reported as not taken, while the three minimap
// messages are taken.
bool MinimapWnd::OnMessage(Framework::System::IMessage* message)
{
    namespace MM = Framework::GameHandler::Message::Minimap;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        OnTick();
        return false;
    case MM::MinimapShow::kType:
        Fold(false);
        return true;
    case MM::MinimapHide::kType:
        Fold(true);
        return true;
    case MM::BigmapButton::kType:
        // A flag other than 0 means the big map is closed, so the button that opens it is the one
        // shown.
        ShowBigmapButtons(static_cast<const MM::BigmapButton*>(message)->m_byFlag != 0);
        return true;
    default:
        return false;
    }
}

void MinimapWnd::OnTick()
{
    // The clock needs no player, so it runs before the check and keeps moving while there is none.
    ShowClock();
    if (!ReadPlayer())
        return;
    ShowPlace();
    RotateArrow();
    ShowParty();
}

void MinimapWnd::ShowClock()
{
    const SystemModel::IEnvironment* environment = SystemModel::IEnvironment::ms_pInstance;
    if (environment == nullptr)
        return;
    const float hour = environment->GetHour();
    // Reported before the range check, so the system info also shows an hour for which the strip
    // draws nothing.
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetSystemInfo(" Env Time", Util::Format("%f : %f", hour, hour));
    const ClockStrip strip = ClockStripAt(hour);
    if (!strip.shown)
        return;
    Framework::UI::IControl::IComposite* first = FindComposite(*this, "pan_timebar1");
    Framework::UI::IControl::IComposite* second = FindComposite(*this, "pan_timebar2");
    Framework::UI::IControl::IComposite* sun = FindComposite(*this, "pan_time_sun");
    Framework::UI::IControl::IComposite* moon = FindComposite(*this, "pan_time_moon");
    // The strip is drawn with all four pictures or not at all. The loop asks m_Check for each
    // name, not just the first one absent.
    if (first == nullptr || second == nullptr || sun == nullptr || moon == nullptr) {
        for (const char* name : {"pan_timebar1", "pan_timebar2", "pan_time_sun", "pan_time_moon"})
            m_Check.Need<Framework::UI::Control::Panel>(*this, name);
        return;
    }
    // The bars keep their present visibility; only the sun and moon are switched here.
    Place(*first, Strip(*first, strip.firstBar, kBarWidth, kBarHeight), first->GetDesc().visible);
    Place(*second, Strip(*second, strip.secondBar, kBarWidth, kBarHeight), second->GetDesc().visible);
    if (strip.sun) {
        Place(*sun, Strip(*sun, strip.icon, kSunWidth, kIconHeight), true);
        // The hidden picture keeps its rectangle, and its top is read again by Strip when its turn
        // comes.
        Place(*moon, moon->GetDesc().rect, false);
    } else {
        Place(*moon, Strip(*moon, strip.icon, kMoonWidth, kIconHeight), true);
        Place(*sun, sun->GetDesc().rect, false);
    }
}

void MinimapWnd::ShowPlace()
{
    // The labels and the map depend on the position, so a player standing still costs nothing
    // here. The shown position starts at -1, -1, which makes the first tick with a player at a
    // real place draw.
    if (m_nX == m_nShownX && m_nY == m_nShownY)
        return;
    m_nShownX = m_nX;
    m_nShownY = m_nY;
    std::string name;
    if (const auto* field = Framework::ModelCenter::Model2::IGameField::ms_pInstance)
        field->GetName(name);
    if (name.empty())
        return;
    if (auto* label = m_Check.Need<Framework::UI::Control::Label>(*this, "lbl_mapName"))
        label->SetText(name);
    if (auto* label = m_Check.Need<Framework::UI::Control::Label>(*this, "lbl_position"))
        label->SetText(Util::Format("%d : %d", m_nX, m_nY));
    if (auto* map = m_Check.Need<Framework::UI::Control::Panel>(*this, "pan_map")) {
        // Moves the map so that the player's pixel lands on kCentre. With X 100 and Y 200 the left
        // edge is 80 - 200 = -120 and the top 80 - 100 = -20, so map pixel 200 across, 100 down is
        // at 80, 80.
        const std::int32_t left = kCentre - m_nY;
        const std::int32_t top = kCentre - m_nX;
        Framework::UI::IControl::IComposite& composite = *map->GetComposite();
        Place(composite, {left, top, left + kMapPixels, top + kMapPixels}, composite.GetDesc().visible);
    }
}

bool MinimapWnd::ShowIndicator(Framework::UI::IControl::IComposite& indicator, float memberX, float memberY)
{
    Framework::UI::IControl::IComposite* frame = FindComposite(*this, "pan_minimap_bg");
    if (frame == nullptr) {
        // Without the frame there is no edge to measure, so the indicator is hidden and the caller
        // falls back to the plain marker.
        if (indicator.GetDesc().visible)
            indicator.SetVisible(false);
        return false;
    }
    const Framework::UI::Rect& bounds = frame->GetDesc().rect;
    const std::int32_t halfWidth = (bounds.right - bounds.left) / 2;
    const std::int32_t halfHeight = (bounds.bottom - bounds.top) / 2;
    const Framework::UI::Rect& rect = indicator.GetDesc().rect;
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    const std::int32_t across = Math::TruncSaturate(memberY);
    const std::int32_t down = Math::TruncSaturate(memberX);
    // Limits one axis to the shown part, in map pixels. With own 200, half 80 and size 16, a
    // member at 50 gives 120, one at 300 gives 264 and one at 250 stays 250. The size is taken off
    // on the far side so that the whole indicator stays inside.
    const auto edge = [](std::int32_t own, std::int32_t member, std::int32_t half, std::int32_t size) {
        if (own - member > half)
            return own - half;
        if (member - own > half)
            return own + half - size;
        return member;
    };
    const std::int32_t left = edge(m_nY, across, halfWidth, width);
    const std::int32_t top = edge(m_nX, down, halfHeight, height);
    // Neither axis was limited, so the member lies in the shown part and needs no indicator.
    if (left == across && top == down) {
        if (indicator.GetDesc().visible)
            indicator.SetVisible(false);
        return false;
    }
    Place(indicator, {left, top, left + width, top + height}, true);
    float d[2] = {memberY - static_cast<float>(left), memberX - static_cast<float>(top)};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // Keeps a near-zero length out of the division. The angle depends only on the ratio of the two
    // parts, so leaving them unscaled does not change it.
    if (length > kLeastLength) {
        d[0] /= length;
        d[1] /= length;
    }
    // Both parts are negated so that the angle is 0 for a member straight up from the indicator
    // and a quarter turn for one straight to the left.
    PostMessageToKernel(
        new Framework::DollStage::Message::Panel::Rotate(static_cast<std::uint32_t>(indicator.GetId()), std::atan2(-d[0], -d[1])));
    return true;
}

void MinimapWnd::ShowParty()
{
    WalkParty([this](std::uint32_t i, const Framework::GameHandler::IParty::PartyMemberInfo* member) {
        Framework::UI::IControl::IComposite* marker = FindComposite(*this, kPartyMarkerNames[i]);
        Framework::UI::IControl::IComposite* indicator = FindComposite(*this, kIndicatorNames[i]);
        // A null member or a negative coordinate counts as no place to show, and both pictures are
        // hidden.
        const bool shown = member != nullptr && member->fX >= 0.0f && member->fY >= 0.0f;
        // When the layout has no indicator for this position, outside stays false and the marker
        // is placed even beyond the shown part.
        const bool outside = shown && indicator != nullptr && ShowIndicator(*indicator, member->fX, member->fY);
        if (!shown && indicator != nullptr && indicator->GetDesc().visible)
            indicator->SetVisible(false);
        if (marker == nullptr)
            return;
        if (shown && !outside)
            Centre(*marker, member->fX, member->fY);
        else if (marker->GetDesc().visible)
            marker->SetVisible(false);
    });
}

bool MinimapWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    Framework::GameHandler::IMinimap::IUIHandler* minimap = Framework::GameHandler::IMinimap::IUIHandler::ms_pInstance;
    if (name == "btn_bigmap_show") {
        // The buttons change even when there is no minimap feature to carry out the request.
        ShowBigmapButtons(false);
        if (minimap != nullptr)
            minimap->ShowBigmap();
    } else if (name == "btn_bigmap_hide") {
        ShowBigmapButtons(true);
        if (minimap != nullptr)
            minimap->HideBigmap();
    } else if (name == "btn_minimap_show") {
        Fold(false);
    } else if (name == "btn_minimap_hide") {
        Fold(true);
    } else {
        return false;
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
