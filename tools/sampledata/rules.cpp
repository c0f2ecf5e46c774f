// The set's rule tables of items and creatures: a few items for the bag, the one NPC and the one
// monster that stand near the start, with the model descriptions that name their meshes, and the
// action files that give the classes, the NPC and the monster the skeleton and its animations.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "sampledata.h"
#include "sheet_grid.h"

namespace SampleData {

namespace {

// The item table's price column.
constexpr std::uint32_t kPrice = 12;
// The item table's damage columns.
constexpr std::uint32_t kDamageMin = 61;
constexpr std::uint32_t kDamageMax = 62;

// The item table's row of the item: its kind and sub-kind, its cells, its stack and its price as
// the rules read them, and its damage (kItemKinds).
ItemRow RowOf(std::uint16_t index)
{
    const ItemKind& kind = *FindItemKind(index);
    ItemRow row(index, kind.kind, kind.sub);
    row.Size(kind.across, kind.down);
    if (kind.mostStack != 0)
        row.Stacks(kind.mostStack);
    if (kind.price != 0)
        row.Set(kPrice, static_cast<int>(kind.price));
    if (kind.damageMax != 0)
        row.Set(kDamageMin, kind.damageMin).Set(kDamageMax, kind.damageMax);
    return row;
}

// The type code of the item's row: its template's key.
std::uint16_t TypeOf(std::uint16_t index)
{
    const ItemKind& kind = *FindItemKind(index);
    return static_cast<std::uint16_t>(kind.kind << 8 | kind.sub);
}
// The item table's upgrade step an item stands at and its flag that it may be upgraded.
constexpr std::uint32_t kUpgradeStep = 60;
constexpr std::uint32_t kUpgradable = 74;
// The text categories of the descriptions: the templates and the title's words with the item
// lines of the chat (normal texts), the option lines (common texts).
constexpr std::uint16_t kTemplateCategory = 20;
constexpr std::uint16_t kTitleCategory = 110;
constexpr std::uint16_t kOptionCategory = 200;

// The NPC sheet's rows: index, name, body description, text, greeting, job count, then two a job
// (kind, value).
constexpr std::uint32_t kNpcJobsAt = 6;
constexpr std::uint32_t kNpcRows = kNpcJobsAt + 2 * std::size(kNpcJobs);
// The monster sheet's rows of name, level, maximum HP and model description.
constexpr std::uint32_t kMonsterName = 1;
constexpr std::uint32_t kMonsterLevel = 4;
constexpr std::uint32_t kMonsterHp = 5;
constexpr std::uint32_t kMonsterDescription = 22;
constexpr std::uint32_t kMonsterPatternRow = 28;
// The last row: the body's radius in cells, which a blow at it reaches across.
constexpr std::uint32_t kMonsterRadius = CreatureSheets::kMonsterRows - 1;

} // namespace

std::string ActionFile(const char* creature, std::uint16_t index)
{
    constexpr std::uint32_t kEntryColumns = 15;
    SheetWriter sheet;
    sheet.Row({"Creature", creature}).Row({"Index", std::to_string(index)}).Row({"Name", kSkeleton});
    sheet.Row(std::vector<std::string>(kEntryColumns, "Title")).Row(std::vector<std::string>(kEntryColumns, "Title"));
    // Standing, walking (MOVE 0) and running (MOVE 1) in the game, in no style (variant 0) and in
    // every style the set's weapons give (kWornStyles); the character screens play STAND 2 for the
    // stand and STAND 3 for the special stand.
    const auto motion = [&sheet](const std::string& variant, const char* type, const char* sub, const char* file) {
        // The variant, the type, the sub-index, the animation, and the action's speed factor 1 in column 6.
        sheet.Row({variant, type, sub, file, "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0"});
    };
    motion("0", "STAND", "0", kStandAnimation);
    motion("0", "MOVE", "0", kWalkAnimation);
    motion("0", "MOVE", "1", kRunAnimation);
    motion("0", "STAND", "2", kStandAnimation);
    motion("0", "STAND", "3", kSpecialAnimation);
    for (const std::uint8_t style : kWornStyles) {
        motion(std::to_string(style), "STAND", "0", kStandAnimation);
        motion(std::to_string(style), "MOVE", "0", kWalkAnimation);
        motion(std::to_string(style), "MOVE", "1", kRunAnimation);
    }
    // The fight, in no style and in every worn style: the blows of a combo (ATTACK by the step;
    // their time in column 6 in seconds, the part of it after which the blow lands in column 9, the
    // part after which the next blow may cut it in column 11), a hit (DEFEAT by the kind of push),
    // the death, the return to life, and a skill's cast (SKILL 10000) and act (SKILL 0).
    constexpr int kComboSteps = 5;
    constexpr int kPushKinds = 4;
    std::vector<std::string> fightVariants{"0"};
    for (const std::uint8_t style : kWornStyles)
        fightVariants.push_back(std::to_string(style));
    for (const std::string& variant : fightVariants) {
        const auto row = [&sheet, &variant](const char* type, int sub, const char* file, const char* time, const char* lands,
                                            const char* cut) {
            sheet.Row({variant, type, std::to_string(sub), file, "0", "0", time, "0", "0", lands, "0", cut, "0", "0", "0"});
        };
        for (int step = 0; step < kComboSteps; ++step)
            row("ATTACK", step, kAttackAnimation, "0.8", "0.5", "0.75");
        for (int push = 0; push < kPushKinds; ++push)
            row("DEFEAT", push, kHitAnimation, "0.3", "0", "0");
        row("DEAD", 0, kDeathAnimation, "1.5", "0", "0");
        row("REVIVE", 0, kStandAnimation, "1", "0", "0");
        row("SKILL", 0, kAttackAnimation, "0.8", "0.5", "0");
        row("SKILL", 10000, kSpecialAnimation, "0.6", "0", "0");
    }
    return sheet.Text();
}

void AddRules(Files& files)
{
    // The sword may be used by every class and lists them; the other items leave the list out (a
    // class mask of all ones).
    const std::string everyClass(32, '1');
    SheetWriter items;
    items.Row(ItemRow::Titles());
    // The plain sword may be upgraded (step 0) to the fine one (step 1).
    items.Row(RowOf(kItemSword)
                  .Set(1, "Plain Sword")
                  .Set(kUpgradable, 1)
                  .Cells());
    items.Row(RowOf(kItemFineSword)
                  .Set(1, "Fine Sword")
                  .Set(kUpgradeStep, 1)
                  .Cells());
    items.Row(RowOf(kItemArrows).Set(1, "Reed Arrows").Set(7, everyClass).Cells());
    items.Row(RowOf(kItemPotion).Set(1, "Mint Tonic").Set(7, everyClass).Cells());
    items.Row(RowOf(kItemStone).Set(1, "Whetstone").Set(7, everyClass).Cells());
    items.Row(RowOf(kItemTemperStone)
                  .Set(1, "Temper Stone")
                  .Set(7, everyClass)
                  .Cells());
    items.Row(RowOf(kItemCoat).Set(1, "Russet Coat").Set(7, everyClass).Cells());
    files["Data/share/Item/item.csv"] = items.Text();

    // An item's tool-tip is the template of its type (normal texts, category 20, by type code)
    // filled with its lines: the title, then the lines its row gives, each ending in a break, and
    // the kind's own words last.
    const std::string lines = "<DOUBLEHAND><MINMAXDAM><MINMAXMAGICDAM><MINMAXDEFENCE><ATTACKSPEED><BLOCKINGRATE><ENDUARANCE>"
                              "<REQLV><REQSTR><REQDEX><REQSPR><PCCLASS><OPTION><SELLVALUE><BUYVALUE>";
    const auto kindLine = [](const char* kind) { return std::string("<color=b8c0d0>") + kind + "</color>\\"; };
    files[std::string("Data/") + kItemTemplatesFile] =
        StringCategory(kTemplateCategory, {{TypeOf(kItemStone), "<NAME>\\" + kindLine("Socket stone") + lines + "<SOCKETDESC>"},
                                           {TypeOf(kItemTemperStone), "<NAME>\\" + kindLine("Upgrade stone") + lines + "Tempers a blade."},
                                           {TypeOf(kItemPotion), "<NAME>\\" + kindLine("Tonic") + lines + "Drunk in one draught."},
                                           {TypeOf(kItemSword), "<NAME>\\" + kindLine("Sword") + lines + "A straight blade of iron."},
                                           {TypeOf(kItemArrows), "<NAME>\\" + kindLine("Arrows") + lines + "Shot from a bow."},
                                           {TypeOf(kItemCoat), "<NAME>\\" + kindLine("Coat") + lines + "Worn over the body."}}) +
        StringCategory(kTitleCategory, {{6, " picked up."},
                                        {7, "That is not yours to pick up."},
                                        {8, "That is too far away."},
                                        {9, "The bag has no room for it."},
                                        {10, "It cannot be picked up now."},
                                        {12, "Dropped ["},
                                        {13, "It cannot be dropped here."},
                                        {14, "There is nothing to drop."},
                                        {15, "Picked up ["},
                                        {16, "That " + std::string(kMoneyName) + " is not yours."},
                                        {17, "That " + std::string(kMoneyName) + " is too far away."},
                                        {18, "The purse cannot hold more."},
                                        {20, "Dropped ["},
                                        {21, "You do not have that much " + std::string(kMoneyName) + "."},
                                        {22, "An item was put in your bag."},
                                        {23, "An item was taken from your bag."},
                                        {24, "You received " + std::string(kMoneyName) + "."},
                                        {25, "You paid " + std::string(kMoneyName) + "."},
                                        {26, "It cannot be worn there."},
                                        {49, "Fine "},
                                        {50, "Rare "},
                                        {51, "Epic "},
                                        {52, "Can be repaired"}});
    files[std::string("Data/") + kItemLinesFile] =
        StringCategory(0, {{100, "Classes"},
                           {101, "Defence <MIN> - <MAX>"},
                           {102, "Damage <MIN> - <MAX>"},
                           {103, "Magic damage <MIN> - <MAX>"},
                           {104, "Attack speed <VALUE>"},
                           {105, "Blocking <VALUE>"},
                           {106, "Strength <VALUE> needed"},
                           {107, "Dexterity <VALUE> needed"},
                           {108, "Spirit <VALUE> needed"},
                           {109, "Needs <VALUE>"},
                           {110, "Sells for <VALUE> " + std::string(kMoneyName)},
                           {111, "Costs <VALUE> " + std::string(kMoneyName)},
                           {112, "HP cost <VALUE>"},
                           {113, "MP cost <VALUE>"},
                           {114, "Cool-down in seconds<VALUE>"},
                           {116, "Needs the skills "},
                           {117, "Next: <VALUE>"},
                           {118, "Needs character <VALUE>"},
                           {119, "Value <VALUE>"},
                           {120, "One hand"},
                           {121, "Two hands"}}) +
        StringCategory(kOptionCategory, {{1, "Strength +<VALUE>"}, {8, "Most HP +<VALUE>"}, {16, "Most MP +<VALUE>"}});

    // The NPC's body description names the body meshes of the whole figure.
    SheetGrid npcs = CreatureSheets::Vertical(kNpcRows, {kNpcIndex});
    npcs.Set(1, 1, "Old Brannock").Set(2, 1, kNpcModel).Set(3, 1, static_cast<long long>(kNpcTitle));
    npcs.Set(4, 1, static_cast<long long>(kNpcTextCategory) << 16 | kNpcGreeting).Set(5, 1, static_cast<long long>(std::size(kNpcJobs)));
    for (std::uint32_t i = 0; i < std::size(kNpcJobs); ++i)
        npcs.Set(kNpcJobsAt + 2 * i, 1, kNpcJobs[i].kind).Set(kNpcJobsAt + 2 * i + 1, 1, kNpcJobs[i].value);
    files["Data/share/Creature/npc.csv"] = npcs.Text();
    files["Data/Property/" + SetName(kNpcModel)] = "body npc.mesh npc.tpack\n";

    SheetGrid monsters = CreatureSheets::Vertical(CreatureSheets::kMonsterRows, {kMonsterIndex});
    monsters.Set(kMonsterName, 1, "Bramble Hog").Set(kMonsterLevel, 1, 1).Set(kMonsterHp, 1, kMonsterHitPoints);
    monsters.Set(kMonsterDescription, 1, kMonsterModel).Set(kMonsterPatternRow, 1, kMonsterPattern).Set(kMonsterRadius, 1, "1.3");
    files["Data/share/Creature/monster.csv"] = monsters.Text();
    files["Data/Property/" + SetName(kMonsterModel)] = "body monster.mesh monster.tpack\n";

    // The action files of the classes, the NPC and the monster, and their list.
    std::string list;
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        const std::string name = "pc" + std::to_string(classId) + ".csv";
        files["Data/share/Action/" + name] = ActionFile("PC", classId);
        list += name + "\n";
    }
    files["Data/share/Action/npc.csv"] = ActionFile("NPC", kNpcIndex);
    files["Data/share/Action/monster.csv"] = ActionFile("MONSTER", kMonsterIndex);
    files["Data/share/Action/list.csv"] = list + "npc.csv\nmonster.csv\n";
}

} // namespace SampleData
