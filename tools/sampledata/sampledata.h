#pragma once
// The sample data set: an installation of the client's own small data, made from nothing but the
// project's writers and texts, enough for the road from the start menu into the game. The build
// runs the generator (talmire-sampledata) into a staging root and the installation copies it; the
// road test lays out the same set for its scripted servers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Writers {
struct MeshPart;
}

namespace SampleData {

// The ports the server lists name on 127.0.0.1 (the demo rewrites them with the ones it binds).
struct Ports {
    std::uint16_t login = 47611;
    std::uint16_t game = 47612;
};

// The server group offered on the login window, its name and the list group it names; the game
// server's channel.
// The name of the money wherever a player reads it, as the game's own lines name it.
inline constexpr const char* kMoneyName = "DIL";
inline constexpr std::uint8_t kGroup = 1;
inline constexpr const char* kGroupName = "Homestead";
inline constexpr std::uint8_t kListGroup = 1;
inline constexpr std::uint8_t kChannel = 3;
// The classes of the class table, and their names.
inline constexpr std::uint8_t kClasses = 4;
inline constexpr const char* kClassNames[kClasses] = {"Warden", "Ranger", "Mystic", "Tinker"};
// A class's base values in the class table: its HP and MP before level and stats, and the four
// stats a character of the class starts with (the demo's characters are made with them).
struct ClassBase {
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::uint16_t str = 0;
    std::uint16_t dex = 0;
    std::uint16_t con = 0;
    std::uint16_t spr = 0;
};
inline constexpr ClassBase kClassBases[kClasses] = {
    {80, 20, 14, 10, 12, 6}, {64, 30, 10, 14, 10, 8}, {50, 60, 6, 8, 8, 16}, {60, 40, 8, 12, 10, 12}};
// A class's growth in the class table: HP and MP a level, HP a point of constitution, MP a point
// of spirit, HP and MP recovered a second, and melee damage a point of strength and a level
// (every class strikes a new character's blow of about 8 bare handed).
struct ClassGrowth {
    float hpPerLevel = 0.0f;
    float mpPerLevel = 0.0f;
    float hpPerCon = 0.0f;
    float mpPerSpr = 0.0f;
    float hpPerSecond = 0.0f;
    float mpPerSecond = 0.0f;
    float meleePerStr = 0.0f;
    float meleePerLevel = 0.0f;
};
inline constexpr ClassGrowth kClassGrowths[kClasses] = {{12, 2, 3, 1, 1, 0.3f, 0.8f, 1.5f},
                                                        {9, 4, 2.5f, 1.5f, 0.8f, 0.5f, 0.6f, 2},
                                                        {6, 8, 2, 3, 0.6f, 1, 1, 2},
                                                        {8, 6, 2.5f, 2, 0.7f, 0.8f, 0.75f, 2}};
// A character's HP and MP maxima and their recovery a second, as the client reckons them from its
// class, level, constitution and spirit (items, skills and buffs aside).
struct ClassPoints {
    std::int32_t maxHp = 0;
    std::int32_t maxMp = 0;
    float hpPerSecond = 0.0f;
    float mpPerSecond = 0.0f;
};
constexpr ClassPoints ClassPointsAt(std::uint8_t classId, std::uint16_t level, std::uint16_t con, std::uint16_t spr)
{
    if (classId >= kClasses)
        return {};
    // The growth counts in whole hundredths.
    const auto hundredths = [](float k) { return static_cast<std::int32_t>(k * 100.0f); };
    const ClassBase& base = kClassBases[classId];
    const ClassGrowth& growth = kClassGrowths[classId];
    return {base.hp + level * hundredths(growth.hpPerLevel) / 100 + con * hundredths(growth.hpPerCon) / 100,
            base.mp + level * hundredths(growth.mpPerLevel) / 100 + spr * hundredths(growth.mpPerSpr) / 100,
            static_cast<float>(hundredths(growth.hpPerSecond)) * 0.01f, static_cast<float>(hundredths(growth.mpPerSecond)) * 0.01f};
}
// The level table: the experience that passes each of the levels 1 to kLevelRows (spent as the
// level passes); 0 for a level the table lacks. And the stat points each level passed gives (a
// game constant).
inline constexpr std::uint16_t kLevelRows = 9;
constexpr std::uint32_t LevelExp(std::uint16_t level) { return level >= 1 && level <= kLevelRows ? 300u * level : 0u; }
inline constexpr std::uint16_t kStatPointsPerLevel = 5;
// The map the game starts on; the second map, which the NPC's journey leads to; and the character
// screens' stage: the second map's ground under a camera of its own.
inline constexpr std::uint16_t kStartMap = 1;
inline constexpr const char* kStartMapFile = "greenfold.map";
inline constexpr const char* kStartMapName = "Greenfold";
// The start map is a whole map: the map windows show 512 units of a map, one a pixel.
inline constexpr std::uint32_t kStartMapSize = 512;
inline constexpr std::uint16_t kStageMap = 100;
inline constexpr const char* kStageMapFile = "stage.map";
inline constexpr const char* kStageMapName = "Stagefield";
inline constexpr std::uint32_t kStageMapSize = 16;
inline constexpr std::uint16_t kScreensMap = 101;
// The start map's two places, which the creation's start place window offers.
inline constexpr const char* kStartPlaceNames[2] = {"Greenfold Square", "Greenfold Gate"};
// The cell every character starts on (column, row), which the demo's character info gives: in the
// middle of the start map, so that the map spreads all round the minimap.
inline constexpr std::uint16_t kStartColumn = 250;
inline constexpr std::uint16_t kStartRow = 260;
// The cells the NPC and the monster stand on, a few from the start: the monster ahead of the
// player, on the side away from the camera that stands behind it, so that it is seen whole.
inline constexpr std::uint16_t kNpcColumn = kStartColumn + 3, kNpcRow = kStartRow;
inline constexpr std::uint16_t kMonsterColumn = kStartColumn + 1, kMonsterRow = kStartRow - 5;
// Where the start map's NPCs stand, which the map windows mark: a file of the shared data folder
// that the start map's row of the map list names.
inline constexpr const char* kStartNpcLocations = "Arrange/npc_greenfold.csv";
// The map markers, pictures of the image "mainbar_minimap": an NPC's from 120 on by its kind (0 to
// 5), a creature's from 130 on (a monster, another player), a party member's and its edge
// indicator's; and the size of a marker.
inline constexpr int kNpcMarkers = 120;
inline constexpr std::uint32_t kNpcMarkerKinds = 6;
inline constexpr int kCreatureMarkers = 130;
inline constexpr int kPartyMarker = 140;
inline constexpr int kPartyIndicator = 141;
inline constexpr std::uint32_t kMapMarkerSize = 10;
// The colours of an NPC's marker (a gold disc) and of the player's own arrow (white): an NPC who
// stands by the player, his marker on the arrow, reads apart from it.
inline constexpr std::uint32_t kNpcMarkerColor = 0xFFFFC830u;
inline constexpr std::uint32_t kPlayerArrowColor = 0xFFF8F8F8u;
// A rectangle of a map's cells, both corners inside.
struct CellBlock {
    std::uint32_t firstColumn, firstRow, lastColumn, lastRow;
};
// The start map's obstacles, well away from the start so that the ground around it is open: a
// rock of 4 x 4 cells and a fence along one column.
inline constexpr CellBlock kStartRock{280, 276, 283, 279};
inline constexpr CellBlock kStartFence{264, 270, 264, 284};
// The workshop's dirt path and its patch of custom tiles (laid two by two cells).
inline constexpr CellBlock kWorkshopPath{0, 21, 31, 22};
inline constexpr std::uint32_t kWorkshopPathLayer = 2;
inline constexpr CellBlock kWorkshopFlowers{3, 24, 8, 29};
// The side files of a map: the placed objects, the placed effects, the keep-out grid the path
// finder walks on and the light key frames, each in the map folder under the map file's base name
// with its own ending; the pre-load list, in the pre-load folder, under the same base name.
inline constexpr const char* kObjectsEnding = ".mol";
inline constexpr const char* kEffectsEnding = ".mel";
inline constexpr const char* kKeepoutEnding = ".mal";
inline constexpr const char* kLightEnding = ".light";
inline constexpr const char* kPreloadEnding = ".pre";
// The length of a map's day in minutes, over which its light key frames turn.
inline constexpr std::uint32_t kDayMinutes = 30;
// The environment map of every map (a cube map in the texture folder), and how far the view
// reaches (beyond the fog's far end).
inline constexpr const char* kSkyCube = "skycube.dds";
inline constexpr std::uint32_t kFarPlane = 200;
// The keep-out byte of a cell nobody may enter.
inline constexpr std::uint8_t kBlockedCell = 1;
// The map the map editor's workshop description opens (loose in Data/Map/, as are the files
// saved beside it), and the description under Script\MapDescription\.
inline constexpr const char* kWorkshopBaseName = "workshop";
inline constexpr const char* kWorkshopMapFile = "workshop.map";
inline constexpr std::uint32_t kWorkshopMapSize = 32;
inline constexpr const char* kWorkshopDescription = "workshop.txt";
// What the workshop shows: a hill and a pond (a rise, negative for the pond, of the height at the
// middle (x, z) fading out at the radius), the pond's water (its description and its surface's
// height), a dirt path of the second ground layer across the rows, a patch of custom tiles, the
// objects placed on it and the cells kept out, a layer of its own: the pond's deepest cells.
struct WorkshopFeature {
    float x, z, radius, height;
};
inline constexpr WorkshopFeature kWorkshopHill{23.0f, 11.0f, 6.0f, 3.5f};
inline constexpr WorkshopFeature kWorkshopPond{9.0f, 11.0f, 4.5f, -1.5f};
inline constexpr const char* kWorkshopWater = "Effect\\Water\\lake.txt";
inline constexpr float kWorkshopWaterHeight = -0.3f;
inline constexpr const char* kWorkshopFlowerTile = "s_flowers.dds";
struct WorkshopObject {
    const char* name;  // below the placed objects' folder
    float x, z, turns;
};
inline constexpr WorkshopObject kWorkshopObjects[] = {{"Props\\barrel.txt", 14.5f, 15.5f, 0.0f},
                                                      {"Props\\barrel.txt", 16.5f, 14.5f, 0.2f},
                                                      {"Props\\post.txt", 18.5f, 17.5f, 0.0f},
                                                      {"Props\\post.txt", 12.5f, 17.5f, 0.0f}};
// The kept-out cells: columns and rows from first to last (both kept out).
struct WorkshopCells {
    std::uint32_t firstColumn, firstRow, lastColumn, lastRow;
    constexpr std::size_t Count() const { return std::size_t{lastColumn - firstColumn + 1} * (lastRow - firstRow + 1); }
};
inline constexpr WorkshopCells kWorkshopKeptOut{8, 10, 10, 12};
// The map-list row of no map.
inline constexpr std::uint16_t kNoMap = 65535;
inline constexpr const char* kVersion = "1.0.0";
// The background sounds of the login screen, the stage map and the start map (Data/Sound/).
inline constexpr const char* kLoginSound = "login.wav";
inline constexpr const char* kStageSound = "stage.wav";
inline constexpr const char* kStartSound = "greenfold.wav";

// The weapon styles the set's weapons give the character (the style codes of the style article):
// bare handed, one sword, and a sword in each hand. Every one has its actions in the action files.
inline constexpr std::uint8_t kWornStyles[] = {1, 3, 10};

// The items of the item table: a sword, arrows, a potion and a coat.
inline constexpr std::uint16_t kItemSword = 101;
inline constexpr std::uint16_t kItemArrows = 105;
inline constexpr std::uint16_t kItemPotion = 201;
// The whetstone: set into a sword's socket.
inline constexpr std::uint16_t kItemStone = 301;
// The temper stone, the material of a sword's upgrade, and the sword it makes of the plain one.
inline constexpr std::uint16_t kItemTemperStone = 302;
inline constexpr std::uint16_t kItemFineSword = 102;
// The coat: worn, it dresses the figure in its own colour.
inline constexpr std::uint16_t kItemCoat = 401;
inline constexpr int kCoatCellsAcross = 2;
inline constexpr int kCoatCellsDown = 2;
// The item table's prices (of a whole stack for the items that stack) and largest stacks.
inline constexpr std::uint32_t kSwordPrice = 120;
inline constexpr std::uint32_t kPotionPrice = 100;
inline constexpr std::uint8_t kPotionStack = 20;
inline constexpr std::uint32_t kTemperStonePrice = 40;
inline constexpr std::uint8_t kTemperStoneStack = 10;
// The plain sword's upgrade: its cost in money (it takes one temper stone).
inline constexpr std::uint32_t kSwordUpgradeCost = 100;
// The sword's cells in the bag, across and down (every other item takes one cell).
inline constexpr int kSwordCellsAcross = 1;
inline constexpr int kSwordCellsDown = 3;
// What the rules read of an item's row: its kind (column 3) and sub-kind (column 4), whose type
// code is kind × 256 + sub-kind, its cells across and down, its largest stack (0 for an item
// that does not stack), its price (of a whole stack) and its least and most damage.
struct ItemKind {
    std::uint16_t index = 0;
    int kind = 0;
    int sub = 0;
    int across = 1;
    int down = 1;
    int mostStack = 0;
    std::uint32_t price = 0;
    int damageMin = 0;
    int damageMax = 0;
};
// The swords and the arrows are weapons (kind 4), the arrows ammunition (type 1039); the potion
// is used up a draught at a time (type 1) and may be worn on the belt; the whetstone is a socket
// stone (type 256), the temper stone an upgrade stone (type 257), the coat a coat (type 1281).
inline constexpr ItemKind kItemKinds[] = {{kItemSword, 4, 1, kSwordCellsAcross, kSwordCellsDown, 0, kSwordPrice, 4, 7},
                                          {kItemFineSword, 4, 1, kSwordCellsAcross, kSwordCellsDown, 0, 2 * kSwordPrice, 6, 10},
                                          {kItemArrows, 4, 15, 1, 1, 100, 0, 0, 0},
                                          {kItemPotion, 0, 1, 1, 1, kPotionStack, kPotionPrice, 0, 0},
                                          {kItemStone, 1, 0, 1, 1, 10, 0, 0, 0},
                                          {kItemTemperStone, 1, 1, 1, 1, kTemperStoneStack, kTemperStonePrice, 0, 0},
                                          {kItemCoat, 5, 1, kCoatCellsAcross, kCoatCellsDown, 0, 0, 0, 0}};
// The row of the item index in kItemKinds; null for an index the set does not have.
inline constexpr const ItemKind* FindItemKind(std::uint16_t index)
{
    for (const ItemKind& kind : kItemKinds) {
        if (kind.index == index)
            return &kind;
    }
    return nullptr;
}
// The text files of the items' descriptions: the templates of the item types with the title's
// grade words (normal texts), and the lines the templates are filled with (common texts).
inline constexpr const char* kItemTemplatesFile = "string/items.txt";
inline constexpr const char* kItemLinesFile = "string/itemlines.txt";
// The effects: the flare texture of the sky and the glow, the click sound; the effect units of the
// glow and the click (their first two letters give their category in the effect data); the
// composed effects by category and id: the quest mark above an NPC, the click (the sound events'
// category) and the glow of an item on the ground (the item shapes' category, the id an item
// shows without one of its own).
inline constexpr const char* kFlareTexture = "flare.dds";
inline constexpr const char* kClickSound = "click.wav";
inline constexpr const char* kGlowUnit = "sp_glow";
inline constexpr const char* kClickUnit = "sn_click";
inline constexpr std::uint16_t kMarkCategory = 2;
inline constexpr std::uint16_t kQuestMarkEffect = 1;
inline constexpr std::uint16_t kSoundCategory = 4;
inline constexpr std::uint16_t kClickEffect = 1;
inline constexpr std::uint16_t kItemCategory = 5;
inline constexpr std::uint16_t kItemGlowEffect = 10001;
// The effects that interface panels play: their category (a panel plays the effect of its scene
// number in it) and the quick slot's two, its cool time (the shade over the icon that shrinks away
// as the time runs, and the glow while its skill is the chosen one) and the flash of its icon when
// the time is over, with the shade's texture and the units of the shade and of the glow and flash.
inline constexpr std::uint16_t kPanelCategory = 8;
inline constexpr std::uint16_t kSlotCoolEffect = 8;
inline constexpr std::uint16_t kSlotFlashEffect = 9;
inline constexpr const char* kShadeTexture = "shade.dds";
inline constexpr const char* kShadeUnit = "sp_shade";
inline constexpr const char* kFlashUnit = "sp_flash";
// The NPC and the monster near the start, and their model descriptions (property files naming the body meshes).
inline constexpr std::uint16_t kNpcIndex = 11;
inline constexpr const char* kNpcModel = "Creature\\npc.txt";
inline constexpr std::uint16_t kMonsterIndex = 21;
// The monster's maximum HP, as its row gives it and the game server reports it.
inline constexpr std::int32_t kMonsterHitPoints = 40;
inline constexpr const char* kMonsterModel = "Creature\\monster.txt";
// The NPC's jobs, the answers of its menu in this order: their kinds (the kind's name is text
// 200:kind of the normal texts; kind 0 is a shop and kind 1 a quest to the program, the others are
// the game server's) and values.
struct NpcJob {
    std::uint8_t kind;
    std::uint16_t value;
};
inline constexpr std::uint8_t kShopJob = 0, kQuestJob = 1, kStorageJob = 2, kRepairJob = 3, kUpgradeJob = 5,
                              kTeleportJob = 6;
inline constexpr std::uint16_t kShopIndex = 1;
// The NPC's quest, a step of the title the quest window lists it under.
inline constexpr std::uint16_t kQuestGroup = 1;
inline constexpr std::uint16_t kQuestIndex = 2;
inline constexpr std::uint16_t kTeleportIndex = 1;
inline constexpr NpcJob kNpcJobs[] = {{kQuestJob, kQuestIndex}, {kShopJob, kShopIndex}, {kStorageJob, 0},
                                      {kRepairJob, 0},          {kUpgradeJob, 0},       {kTeleportJob, kTeleportIndex}};
// The NPC's greeting: a normal text by category and code.
inline constexpr std::uint16_t kNpcTextCategory = 210;
inline constexpr std::uint16_t kNpcGreeting = 1;
// The NPC's title under his name on the maps: a normal text of the titles' category by its code.
inline constexpr std::uint16_t kNpcTitleCategory = 10;
inline constexpr std::uint16_t kNpcTitle = 1;
// The shop: its tab's buy rate and the shop's sell rate (thousandths of an item's price), the
// highest price it pays, and its goods on its one tab in this order (item, stack; 0 for an item
// that does not stack), which lie side by side from the tab's first cell. A purchase is one good:
// the potions and the temper stones sell by the whole stack, at their row's price, which is the
// price an item of theirs in the bag reads in the shop.
inline constexpr std::uint32_t kShopBuyRate = 1000;
inline constexpr std::uint32_t kShopSellRate = 500;
inline constexpr std::uint32_t kShopMostSellPrice = 100000;
struct ShopGood {
    std::uint16_t item;
    std::uint8_t stack;
};
inline constexpr ShopGood kShopGoods[] = {{kItemPotion, kPotionStack}, {kItemTemperStone, kTemperStoneStack}, {kItemSword, 0}};
// The storage's fee per cell of an item taken out of it.
inline constexpr std::uint32_t kStorageCostPerUnit = 10;
// The quest the NPC gives: its dialogue's texts by message index (the offer, its two answers, the
// line each driven-off hog gives, the words while it runs, the report and its answer), the hogs
// it asks for, and the money and experience it pays.
inline constexpr std::uint16_t kQuestOffer = 1, kQuestAccept = 2, kQuestDecline = 3, kQuestCountLine = 4,
                               kQuestWaiting = 5, kQuestReport = 6, kQuestReward = 7;
inline constexpr std::uint8_t kQuestHogs = 2;
inline constexpr std::uint32_t kQuestPay = 150;
inline constexpr std::uint32_t kQuestExp = 390;
// The places of the maps (the location table), and the teleport's one destination: the place it
// takes the player to, and its cost. On Stagefield the NPC stands beside where the journey lands,
// and its teleport list there (kReturnIndex) takes the player back to the start (kReturnPlace) for
// the same cost.
struct Place {
    std::uint16_t index;
    const char* name;
    std::uint16_t map;
    std::uint16_t x, y;
};
inline constexpr Place kPlaces[] = {
    {1, kStartPlaceNames[0], kStartMap, 272, 272},
    {2, kStartPlaceNames[1], kStartMap, 300, 272},
    {3, kStageMapName, kStageMap, 8, 8},
    {4, kStartMapName, kStartMap, kStartColumn, kStartRow},
};
inline constexpr std::uint16_t kTeleportPlace = 3;
inline constexpr std::uint16_t kReturnIndex = 2;
inline constexpr std::uint16_t kReturnPlace = 4;
inline constexpr std::uint16_t kStageNpcColumn = 9, kStageNpcRow = 5;
inline constexpr std::uint32_t kTeleportCost = 100;

// The servant a player may call, and its model description.
inline constexpr std::uint16_t kServantIndex = 31;
inline constexpr const char* kServantModel = "Creature\\servant.txt";
// The AI patterns of the monster and the servant (AI\PatternInfo.csv).
inline constexpr std::uint16_t kMonsterPattern = 1;
inline constexpr std::uint16_t kServantPattern = 2;

// The attack skill of each class (its first skill; the second is a passive one), the levels a
// skill has, an attack skill's reach in cells (the monster stands within it from the start), and
// its MP cost and cool time in ms at each level.
inline constexpr std::uint16_t kClassSkills[kClasses] = {1, 3, 5, 7};
inline constexpr std::uint8_t kSkillLevels = 2;
inline constexpr std::int32_t kSkillRange = 7;
inline constexpr std::int32_t kSkillMp = 5;
inline constexpr std::int32_t kSkillCoolTime = 3000;

// The skeleton of every doll and the animations its action files name.
inline constexpr const char* kSkeleton = "body.skel";
inline constexpr const char* kStandAnimation = "stand.anim";
inline constexpr const char* kWalkAnimation = "walk.anim";
inline constexpr const char* kRunAnimation = "run.anim";
inline constexpr const char* kSpecialAnimation = "special.anim";
inline constexpr const char* kAttackAnimation = "attack.anim";
inline constexpr const char* kHitAnimation = "hit.anim";
inline constexpr const char* kDeathAnimation = "death.anim";

// The files of the set by their names under the root ("/" separators, "bin/" and "Data/"), with
// their bytes.
using Files = std::map<std::string, std::string>;

// How the set is laid out: in the pack with the loose files beside it (the property file says
// PackIO 1), or every file loose (PackIO 0).
enum class Layout { Packed, Loose };

// Every file of the set for the ports and the layout. The same arguments give the same bytes.
Files Build(const Ports& ports, Layout layout);

// Whether a file stays loose beside the pack: the server group list, the property file, the effect
// files, the streamed sounds and the two server lists.
bool StaysLoose(const std::string& name);

// Writes the set under the root (ending in '/'): the loose files as files and, for the packed
// layout, the rest into data/data.hd and data/data.pak. A file is rewritten only when its bytes
// differ. False, with the failing path in failure, when a file cannot be written.
bool Install(const Files& files, const std::string& root, Layout layout, std::string& failure);

// A name the program writes with '\' in the set's form, with '/'.
std::string SetName(std::string name);

// The name of a map's side file: the map file's name with its ending replaced by the side file's.
std::string MapSideFile(const std::string& mapFile, const char* ending);

// A texture of width x height texels (A8R8G8B8), each texel of the colour for its column and row.
std::string PaintedTexture(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(std::uint32_t x, std::uint32_t y)>& colour);

// A texture of edge x edge texels of the two colours (A8R8G8B8) in checks of eight texels.
std::string Checks(std::uint32_t edge, std::uint32_t first, std::uint32_t second);

// A round texture of edge x edge texels (A8R8G8B8): each texel's colour from its reach, its
// distance from the middle over half the edge (0 in the middle, 1 at the rim and beyond it).
std::string RoundTexture(std::uint32_t edge, std::uint32_t (*colour)(float reach));

// A box of the width, height and depth whose bottom stands at the base height: one render part
// with texture 0.
Writers::MeshPart BoxPart(float width, float height, float depth, float base = 0.0f);

// A flat blank map file of size x size cells, its cell patterns spread by a hash of the cell.
std::string MapFile(std::uint32_t size);
// The workshop's map file, its map description, and its placed objects and keep-out cells beside
// the map.
std::string WorkshopMapFile();
std::string WorkshopDescription();
void AddWorkshopSides(Files& files);

// The captions of the windows' layouts (layouttext.h).
class Captions;

// The parts of Build, each adding its files; the parts that lay out windows give their captions
// to the captions, which Build writes into the text table last.
void AddTables(Files& files, const Ports& ports, Layout layout);
void AddInterface(Files& files, Captions& captions);
void AddModels(Files& files);
void AddDescriptions(Files& files);
void AddRules(Files& files);
void AddMapExtras(Files& files);
void AddToolData(Files& files);

// Whether a file lies where the developer tools list or save files on the disk: the placeable
// objects, the water descriptions, the map tiles, the map descriptions, the armour meshes and
// texture packs, the skeletons and animations, and the workshop map's files.
bool InToolFolder(const std::string& name);

void AddShares(Files& files);
void AddEffects(Files& files);
// The texts of what players do together: parties, trades, stores, guilds.
void AddPeopleTexts(Files& files);

// The help window's tabs, and its topics: the tab (1 to 3) whose column lists a topic, its name
// (the caption of its button and the key of the help table) and its pages, lines parted by '\\'.
// Each topic's pages are one category of the help texts, numbered from 1 in this order.
inline constexpr const char* kHelpTabs[3] = {"Basics", "Fighting", "Others"};
struct HelpTopic {
    int tab;
    const char* name;
    std::vector<std::string> pages;
};
const std::vector<HelpTopic>& HelpTopics();
// Each topic's title picture, the topic's name on a band: the window picture ("wnd") of this index
// plus the topic's place in HelpTopics(), which the help table names as the topic's code.
inline constexpr std::uint16_t kHelpTitlePictures = 100;

// A text file of the text table: one category with its texts by code.
std::string StringCategory(std::uint16_t category, const std::vector<std::pair<std::uint16_t, std::string>>& texts);

// An action file (under Data/share/Action/): the creature kind's word, its category index, the
// skeleton every entry animates, and the entries of standing, walking, running, the character
// screens' stand and special stand, and of the fight: the blows of a combo, the hits, the death
// and the skills.
std::string ActionFile(const char* creature, std::uint16_t index);

// The game scene's window layouts and question boxes; the image table with its atlases.
void AddGameWindows(Files& files, Captions& captions);
void AddImageTable(Files& files);

// The number sheet of the damage numbers and the environment editor's window layout.
void AddExtras(Files& files, Captions& captions);

} // namespace SampleData
