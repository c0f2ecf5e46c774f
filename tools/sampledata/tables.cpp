// The set's texts: the property file, the server lists, the rule tables, the background sounds and
// the text table.

#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/scene/scenes.h"
#include "sampledata.h"
#include "sheet_writer.h"

namespace SampleData {

namespace {

// The folders of the resource types under Data/, by their property keys; the scripts, window
// layouts and texts lie in Data/ itself.
const std::pair<const char*, const char*> kFolders[] = {
    {"path_action", "Action\\"},
    {"path_bone", "Skel\\"},
    {"path_boneanimation", "Anim\\"},
    {"path_bonemesh", "Mesh\\"},
    {"path_effect", "Effect\\"},
    {"path_effectpd", "Effect\\PD\\"},
    {"path_luascript", "Lua\\"},
    {"path_map", "Map\\"},
    {"path_mapeffect", "Map\\"},
    {"path_mapkeepout", "Map\\"},
    {"path_mapobject", "Map\\"},
    {"path_mappack", "Map\\"},
    {"path_objectpack", "Object\\"},
    {"path_preload", "Preload\\"},
    {"path_property", "Property\\"},
    {"path_script", ""},
    {"path_shader", "Shader\\"},
    {"path_simpleobject", "Object\\Static\\"},
    {"path_sound", "Sound\\"},
    {"path_texture", "Texture\\"},
    {"path_texturepack", "TexturePack\\"},
    // Water areas are named "Effect\Water\..." below the property folder.
    {"path_water", "Property\\"},
};

// The game constants of "formula.ini", by name: the program's own defaults.
const std::pair<const char*, const char*> kConstants[] = {
    {"wMaxLevel", "150"}, {"wMinLevelToLoseExp", "0"},
    {"wDropMaxDistance", "150"}, {"fItemRatio", "0.5"}, {"fPCDamageRatio", "1.0"}, {"fPCDefenseRatio", "1.0"},
    {"fMonAttDamageRatio", "1.0"}, {"fMonAttRatingRatio", "1.0"}, {"fMonDefRatio", "1.0"},
    {"fMonEXPRatio", "1.0"}, {"fMonMoneyRatio", "1.0"}, {"byMaxItemLevel", "10"}, {"byHPRecoveryFactor", "35"},
    {"byMPRecoveryFactor", "35"}, {"wHPFullRecoveryTime", "360"}, {"wMPFullRecoveryTime", "360"},
    {"fSameWeaponBonus", "0.1"}, {"byReviveHPRatio", "100"}, {"byReviveMPRatio", "100"},
    {"byReviveExpCostRatio", "5"}, {"dwReviveTick", "4000"}, {"byRespawnHPRatio", "100"},
    {"byRespawnMPRatio", "100"}, {"byRespawnExpCostRatio", "3"}, {"stStorageCostPerUnit", "10"},
    {"fItemSetDropRate", "1.0"}, {"fDILDropRate", "1.0"}, {"fMonsterHP", "1.0"},
    {"dwOwnershipLifeTime", "3000"}, {"fBuyPriceRate", "1.0"}, {"fSellPriceRate", "1.0"},
    {"byNormalRepairPriceRate", "50"}, {"byDamagedRepairPriceRate", "80"}, {"byDamagedDurabilityRate", "10"},
    {"fSkillCoolTimeRate", "1.0"}, {"fDEXAttackRatingFactor", "4.0"}, {"fMaxAttackProbFactor", "100.0"},
    {"fDefaultAttackProb", "40.0"}, {"byMinAttackProbability", "30"}, {"byMaxAttackProbability", "95"},
    {"byGuardProbability", "0"}, {"byGuardEfficiency", "0"}, {"byMinDefeatRate", "15"},
    {"byMaxDefeatRate", "30"}, {"byDeath1_Max", "2"}, {"byDeath2_Max", "5"}, {"byDeath3_Max", "10"},
    {"bySplit1_Max", "15"}, {"bySplit2_Max", "20"}, {"fSTRFactorForCritical", "0.01"},
    {"fDEXEfficiencyFactor", "1.0"}, {"wOnePartyExpRate", "100"}, {"wTwoPartyExpRate", "100"},
    {"wThreePartyExpRate", "100"}, {"wFourPartyExpRate", "100"}, {"wFivePartyExpRate", "100"},
    {"wSixPartyExpRate", "100"},
};

// A map's camera as the map list gives it: at its nearest, its distance from its target, the
// height above the target it looks at and its lowest and highest tilt (degrees); the same at its
// farthest; then its distance, its turn (0 faces north, 180 south) and its tilt at the start.
using MapCamera = std::array<const char*, 11>;
// The maps of the game: at its nearest 3 from its target, looking at a point 1.2 above it, tilted 5 to
// 60 degrees; at its farthest 40 away, 1.6 above it, 15 to 80 degrees; it starts 12 away, facing
// north, tilted 30 degrees down.
constexpr MapCamera kFieldCamera = {"3", "1.2", "5", "60", "40", "1.6", "15", "80", "12", "0", "30"};
// The character screens' stage: the camera looks at its target itself (the stage's middle a metre
// above the ground) from 5 away, tilted 10 degrees down, from the south, so that a character
// facing the screens' way (south) stands in the middle of the view, face on, half its height.
constexpr MapCamera kStageCamera = {"3", "0", "5", "60", "40", "0", "15", "80", "5", "180", "10"};

// A map-list row: its index, its name, its map file with the map's side files (objects, effects,
// keep-out, light and pre-load list), the file of its NPCs' places (none when empty), its camera,
// the length of its day, its environment map and its far plane, and whether players may keep
// stalls on it.
std::vector<std::string> MapRow(std::uint16_t index, const char* name, const char* file, const MapCamera& camera,
                                const char* npcLocations = "", bool stalls = false)
{
    std::vector<std::string> row(33, "0");
    for (std::size_t text : {1, 2, 3, 4, 5, 6, 19, 20, 22})
        row[text].clear();
    row[0] = std::to_string(index);
    row[1] = name;
    row[2] = file;
    row[3] = MapSideFile(file, kObjectsEnding);
    row[4] = MapSideFile(file, kEffectsEnding);
    row[5] = MapSideFile(file, kKeepoutEnding);
    row[6] = npcLocations;
    for (std::size_t i = 0; i < camera.size(); ++i)
        row[7 + i] = camera[i];
    row[18] = std::to_string(kDayMinutes);
    row[19] = MapSideFile(file, kLightEnding);
    row[20] = kSkyCube;
    row[21] = std::to_string(kFarPlane);
    row[22] = MapSideFile(file, kPreloadEnding);
    // How far from the camera's target the ground and the objects are drawn: as far as the view reaches.
    row[23] = std::to_string(kFarPlane);
    row[32] = stalls ? "1" : "0";
    return row;
}

// The class sheet's rows of coefficients, one value a class (Warden, Ranger, Mystic, Tinker), after
// the growth: recovery of the shield, guard, walking speed, the other damage and defence ratios, defeat,
// block and guard rates and the shield's weights.
const std::pair<const char*, std::array<const char*, kClasses>> kClassCoefficients[] = {
    {"SHIELD_RPS", {"1", "1", "1", "1"}},
    {"GUARD_RATE", {"5", "3", "1", "2"}},
    {"GUARD_EFFICIENCY", {"30", "20", "10", "20"}},
    {"Speed_WALK", {"2", "2", "2", "2"}},
    {"DEX_RANGEDAMAGE_RATIO", {"0.3", "0.8", "0.2", "0.4"}},
    {"LEVEL_RANGEDAMAGE_RATIO", {"0.5", "1.5", "0.5", "0.8"}},
    {"SPR_MAGICDAMAGE_RATIO", {"0.2", "0.3", "0.9", "0.6"}},
    {"LEVEL_MAGICDAMAGE_RATIO", {"0.5", "0.5", "1.5", "1"}},
    {"CON_DEFENSE_RATIO", {"0.6", "0.4", "0.3", "0.4"}},
    {"LEVEL_DEFENSE_RATIO", {"1", "0.8", "0.5", "0.7"}},
    {"DEFEATRATE_MIN", {"15", "15", "15", "15"}},
    {"DEFEATRATE_MAX", {"30", "30", "30", "30"}},
    {"BLOCKRATE_MAX", {"30", "20", "10", "15"}},
    {"GUARDRATE_MAX", {"20", "15", "5", "10"}},
    {"BLOCKDEX_FACTOR", {"0.5", "0.4", "0.2", "0.3"}},
    {"GUARDDEX_FACTOR", {"0.3", "0.2", "0.1", "0.2"}},
    {"EFFICIENCY", {"0.2", "0.15", "0.1", "0.15"}},
    {"DEFWEIGHTPOINT", {"0.5", "0.4", "0.3", "0.4"}},
    {"LEVELWEIGHTPOINT", {"1", "1", "1", "1"}},
};

// The class sheet: a title a row, a class a column; the base values are the classes' own.
std::string ClassSheet()
{
    const auto row = [](const char* title, const auto& value) {
        std::vector<std::string> cells = {title};
        for (std::uint8_t classId = 0; classId < kClasses; ++classId)
            cells.push_back(value(classId));
        return cells;
    };
    const auto base = [&row](const char* title, auto field) {
        return row(title, [field](std::uint8_t classId) { return std::to_string(kClassBases[classId].*field); });
    };
    SheetWriter sheet;
    sheet.Row(row("class", [](std::uint8_t classId) { return std::to_string(classId); }))
        .Row(row("size", [](std::uint8_t) { return std::string("3"); }))
        .Row(row("name_eng", [](std::uint8_t classId) { return std::string(kClassNames[classId]); }))
        // The names an item's description lists its classes by.
        .Row(row("name_kor", [](std::uint8_t classId) { return std::string(kClassNames[classId]); }))
        .Row(base("HP_DEF", &ClassBase::hp))
        .Row(base("MP_DEF", &ClassBase::mp))
        .Row(base("STR_DEF", &ClassBase::str))
        .Row(base("DEX_DEF", &ClassBase::dex))
        .Row(base("CON_DEF", &ClassBase::con))
        .Row(base("SPR_DEF", &ClassBase::spr));
    const auto growth = [&row](const char* title, float ClassGrowth::*field) {
        return row(title, [field](std::uint8_t classId) {
            std::ostringstream text;
            text << kClassGrowths[classId].*field;
            return text.str();
        });
    };
    sheet.Row(growth("HP_RPS", &ClassGrowth::hpPerSecond))
        .Row(growth("MP_RPS", &ClassGrowth::mpPerSecond))
        .Row(growth("HP_UP", &ClassGrowth::hpPerLevel))
        .Row(growth("MP_UP", &ClassGrowth::mpPerLevel))
        .Row(growth("HP_UP_PER_CON", &ClassGrowth::hpPerCon))
        .Row(growth("MP_UP_PER_SPR", &ClassGrowth::mpPerSpr))
        .Row(growth("STR_MELEEDAMAGE_RATIO", &ClassGrowth::meleePerStr))
        .Row(growth("LEVEL_MELEEDAMAGE_RATIO", &ClassGrowth::meleePerLevel));
    for (const auto& coefficient : kClassCoefficients)
        sheet.Row(row(coefficient.first, [&coefficient](std::uint8_t classId) { return std::string(coefficient.second[classId]); }));
    return sheet.Text();
}

} // namespace

const std::vector<HelpTopic>& HelpTopics()
{
    // Every key and click named here is one the game takes.
    static const std::vector<HelpTopic> topics = {
        {1, "Moving",
         {"Click on the ground to walk there.\\W and S walk forward and back,\\A and D step to the left and right.\\"
          "R switches between walking and running.",
          "The arrow keys turn and tilt the camera.\\Page Up and Page Down zoom in and out.\\M opens the big map of the place."}},
        {1, "Chatting",
         {"Press Enter, type your line and press\\Enter again: those near you read it.\\Begin the line with ; for your party,\\"
          "# for your guild or & for its officers.",
          "A double quote, a name and a blank\\before the line whisper it to that name.\\V shows or hides the names over heads;\\"
          "hold Alt for the names of all that lies\\on the ground."}},
        {1, "Windows",
         {"I opens the bag, C the character,\\K the skills and Q the quests.\\P opens the party, G the guild,\\"
          "M the big map and H this help.",
          "Esc closes the window in front, or\\opens the system menu when none is.\\The system menu leaves the game."}},
        {2, "Attacking",
         {"Click a monster to attack it.\\The key left of 1 acts on the target.\\Tab swaps your two weapon sets."}},
        {2, "Skills",
         {"K opens your skills: a point raises one.\\Click a skill's button, then a quick\\slot of the bar below to put it there.\\"
          "With a target chosen, 1 to 6 or F5\\to F10 use the quick slots."}},
        {2, "Health",
         {"Your health and mana show in the bar.\\Right-click a potion in the bag to\\drink it, or put it on the belt and\\"
          "press F1, F2 or F3."}},
        {3, "Items",
         {"Space picks up what lies near you.\\In the bag, click an item to take it,\\then click a cell or a place on the\\"
          "figure to put it there, or the ground\\to drop it."}},
        {3, "Other players",
         {"Click another player to choose it,\\then More for its menu: whisper,\\trade, or invite it to a party or\\your guild."}},
        {3, "Pictures", {"F12 keeps a picture of the screen\\in the folder Data/screenshot."}},
    };
    return topics;
}

std::string StringCategory(std::uint16_t category, const std::vector<std::pair<std::uint16_t, std::string>>& texts)
{
    std::string file = "<cate> " + std::to_string(category) + "\n";
    for (const auto& [code, text] : texts)
        file += "code " + std::to_string(code) + "\n{\n" + text + "\n}\n";
    return file + "</cate>\n";
}

void AddTables(Files& files, const Ports& ports, Layout layout)
{
    std::string properties = std::string("PackIO \"") + (layout == Layout::Packed ? "1" : "0") + "\"\n";
    for (const auto& [key, folder] : kFolders)
        properties += std::string(key) + " \"" + folder + "\"\n";
    // The initial session key the servers share (four hexadecimal digits).
    properties += "session_key \"3A7C\"\n";
    files["Data/quorin.txt"] = properties;

    // The server group the login window offers, its login server and the game server's channel.
    files["bin/Server.Config"] =
        SheetWriter().Row({"Group", "Name", "ListGroup"}).Row({std::to_string(kGroup), kGroupName, std::to_string(kListGroup)}).Text();
    files["Data/share/Loginlist.csv"] = SheetWriter()
                                            .Row({"ListGroup", "Id", "Address", "Port"})
                                            .Row({std::to_string(kListGroup), "1", "127.0.0.1", std::to_string(ports.login)})
                                            .Text();
    files["Data/share/channellist.csv"] =
        SheetWriter()
            .Row({"ListGroup", "Channel", "Address", "Port", "Name"})
            .Row({std::to_string(kListGroup), std::to_string(kChannel), "127.0.0.1", std::to_string(ports.game), "Third"})
            .Text();

    // The classes, the experience of a level, the maps, the version and the game constants.
    files["Data/share/PC/PCClass.csv"] = ClassSheet();
    SheetWriter levels;
    levels.Row({"Level", "Exp"});
    for (std::uint16_t level = 1; level <= kLevelRows; ++level)
        levels.Row({std::to_string(level), std::to_string(LevelExp(level))});
    files["Data/share/PC/exp.csv"] = levels.Text();
    files["Data/share/maplist.csv"] = SheetWriter()
                                          .Row(std::vector<std::string>(33, "Title"))
                                          .Row(MapRow(kStartMap, kStartMapName, kStartMapFile, kFieldCamera, kStartNpcLocations, true))
                                          .Row(MapRow(kStageMap, kStageMapName, kStageMapFile, kFieldCamera))
                                          .Row(MapRow(kScreensMap, "Stage", kStageMapFile, kStageCamera))
                                          .Row(MapRow(kNoMap, "Nowhere", kStageMapFile, kFieldCamera))
                                          .Text();
    files["Data/share/version.ini"] = SheetWriter().Row({"Version", kVersion}).Text();
    SheetWriter constants;
    for (const auto& [name, value] : kConstants)
        constants.Row({name, value});
    constants.Row({"byStatPointPerLevel", std::to_string(kStatPointsPerLevel)});
    files["Data/share/formula.ini"] = constants.Text();

    // The login screen's sound and the maps'.
    files["Data/bgsound.csv"] = SheetWriter()
                                    .Row({std::to_string(CLoginScene::kSound), kLoginSound, "0", "1"})
                                    .Row({std::to_string(kStageMap), kStageSound, "0", "1"})
                                    .Row({std::to_string(kScreensMap), kStageSound, "0", "1"})
                                    .Row({std::to_string(kStartMap), kStartSound, "0", "1"})
                                    .Text();

    files["Data/string/list.txt"] = std::string("NORMAL,string/normal.txt\nNORMAL,") + kItemTemplatesFile + "\nCOMMON," + kItemLinesFile +
                                    "\nSYSTEM,string/system.txt\nHELPER,string/helper.txt\nMINIHELP,string/minihelp.txt\n";
    // The character screens' texts: the creation's refusals (an empty name, a forbidden word, a
    // name of the wrong letters or length, then the server's answers -1, -2, -3, -11 and -12), the
    // deletion's question, the class names of the character list, a full channel's mark, the word
    // that confirms a deletion, the mark of a quest step done but not yet reported (after its name
    // in the quest window) and the queue's place before entering the game.
    files["Data/string/normal.txt"] = StringCategory(30, {{0x01, "Please enter a name."},
                                                          {0x02, "A name may not contain \"%s\"."},
                                                          {0x03, "A name has 4 to 24 letters (A-Z) or digits."},
                                                          {0x06, "That name is taken already."},
                                                          {0x07, "This account has no room for more characters."},
                                                          {0x08, "The server did not accept the character."},
                                                          {0x09, "The character could not be made."},
                                                          {0x0A, "The character could not be made."},
                                                          {0x0B, "Delete this character for good?"},
                                                          {0x0C, kClassNames[0]},
                                                          {0x0D, kClassNames[1]},
                                                          {0x0E, kClassNames[2]},
                                                          {0x0F, kClassNames[3]},
                                                          {0x1A, " (full)"},
                                                          {0x1B, "delete"},
                                                          {0x1C, " (report back)"},
                                                          {0x1D, "Waiting to enter: you are number %d."}});
    // The connection flow's messages (connecting, logging in, leaving, the age rating, a missing or
    // lost server), and the refusal to change what the character wears while it acts.
    files["Data/string/system.txt"] =
        StringCategory(100, {{2, "Connecting"},
                             {3, "Logging in"},
                             {4, "Logged in"},
                             {5, "Leaving the world"},
                             {6, "Goodbye"},
                             {7, "For players aged 15 and over"}}) +
        StringCategory(200, {{101, "No login server is listed for this server group."}, {200, "The server closed the connection."}}) +
        StringCategory(101, {{1, "You can change what you wear only while standing or walking."}});

    // The colours of the description markup by name: six hexadecimal digits, as a colour tag
    // takes them.
    files["Data/string/stringtable_color.txt"] = SheetWriter()
                                                     .Row({"white1", "ffffff"})
                                                     .Row({"red1", "ff5040"})
                                                     .Row({"green1", "60e060"})
                                                     .Row({"blue1", "60a0ff"})
                                                     .Row({"purpul1", "c080ff"})
                                                     .Row({"yellow1", "ffe040"})
                                                     .Text();

    // The help dialog's topics (each topic's pages are the texts of its category, its code its
    // title picture) and the mini help's tips: text category and code, fade-in, display and
    // fade-out times and the wait before each (ms).
    SheetWriter mapping;
    std::string helpTexts;
    std::uint16_t category = 1;
    for (const HelpTopic& topic : HelpTopics()) {
        mapping.Row({topic.name, std::to_string(category), std::to_string(kHelpTitlePictures + category - 1)});
        std::vector<std::pair<std::uint16_t, std::string>> pages;
        for (const std::string& page : topic.pages)
            pages.emplace_back(static_cast<std::uint16_t>(pages.size() + 1), page);
        helpTexts += StringCategory(category++, pages);
    }
    files["Data/helpermapping.csv"] = mapping.Text();
    files["Data/string/helper.txt"] = helpTexts;
    files["Data/minihelp.csv"] = SheetWriter()
                                     .Row({"Index", "Category", "Code", "FadeIn", "Show", "FadeOut", "Wait"})
                                     .Row({"1", "1", "1", "500", "4000", "500", "1000"})
                                     .Row({"2", "1", "2", "500", "4000", "500", "20000"})
                                     .Text();
    files["Data/string/minihelp.txt"] =
        StringCategory(1, {{1, "The toolbar below opens your bag and skills."}, {2, "Talk to Old Brannock near the start."}});
}

} // namespace SampleData
