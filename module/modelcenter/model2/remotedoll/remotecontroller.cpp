/*
 * Translates movement and placement requests into doll commands for one sender. Requests that need
 * a move and an animation send both inside a batch, so the doll gets them in one message with the
 * move first. Animations started here draw their serials from one shared counter. The sender is
 * used without a null check, so it must be set and must outlive the controller.
 */
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"

#include <memory>

#include "module/modelcenter/model2/remotedoll/idollcommandsender.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

namespace {

// Opens a batch on the sender for the life of the object.
class Batch {
public:
    // Begin and end are tied to scope, so a batch is closed on every way out of a method. If the
    // caller already has a batch open, this one nests and the commands wait for the outer end.
    explicit Batch(IDollCommandSender* sender) : m_pSender(sender) { m_pSender->BeginBatch(); }
    ~Batch() { m_pSender->EndBatch(); }
    // A copy would call EndBatch a second time for a single BeginBatch.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    IDollCommandSender* m_pSender;
};

} // namespace

CRemoteController::CRemoteController(IDollCommandSender* sender, float factor) : m_pSender(sender), m_fFactor(factor)
{
}

// Opens no batch itself; MoveTo and MoveAlong call it inside theirs, after the move command.
void CRemoteController::SendMoveAnimation(const TDoll::AnimationKey& key, float speed)
{
    auto animation = std::make_unique<TDoll::CMoveAnimationCmd>();
    // The counter is raised before use and shared with MoveDirection: if it stands at 6, this
    // animation gets 7 and the next one 8, whichever method sends it.
    animation->serial = ++m_dwSerial;
    animation->key = key;
    animation->speed = speed;
    animation->flag = 1;
    m_pSender->SendCommand(std::move(animation));
}

// Ground vectors are two-dimensional, so their y becomes the doll's Z: position (3, 5) is sent as
// X 3, Z 5. The factor is the one given at construction, not a per-call value.
void CRemoteController::SetPosition(const Platform::Vector2& position, const Platform::Vector2& direction, float value)
{
    auto command = std::make_unique<TDoll::CSetPositionCmd>();
    command->positionX = position.x;
    command->positionZ = position.y;
    command->directionX = direction.x;
    command->directionZ = direction.y;
    command->value = value;
    command->factor = m_fFactor;
    m_pSender->SendCommand(std::move(command));
}

void CRemoteController::Slide(const Platform::Vector2& vector, float a, float b)
{
    // The batch closes when the method returns, after the command has been handed over, and the
    // command is posted then unless an outer batch is still open.
    Batch batch(m_pSender);
    auto command = std::make_unique<TDoll::CSlideCmd>();
    command->directionX = vector.x;
    command->directionZ = vector.y;
    command->a = a;
    command->b = b;
    m_pSender->SendCommand(std::move(command));
}

void CRemoteController::MoveTo(const TDoll::AnimationKey& key, float speed, const Platform::Vector2& destination,
                               std::uint8_t p, std::uint8_t q, std::uint8_t r)
{
    Batch batch(m_pSender);
    auto path = std::make_unique<TDoll::CPathFindMoveCmd>();
    path->destinationX = destination.x;
    path->destinationZ = destination.y;
    // The flags are not in parameter order, and the second is derived: it is 1 exactly when r is
    // 0. With p=1, q=0, r=0 the array is 1, 1, 0, 0; with r=2 it is 1, 0, 0, 2.
    path->flags[0] = p;
    path->flags[1] = r == 0 ? 1 : 0;
    path->flags[2] = q;
    path->flags[3] = r;
    m_pSender->SendCommand(std::move(path));
    SendMoveAnimation(key, speed);
}

void CRemoteController::MoveAlong(const TDoll::AnimationKey& key, float speed, const Platform::Vector2& direction,
                                  std::uint8_t flag)
{
    Batch batch(m_pSender);
    auto move = std::make_unique<TDoll::CDirectionMoveCmd>();
    move->directionX = direction.x;
    move->directionZ = direction.y;
    // Mode 0 goes with a caller-chosen flag and leaves count and value as the command initialises
    // them; MoveDirection uses mode 1 and fills both.
    move->mode = 0;
    move->flag = flag;
    m_pSender->SendCommand(std::move(move));
    SendMoveAnimation(key, speed);
}

void CRemoteController::MoveDirection(const TDoll::AnimationKey& key, const Platform::Vector2& direction, float seconds,
                                      std::int32_t count, float value)
{
    Batch batch(m_pSender);
    auto move = std::make_unique<TDoll::CDirectionMoveCmd>();
    move->directionX = direction.x;
    move->directionZ = direction.y;
    // In mode 1 the flag is fixed at 0, and count and value come from the caller.
    move->mode = 1;
    move->flag = 0;
    move->count = count;
    move->value = value;
    m_pSender->SendCommand(std::move(move));

    // This animation is given a length in seconds instead of a speed, so it uses a different
    // command from SendMoveAnimation and has to raise the shared serial itself.
    auto animation = std::make_unique<TDoll::CAnimationCmd>();
    animation->serial = ++m_dwSerial;
    animation->key = key;
    animation->seconds = seconds;
    m_pSender->SendCommand(std::move(animation));
}

// Sends a single command without a batch, so it goes out at once unless the caller has one open.
void CRemoteController::Split(const std::string& name1, const std::string& name2,
                              const std::pair<std::uint32_t, std::uint32_t>& pair, std::uint32_t w1, std::uint32_t w2,
                              std::uint32_t w3, std::uint32_t w4, std::uint32_t w5)
{
    auto command = std::make_unique<TDoll::CSplitCmd>();
    command->name1 = name1;
    command->name2 = name2;
    command->pair[0] = pair.first;
    command->pair[1] = pair.second;
    // The doll reads the second and third words in swapped order.
    command->words[0] = w1;
    // For w1 to w5 equal to 1, 2, 3, 4, 5 the command carries 1, 3, 2, 4, 5. Putting these two
    // lines in plain order would give the doll each word in the other's place.
    command->words[1] = w3;
    command->words[2] = w2;
    command->words[3] = w4;
    command->words[4] = w5;
    command->last = 1025;
    m_pSender->SendCommand(std::move(command));
}

} // namespace Framework::ModelCenter::Model2::RemoteDoll
