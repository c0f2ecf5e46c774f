// The plates walk: the name plates over the figures stand in front of the world only, every window
// in front of them. The NPC's plate reads bright in the open; the player clicks it (a press brings
// a window to the front) and walks until the plate stands under the chat pane, whose see-through
// lines then lie over it: the plate shows through the pane as the world does, its letters dimmed.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/renderer/renderer.h"
#include "module/uihandler/handler/common/chatwnd.h"
#include "platform/math/math3d.h"
#include "platform/input.h"
#include "player_backend.h"
#include "tools/demo/features/second_player.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace PlatesWalkSteps {

namespace {

using EndToEnd::ShownText;
using Framework::UIHandler::Handler::Common::ChatWnd;

constexpr const char* kSaid = "Evening, Brannock";
// The chat pane's lines and its input line.
constexpr const char* kChatLines = "textview";
constexpr const char* kInputLine = "edit_text";
// The NPC's name is yellow: a texel of its letters drawn at full light has red and green of at
// least kBrightYellow, kYellowOverBlue above its blue (the JPEG blurs the letters' colour into the
// dark plate). In the open at least kBrightLetters texels show it; through the pane, which dims
// what lies under it, fewer than kThroughThePane (a few texels of the JPEG's ringing).
constexpr int kBrightYellow = 200;
constexpr int kYellowOverBlue = 40;
constexpr std::size_t kBrightLetters = 20;
constexpr std::size_t kThroughThePane = 5;
// How far inside the chat pane's lines the plate stands at least, in pixels.
constexpr int kInsideThePane = 4;
// How many cells around the player the walk looks at for its next step.
constexpr int kCellsAround = 8;
// A plate's line of text where none shows yet: its size, and how far below the head's point it
// stands (the plate is placed 30 pixels below the point, less its height).
constexpr double kLineWidth = 80;
constexpr double kLineHeight = 14;
constexpr double kLineBelowHead = 10;
// Where on the screen the walk may click: right of the chat pane, below the target window, left of
// the minimap, above the bar.
constexpr int kGroundLeft = 368;
constexpr int kGroundTop = 120;
constexpr int kGroundRight = 820;
constexpr int kGroundBottom = 600;
// A click keeps this far from another's plate and the body below it, in pixels.
constexpr int kFigureApart = 90;
// How far above its figure's height a plate's head point stands.
constexpr float kHeadAbove = 0.5f;
// Frames a click is given to start the walk before the next.
constexpr std::uint64_t kFramesAStep = 20;
constexpr const char* kFarewell = "Farewell";  // the NPC dialog's close, for a click that met it

class PlatesWalk : public EndToEnd::WorldWalk {
protected:
    // The NPC's plate: the lowest line that reads its name (the target window names it too).
    std::optional<ShownText> NpcPlate() const
    {
        std::optional<ShownText> plate;
        for (const ShownText& line : Screen().Find(kNpcName)) {
            if (line.rect.top > kBelowTheTargetWindow && (!plate || line.rect.top > plate->rect.top))
                plate = line;
        }
        return plate;
    }
    // Where the chat pane shows its lines; none while it does not show.
    static std::optional<Framework::UI::Rect> Pane()
    {
        const Framework::UI::IControl::IComposite* lines = Shown(ChatWnd::kId, kChatLines);
        return lines != nullptr ? std::optional(lines->GetState().clip) : std::nullopt;
    }
    // Whether the pane shows the line said (after the speaker's name), its input line closed.
    bool Said() const
    {
        const std::string said(kSaid);
        for (const ShownText& line : Screen().Lines()) {
            if (line.text.size() > said.size() && line.text.compare(line.text.size() - said.size(), said.size(), said) == 0)
                return Shown(ChatWnd::kId, kInputLine) == nullptr;
        }
        return false;
    }
    // Whether the NPC's plate stands whole inside the pane's lines.
    bool PlateUnderThePane() const
    {
        const std::optional<ShownText> plate = NpcPlate();
        const std::optional<Framework::UI::Rect> pane = Pane();
        return plate && pane && plate->rect.left >= pane->left + kInsideThePane && plate->rect.right <= pane->right - kInsideThePane &&
               plate->rect.top >= pane->top + kInsideThePane && plate->rect.bottom <= pane->bottom - kInsideThePane;
    }
    // Whether a click at the point could meet a figure: the NPC, the monster or the second player.
    bool NearAFigure(int x, int y) const
    {
        for (const ShownText& line : Screen().Lines()) {
            const bool figure = line.text == kNpcName || line.text == kMonsterName || line.text == Demo::SecondPlayer::kName;
            if (figure && line.rect.top > kBelowTheTargetWindow && std::abs(line.MiddleX() - x) < kFigureApart &&
                y > line.rect.top - kFigureApart && y < BodyY(line) + kFigureApart)
                return true;
        }
        return false;
    }
    // One step of the walk that brings the NPC's plate under the chat pane: true once it stands
    // there and the player stands still. The camera follows the player at its distance and angle,
    // so the world moves on the screen as he walks, and he walks from cell to cell of the map: he
    // clicks the cell where the camera will show the plate deepest inside the pane, and looks
    // again once he stands (a walk may end short of its cell).
    bool WalkThePlateUnderThePane()
    {
        if (const ShownText* farewell = Screen().Where(kFarewell)) {
            if (!m_pPlayer->Busy())
                ClickOn(farewell);
            return false;
        }
        const bool still = PlayerStands() && Screen().Frames() - m_nStepFrame >= kFramesAStep;
        if (!still || m_pPlayer->Busy())
            return false;
        if (PlateUnderThePane())
            return true;
        if (const std::optional<std::pair<int, int>> point = StepPoint()) {
            m_pPlayer->Click(point->first, point->second);
            m_nStepFrame = Screen().Frames();
        }
        return false;
    }
    // Where on the screen the player clicks the ground of the cell from which the camera shows
    // the NPC's plate deepest inside the chat pane's lines, of the cells near him whose point is
    // open ground clear of the figures; none when there is none (or the camera, the player, the
    // NPC or the pane is missing).
    std::optional<std::pair<int, int>> StepPoint() const
    {
        using Framework::ModelCenter::Model2::IActor;
        IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
        IActor* self = actors != nullptr ? actors->Find(game.objectId) : nullptr;
        IActor* npc = actors != nullptr ? actors->Find(game.npcId) : nullptr;
        const std::optional<Framework::UI::Rect> pane = Pane();
        Platform::Matrix view;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (self == nullptr || npc == nullptr || !pane || IRenderer::ms_pInstance == nullptr ||
            !IRenderer::ms_pInstance->GetView(view, width, height) || width == 0 || height == 0)
            return std::nullopt;
        const auto screen = [&](const Platform::Vector3& point) -> std::optional<std::pair<double, double>> {
            const Platform::Vector4 clip = Platform::Vec3Transform(point, view);
            if (!(clip.w > 0.0f))
                return std::nullopt;
            return std::pair{(clip.x / clip.w + 1.0) * width / 2.0, (1.0 - clip.y / clip.w) * height / 2.0};
        };
        // The head as the plates place it, and where its name's line stands from its point.
        const Platform::Vector2 npcGround = npc->GetPosition();
        const Platform::Vector3 head{npcGround.x, npc->GetHeight() + npc->GetLabelHeight() + kHeadAbove, npcGround.y};
        const std::optional<std::pair<double, double>> headNow = screen(head);
        const std::optional<ShownText> plate = NpcPlate();
        if (!headNow)
            return std::nullopt;
        const double lineLeft = plate ? plate->rect.left - headNow->first : -kLineWidth / 2.0;
        const double lineTop = plate ? plate->rect.top - headNow->second : kLineBelowHead;
        const double lineWidth = plate ? plate->rect.right - plate->rect.left : kLineWidth;
        const double lineHeight = plate ? plate->rect.bottom - plate->rect.top : kLineHeight;
        // How deep inside the pane the line would stand with the player on the cell (negative:
        // outside), and where the cell's middle shows now.
        const Platform::Vector2 ground = self->GetPosition();
        const int cellX = static_cast<int>(ground.x);
        const int cellZ = static_cast<int>(ground.y);
        std::optional<std::pair<int, int>> best;
        double deepest = 0;
        for (int dz = -kCellsAround; dz <= kCellsAround; ++dz) {
            for (int dx = -kCellsAround; dx <= kCellsAround; ++dx) {
                if (dx == 0 && dz == 0)
                    continue;  // he stands there
                const float x = static_cast<float>(cellX + dx);
                const float z = static_cast<float>(cellZ + dz);
                const std::optional<std::pair<double, double>> shown = screen({head.x - (x - ground.x), head.y, head.z - (z - ground.y)});
                const std::optional<std::pair<double, double>> point = screen({x + 0.5f, self->GetHeight(), z + 0.5f});
                if (!shown || !point)
                    continue;
                const double left = shown->first + lineLeft;
                const double top = shown->second + lineTop;
                const double depth = std::min({left - pane->left, pane->right - (left + lineWidth), top - pane->top,
                                               pane->bottom - (top + lineHeight)});
                const int clickX = static_cast<int>(point->first);
                const int clickY = static_cast<int>(point->second);
                if (clickX < kGroundLeft || clickX > kGroundRight || clickY < kGroundTop || clickY > kGroundBottom ||
                    NearAFigure(clickX, clickY) || (best && depth <= deepest))
                    continue;
                best = std::pair{clickX, clickY};
                deepest = depth;
            }
        }
        return best;
    }
    // How many texels of the area show the name's yellow brightly: red and green both bright, and
    // well above blue.
    static std::size_t BrightYellow(const EndToEnd::Picture& picture, const Platform::Rect& area)
    {
        std::size_t count = 0;
        for (std::int32_t y = std::max(area.top, 0); y < area.bottom && y < static_cast<std::int32_t>(picture.height); ++y) {
            for (std::int32_t x = std::max(area.left, 0); x < area.right && x < static_cast<std::int32_t>(picture.width); ++x) {
                const std::uint32_t texel = picture.texels[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)];
                const int red = static_cast<int>((texel >> 16) & 0xFF);
                const int green = static_cast<int>((texel >> 8) & 0xFF);
                const int blue = static_cast<int>(texel & 0xFF);
                const int yellow = std::min(red, green);
                if (yellow >= kBrightYellow && yellow - blue >= kYellowOverBlue)
                    ++count;
            }
        }
        return count;
    }

    std::uint64_t m_nStepFrame = 0;  // the frame of the walk's last click
    Platform::Rect m_OpenPlate{};    // where the plate stood in each picture
    Platform::Rect m_CoveredPlate{};
};

TEST_F(PlatesWalk, TheChatPaneStandsInFrontOfANamePlateUnderIt)
{
    ThenEnterTheWorld();
    // A line said, so that the pane shows one.
    Then("the game", [] { return true; }, [this] { m_pPlayer->Key(Platform::VK_RETURN); });
    Then("the chat's input line", [] { return Shown(ChatWnd::kId, kInputLine) != nullptr; },
         [this] {
             m_pPlayer->Type(kSaid);
             m_pPlayer->Key(Platform::VK_RETURN);
         });
    // The NPC's plate in the open, clear of every window; where it stands is read on the frame
    // taken.
    const auto inTheOpen = [this] {
        const std::optional<ShownText> plate = NpcPlate();
        const std::optional<Framework::UI::Rect> pane = Pane();
        if (!plate || !pane || plate->rect.bottom >= pane->top || !Said())
            return false;
        m_OpenPlate = plate->rect;
        return true;
    };
    ThenCapture("plates-open", inTheOpen, inTheOpen);
    // A click on the plate brings its window to the front, as a click does any window's.
    Then("the NPC's plate", [this] { return NpcPlate().has_value() && !m_pPlayer->Busy(); },
         [this] {
             const ShownText plate = *NpcPlate();
             ClickOn(&plate);
         });
    Then("the NPC's plate under the chat pane", [this] { return WalkThePlateUnderThePane(); });
    const auto underThePane = [this] {
        if (!PlateUnderThePane() || !PlayerStands())
            return false;
        m_CoveredPlate = NpcPlate()->rect;
        return true;
    };
    ThenCapture("plates-under-chat", underThePane, underThePane);
    LeaveAndCheck();

    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    ASSERT_EQ(shots.count("plates-open"), 1u);
    ASSERT_EQ(shots.count("plates-under-chat"), 1u);
    // In the open the plate's letters read yellow over the world; under the pane they show through
    // its see-through lines, dimmed, as the world does there: hardly a texel reads their yellow.
    EXPECT_GE(BrightYellow(shots["plates-open"], m_OpenPlate), kBrightLetters) << "the plate drawn over the world";
    EXPECT_LT(BrightYellow(shots["plates-under-chat"], m_CoveredPlate), kThroughThePane) << "the plate drawn over the chat pane";
}

} // namespace

} // namespace PlatesWalkSteps
