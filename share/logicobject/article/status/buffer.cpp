/*
 * Files statuses in a tree under their code, one per code, and gives them back to the status pool
 * when they leave. Add and Remove tell the owner's mediator once the tree has changed; Clear tells
 * nobody. First and Next share one stored cursor, while the searches for expiry, options and the
 * earliest end walk with a local node and leave that cursor alone.
 */
#include "share/logicobject/article/status/buffer.h"

#include <algorithm>

#include "share/logicobject/gametime.h"
#include "share/logicobject/mediator/imediator.h"

namespace Framework::Article::Status {

namespace {

// Gives the status back to the status pool (it is dropped when there is no pool).
void GiveBack(IStatus* status)
{
    if (Status::IFactory* pool = Status::IFactory::ms_pInstance)
        pool->Release(1, status);
}

} // namespace

// The probe carries just the key to search for; it lives on the stack and never enters the tree.
Buffer::Node* Buffer::FindNode(std::uint16_t code)
{
    Table::Pair probe;
    probe.m_Key = code;
    return m_Tree.Find(&probe);
}

IStatus* Buffer::Find(std::uint16_t code) { return At(FindNode(code)); }

IStatus* Buffer::First() { return At(m_pCursor = m_Tree.First()); }

// Returns null before First has been called and after the walk has run out.
IStatus* Buffer::Next() { return m_pCursor == nullptr ? nullptr : At(m_pCursor = m_Tree.Next(m_pCursor)); }

bool Buffer::Add(IStatus* status)
{
    if (status == nullptr)
        return false;
    const std::uint16_t code = status->GetMemento()->GetCode();
    // A second status with the same code is refused. On false the buffer has not taken the status,
    // so it stays with the caller.
    if (FindNode(code) != nullptr)
        return false;
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = code;
    pair->m_Value = status;
    m_Tree.Insert(pair);
    Framework::Mediator::Tell(GetOwner(), &Framework::IMediator::OnStatusChanged);
    return true;
}

void Buffer::Remove(std::uint16_t code)
{
    Node* node = FindNode(code);
    if (node == nullptr)
        return;
    // Must come before the erase, or Next would step from a released node. A walk standing on the
    // removed status ends here; to go on, call Next first and then Remove the earlier code.
    if (node == m_pCursor)
        m_pCursor = nullptr;
    GiveBack(node->m_pData->m_Value);
    m_Tree.EraseAndRelease(node);
    Framework::Mediator::Tell(GetOwner(), &Framework::IMediator::OnStatusChanged);
}

void Buffer::Clear()
{
    // The statuses are reached through the nodes, so they go back before the nodes are released.
    for (Node* node = m_Tree.First(); node != nullptr; node = m_Tree.Next(node))
        GiveBack(node->m_pData->m_Value);
    m_Tree.ClearAndRelease();
    m_pCursor = nullptr;
}

IStatus* Buffer::FindExpired(std::uint32_t now)
{
    for (const Node* node = m_Tree.First(); node != nullptr; node = m_Tree.Next(node)) {
        IStatus* status = At(node);
        // A status counts as expired once now is no longer before its end time. The first match in
        // tree order is returned, not the one that ended first, so a caller removes it and asks
        // again until null.
        if (!Framework::GameTime::IsBefore(now, status->GetMemento()->GetEndTime()))
            return status;
    }
    return nullptr;
}

void Buffer::SumOptions(OptionTotals& totals)
{
    // Earlier totals are discarded, so an empty buffer yields default totals.
    totals = OptionTotals();
    for (const Node* node = m_Tree.First(); node != nullptr; node = m_Tree.Next(node)) {
        const IFlyweight* row = At(node)->GetFlyweight();
        if (row == nullptr)
            continue;
        const Stock& stock = *row->Get();
        // The row's own count is limited to kOptions so that it cannot lead the loop past that
        // many slots.
        const std::uint32_t count = std::min(stock.dwOptionCount, Stock::kOptions);
        for (std::uint32_t k = 0; k < count; ++k) {
            if (stock.stOption[k].dwCode != 0)
                totals.Add(stock.stOption[k].dwCode, stock.stOption[k].nValue);
        }
    }
}

IStatus* Buffer::FindEarliest()
{
    IStatus* earliest = nullptr;
    for (const Node* node = m_Tree.First(); node != nullptr; node = m_Tree.Next(node)) {
        IStatus* status = At(node);
        // The first status is taken as it is, then replaced by one that ends earlier: ends of 900,
        // 400 and 700 yield 400. An empty buffer yields null.
        if (earliest == nullptr ||
            Framework::GameTime::IsBefore(status->GetMemento()->GetEndTime(), earliest->GetMemento()->GetEndTime()))
            earliest = status;
    }
    return earliest;
}

} // namespace Framework::Article::Status
