#pragma once
// The shape article of a player character: its look as the clients draw it, taken from the items
// it wears.

#include <cstdint>

#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// The look of a player character, copied as a whole (34 bytes; the first 32 and the class byte
// are also the look of another player's character). An empty place gives item index 0.
struct ShapeRecord {
    // The weapon slots: slot 1 is the right hand, slot 0 the left hand (a bow or a shield).
    static constexpr std::uint32_t kWeaponSlots = 2;
    static constexpr std::uint32_t kSockets = 4;

    std::uint16_t wWeapon[kWeaponSlots] = {}; // item indexes
    std::uint16_t wHelmet = 0;
    std::uint16_t wCoat = 0;
    std::uint16_t wPants = 0;
    std::uint16_t wGloves = 0;
    std::uint16_t wBoots = 0;
    std::uint8_t bySocketCount[kWeaponSlots] = {};
    std::uint16_t wSocket[kWeaponSlots][kSockets] = {};
    std::uint8_t byClass = 0;
    std::uint8_t bySpare = 0;
};
static_assert(sizeof(ShapeRecord) == 34, "the shape record is copied as its 34 bytes");

class IShape : public Framework::IArticle {
public:
    class IManager;

    virtual const ShapeRecord* GetShape() const = 0;
    // Copies the record.
    virtual void SetShape(const ShapeRecord& shape) = 0;
};

// The article: one shape value. Close changes nothing.
class IShape::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::SHAPE;

    virtual const IShape* GetValue() const = 0;
    virtual IShape* GetValue() = 0;
    // Rebuilds the look from the owner's class and the items its suit wears, then refreshes the
    // owner's weapon style. The weapon of place 5 goes to slot 0 when it is a bow or a shield, to
    // slot 1 when it is another weapon (the weapon of place 4 taking the other slot); otherwise a
    // bow or a shield in place 4 goes to slot 0 and anything else there to slot 1, the item of
    // place 5 taking the other slot. Without a suit every item place is empty.
    virtual void Refresh() = 0;
};

} // namespace Framework::Article
