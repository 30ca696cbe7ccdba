#pragma once

#include "geometrie.h"

#include <QRect>

namespace chromacode {

// A rectangle of the geometry table as Qt takes it.
inline QRect VersQt(const geometrie::Rect &r)
{
    return {r.x, r.y, r.w, r.h};
}

} // namespace chromacode
