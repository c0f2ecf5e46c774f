/*
 * Holds the character as a record, a store sign and a guild mark, which the setters overwrite
 * while the articles stay as they are. GetRecord is the exception and not const: it moves the
 * action article on to the given time and refreshes the record's action bytes.
 */
#pragma once
// Another player's character seen in the world.

#include <cstdint>

#include "share/logicobject/creature/body.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/pool.h"

namespace Framework::Creature::MiniPC {

class Provider final : public Body<IMiniPC> {
public:
    // Attaches the kind's articles in their order.
    Provider()
    {
        Attach({
            ArticleKind::POINT,
            ArticleKind::ACTION,
            ArticleKind::STATUS_LIST,
        });
    }

    bool Open(std::uint16_t mapIndex, const MiniPCRecord& record) override;
    // The pointer leads to the member itself, so later setters and calls change what the caller
    // sees through it.
    const MiniPCRecord* GetRecord(std::uint32_t now) override;
    void SetStoreSign(const StoreSign& sign) override { m_StoreSign = sign; }
    const StoreSign* GetStoreSign() const override { return &m_StoreSign; }
    // The action is not bound again: it stays with the class that Open read from the look.
    void SetLook(const Look& look) override { m_Record.stLook = look; }
    void SetStyleValue(std::uint8_t style) override { m_Record.byStyle = style; }
    void SetValueB(std::uint32_t value) override { m_Record.dwValueB = value; }
    // Writes the record's three points and not the POINT article.
    void SetPointValues(float hp, float mp, float shield) override;
    void SetValueC(std::uint32_t value) override { m_Record.dwValueC = value; }
    void SetPK(std::uint16_t value, std::uint8_t flag, std::uint8_t extra) override
    {
        m_Record.stPK.wValue = value;
        m_Record.stPK.byFlag = flag;
        m_Record.stPK.byExtra = extra;
    }
    void SetName(const std::string& name) override;
    void SetGuildMark(const GuildMark& mark) override;
    const GuildMark& GetGuildMark() const override { return m_GuildMark; }

    // Changes nothing: another player's character keeps its articles open.
    void Reset() override {}

private:
    MiniPCRecord m_Record;
    StoreSign m_StoreSign;
    GuildMark m_GuildMark;
};

// The pool of these creatures.
using Factory = Framework::Pool<IMiniPC, Provider>;

} // namespace Framework::Creature::MiniPC
