#pragma once
// The one place where a stored $00BBGGRR colour becomes a QColor.
#include "core/format/bgr_colour.h"

#include <QColor>

namespace qdx {

inline QColor toQColor(Bgr colour)
{
    return QColor(colour.red(), colour.green(), colour.blue());
}

} // namespace qdx
