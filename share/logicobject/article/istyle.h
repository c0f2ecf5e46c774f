#pragma once
// The style article of a player character: the weapon style its weapons give it, shared with the
// skill tables.

#include <cstdint>

#include "share/logicobject/article/iitem.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IStyle : public Framework::IArticle {
public:
    class IManager;

    // The weapon styles.
    enum Code : std::uint8_t {
        FREE,
        BAREHANDS,
        SHORTSWORD,
        SWORD,
        LONGSWORD,
        SPEAR,
        POLEARM,
        BOW,
        CROSS_BOW,
        STAFF,
        DUAL,
        WAND,
        MACE,
        AX,
        SHIELD,
        SHIELD_SHORTSWORD,
        SHIELD_SWORD,
        SHIELD_MACE,
        SHIELD_AX,
        GREAT_MACE,
        GREAT_AX,
        TWIN_SWORD,
    };

    // Whether styles are kept (1 after construction), and the style code, of which only the low
    // byte is ever written (0 after construction).
    struct Style {
        std::uint32_t dwEnabled = 1;
        std::uint32_t dwCode = 0;
    };

    virtual const Style* GetStyle() const = 0;
    // Copies both words.
    virtual void SetStyle(const Style& style) = 0;
    virtual void SetEnabled(std::uint32_t enabled) = 0;
    // The low byte of the style code := the code while styles are enabled, else 0.
    virtual void SetStyleCode(Code code) = 0;
};

// The article: one style value. Close changes nothing.
class IStyle::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STYLE;

    virtual IStyle* GetValue() = 0;
    // Sets the style code from the owner's shape: the weapon of slot 1 is the right hand, that of
    // slot 0 the left hand, each usable when the item table has its row, it is a weapon (row kind
    // 4) and not ammunition. Neither usable gives BAREHANDS; the right hand alone its weapon's
    // style; the left hand alone BOW or SHIELD; a shield on the left with a short sword, sword,
    // mace or axe the shield style of that weapon; two of sword, mace and axe DUAL. Any other
    // weapon or pair gives BAREHANDS after a line on the debug output naming the fault.
    virtual void Refresh() = 0;
    // True when either item is missing or has no row; false when both are weapon types and not
    // both are a sword, mace or axe; true otherwise.
    virtual bool CanPair(const IItem* item, const IItem* other) const = 0;
};

} // namespace Framework::Article
