#pragma once
// The status table: one row per status (a timed buff or debuff) with its name, its icon and the
// option values it adds to its creature's derived values while it lasts.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Status {

struct Stock {
    // An option code and the value it adds.
    struct OptionValue {
        std::uint32_t dwCode = 0;
        std::int32_t nValue = 0;
    };
    static constexpr std::uint32_t kOptions = 3;

    std::uint16_t wCode = 0; // the key
    Framework::Common::String<256> strName;
    // The icon in the status list and the number of the status's visual effect.
    std::uint8_t byIcon = 0;
    std::uint32_t dwOptionCount = 0; // the options in use, at most kOptions
    OptionValue stOption[kOptions];
    std::uint8_t bShowIcon = 0; // 1: the status shows its icon in the status list
};

class IFlyweight : public Framework::Flyweight::IRow<Stock> {
public:
    class IContainer;
};

class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its status code: null when it went in, else the row already filed there
    // (the new one is dropped).
    virtual const IFlyweight* Insert(const Stock& stock) = 0;
    // The row of the status code, or null.
    virtual const IFlyweight* Find(std::uint16_t code) = 0;
};

} // namespace Framework::Article::Status
