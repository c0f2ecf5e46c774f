#pragma once
// The dialogue texts of the quests: one node of a quest's dialogue with an NPC, its message and the
// nodes offered after it.

#include <cstdint>
#include <tuple>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Quest {

// One node: all zero when new.
struct TextStock {
    static constexpr std::uint8_t kLinks = 6;

    std::uint16_t wMessage = 0;
    std::uint8_t byLinkCount = 0;
    std::uint16_t wLink[kLinks] = {};
};

class IText : public Framework::Flyweight::IRow<TextStock> {
public:
    class IFactory;
    class IReference;

    // The node's text is the text table's entry of type 1 with the code quest index × 65536 + this.
    virtual std::uint16_t GetMessage() const = 0;
    // At most six: a record copied in with Init keeps no more links than that.
    virtual std::uint8_t GetLinkCount() const = 0;
    // The link of the number (a text index of the same quest); 0 for a number not below the count.
    virtual std::uint16_t GetLink(std::uint8_t number) const = 0;
    virtual void SetMessage(std::uint16_t code) = 0;
    // Appends a link; a seventh is ignored.
    virtual void AddLink(std::uint16_t text) = 0;
};

// The pool of quest texts. A text is taken with Create (1, null), which hands it out with no message
// and no links, and given back with Release (1, text).
class IText::IFactory : public Framework::Basis::IFactory<IText>, public Framework::Common::Single<IText::IFactory> {};

// The texts of all quests, by quest and text index.
class IText::IReference : public Framework::Common::Single<IText::IReference> {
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

    virtual ~IReference() = default;
    // Files a text taken from the text pool under the key and holds it until the reference goes,
    // which gives it back to the pool. A key already filed writes "[ERROR] Duplicate Index in
    // QuestText. Quest %d, TextIndex %d\n", keeps the first text and gives the new one back.
    virtual void Insert(const Index& key, IText* text) = 0;
    // The text of the key, or null.
    virtual const IText* Find(const Index& key) = 0;
};

} // namespace Framework::Article::Quest
