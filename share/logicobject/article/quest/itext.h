#pragma once
// One dialogue text of a quest.

#include <cstdint>
#include <tuple>

namespace Framework::Article::Quest {

class IText {
public:
    // The texts of all quests.
    class IReference {
    public:
        // A text's key: the quest index, then the text index; ordered by quest, then text. A new
        // key is zero in both.
        struct Index {
            std::uint16_t wQuest = 0;
            std::uint16_t wText = 0;

            bool operator<(const Index& other) const
            {
                return std::tie(wQuest, wText) < std::tie(other.wQuest, other.wText);
            }
        };
    };
};

} // namespace Framework::Article::Quest
