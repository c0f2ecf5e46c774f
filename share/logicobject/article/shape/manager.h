/*
 * Keeps one shape record for an article and hands it out through pointers. The manager holds the
 * value as a member, so what GetValue returns is good only while the manager lives.
 */
#pragma once
// The shape value and the shape article.

#include "share/logicobject/article/ishape.h"

namespace Framework::Article::Shape {

class Provider final : public IShape {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::SHAPE; }
    // The pointer leads to the held record itself, so a later SetShape shows through it.
    const ShapeRecord* GetShape() const override { return &m_Shape; }
    void SetShape(const ShapeRecord& shape) override { m_Shape = shape; }

private:
    ShapeRecord m_Shape;
};

class Manager final : public IShape::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::SHAPE; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    const IShape* GetValue() const override { return &m_Value; }
    IShape* GetValue() override { return &m_Value; }
    void Refresh() override;

private:
    Provider m_Value;
};

} // namespace Framework::Article::Shape
