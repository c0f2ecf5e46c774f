#pragma once
// The local player's character: almost every article.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/mediator/pc.h"
#include "share/logicobject/pool.h"
#include "share/logicprocess/parser/iparser.h"

namespace Framework::Creature::PC {

class Provider final : public Body<IPC> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::CLASS,
            ArticleKind::SIZE,
            ArticleKind::STAT,
            ArticleKind::SHAPE,
            ArticleKind::CURSOR,
            ArticleKind::BAG,
            ArticleKind::SUIT,
            ArticleKind::TRADE,
            ArticleKind::STORAGE,
            ArticleKind::SHOP,
            ArticleKind::STORE,
            ArticleKind::REPAIR,
            ArticleKind::PEERAGE,
            ArticleKind::SKILL,
            ArticleKind::POINT,
            ArticleKind::LEVEL,
            ArticleKind::ACTION,
            ArticleKind::STATE,
            ArticleKind::QUEST,
            ArticleKind::STYLE,
            ArticleKind::STATUS_BUFFER,
            ArticleKind::STATUS_LIST,
            ArticleKind::COOLTIME,
            ArticleKind::CHAOTIC,
        });
    }

    // The pool hook: no object id, and the wait before a new character is not waived.
    void OnPoolCreate()
    {
        ICreature::OnPoolCreate();
        m_byWaitWaived = 0;
    }

    // Closes every article; opened flag 0. The Info record, the name and the loaded bits stay.
    void Reset() override { Shut(); }
    // The Info record's map index.
    std::uint16_t GetMapIndex() const override { return m_Info.stRecord.MAPINDEX; }
    // The character's mediator while mediation is switched on, else none.
    Framework::IMediator* GetMediator() const override
    {
        return Framework::Mediator::IsSwitchedOn() ? &m_Mediator : nullptr;
    }

    bool LoadInfoRecord(const Info& info) override;
    bool LoadInfoStream(const Framework::SectionBlock* block) override;
    bool LoadSuit(const Framework::SectionBlock* block) override;
    bool LoadBag(const Framework::SectionBlock* block) override;
    bool LoadStorage(const Framework::SectionBlock* block) override;
    bool LoadStore(const Framework::SectionBlock* block) override;
    bool LoadSkill(const Framework::SectionBlock* block) override;
    bool LoadSkillSlot(const Framework::SectionBlock* block) override;
    bool LoadQuestDoing(const Framework::SectionBlock* block) override;
    bool LoadQuestDone(const Framework::SectionBlock* block) override;
    bool IsLoaded(std::uint32_t mask) const override { return (m_dwLoaded & mask) == mask; }
    void SetName(const char* text) override;
    const Info* GetInfo() const override { return &m_Info; }
    void Refresh() override;
    void SetMapIndex(std::uint16_t map) override { m_Info.stRecord.MAPINDEX = map; }
    bool SetLocation(std::uint32_t place, std::uint16_t y, std::uint8_t direction) override;
    bool SetReturnLocation(std::uint32_t place, std::uint16_t y, std::uint8_t direction) override;
    void SetWaitWaived(std::uint8_t waived) override { m_byWaitWaived = waived; }
    void SetWaitStart(std::uint32_t time) override { m_dwWaitStart = time; }
    bool IsWaitOver(std::uint32_t now) const override;
    void IncreasePKCount() override { ++m_Info.stRecord.wPKCount; }
    std::uint16_t GetPKCount() const override { return m_Info.stRecord.wPKCount; }
    void SetPKCount(std::uint16_t count) override { m_Info.stRecord.wPKCount = count; }

private:
    // Opens the articles from the Info record in place: the steps of both Info loads.
    bool Open();
    // Runs the parser's load of the part; on success the piece count (when given) grows and the
    // bit is set once the count reaches pieces.
    bool LoadPart(bool (Framework::IParser::*load)(const Framework::SectionBlock*, Framework::ICreature*),
                  const Framework::SectionBlock* block, std::uint32_t bit, std::uint32_t* count = nullptr,
                  std::uint32_t pieces = 1);

    Info m_Info;
    std::uint32_t m_dwLoaded = 0;
    std::uint32_t m_dwBagPieces = 0;
    std::uint32_t m_dwStoragePieces = 0;
    std::uint8_t m_byWaitWaived = 0;
    std::uint32_t m_dwWaitStart = 0;
    mutable Framework::Mediator::PC m_Mediator{this};
};

// The pool of these creatures.
using Factory = Framework::Pool<IPC, Provider>;

} // namespace Framework::Creature::PC
