/*
 * Builds the player's character from an info record and then takes its other parts one by one.
 * Both info loaders fill the record and call Open, which spreads it over the articles; a
 * successful Open clears the marks of loaded parts, so the parts have to be loaded after it. Each
 * part goes through the parser into this creature and sets its bit in the loaded mask once
 * complete. Refresh runs the other way and copies the articles' current values into the record,
 * while the two location setters write the record alone.
 */
#include "share/logicobject/creature/pc/provider.h"

#include <cstring>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ichaotic.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/packet/truncate.h"

namespace Framework::Creature::PC {

namespace {

namespace Article = Framework::Article;

// Writes the line and answers false: a step of the opening that failed.
bool Stop(const char* line)
{
    System::DebugOutput(line);
    return false;
}

// The time the opening asks the derived state for.
constexpr std::uint32_t kOpenTime = 10;

} // namespace

bool Provider::LoadInfoRecord(const Info& info)
{
    // The name travels beside the record, so it is set on its own; the stream loader reads the
    // record only and leaves the name as it was.
    m_Info.stRecord = info.stRecord;
    SetName(info.szName);
    return Open();
}

bool Provider::LoadInfoStream(const Framework::SectionBlock* block)
{
    Framework::IParser* parser = Framework::IParser::ms_pInstance;
    if (parser == nullptr) {
        REPORT_CHECK();
        return false;
    }
    if (!parser->LoadInfo(block, m_Info.stRecord))
        return false;
    return Open();
}

bool Provider::Open()
{
    const InfoRecord& r = m_Info.stRecord;
    // The flag is up while the steps below run, so whatever asks the creature meanwhile sees it
    // opened; a failed step lowers it again.
    m_byOpened = 1;
    if (auto* classes = GetArticleOf<Article::IClass::IManager>())
        classes->GetValue()->SetClass(r.PCCLASS);

    // The steps form one lambda so that each can leave at once while the flag is lowered in a
    // single place. Articles filled before a failure keep their new values.
    const auto opened = [&]() {
        // A first setting from the record, with no shield. The block after the state replaces HP,
        // MP and shield, but the snapshots for time 0 are written only here.
        if (auto* points = GetArticleOf<Article::IPoint::IManager>()) {
            Article::IPoint* point = points->GetValue();
            point->SetHP(static_cast<float>(r.HP));
            point->SetMP(static_cast<float>(r.MP));
            point->SetShield(0.0f);
            point->SetHPSnapshot(static_cast<float>(r.HP), 0);
            point->SetShieldSnapshot(0.0f, 0);
        }

        auto* stats = GetArticleOf<Article::IStat::IManager>();
        if (stats == nullptr)
            return Stop("/// EXCEPTION /// NULL stat manager\n");
        stats->SetStatPoints(r.STATPOINT);
        Article::IStat* stat = stats->GetValue();
        if (stat == nullptr)
            return Stop("/// EXCEPTION /// NULL stat article\n");
        stat->SetSTR(r.STR_DEF);
        stat->SetDEX(r.DEX_DEF);
        stat->SetCON(r.CON_DEF);
        stat->SetSPR(r.SPR_DEF);

        auto* skills = GetArticleOf<Article::ISkill::IManager>();
        if (skills == nullptr)
            return Stop("/// EXCEPTION /// NULL skill manager\n");
        skills->BindOwner();
        skills->GetPointPool()->SetSkillPoints(r.SKILLPOINT);
        skills->GetPointPool()->SetResetCount(r.SKILL_CLEAR_COUNT);

        auto* levels = GetArticleOf<Article::ILevel::IManager>();
        if (levels == nullptr)
            return Stop("/// EXCEPTION /// NULL level manager\n");
        if (levels->GetValue() == nullptr)
            return Stop("/// EXCEPTION /// NULL level article\n");
        levels->GetValue()->SetLevel(r.LEVEL);
        levels->SetExp(r.EXP);

        auto* bag = GetArticleOf<Article::IItem::IBag>();
        if (bag == nullptr)
            return Stop("/// EXCEPTION /// NULL bag manager\n");
        auto* store = GetArticleOf<Article::IItem::IStore>();
        // A missing store passes this test on purpose of its null check and is caught below, after
        // the bag's money has been set.
        if (bag->GetAccount() == nullptr || (store != nullptr && store->GetAccount() == nullptr))
            return Stop("/// EXCEPTION /// NULL account manager\n");
        bag->GetAccount()->Set(r.MONEY);
        if (store == nullptr)
            return Stop("/// EXCEPTION /// NULL pStore manager\n");
        store->GetAccount()->Set(r.STORE_MONEY);

        auto* states = GetArticleOf<Article::IState::IManager>();
        if (states == nullptr)
            return Stop("/// EXCEPTION /// NULL state manager\n");
        // The state is asked for once the stats, skills and level hold the record's values; asked
        // for earlier, it could only draw on what they held before.
        Article::IState* state = states->GetState(kOpenTime);
        if (state == nullptr)
            return Stop("/// EXCEPTION /// NULL state article\n");
        state->SetHP(static_cast<float>(r.HP));
        state->SetMP(static_cast<float>(r.MP));
        state->SetShield(static_cast<float>(r.dwShield));
        if (auto* points = GetArticleOf<Article::IPoint::IManager>()) {
            // Read after the three setters, so the points follow what the state really holds. The
            // maximums come from the state too, as the record is not read for them.
            const Article::StateRecord& s = *state->GetRecord();
            Article::IPoint* point = points->GetValue();
            point->SetHP(s.fHP);
            point->SetMP(s.fMP);
            point->SetShield(s.fShield);
            point->SetMaxHP(s.fMaxHP);
            point->SetMaxMP(s.fMaxMP);
            point->SetMaxShield(s.fMaxShield);
        }

        if (auto* shape = GetArticleOf<Article::IShape::IManager>())
            shape->Refresh();
        // The style may be missing without failing the opening; the first action then carries 0
        // instead of the low byte of the style's code.
        auto* style = GetArticleOf<Article::IStyle::IManager>();
        if (style != nullptr)
            style->GetValue()->SetEnabled(1);

        if (auto* actions = GetArticleOf<Article::IAction::IManager>()) {
            actions->SetUp({static_cast<std::int32_t>(CreatureKind::PC), r.PCCLASS});
            Packet::ActionRecord first;
            first.SetPosition(Packet::EncodeCellPosition(r.POS_X, r.POS_Y, r.DIRECTION));
            first.SetArgument(style != nullptr ? static_cast<std::uint8_t>(style->GetValue()->GetStyle()->dwCode) : 0);
            // The record's HP decides, not the state's: a character stored with 0 HP begins dead.
            first.SetType(r.HP != 0 ? Packet::ActionType::STAND : Packet::ActionType::DEAD);
            actions->GetAction()->SetAction(first);
        }

        auto* chaotic = GetArticleOf<Article::IChaotic::IManager>();
        if (chaotic == nullptr)
            return Stop("/// EXCEPTION /// NULL chaotic manager\n");
        if (chaotic->GetChaotic() == nullptr)
            return Stop("/// EXCEPTION /// NULL chaotic article\n");
        // The record is not read for this value, so each opening starts it at 0.
        chaotic->GetChaotic()->SetChaoticValue(0);
        return true;
    };
    if (!opened()) {
        m_byOpened = 0;
        return false;
    }

    // Not checked for null, because the steps above fail without a level manager.
    auto* levels = GetArticleOf<Article::ILevel::IManager>();
    // Adding nothing leaves the experience as loaded but still answers how many levels are gained,
    // so LevelUp runs only when the loaded experience already earns some.
    if (const std::uint16_t gained = levels->AddExp(0))
        Framework::Perform::LevelUp(*this, gained);
    // The mask and the counts start over together. A bag count left at 2 would go to 3 with the
    // next piece and miss the equality test in LoadPart, leaving the BAG bit unset.
    m_dwLoaded = 0;
    m_dwBagPieces = 0;
    m_dwStoragePieces = 0;
    m_byWaitWaived = 0;
    return true;
}

// The shared path of the part loaders: each passes the parser method for its part and the bit to
// set, and a part that comes in several pieces adds its counter and the number of pieces.
bool Provider::LoadPart(bool (Framework::IParser::*load)(const Framework::SectionBlock*, Framework::ICreature*),
                        const Framework::SectionBlock* block, std::uint32_t bit, std::uint32_t* count,
                        std::uint32_t pieces)
{
    Framework::IParser* parser = Framework::IParser::ms_pInstance;
    if (parser == nullptr) {
        REPORT_CHECK();
        return false;
    }
    if (!(parser->*load)(block, this))
        return false;
    // Without a counter the part is whole at once. For the bag's 2 pieces, the first makes the
    // count 1 and sets nothing, the second makes it 2 and sets BAG. A refused piece has returned
    // already and is not counted.
    if (count == nullptr || ++*count == pieces)
        m_dwLoaded |= bit;
    // True means that this piece was accepted, not that the part is complete.
    return true;
}

bool Provider::LoadSuit(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadSuit, block, SUIT);
}

bool Provider::LoadBag(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadBag, block, BAG, &m_dwBagPieces, 2);
}

bool Provider::LoadStorage(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadStorage, block, STORAGE, &m_dwStoragePieces, 4);
}

bool Provider::LoadStore(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadStore, block, STORE);
}

bool Provider::LoadSkill(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadSkill, block, SKILL);
}

bool Provider::LoadSkillSlot(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadSkillSlot, block, SKILLSLOT);
}

bool Provider::LoadQuestDoing(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadQuestDoing, block, QUESTDOING);
}

bool Provider::LoadQuestDone(const Framework::SectionBlock* block)
{
    return LoadPart(&Framework::IParser::LoadQuestDone, block, QUESTDONE);
}

void Provider::SetName(const char* text)
{
    const std::size_t length = text != nullptr ? strnlen(text, Info::kNameSize) : 0;
    // The size includes the closing zero: if it were 25, a text of 24 characters would be copied
    // with its zero, while one of 25 would leave the name empty rather than cut.
    if (length >= Info::kNameSize)
        m_Info.szName[0] = '\0';
    else
        std::memcpy(m_Info.szName, text, length + 1);
}

// Brings the record up to date from the articles. Their pointers are followed unchecked, so each
// article read here, the storage included, has to be attached. The shield, the position and the
// return place are not touched.
void Provider::Refresh()
{
    InfoRecord& r = m_Info.stRecord;
    const Article::PointRecord& points = *GetArticleOf<Article::IPoint::IManager>()->GetValue()->GetPoints();
    r.HP = Packet::TruncateToUint32(points.fHP);
    r.MP = Packet::TruncateToUint32(points.fMP);
    auto* stats = GetArticleOf<Article::IStat::IManager>();
    const Article::IStat::Stats& s = *stats->GetValue()->GetStats();
    r.STR_DEF = s.wSTR;
    r.DEX_DEF = s.wDEX;
    r.CON_DEF = s.wCON;
    r.SPR_DEF = s.wSPR;
    r.STATPOINT = stats->GetStatPoints();
    auto* levels = GetArticleOf<Article::ILevel::IManager>();
    r.LEVEL = levels->GetValue()->GetLevel();
    r.EXP = levels->GetExp();
    const Article::ISkill::IPointPool& pool = *GetArticleOf<Article::ISkill::IManager>()->GetPointPool();
    r.SKILLPOINT = pool.GetSkillPoints();
    r.SKILL_CLEAR_COUNT = pool.GetResetCount();
    r.MONEY = *GetArticleOf<Article::IItem::IBag>()->GetAccount()->Get();
    r.STORE_MONEY = *GetArticleOf<Article::IItem::IStore>()->GetAccount()->Get();
    r.STORAGE_MONEY = *GetArticleOf<Article::IItem::IStorage>()->GetAccount()->Get();
    const std::uint8_t now = GetArticleOf<Article::IClass::IManager>()->GetValue()->GetClass();
    // Compared before it is stored, so that the warning can show both the old class and the new
    // one.
    if (now != r.PCCLASS) {
        System::DebugOutput(
            Util::Format("[[[ WARNING ]]] CLASS HAS CHANGED \t\t\t\t!!!...from %d -> to %d\n", r.PCCLASS, now).c_str());
        r.PCCLASS = now;
    }
}

// The place packs two 16-bit values, the map index in the low half and x in the high half:
// 0x00320007 gives map 7 and x 50. Neither the creature's map index nor its action is changed.
bool Provider::SetLocation(std::uint32_t place, std::uint16_t y, std::uint8_t direction)
{
    InfoRecord& r = m_Info.stRecord;
    r.MAPINDEX = static_cast<std::uint16_t>(place);
    r.POS_X = static_cast<std::uint16_t>(place >> 16);
    r.POS_Y = y;
    r.DIRECTION = direction;
    return true;
}

bool Provider::SetReturnLocation(std::uint32_t place, std::uint16_t y, std::uint8_t direction)
{
    InfoRecord& r = m_Info.stRecord;
    // Packed as in SetLocation: 0x00640002 gives return map 2 and x 100.
    r.RETURN_MAPINDEX = static_cast<std::uint16_t>(place);
    r.RETURNPOS_X = static_cast<std::uint16_t>(place >> 16);
    r.RETURNPOS_Y = y;
    r.RETURN_DIRECTION = direction;
    return true;
}

// More than kWait has to pass; exactly kWait is not enough. With a start of 0xFFFFFFF0 and a time
// of 0x10 the difference is 32, as if the clock had not wrapped. A start later than the given time
// gives a negative difference, so the wait goes on. The waiver answers true at once, and a
// successful Open clears it.
bool Provider::IsWaitOver(std::uint32_t now) const
{
    // The difference of the clock's values, so that it holds across the clock's wrap.
    return m_byWaitWaived == 1 || static_cast<std::int32_t>(now - m_dwWaitStart) > static_cast<std::int32_t>(kWait);
}

} // namespace Framework::Creature::PC
