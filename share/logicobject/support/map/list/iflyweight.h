#pragma once
// The map list: the settings of each map (names, camera, day length, light, fog and the
// environment's values), from "maplist.csv".

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Support::Map::List {

struct Stock {
    std::uint16_t wIndex = 0; // the key: the map index
    // [0] the map's name, printed when the map is opened; [1] to [4] names handed to the resource
    // pre-loader when the map is prepared; [5] a further text.
    Framework::Common::String<256> strText[6];
    // The camera: near distance, height at the near distance, lowest and highest vertical angle
    // at the near distance, far distance, height at the far distance, lowest and highest vertical
    // angle at the far distance, initial distance, initial horizontal and vertical angle. Angles
    // are in radians.
    float fCamera[11] = {};
    std::int32_t nDayLength = 0; // the length of the map's day in minutes
    Framework::Common::String<256> strLight;       // the light and fog key-frame file
    Framework::Common::String<256> strEnvironment; // the environment map
    float fFarClip = 0.0f;
    Framework::Common::String<256> strText22;
    // [0] a camera option value; [1] to [6] the environment's values (see Environment).
    float fOption[7] = {};
    std::uint8_t bTerrainLod = 0; // the terrain's level-of-detail scheme is on
    float fTerrainLod = 0.0f;     // that scheme's value
    std::uint8_t bFlag = 0;

    // The environment's value by its number 1 to 6 (4 and 5 stand in the opposite order in the
    // file); 0 for another number.
    float Environment(std::uint32_t number) const
    {
        static constexpr std::uint8_t kSlot[7] = {0, 1, 2, 3, 5, 4, 6};
        return number >= 1 && number <= 6 ? fOption[kSlot[number]] : 0.0f;
    }
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its map index: null when it went in, else the row already filed there
    // (the new row is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The row of the map index, or null.
    virtual const IFlyweight* Find(std::uint16_t index) = 0;
    // The row of the smallest map index (null when empty), then the following rows in order.
    virtual const IFlyweight* First() = 0;
    virtual const IFlyweight* Next() = 0;
};

} // namespace Framework::Support::Map::List
