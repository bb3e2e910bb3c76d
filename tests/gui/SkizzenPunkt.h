#pragma once
// A point of the view where the sketch shows a component of that kind, as a
// user would click it; none when the sketch shows none.
#include "gui/KestrelView.h"

#include <QPoint>

#include <optional>

namespace kestrel::test {

inline std::optional<QPoint> SkizzenPunkt(CKestrelView& view, int kind) {
    for (int y = 0; y < view.height(); y += 3)
        for (int x = 0; x < view.width(); x += 3) {
            const QPoint s = view.SketchPoint({x, y});
            if (const auto found = view.FindAt(s.x(), s.y()); found && found->kind == kind) return QPoint(x, y);
        }
    return std::nullopt;
}

}  // namespace kestrel::test
