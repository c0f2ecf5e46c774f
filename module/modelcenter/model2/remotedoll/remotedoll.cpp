/*
 * Turns calls on one doll into kernel messages and gathers the commands that the controller and
 * bodies hand in through it as their sender. While the batch depth is above zero, commands wait in
 * m_HeldCommands; at zero or below, each is posted in a message of its own. The depth starts at 1,
 * so whatever is sent ahead of CreateHuman waits for the create message. The flag setters bypass
 * the queue and post at once.
 */
#include "module/modelcenter/model2/remotedoll/remotedoll.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/system/util/util.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

CRemoteDoll::CRemoteDoll() = default;

CRemoteDoll::~CRemoteDoll()
{
    Release();
}

void CRemoteDoll::SendCommand(std::unique_ptr<TDoll::ICommand> command)
{
    if (command == nullptr)
        return;
    if (m_nBatchDepth > 0) {
        m_HeldCommands.push_back(std::move(command));
        return;
    }
    auto* message = new CDollCommandMsg(GetDollId());
    message->Add(std::move(command));
    PostMessageToKernel(message);
}

void CRemoteDoll::BeginBatch()
{
    ++m_nBatchDepth;
}

void CRemoteDoll::EndBatch()
{
    --m_nBatchDepth;
    // With two nested batches, the first EndBatch leaves depth 1 and posts nothing; the second
    // reaches 0 and posts everything as one message.
    if (m_nBatchDepth > 0 || m_HeldCommands.empty())
        return;
    // The id is read here, not when the commands were queued, so commands sent before CreateHuman
    // carry the owner it stored.
    auto* message = new CDollCommandMsg(GetDollId());
    for (std::unique_ptr<TDoll::ICommand>& command : m_HeldCommands)
        message->Add(std::move(command));
    m_HeldCommands.clear();
    PostMessageToKernel(message);
}

void CRemoteDoll::CreateHuman(std::uint32_t owner, const Platform::Vector2& position, const Platform::Vector2& direction,
                              float value, float factor, const DollCategory& category, std::uint32_t classWord,
                              bool intersectable, std::uint8_t displayA, std::uint8_t displayB)
{
    m_dwOwnerID = owner;
    m_Category = category;
    m_dwClassWord = classWord;
    m_bIntersectable = intersectable;
    m_byDisplayA = displayA;
    m_byDisplayB = displayB;

    // The main body's link goes ahead of every command held before creation, which may name it.
    const std::size_t heldBefore = m_HeldCommands.size();
    // Reset first, because make_unique alone would build the new manager while the old one still
    // existed.
    m_pRemoteBodyMgr.reset();
    m_pRemoteBodyMgr = std::make_unique<CRemoteBodyMgr>();
    m_pRemoteBodyMgr->Init(this, m_Category);
    // Init's commands land at the tail: held A, B plus a new L becomes L, A, B, each group keeping
    // its order.
    if (m_HeldCommands.size() > heldBefore)
        std::rotate(m_HeldCommands.begin(), m_HeldCommands.begin() + static_cast<std::ptrdiff_t>(heldBefore),
                    m_HeldCommands.end());
    m_pController.reset();
    m_pController = std::make_unique<CRemoteController>(this, factor);

    // Returns ahead of EndBatch, so the depth is unchanged and held commands stay queued.
    if (m_dwOwnerID == IDNONE) {
        Util::FormatDebug("m_dwOwnerID != IDNONE %s(%d)", __FILE__, __LINE__);
        return;
    }

    auto* create = new CCreateHumanDollMsg(m_dwOwnerID);
    create->m_byIntersectable = m_bIntersectable ? 1 : 0;
    create->m_fPosition[0] = position.x;
    create->m_fPosition[1] = position.y;
    create->m_fDirection[0] = direction.x;
    create->m_fDirection[1] = direction.y;
    create->m_fValue = value;
    create->m_fFactor = factor;
    create->m_Category = m_Category;
    create->m_dwClassWord = m_dwClassWord;
    create->m_byDisplayA = m_byDisplayA;
    create->m_byDisplayB = m_byDisplayB;
    PostMessageToKernel(create);

    EndBatch();
}

void CRemoteDoll::SetIntersectable(bool intersectable)
{
    if (m_bIntersectable == intersectable)
        return;
    PostMessageToKernel(new CChangeIntersectableMsg(GetDollId(), intersectable));
    m_bIntersectable = intersectable;
}

void CRemoteDoll::SetActiveCollision(bool active)
{
    if (m_bActiveCollision == active)
        return;
    PostMessageToKernel(new CActiveCollisionMsg(GetDollId(), active));
    m_bActiveCollision = active;
}

void CRemoteDoll::SetVisible(bool visible)
{
    // The stored flag starts as true, so SetVisible(true) on a new doll posts nothing.
    if (m_bVisible == visible)
        return;
    PostMessageToKernel(new Framework::DollStage::Message::Human::Visible(GetDollId(), visible));
    m_bVisible = visible;
}

void CRemoteDoll::Release()
{
    m_pRemoteBodyMgr.reset();
    m_pController.reset();
    if (m_dwOwnerID != IDNONE) {
        PostMessageToKernel(new CDestroyDollMsg(m_dwOwnerID));
        // Clearing the id keeps a second Release, including the destructor's, from posting another
        // destroy message.
        m_dwOwnerID = IDNONE;
    }
}

} // namespace Framework::ModelCenter::Model2::RemoteDoll
