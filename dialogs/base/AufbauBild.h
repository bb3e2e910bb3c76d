#pragma once
// Paints the occupancy diagram the structure computed (AufbauZeichnung).

#include "app/aufbau/AufBauE.h"

#include <QPainter>

namespace kestrel {

void PaintAufbau(QPainter& painter, const AufbauZeichnung& zeichnung);

}  // namespace kestrel
