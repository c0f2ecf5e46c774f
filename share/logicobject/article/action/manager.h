/*
 * Holds the action data of one creature: the manager contains the article by value and hands out
 * pointers to it, and the article keeps the record, the state that interprets it and the last
 * stored position.
 */
#pragma once
// The action object and the action article.

#include <cstdint>

#include "share/logicobject/article/iaction.h"

namespace Framework::Article::Action {

class Provider final : public IAction {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ACTION; }
    void Update(std::uint32_t time) override;
    Packet::ActionType GetType() const override { return m_Record.GetType(); }
    const Packet::ActionRecord& GetActionRecord() const override { return m_Record; }
    bool IsMovableCell(std::uint16_t x, std::uint16_t y) const override;
    bool CanChangeTo(const Packet::ActionRecord& record) const override;
    bool SetAction(const Packet::ActionRecord& record) override;
    std::int32_t ShiftTime(Packet::ActionRecord& record, std::uint32_t time) const override;
    std::uint32_t GetTag() const override { return m_dwTag; }
    void SetTag(std::uint32_t tag) override { m_dwTag = tag; }
    Packet::WirePosition MoveStep(std::uint32_t time) override;
    const Packet::WirePosition& GetPosition() const override { return m_Position; }
    void SetPosition(const Packet::WirePosition& position) override { m_Position = position; }
    bool IsInPlay() const override;
    const IFlyweight* GetFlyweight() const override { return m_pRow; }
    Framework::ICreature* GetCreature() const override { return m_pCreature; }
    void SetCreature(Framework::ICreature* creature) override { m_pCreature = creature; }
    IState* GetState() const override { return m_pState; }
    // Changes the state without the record; SetAction sets both, so that the state fits the
    // record's type.
    void SetState(IState* state) override { m_pState = state; }

    // The action table row; null to unbind it.
    void SetFlyweight(const IFlyweight* row) { m_pRow = row; }

private:
    Packet::ActionRecord m_Record;
    // The last position given to SetPosition, which the walking and pushing states call while they
    // compute one; a new record does not change it.
    Packet::WirePosition m_Position;
    // Not owned; null before SetUp and after Close.
    Framework::ICreature* m_pCreature = nullptr;
    // Null until SetAction or SetState gives one; owned by the state container.
    IState* m_pState = nullptr;
    // Borrowed from the action table, which deletes its rows when it goes.
    const IFlyweight* m_pRow = nullptr;
    // Set back to 0 by SetAction and SetUp.
    std::uint32_t m_dwTag = 0;
};

class Manager final : public IAction::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ACTION; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    // Unbinds the row and the creature; the record and the state stay.
    void Close() override;
    IAction* GetAction() override { return &m_Action; }
    const IAction* GetAction() const override { return &m_Action; }
    void SetUp(const Category& category) override;

private:
    Provider m_Action;
};

} // namespace Framework::Article::Action
