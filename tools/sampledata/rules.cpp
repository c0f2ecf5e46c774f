// The set's rule tables of items and creatures: a few items for the bag, the one NPC and the one
// monster that stand near the start, with the model descriptions that name their meshes, and the
// action files that give the classes, the NPC and the monster the skeleton and its animations.

#include <string>
#include <tuple>
#include <vector>

#include "sampledata.h"
#include "sheet_grid.h"

namespace SampleData {

namespace {

// The item table's kinds: (kind, sub-kind) of column 3 and 4.
constexpr int kWeapon = 4;
constexpr int kSword = 1;
constexpr int kArrows = 15;
constexpr int kUsable = 3;
constexpr int kPotion = 1;
constexpr int kGem = 1;
constexpr int kStone = 0;

// The NPC sheet's rows: index, name, body description, text, value, job count.
constexpr std::uint32_t kNpcRows = 6;
// The monster sheet's rows of name, level, maximum HP and model description.
constexpr std::uint32_t kMonsterName = 1;
constexpr std::uint32_t kMonsterLevel = 4;
constexpr std::uint32_t kMonsterHp = 5;
constexpr std::uint32_t kMonsterDescription = 22;
constexpr std::uint32_t kMonsterPatternRow = 28;

} // namespace

std::string ActionFile(const char* creature, std::uint16_t index)
{
    constexpr std::uint32_t kEntryColumns = 15;
    SheetWriter sheet;
    sheet.Row({"Creature", creature}).Row({"Index", std::to_string(index)}).Row({"Name", kSkeleton});
    sheet.Row(std::vector<std::string>(kEntryColumns, "Title")).Row(std::vector<std::string>(kEntryColumns, "Title"));
    // Standing, walking (MOVE 0) and running (MOVE 1) in the game, in no style (variant 0) and bare
    // handed (variant 1, the style of a character without a weapon); the character screens play
    // STAND 2 for the stand and STAND 3 for the special stand.
    for (const auto& [variant, type, sub, file] :
         {std::tuple{"0", "STAND", "0", kStandAnimation}, std::tuple{"0", "MOVE", "0", kWalkAnimation},
          std::tuple{"0", "MOVE", "1", kRunAnimation}, std::tuple{"0", "STAND", "2", kStandAnimation},
          std::tuple{"0", "STAND", "3", kSpecialAnimation}, std::tuple{"1", "STAND", "0", kStandAnimation},
          std::tuple{"1", "MOVE", "0", kWalkAnimation}, std::tuple{"1", "MOVE", "1", kRunAnimation}}) {
        // The variant, the type, the sub-index, the animation, and the action's speed factor 1 in column 6.
        sheet.Row({variant, type, sub, file, "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0"});
    }
    return sheet.Text();
}

void AddRules(Files& files)
{
    SheetWriter items;
    items.Row(ItemRow::Titles());
    items.Row(ItemRow(kItemSword, kWeapon, kSword).Set(1, "Plain Sword").Size(1, 3).Cells());
    items.Row(ItemRow(kItemArrows, kWeapon, kArrows).Set(1, "Reed Arrows").Stacks(100).Cells());
    items.Row(ItemRow(kItemPotion, kUsable, kPotion).Set(1, "Mint Tonic").Stacks(20).Cells());
    items.Row(ItemRow(kItemStone, kGem, kStone).Set(1, "Whetstone").Stacks(10).Cells());
    files["Data/share/Item/item.csv"] = items.Text();

    // The NPC's body description names the body meshes of the whole figure.
    SheetGrid npcs = CreatureSheets::Vertical(kNpcRows, {kNpcIndex});
    npcs.Set(1, 1, "Old Brannock").Set(2, 1, kNpcModel).Set(3, 1, "Welcome to Greenfold.");
    files["Data/share/Creature/npc.csv"] = npcs.Text();
    files["Data/Property/" + SetName(kNpcModel)] = "body npc.mesh npc.tpack\n";

    SheetGrid monsters = CreatureSheets::Vertical(CreatureSheets::kMonsterRows, {kMonsterIndex});
    monsters.Set(kMonsterName, 1, "Bramble Hog").Set(kMonsterLevel, 1, 1).Set(kMonsterHp, 1, kMonsterHitPoints);
    monsters.Set(kMonsterDescription, 1, kMonsterModel).Set(kMonsterPatternRow, 1, kMonsterPattern);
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
