#pragma once
// A row of the item table, and the table itself: item rows by item index.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::Article::Item {

class IFlyweight {
public:
    // The row record; its first field is the item index.
    struct Row {
        std::uint16_t wIndex = 0;
    };

    class IContainer;

    virtual ~IFlyweight() = default;
    // The row record.
    virtual const Row& GetRow() const = 0;
};

// The item table, a singleton container of rows in the container's order.
class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // The first row, or null; starts a walk.
    virtual const IFlyweight* GetFirst() = 0;
    // The row after the last one returned, or null at the end.
    virtual const IFlyweight* GetNext() = 0;
};

} // namespace Framework::Article::Item
