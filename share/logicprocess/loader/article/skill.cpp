/*
 * Turns one skill sheet into a single skill record and files it. Load works through the sheet from
 * fixed row and column positions: the Index section first, since it gives the style count, the
 * level count and the action type that later sections use, then combos, styles and levels. The
 * helpers above it check titles, compare indexes with their places and read repeated groups of
 * cells. The word lists are built once in the constructor and only looked up during a load. Errors
 * in the sheet are reported but do not stop the load, so a faulty sheet still yields a record.
 */
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/optioncode.h"
#include "share/logicprocess/loader/rows.h"
#include "share/logicprocess/loader/words.h"

namespace Framework::Loader::Article {

namespace {

using Framework::Support::ITable;
using SkillRow = Framework::Article::ISkill::IFlyweight;
using Stock = SkillRow::Stock;
using SkillLevel = SkillRow::Element::Level;
using SkillCombo = SkillRow::Element::Combo;

// The Index section: titles in column 0 of these rows, values in column 1.
enum IndexRow : std::uint32_t {
    // The values are sheet rows, and Load checks row INDEX + i against kIndexTitles[i]. A new
    // entry has to go into both lists at the same place, and it moves the rows after it. Each
    // phase also has to keep its six rows together in the order ReadPhase expects: 15 to 20 for
    // ready, 21 to 26 for charge.
    INDEX = 1,
    MAX_LEVEL,
    MAX_STYLE_CODE,
    NAME,
    DISTANCE,
    TYPE_FLAG,
    PC_CLASS_FLAG,
    TARGET,
    ICON_INDEX,
    ICON_POS_X,
    ICON_POS_Y,
    ICON_TAB_INDEX,
    DESCRIPTION,
    ACTION_TYPE,
    READY_ACTION_STYLE,
    READY_ACTION_INDEX,
    READY_ACTION_TIME_TICK,
    READY_EFFECT_ID,
    READY_SCENE_ID,
    READY_EFFECT_TIME,
    CHARGE_ACTION_STYLE,
    CHARGE_ACTION_INDEX,
    CHARGE_ACTION_TIME_TICK,
    CHARGE_EFFECT_ID,
    CHARGE_SCENE_ID,
    CHARGE_EFFECT_TIME,
};

constexpr const char* kIndexTitles[] = {
    "Index",          "MaxLevel",          "MaxStyleCode",        "Name",
    "Distance",       "TypeFlag",          "PCClassFlag",         "Target",
    "IconIndex",      "IconPosX",          "IconPosY",            "IconTabIndex",
    "Description",    "ActionType",        "ReadyActionStyle",    "ReadyActionIndex",
    "ReadyActionTimeTick", "ReadyEffectID", "ReadySceneID",       "ReadyEffectTime",
    "ChargeActionStyle", "ChargeActionIndex", "ChargeActionTimeTick", "ChargeEffectID",
    "ChargeSceneID",  "ChargeEffectTime",
};

// The combo and style sections lie side by side: they share this title row and the first data row,
// with combos in columns 0 to 18 and styles in columns 19 and 20.
constexpr std::uint32_t kComboTitleRow = 30;
constexpr std::uint32_t kFirstComboRow = 31;
constexpr const char* kComboTitles[] = {
    "ComboIndex", "ActionType", "Style", "ActionIndex", "TimeTick", "EffectID", "SceneID",
    "EffectTime", "ResultCode", "Arg1",  "Arg2",        "Arg3",     "Arg4",     "Arg5",
    "Arg6",       "Arg7",       "ResultEffectID", "ResultSceneID", "ResultEffectTime",
};

constexpr std::uint32_t kStyleIndexColumn = 19;
constexpr const char* kStyleTitles[] = {"StyleCodeIndex", "StyleCode"};

// Each level owns a block of six rows. Its single values stand in the first row, while options and
// requirements run down the block, one per row. Level 0 starts at row 184 and level 2 at row 196.
constexpr std::uint32_t kLevelTitleRow = 183;
constexpr std::uint32_t kFirstLevelRow = 184;
constexpr std::uint32_t kRowsPerLevel = 6;
// The position in this list is the column number that the Level section reads by, such as 3 for
// "MaxOption" and 11 for "CastTick".
constexpr const char* kLevelTitles[] = {
    "LevelIndex", "SPCostLevelUp", "PCLevel",  "MaxOption",  "OptionIndex",    "OptionCode",   "OptionValue",
    "MaxRequire", "ReqIndex",      "Index",    "Level",      "CastTick",       "CoolTick",     "StartComboIndex",
    "EndComboIndex", "ResourceHP", "ResourceMP", "ResourceItemCode", "ResourceItemCount",
};

constexpr const char* kClassWords[] = {"SWD", "ARC", "SOR", "SUM"};
constexpr const char* kActionTypeWords[] = {"PREPARE", "ACTION", "NO_CANCEL"};
constexpr const char* kStyleWords[] = {
    "FREE",   "BAREHANDS", "SHORTSWORD", "SWORD",        "LONGSWORD",   "SPEAR",       "POLEARM",    "BOW",
    "CROSS_BOW", "STAFF",  "DUAL",       "WAND",         "MACE",        "AX",          "SHIELD",     "SHIELD_SHORTSWORD",
    "SHIELD_SWORD", "SHIELD_MACE", "SHIELD_AX", "GREAT_MACE", "GREAT_AX", "TWIN_SWORD",
};

// Takes one of the fixed line constants of Skill, so a report keeps its number when the code here
// moves.
void Report(int line) { Framework::Common::ReportCheck(__FILE__, line); }

// Checks one title cell.
void CheckTitle(const ITable& table, std::uint32_t row, std::uint32_t column, const char* title)
{
    const char* cell = table.Cell(row, column);
    // The comparison includes the end of the text, so "IndexNo" does not pass for "Index". Only
    // the first 256 characters count.
    if (std::strncmp(cell, title, 256) == 0)
        return;
    System::DebugOutput(Util::Format("Wrong Title : %s, %s\n", cell, title).c_str());
    Report(Skill::kLineTitle);
}

// Checks the titles of a row, from the first column on.
template <std::size_t N>
void CheckRowTitles(const ITable& table, std::uint32_t row, std::uint32_t first, const char* const (&titles)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        CheckTitle(table, row, first + static_cast<std::uint32_t>(i), titles[i]);
}

// An index read from a cell that must equal its place; a differing one is reported with the
// message (index, place) and the line.
std::uint8_t PlacedIndex(const ITable& table, std::uint32_t row, std::uint32_t column, std::uint32_t place,
                         const char* message, int line)
{
    // The index is cut to a byte before the comparison, which is enough for the largest section,
    // whose places run from 0 to 149. The cell's own index is returned even when it differs, so
    // callers decide whether it can be used.
    const auto index = Cut<std::uint8_t>(table, row, column);
    if (index != place) {
        System::DebugOutput(Util::Format(message, index, place).c_str());
        Report(line);
    }
    return index;
}

// The target flags: the OR of the numbers in the cell, read as a row of blank-separated values
// up to the first empty one; a value above 2 is reported and still counts.
std::uint32_t TargetFlags(const char* text)
{
    auto* builder = ITable::IBuilder::ms_pInstance;
    if (builder == nullptr)
        return 0;
    ITable* targets = builder->BuildFromText("Skill(TargetFlag)", text, 256, '\n', ' ', 1);
    std::uint32_t flags = 0;
    for (std::uint32_t column = 0; !targets->IsEmpty(0, column); ++column) {
        const std::int32_t value = targets->GetInt(0, column);
        if (value > 2)
            Report(Skill::kLineTarget);
        // The text "1 2" gives 1 | 2 = 3. A value of 4 is reported and still sets its bit, and 0
        // adds nothing.
        flags |= static_cast<std::uint32_t>(value);
    }
    // The small table came from the builder and goes back to it once the last cell is read; an
    // early return added above would have to release it too.
    builder->Release(targets);
    return flags;
}

// A phase's six values from the rows of style, index, time tick, effect id, scene id and effect
// time.
void ReadPhase(const ITable& table, std::uint32_t firstRow, SkillRow::Timing& phase)
{
    // The action type is not among these rows, so byActionType is left as it was and the caller
    // sets it.
    phase.byActionStyle = Cut<std::uint8_t>(table, firstRow, 1);
    phase.dwActionIndex = Cut<std::uint32_t>(table, firstRow + 1, 1);
    phase.dwTimeTick = Cut<std::uint32_t>(table, firstRow + 2, 1);
    phase.wEffectId = Cut<std::uint16_t>(table, firstRow + 3, 1);
    phase.wSceneId = Cut<std::uint16_t>(table, firstRow + 4, 1);
    phase.dwEffectTime = Cut<std::uint32_t>(table, firstRow + 5, 1);
}

} // namespace

Skill::Skill()
{
    m_TypeFlags.Add("NONE", SkillRow::TYPE_NONE);
    m_TypeFlags.Add("PASSIVE", SkillRow::TYPE_PASSIVE);
    m_TypeFlags.Add("MASTERY", SkillRow::TYPE_MASTERY);
    m_TypeFlags.Add("ACTION", SkillRow::TYPE_ACTION);
    m_TypeFlags.Add("CAST", SkillRow::TYPE_CAST);
    // A cell is looked up as one word, so a combination of flags needs an entry of its own.
    // Lookups return 16 bits, which the combined flags have to fit.
    m_TypeFlags.Add("ACTION-CAST", SkillRow::TYPE_ACTION | SkillRow::TYPE_CAST);
    m_Classes.AddAll(kClassWords);
    m_ActionTypes.AddAll(kActionTypeWords);
    m_Styles.AddAll(kStyleWords);
}

void Skill::Load(Framework::IStorage::IReader* reader)
{
    LoadTable<SkillRow>("Skill", reader, [this](const ITable& table, SkillRow::IContainer& skills) {
        Framework::Loader::Option::Names options(Framework::Loader::Option::Names::Set::WithoutNone);
        // Shared by the Index and Combo sections. A word that is not known is reported and gives
        // 0, so the result alone does not tell a failed lookup from a type numbered 0.
        const auto actionType = [&](std::uint32_t row, std::uint32_t column) -> std::uint8_t {
            const std::optional<std::uint16_t> type = m_ActionTypes.Find(table.Cell(row, column));
            if (!type)
                Report(kLineActionType);
            return static_cast<std::uint8_t>(type.value_or(0));
        };
        // The record holds 150 combos besides its lists, so it is kept on the heap and not on the
        // stack. It is freed when this function ends.
        auto stock = std::make_unique<Stock>();

        // The Index section.
        for (std::uint32_t i = 0; i < sizeof(kIndexTitles) / sizeof(kIndexTitles[0]); ++i)
            CheckTitle(table, INDEX + i, 0, kIndexTitles[i]);
        stock->wIndex = Cut<std::uint16_t>(table, INDEX, 1);
        // The sheet gives the highest level index, not the count, so a MaxLevel of 9 means ten
        // levels, 0 to 9. One is added before the limit is applied, which is why CountOf is not
        // used here as it is for the styles.
        std::uint32_t levelCount = static_cast<std::uint8_t>(Cut<std::uint8_t>(table, MAX_LEVEL, 1) + 1);
        if (levelCount > SkillRow::kLevels) {
            REPORT_CHECK();
            levelCount = SkillRow::kLevels;
        }
        const std::uint32_t styleCount = CountOf<std::uint8_t>(table, MAX_STYLE_CODE, 1, SkillRow::kStyles, __FILE__, __LINE__);
        stock->strName.Assign(table.Cell(NAME, 1));
        stock->wDistance = Cut<std::uint16_t>(table, DISTANCE, 1);
        // On a wrong word dwType is not assigned and keeps the value the new record started with.
        if (const std::optional<std::uint16_t> type = m_TypeFlags.Find(table.Cell(TYPE_FLAG, 1))) {
            stock->dwType = *type;
        } else {
            System::DebugOutput(Util::Format("Wrong Type Flag : %s\n", table.Cell(TYPE_FLAG, 1)).c_str());
            Report(kLineTypeFlag);
        }
        // Stays 0 when the word is not known, so the mask below is then built for class number 0
        // and is not left empty.
        std::uint16_t classNumber = 0;
        if (const std::optional<std::uint16_t> found = m_Classes.Find(table.Cell(PC_CLASS_FLAG, 1))) {
            classNumber = *found;
        } else {
            System::DebugOutput(Util::Format("Wrong PC Class : %s\n", table.Cell(PC_CLASS_FLAG, 1)).c_str());
            Report(kLineClass);
        }
        stock->dwClassMask = SkillRow::ClassBit(classNumber);
        stock->dwTarget = TargetFlags(table.Cell(TARGET, 1));
        stock->wIconIndex = Cut<std::uint16_t>(table, ICON_INDEX, 1);
        stock->byIconX = Cut<std::uint8_t>(table, ICON_POS_X, 1);
        stock->byIconY = Cut<std::uint8_t>(table, ICON_POS_Y, 1);
        stock->byIconTab = Cut<std::uint8_t>(table, ICON_TAB_INDEX, 1);
        stock->strDescription.Assign(table.Cell(DESCRIPTION, 1));
        // One action type serves the whole skill: the ready phase, the charge phase and, further
        // down, the cast of each level. Combos do not use it; they read their own from column 1.
        const std::uint8_t skillAction = actionType(ACTION_TYPE, 1);
        stock->stReady.byActionType = skillAction;
        stock->stCharge.byActionType = skillAction;
        // ReadPhase counts rows from the style row it is given, so each call has to name the first
        // row of its phase.
        ReadPhase(table, READY_ACTION_STYLE, stock->stReady);
        ReadPhase(table, CHARGE_ACTION_STYLE, stock->stCharge);

        // The Combo section: all 150 rows, whatever the file holds.
        CheckRowTitles(table, kComboTitleRow, 0, kComboTitles);
        for (std::uint32_t n = 0; n < SkillRow::kCombos; ++n) {
            const std::uint32_t row = kFirstComboRow + n;
            // A wrong index that is still in range is reported and then obeyed: if row 35, place
            // 4, says 7, its values go to combo 7. When two rows name the same combo, the later
            // one overwrites the earlier.
            const std::uint8_t index = PlacedIndex(table, row, 0, n, "Wrong Combo Index : %d - %d\n", kLineComboIndex);
            if (index >= SkillRow::kCombos)
                continue;
            SkillCombo& combo = stock->aCombos[index];
            combo.stTiming.byActionType = actionType(row, 1);
            combo.stTiming.byActionStyle = Cut<std::uint8_t>(table, row, 2);
            combo.stTiming.dwActionIndex = Cut<std::uint32_t>(table, row, 3);
            combo.stTiming.dwTimeTick = Cut<std::uint32_t>(table, row, 4);
            combo.stTiming.wEffectId = Cut<std::uint16_t>(table, row, 5);
            combo.stTiming.wSceneId = Cut<std::uint16_t>(table, row, 6);
            combo.stTiming.dwEffectTime = Cut<std::uint16_t>(table, row, 7);
            combo.dwResultCode = Cut<std::uint32_t>(table, row, 8);
            // The seven arguments are signed and lie in columns 9 to 15, just before the result
            // columns 16 to 18.
            for (std::uint32_t a = 0; a < 7; ++a)
                combo.nArgs[a] = table.GetInt(row, 9 + a);
            combo.wResultEffectId = Cut<std::uint16_t>(table, row, 16);
            combo.wResultSceneId = Cut<std::uint16_t>(table, row, 17);
            combo.dwResultEffectTime = Cut<std::uint16_t>(table, row, 18);
        }

        // The StyleCode section.
        CheckRowTitles(table, kComboTitleRow, kStyleIndexColumn, kStyleTitles);
        // The list gets its size before the loop because styles are stored by index and not
        // appended.
        stock->vStyles.SetSize(styleCount);
        for (std::uint32_t n = 0; n < styleCount; ++n) {
            const std::uint32_t row = kFirstComboRow + n;
            // The message says "Item Index", but the index checked is the one in the
            // StyleCodeIndex column. A style word that is not known gives code 0 without a report
            // of its own.
            const std::uint8_t index =
                PlacedIndex(table, row, kStyleIndexColumn, n, "Wrong Item Index : %d - %d\n", kLineStyleIndex);
            if (index < SkillRow::kStyles)
                stock->vStyles[index] = static_cast<Framework::Article::IStyle::Code>(m_Styles.Find(table.Cell(row, kStyleIndexColumn + 1)).value_or(0));
        }

        // The Level section.
        CheckRowTitles(table, kLevelTitleRow, 0, kLevelTitles);
        // Sized first for the same reason as the styles: each level is placed by the index in its
        // block.
        stock->vLevels.SetSize(levelCount);
        for (std::uint32_t l = 0; l < levelCount; ++l) {
            // The block's position follows the loop and not the index read from it, so a wrong
            // index does not shift the blocks after it.
            const std::uint32_t b = kFirstLevelRow + kRowsPerLevel * l;
            const std::uint8_t index = PlacedIndex(table, b, 0, l, "Wrong Level Index : %d - %d\n", kLineLevelIndex);
            if (index >= SkillRow::kLevels)
                continue;
            SkillLevel& level = stock->vLevels[index];
            level.bySPCost = Cut<std::uint8_t>(table, b, 1);
            level.byPCLevel = Cut<std::uint8_t>(table, b, 2);
            // The count stands in the first row of the block, and the options follow from that
            // same row down.
            const std::uint32_t optionCount = CountOf<std::uint8_t>(table, b, 3, SkillRow::kOptions, __FILE__, __LINE__);
            level.vOptions.SetSize(optionCount);
            for (std::uint32_t j = 0; j < optionCount; ++j) {
                // Option j is stored in slot j, but its word and value come from row b + i, the
                // row its index cell names. In an ordered sheet the two agree: at level 1, whose
                // block starts at row 190, option 2 is read from row 192.
                const std::uint32_t i =
                    PlacedIndex(table, b + j, 4, j, "Wrong LevelCharge Option Index : %d - %d\n", kLineOptionIndex);
                const char* word = table.Cell(b + i, 5);
                const std::optional<std::uint16_t> code = options.Find(word);
                if (!code) {
                    System::DebugOutput(Util::Format("Wrong Option Code : %s\n", word).c_str());
                    Report(kLineOptionCode);
                }
                // An option whose word is not known keeps its slot, with code 0 and the value from
                // the sheet, so the later options do not move up.
                level.vOptions[j] = {code.value_or(0), table.GetInt(b + i, 6)};
            }
            const std::uint32_t requireCount = CountOf<std::uint8_t>(table, b, 7, SkillRow::kRequires, __FILE__, __LINE__);
            level.vRequires.SetSize(requireCount);
            for (std::uint32_t k = 0; k < requireCount; ++k) {
                // Works like the options, from columns 8 to 10: the index cell picks the row and
                // the loop picks the slot. The pair is the required skill's index and level.
                const std::uint32_t i = PlacedIndex(table, b + k, 8, k, "Wrong LevelCharge RequireSkill Index : %d - %d\n",
                                                    kLineRequireIndex);
                level.vRequires[k] = {Cut<std::uint16_t>(table, b + i, 9), Cut<std::uint8_t>(table, b + i, 10)};
            }
            level.dwCoolTick = Cut<std::uint32_t>(table, b, 12);
            // The whole timing is reset first, because the sheet gives only a cast tick for a
            // level. Action type and tick are set after that, and the other fields keep their
            // defaults.
            level.stCast = SkillRow::Timing();
            level.stCast.byActionType = skillAction;
            level.stCast.dwTimeTick = Cut<std::uint32_t>(table, b, 11);
            level.byStartCombo = Cut<std::uint8_t>(table, b, 13);
            level.byEndCombo = Cut<std::uint8_t>(table, b, 14);
            level.wHP = Cut<std::uint16_t>(table, b, 15);
            level.wMP = Cut<std::uint16_t>(table, b, 16);
            level.dwItemCode = Cut<std::uint32_t>(table, b, 17);
            level.byItemCount = Cut<std::uint8_t>(table, b, 18);
        }
        // The only insertion, made after all sections are read. Nothing above leaves this function
        // early, so a sheet with wrong titles or words is filed as well.
        skills.Insert(*stock);
    });
}

} // namespace Framework::Loader::Article
