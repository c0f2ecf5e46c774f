// The set's remaining share tables: item options, the item and shop sets, the socket stone, the
// shop; a quest with its dialogue; a status; the servant and a remote; the places of the two maps
// with their warps and a teleport; the level-difference colours and a sword's upgrade; a few
// skills of every class; and the AI tables of the monster and the servant. The texts they name go
// into text files of their own, listed in the text table's list.

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sampledata.h"
#include "sheet_grid.h"
#include "skill_sheet.h"

namespace SampleData {

namespace {

// The sets, the shop, the quest, the status, the remote, the teleport and the AI patterns.
constexpr std::uint16_t kSupplies = 1;      // item set and shop set: the potion and the arrows
constexpr std::uint16_t kShop = kShopIndex;
constexpr std::uint16_t kQuest = kQuestIndex;
constexpr std::uint16_t kStatus = 1;
constexpr std::uint16_t kRemote = 1;
constexpr std::uint16_t kTeleport = kTeleportIndex;
// The pattern a called servant runs (the servant handler's own number).
constexpr std::uint16_t kCallPattern = 1000;

// The text categories of the skill window's tabs (type NORMAL), by class: 3, 3, 4 and 4 tabs.
constexpr std::uint16_t kSkillTabCategory = 60;
const char* const kSkillTabs[] = {"Blade",  "Guard",  "Valour", "Bow",   "Trail",  "Wild",  "Fire",
                                  "Frost",  "Storm",  "Lore",   "Beast", "Spirit", "Bond",  "Craft"};
// The skills' chat lines in the same category, after the tabs: why a cast stopped (15 to 18), why
// a skill cannot be used (20 to 23), and the use, the learning and the level-up (24 to 26, each
// followed by the skill's name and "]"); the quick slot that could not be set or cleared (27, 28).
const std::pair<std::uint16_t, const char*> kSkillLines[] = {
    {15, "The skill was broken off."},      {16, "The skill was broken off."},   {17, "The skill was broken off."},
    {18, "The skill was broken off by a blow."},
    {20, "Not enough MP for the skill."},   {21, "Not enough HP for the skill."}, {22, "The skill needs an item you lack."},
    {23, "The skill does not suit what you hold."},
    {24, "You use ["},                      {25, "You have learnt ["},            {26, "Your skill grows: ["},
    {27, "The skill cannot go in that slot."}, {28, "That slot cannot be cleared."}};

std::string Rows(const std::vector<std::vector<std::string>>& rows) { return SheetWriter().Rows(rows).Text(); }

void AddItemTables(Files& files)
{
    // Two title rows, then level, id, option word, name, lowest and highest value.
    files["Data/share/Item/itemoption.csv"] = Rows({{"Level", "Id", "Option", "Name", "Min", "Max"},
                                                    {"", "", "", "", "", ""},
                                                    {"1", "11", "HP_MAX_ADD", "Vigour", "10", "20"},
                                                    {"1", "12", "STAT_STR_ADD", "Might", "1", "3"},
                                                    {"2", "21", "MP_MAX_ADD", "Insight", "10", "20"}});

    // One set a column: index, name, drop chance, token count, then five rows a token (item,
    // weight, three grade chances).
    SheetGrid sets(4 + 5 * 50, 2);
    sets.Set(0, 0, "Index").Set(1, 0, "Name").Set(2, 0, "Chance").Set(3, 0, "Count");
    sets.Set(0, 1, kSupplies).Set(1, 1, "Field supplies").Set(2, 1, 100000).Set(3, 1, 2);
    sets.Set(4, 1, kItemPotion).Set(5, 1, 70000).Set(9, 1, kItemArrows).Set(10, 1, 30000);
    files["Data/share/Item/itemset.csv"] = sets.Text();

    // Rows from 2: the stone, its description, then one column a type code; it goes into swords.
    constexpr std::uint32_t kSwordColumn = 2 + 1; // the second type code, SWORD
    SheetGrid sockets(3, 23);
    sockets.Set(0, 0, "Index").Set(0, 1, "Description").Set(1, 0, "").Set(1, 1, "");
    sockets.Set(2, 0, kItemStone).Set(2, 1, "Sharpens a sword").Set(2, kSwordColumn, 1);
    files["Data/share/Item/itemsocket.csv"] = sockets.Text();

    // One shop set a column: index, name, token count, then item and count: the shop's goods.
    SheetGrid shopSets(3 + 2 * 50, 2);
    shopSets.Set(0, 0, "Index").Set(1, 0, "Name").Set(2, 0, "Count");
    shopSets.Set(0, 1, kSupplies).Set(1, 1, "Field supplies").Set(2, 1, static_cast<long long>(std::size(kShopGoods)));
    for (std::uint32_t i = 0; i < std::size(kShopGoods); ++i)
        shopSets.Set(3 + 2 * i, 1, kShopGoods[i].item).Set(4 + 2 * i, 1, kShopGoods[i].stack);
    files["Data/share/Item/shopset.csv"] = shopSets.Text();

    // One shop a column: index, sell rate, highest sell price, tab count, then the tab: name, buy
    // rate, token count and the token (shop set, "ALL", value).
    SheetGrid shops(4 + 18, 2);
    shops.Set(0, 0, "Index").Set(1, 0, "SellRate").Set(2, 0, "MaxSellPrice").Set(3, 0, "Tabs");
    shops.Set(0, 1, kShop).Set(1, 1, kShopSellRate).Set(2, 1, kShopMostSellPrice).Set(3, 1, 1);
    shops.Set(4, 1, "Supplies").Set(5, 1, kShopBuyRate).Set(6, 1, 1).Set(7, 1, kSupplies).Set(8, 1, "ALL").Set(9, 1, 1);
    files["Data/share/Item/Shop.csv"] = shops.Text();

    // A sword's first two upgrade steps, each taking a temper stone.
    files["Data/share/Item/ItemUpgrade.csv"] =
        Rows({{"Class", "Step", "Material", "Value", "A", "B"},
              {"SWORD", "0", std::to_string(kItemTemperStone), std::to_string(kSwordUpgradeCost), "0", "0"},
              {"SWORD", "1", std::to_string(kItemTemperStone), std::to_string(2 * kSwordUpgradeCost), "0", "0"}});
}

void AddQuestTables(Files& files)
{
    const std::string quest = std::to_string(kQuest);
    const std::string group = std::to_string(kQuestGroup);
    // The title row (a title is its own group) names the quest window's entry; the quest, a step
    // of it, names its menu answer and its step (text 8), its journal while it runs (9) and what
    // the finished list tells of it (10). The title's name lies in the title's own text category.
    // The quest window's texts break their own lines.
    constexpr std::uint16_t kGroupName = 1, kTitle = 8, kJournal = 9, kFinished = 10;
    files["Data/share/Quest/questtable.csv"] = Rows({{"Index", "Group", "A", "B", "C"},
                                                    {group, group, std::to_string(kGroupName), "0", "0"},
                                                    {quest, group, std::to_string(kTitle), std::to_string(kJournal), std::to_string(kFinished)}});
    files["Data/share/Quest/QuestFileList.csv"] = Rows({{"Number", "File"}, {quest, "hogs.csv"}});
    // Each text: its message index, its text's code (the same) and the answers it links: the
    // offer links its two answers, the report its one.
    const auto text = [](std::uint16_t message, std::uint16_t first = 0, std::uint16_t second = 0) {
        return std::vector<std::string>{std::to_string(message), std::to_string(message), std::to_string(first),
                                        std::to_string(second), "0", "0", "0"};
    };
    files["Data/share/Quest/hogs.csv"] = Rows({{"QuestIndex", quest},
                                               {"Text", "Message", "Link1", "Link2", "Link3", "Link4", "Link5"},
                                               {"", "", "", "", "", "", ""},
                                               text(kQuestOffer, kQuestAccept, kQuestDecline),
                                               text(kQuestAccept),
                                               text(kQuestDecline),
                                               text(kQuestCountLine),
                                               text(kQuestWaiting),
                                               text(kQuestReport, kQuestReward),
                                               text(kQuestReward)});
    const std::string hogs = std::to_string(kQuestHogs);
    files["Data/string/quest.txt"] =
        StringCategory(kQuestGroup, {{kGroupName, "Greenfold's troubles"}}) +
        StringCategory(kQuest, {{kQuestOffer, "Bramble hogs trample the fields.\\Will you drive off " + hogs + " of them?"},
                                {kQuestAccept, "I will."},
                                {kQuestDecline, "Not now."},
                                {kQuestCountLine, "Bramble hogs driven off: <COUNT0> of " + hogs + "."},
                                {kQuestWaiting, "The hogs still trample my fields."},
                                {kQuestReport, "The fields are quiet again.\\Take this for your trouble."},
                                {kQuestReward, "Thank you."},
                                {kTitle, "Hogs in the fields"},
                                {kJournal, "Old Brannock of Greenfold asks you to\\drive the bramble hogs off his fields,\\"
                                           "then to come back to him.\\Hogs felled: <COUNT0> of " + hogs + "."},
                                {kFinished, "You drove the bramble hogs off Old\\Brannock's fields, and he paid you well."}});
}

void AddStatusTables(Files& files)
{
    files["Data/share/Skill/status.csv"] =
        Rows({{"Code", "Name", "Icon", "Count", "Option0", "Value0", "Option1", "Value1", "Option2", "Value2", "Show"},
              {std::to_string(kStatus), "Vigour", "1", "1", "HP_MAX_ADD", "20", "NONE", "0", "NONE", "0", "1"}});
    files["Data/share/Skill/statuseffect.csv"] = Rows({{"Code", "A", "B", "C", "D", "E", "F", "G", "H", "I"},
                                                       {std::to_string(kStatus), "1", "0", "0", "0", "0", "0", "0", "0", "0"}});
}

void AddCreatureTables(Files& files)
{
    // The servant: a tame hog on the monster's body, with its AI pattern.
    constexpr std::uint32_t kName = 1, kLevel = 4, kHp = 5, kWalk = 18, kRun = 19, kDescription = 22, kPattern = 24;
    SheetGrid servants = CreatureSheets::Vertical(CreatureSheets::kServantRows, {kServantIndex});
    servants.Set(kName, 1, "Tame Hog").Set(kLevel, 1, 1).Set(kHp, 1, 60).Set(kWalk, 1, "1.5").Set(kRun, 1, "3");
    servants.Set(kDescription, 1, kServantModel).Set(kPattern, 1, kServantPattern);
    files["Data/share/Creature/Servant.csv"] = servants.Text();
    files["Data/Property/" + SetName(kServantModel)] = "body monster.mesh monster.tpack\n";
    files["Data/share/Action/servant.csv"] = ActionFile("SERVANT", kServantIndex);
    files["Data/share/Action/list.csv"] += "servant.csv\n";

    // A remote: a trap of three charges that burns for 3 s within 6 cells.
    std::vector<std::string> titles(18, "Value");
    titles[0] = "Index";
    titles[4] = "Name";
    titles[9] = "MaxCharge";
    files["Data/share/Creature/remote.csv"] =
        Rows({titles, {std::to_string(kRemote), "1", "0", "0", "Ember Trap", "0", "0", "0", "0", "3", "0", "0", "0", "3000", "6",
                       "1", "500", "0"}});
}

void AddPlaces(Files& files)
{
    SheetWriter places;
    places.Row({"Index", "Name", "Map", "X", "Y", "Value"});
    for (const Place& place : kPlaces)
        places.Row({std::to_string(place.index), place.name, std::to_string(place.map), std::to_string(place.x),
                    std::to_string(place.y), "0"});
    files["Data/share/Arrange/Location.csv"] = places.Text();

    // Where the start map's NPC stands (its row of the NPC table, its facing in degrees, its
    // cell), for the map windows' markers.
    files[std::string("Data/share/") + kStartNpcLocations] =
        Rows({{"NPC", "Facing", "X", "Y"}, {std::to_string(kNpcIndex), "180", std::to_string(kNpcColumn), std::to_string(kNpcRow)}});

    // The warps: index, place, width, height and the warp it leads to.
    files["Data/share/Arrange/warp.csv"] =
        Rows({{"Index", "Location", "Width", "Height", "Value"}, {"1", "2", "2", "2", "2"}, {"2", "3", "2", "2", "1"}});

    // The teleports, the journey and the way back: index, title text, one destination (the place,
    // as destination and location, its line text, cost and level); each teleport's texts are a
    // category of their own.
    std::vector<std::vector<std::string>> teleports{{"Index", "Title", "Count", "Destination", "Location", "Text", "Cost", "Level"}};
    files["Data/string/teleport.txt"] = "";
    for (const auto& [index, destination] : {std::pair{kTeleport, kTeleportPlace}, std::pair{kReturnIndex, kReturnPlace}}) {
        const std::string place = std::to_string(destination);
        teleports.push_back({std::to_string(index), "1", "1", place, place, "2", std::to_string(kTeleportCost), "1"});
        files["Data/string/teleport.txt"] +=
            StringCategory(index, {{1, "Where shall I take you?"}, {2, "<MAPNAME> (level <LEVEL>, <COST> " + std::string(kMoneyName) + ")"}});
    }
    files["Data/share/Arrange/Teleport.csv"] = Rows(teleports);

    // The colours of a monster's level over the player's: grey below -5, white to 3, red above.
    files["Data/share/PC/LevelCap.csv"] = Rows({{"Index", "Low", "High", "Value", "Flag1", "Flag2", "Red", "Green", "Blue"},
                                                {"1", "-200", "-5", "0", "0", "0", "150", "150", "150"},
                                                {"2", "-5", "4", "0", "0", "0", "255", "255", "255"},
                                                {"3", "4", "200", "0", "0", "0", "255", "80", "64"}});
}

// The texts of the NPC's services (normal texts): its greeting, its jobs' names (category 200 by
// kind), the quest's notices (80), the teleport's refusals (90), the shop's, storage's and
// repair's lines (110) and the upgrade's (1001).
void AddServiceTexts(Files& files)
{
    // Taking an item out of the storage costs its fee, which the line names.
    const std::string takeOut = "Paid the fee of " + std::to_string(kStorageCostPerUnit) + " " + std::string(kMoneyName) + " a cell and took out: [";
    files["Data/string/services.txt"] =
        StringCategory(kNpcTextCategory, {{kNpcGreeting, "Welcome to Greenfold, wayfarer.\\What can I do for you?"}}) +
        StringCategory(kNpcTitleCategory, {{kNpcTitle, "Elder of Greenfold"}}) +
        StringCategory(200, {{kShopJob, "Trade"},
                             {kStorageJob, "Storage"},
                             {kRepairJob, "Repair"},
                             {4, "Travel"},
                             {kUpgradeJob, "Upgrade"},
                             {kTeleportJob, "Travel"}}) +
        StringCategory(80, {{1, "Quest given up."}, {2, "Quest taken."}, {3, "Quest done."}}) +
        StringCategory(90, {{3, "Not enough DIL for the journey."}, {4, "You may not travel there yet."}, {5, "The journey failed."}}) +
        StringCategory(110, {{10, "There is no room for it."},
                             {30, takeOut},
                             {31, "Put into the storage: ["},
                             {32, "The storage has no room there."},
                             {33, "Not enough DIL for the storage's fee."},
                             {34, "The storage refused."},
                             {35, "The storage does not hold that much."},
                             {36, "You do not carry that much."},
                             {67, "That cannot be repaired."},
                             {68, "There is nothing there to repair."},
                             {69, "That is not yours to repair."},
                             {70, "The repair failed."},
                             {71, "Repaired."},
                             {73, "Not enough DIL for the repair."},
                             {74, "Your gear is repaired."},
                             {75, "Everything is repaired."},
                             {76, "It is chosen already."},
                             {77, "It is not chosen."},
                             {78, "No more items can be chosen."},
                             {79, "It was not chosen."},
                             {87, "Not enough DIL."},
                             {88, "The dealer would not sell."}}) +
        StringCategory(1001, {{2, "Take it off first."},
                              {3, "Not enough DIL for the upgrade."},
                              {4, "That cannot be upgraded."},
                              {5, "Only weapons, armour and upgrade stones."},
                              {6, "The upgrade worked."},
                              {7, "The upgrade failed: both are lost."},
                              {8, "The upgrade failed: the stone is lost."},
                              {9, "The upgrade failed: the item is lost."},
                              {10, "The upgrade failed."},
                              {11, "The upgrade was refused: the stone does not upgrade the item there."},
                              {21, "That stone does not fit it."},
                              {22, "Choose the item first."}});
}

// One skill of a class: an attack of one combo step that costs MP, or a passive option.
struct Skill {
    const char* file;
    int index;
    const char* name;
    const char* pcClass;
    const char* description;
    const char* option; // a passive skill's option word; null for an attack
    int value;
};
constexpr Skill kSkills[] = {
    {"cleave.csv", 1, "Cleave", "SWD", "Strikes with the full edge of the blade.", nullptr, 0},
    {"ironskin.csv", 2, "Iron Skin", "SWD", "Hardens the body against blows.", "HP_MAX_ADD", 20},
    {"quickshot.csv", 3, "Quick Shot", "ARC", "Looses an arrow in a heartbeat.", nullptr, 0},
    {"keeneye.csv", 4, "Keen Eye", "ARC", "Sharpens the aim.", "STAT_DEX_ADD", 3},
    {"spark.csv", 5, "Spark", "SOR", "Throws a spark at the foe.", nullptr, 0},
    {"deepwell.csv", 6, "Deep Well", "SOR", "Widens the well of mana.", "MP_MAX_ADD", 20},
    {"goad.csv", 7, "Goad", "SUM", "Sends the companion at the foe.", nullptr, 0},
    {"bond.csv", 8, "Bond", "SUM", "Binds the companion closer.", "STAT_SPR_ADD", 3},
};
// Each class's attack skill comes first, as the class skills name it.
constexpr bool AttackSkillsFirst()
{
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        if (kSkills[2 * classId].index != kClassSkills[classId] || kSkills[2 * classId].option != nullptr)
            return false;
    }
    return true;
}
static_assert(AttackSkillsFirst());

void AddSkills(Files& files)
{
    // The files of each class in a column of their own (columns 3, 6, ... from row 2).
    constexpr std::uint32_t kListColumns = 3 + 3 * kClasses;
    SheetWriter list;
    list.Sparse(kListColumns, {{3, "SWD"}, {6, "ARC"}, {9, "SOR"}, {12, "SUM"}}).Sparse(kListColumns, {});
    for (std::uint32_t place = 0; place < 2; ++place) {
        std::vector<std::pair<std::uint32_t, std::string>> cells;
        for (std::uint32_t classId = 0; classId < kClasses; ++classId)
            cells.push_back({3 + 3 * classId, kSkills[2 * classId + place].file});
        list.Sparse(kListColumns, cells);
    }
    files["Data/share/Skill/SkillTable.csv"] = list.Text();

    for (std::uint32_t i = 0; i < std::size(kSkills); ++i) {
        const Skill& skill = kSkills[i];
        SkillSheet sheet;
        sheet.index = skill.index;
        sheet.name = skill.name;
        sheet.pcClass = skill.pcClass;
        SkillSheet::Level first;
        first.sp = 1;
        if (skill.option != nullptr) {
            sheet.type = "PASSIVE";
            sheet.target = "0";
            sheet.action = "PREPARE";
            first.options = {{skill.option, skill.value}};
        } else {
            // An attack skill is cast bare handed or with the set's swords, one or two.
            sheet.styles = {"BAREHANDS", "SWORD", "DUAL"};
            sheet.comboTicks = {600};
            first.cool = kSkillCoolTime;
            first.mp = kSkillMp;
        }
        // Each level costs a skill point; the second gives more of the option (an attack skill's
        // damage is the server's).
        SkillSheet::Level second = first;
        for (auto& [word, value] : second.options)
            value *= 2;
        sheet.levels = {SkillSheet::Level{}, first, second};
        static_assert(kSkillLevels == 2);
        // The icon, the one of the skill's index (the skill tree shows a skill by its index, the
        // quick slots and the cursor by its icon: the two agree), and its place on the class's
        // first tab.
        SheetGrid grid = sheet.Grid();
        grid.Set(SkillSheet::kDistanceRow, 1, skill.option != nullptr ? 0 : kSkillRange)
            .Set(SkillSheet::kIconIndexRow, 1, skill.index)
            .Set(SkillSheet::kIconXRow, 1, static_cast<long long>(i % 2))
            .Set(SkillSheet::kIconYRow, 1, 0)
            .Set(SkillSheet::kIconTabRow, 1, 1)
            .Set(SkillSheet::kDescriptionRow, 1, skill.description);
        files[std::string("Data/share/Skill/") + skill.file] = grid.Text();
    }

    std::vector<std::pair<std::uint16_t, std::string>> tabs;
    for (std::uint16_t code = 1; code <= std::size(kSkillTabs); ++code)
        tabs.push_back({code, kSkillTabs[code - 1]});
    for (const auto& [code, line] : kSkillLines)
        tabs.push_back({code, line});
    files["Data/string/skilltabs.txt"] = StringCategory(kSkillTabCategory, tabs);
}

void AddAI(Files& files)
{
    files["Data/share/AI/PatternInfo.csv"] = Rows({{"Id", "File"},
                                                   {std::to_string(kMonsterPattern), "hog.csv"},
                                                   {std::to_string(kServantPattern), "servant.csv"},
                                                   {std::to_string(kCallPattern), "call.csv"}});
    // The rules: on the event in the mood, the next mood and what to do.
    const std::vector<std::string> titles = {"Event", "Mood", "NextMood", "Action"};
    files["Data/share/AI/hog.csv"] = Rows({titles,
                                           {"SIGHT_IN", "REST", "REST", "EXPLORE"},
                                           {"UNDER_ATTACK", "REST", "ANNOYED", "MELEE_ATTACK"},
                                           {"UNDER_ATTACK", "ANNOYED", "RAGE", "MELEE_ATTACK"},
                                           {"PERSUIT_OUT", "ANNOYED", "REST", "COMEBACK"},
                                           {"PERSUIT_OUT", "RAGE", "REST", "COMEBACK"}});
    files["Data/share/AI/servant.csv"] = Rows({titles,
                                               {"MASTER_UNDER_ATTACK", "REST", "ANNOYED", "PERSUIT"},
                                               {"MELEE_ATTACK_IN", "ANNOYED", "ANNOYED", "MELEE_ATTACK"},
                                               {"MASTER_FOLLOW_RANGE", "REST", "REST", "COMEBACK"},
                                               {"MASTER_WARP_RANGE", "ANNOYED", "REST", "COMEBACK"}});
    files["Data/share/AI/call.csv"] = Rows({titles,
                                            {"UNDER_ATTACK", "REST", "REST", "COMEBACK"},
                                            {"COMPULSION_STOP", "ANNOYED", "REST", "COMEBACK"}});

    // The ranges and times of the monster and the servant by creature index: explore range,
    // sight, pursuit range (not below the sight), avoid range, rest, wander delay, stand and move
    // times, assist, follow and warp ranges; the other columns 0.
    constexpr std::uint32_t kInfoColumns = 40;
    std::vector<std::string> header(kInfoColumns, "Value");
    header[0] = "Id";
    SheetWriter info;
    info.Row(header);
    for (const auto& [index, ranges] : {std::pair{kMonsterIndex, std::vector<int>{6, 8, 12, 0, 3000, 5000, 2000, 3000, 6, 0, 0}},
                                        std::pair{kServantIndex, std::vector<int>{6, 8, 12, 0, 1000, 2000, 1000, 2000, 8, 3, 20}}}) {
        std::vector<std::string> row(kInfoColumns, "0");
        row[0] = std::to_string(index);
        for (std::size_t k = 0; k < ranges.size(); ++k)
            row[1 + k] = std::to_string(ranges[k]);
        info.Row(row);
    }
    files["Data/share/AI/Info.csv"] = info.Text();
    // The pursuit range shrinks by 1 cell every 3 s.
    files["Data/share/AI/AISetting.csv"] = Rows({{"Setting0", "Setting1", "ShrinkStep", "ShrinkInterval"}, {"0", "0", "1", "3000"}});
}

} // namespace

void AddShares(Files& files)
{
    AddItemTables(files);
    AddQuestTables(files);
    AddServiceTexts(files);
    AddStatusTables(files);
    AddCreatureTables(files);
    AddPlaces(files);
    AddSkills(files);
    AddAI(files);
    // The texts of the quest, the teleport and the skill window's tabs and lines.
    files["Data/string/list.txt"] += "QUEST,string/quest.txt\nTELEPORT,string/teleport.txt\nNORMAL,string/skilltabs.txt\n"
                                    "NORMAL,string/services.txt\n";
}

} // namespace SampleData
