/*
 * Keeps one cursor block that the setters change and Collect copies whole into the frame, so
 * position and shape travel together. The sketch book knows the unit from construction to
 * destruction.
 */
#include "module/dollstage/sketch/unit/mouse.h"

#include <iterator>

namespace Framework::DollStage::Sketch::Unit {

namespace {

// The order must match the Shape enum, whose values index this table.
constexpr const char* kShapeNames[] = {"normal",   "attack",        "grip",           "restrict",
                                       "talk",     "target",        "input",          "servantnormal",
                                       "servantrestrict", "servantattack", "forceattack"};

} // namespace

CMouse::CMouse(std::uint32_t owner) : m_dwOwner(owner)
{
    if (CSketchBook* book = CSketchBook::ms_pInstance)
        book->Register(m_dwOwner, this, kGroupAlways);
}

CMouse::~CMouse()
{
    if (CSketchBook* book = CSketchBook::ms_pInstance)
        book->Unregister(m_dwOwner, kGroupAlways);
}

void CMouse::SetCursor(std::int32_t x, std::int32_t y)
{
    m_Cursor.x = x;
    m_Cursor.y = y;
}

void CMouse::SetShape(std::uint32_t shape)
{
    // The bound is the table's own size: 10 gives "forceattack", 11 falls back to "normal".
    m_Cursor.name = kShapeNames[shape < std::size(kShapeNames) ? shape : kNormal];
}

void CMouse::Collect(std::uint32_t, SFrameDescription& frame) { frame.cursor = m_Cursor; }

} // namespace Framework::DollStage::Sketch::Unit
