#pragma once
// The shapes of the items shown on the ground and in hands, by item index.

namespace ItemShapeTable {

class CItemShapeTable {
public:
    CItemShapeTable() = default;
    virtual ~CItemShapeTable() = default;
};

} // namespace ItemShapeTable
