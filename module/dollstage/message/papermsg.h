#pragma once
// The messages of the scenes' flat screen overlays (papers): the make message and the changes of
// place, size, image, colour, border division, visibility and picking. Every change keeps the paper
// id as its delivery target.

#include <cstdint>
#include <string>

#include "module/dollstage/message/dollmsg.h"
#include "module/system/message/message.h"

// Makes a paper.
class CPaperMakeMsg final : public DollStageMessage::Create<CPaperMakeMsg, ICreateDollMsg::kPaper> {
public:
    CPaperMakeMsg(std::uint32_t paper, std::uint32_t parent) : Create(paper) { m_dwParent = parent; }

    std::uint8_t m_byIntersectable = 0;
    std::int32_t m_nX = 0; // screen pixels
    std::int32_t m_nY = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nLayer = 0;
    std::string m_strImage; // a texture; empty for none
    std::int32_t m_nImageX = 0; // texture pixels
    std::int32_t m_nImageY = 0;
    std::int32_t m_nImageWidth = 0;
    std::int32_t m_nImageHeight = 0;
    std::int32_t m_nReserved = 0; // always 0
    std::uint8_t m_byVisible = 0;
};

class CPaperLayerMsg final : public DollStageMessage::Delivery<CPaperLayerMsg, 0x10020003> {
public:
    CPaperLayerMsg(std::uint32_t paper, std::int32_t layer) : Pooled(paper), m_nLayer(layer) {}
    std::int32_t m_nLayer;
};

class CPaperMoveMsg final : public DollStageMessage::Delivery<CPaperMoveMsg, 0x10020004> {
public:
    CPaperMoveMsg(std::uint32_t paper, std::int32_t x, std::int32_t y) : Pooled(paper), m_nX(x), m_nY(y) {}
    std::int32_t m_nX;
    std::int32_t m_nY;
};

class CPaperSizeMsg final : public DollStageMessage::Delivery<CPaperSizeMsg, 0x10020005> {
public:
    CPaperSizeMsg(std::uint32_t paper, std::int32_t width, std::int32_t height) : Pooled(paper), m_nWidth(width), m_nHeight(height) {}
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
};

// A new texture and the rectangle of it to draw.
class CPaperImageMsg final : public DollStageMessage::Delivery<CPaperImageMsg, 0x10020006> {
public:
    explicit CPaperImageMsg(std::uint32_t paper) : Pooled(paper) {}
    std::string m_strImage;
    std::int32_t m_nX = 0; // texture pixels
    std::int32_t m_nY = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
};

// Whether the paper's colour fills (or tints) it, and the colour.
class CPaperColorMsg final : public DollStageMessage::Delivery<CPaperColorMsg, 0x10020007> {
public:
    CPaperColorMsg(std::uint32_t paper, bool use, std::uint32_t color) : Pooled(paper), m_byUse(use ? 1 : 0), m_dwColor(color) {}
    std::uint8_t m_byUse;
    std::uint32_t m_dwColor; // ARGB
};

// The borders of a divided image: mode 0 none, 1 left and right, 2 top and bottom, 3 all four.
class CPaperDivisionMsg final : public DollStageMessage::Delivery<CPaperDivisionMsg, 0x10020008> {
public:
    CPaperDivisionMsg(std::uint32_t paper, std::int32_t mode, std::int32_t size) : Pooled(paper), m_nMode(mode), m_nSize(size) {}
    std::int32_t m_nMode;
    std::int32_t m_nSize;
};

class CPaperVisibleMsg final : public DollStageMessage::Delivery<CPaperVisibleMsg, 0x1002000C> {
public:
    CPaperVisibleMsg(std::uint32_t paper, bool visible) : Pooled(paper), m_byVisible(visible ? 1 : 0) {}
    std::uint8_t m_byVisible;
};

class CPaperIntersectableMsg final : public DollStageMessage::Delivery<CPaperIntersectableMsg, 0x10020023> {
public:
    CPaperIntersectableMsg(std::uint32_t paper, bool intersectable) : Pooled(paper), m_byIntersectable(intersectable ? 1 : 0) {}
    std::uint8_t m_byIntersectable;
};

// A new place, size and source rectangle in one step, with the paper's visibility as the flag; the
// texture named here is not loaded again (the paper keeps the one it has).
class CPaperResetMsg final : public DollStageMessage::Delivery<CPaperResetMsg, 0x1002000E> {
public:
    explicit CPaperResetMsg(std::uint32_t paper) : Pooled(paper) {}
    std::int32_t m_nX = 0; // screen pixels
    std::int32_t m_nY = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::string m_strImage;
    std::int32_t m_nImageX = 0; // texture pixels
    std::int32_t m_nImageY = 0;
    std::int32_t m_nImageWidth = 0;
    std::int32_t m_nImageHeight = 0;
    std::uint8_t m_byFlag = 0;
};
