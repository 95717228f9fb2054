#pragma once
// Keeps a painter's pen, brush, font and background across a shared drawing
// routine, so a caller's settings survive however the routine returns.
#include <QPainter>

namespace qdx {

class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterStateGuard() { painter_.restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& painter_;
};

} // namespace qdx
