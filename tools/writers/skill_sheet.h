#pragma once
// The writer of skill files: the four-section sheet the skill loader reads (the Index section,
// the combo steps, the style codes and the levels), every cell written.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sheet_grid.h"

// One skill file. MaxLevel is the number of levels less 1, MaxStyleCode the number of styles;
// combo n carries index n, the skill's action type word and the time tick of comboTicks (0 beyond
// it); level L's option j and requirement k stand in rows b + j and b + k with their indices.
struct SkillSheet {
    struct Level {
        int sp = 0;
        int pcLevel = 0;
        std::vector<std::pair<std::string, int>> options;
        std::vector<std::pair<int, int>> needs;
        int cast = 0;
        int cool = 0;
        int firstCombo = 0;
        int lastCombo = 0;
        int hp = 0;
        int mp = 0;
        int itemCode = 0;
        int itemCount = 0;
    };

    // The rows of the Index section's values that Grid leaves "0" (column 1), the first level row
    // and the rows per level.
    static constexpr std::uint32_t kDistanceRow = 5;
    static constexpr std::uint32_t kIconIndexRow = 9;
    static constexpr std::uint32_t kIconXRow = 10;
    static constexpr std::uint32_t kIconYRow = 11;
    static constexpr std::uint32_t kIconTabRow = 12;
    static constexpr std::uint32_t kDescriptionRow = 13;
    static constexpr std::uint32_t kFirstLevelRow = 184;
    static constexpr std::uint32_t kRowsPerLevel = 6;

    int index = 1;
    std::string name = "Skill";
    std::string type = "ACTION";
    std::string pcClass = "SWD";
    std::string target = "1";
    std::string action = "ACTION";
    std::vector<std::string> styles{"FREE"};
    std::vector<int> comboTicks;
    std::vector<Level> levels{Level{}};

    // The sheet (its description "<name> text"), to be changed further before its Text.
    SheetGrid Grid() const;
    std::string Text() const { return Grid().Text(); }
};
