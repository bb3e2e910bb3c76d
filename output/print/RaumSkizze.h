#pragma once
// The room diagram of the combustion-air composite on the printout: the
// room tree as boxes, indented by level, with the pictures of each room's
// openings. Units are those of the print callbacks: 1/10 mm.

#include <QPainter>
#include <QRect>

namespace kestrel {

class CLuftVerbund;

// Numbers the nodes (as the value lines do) and draws the tree from the
// rectangle's top left corner downwards, made smaller where it would not fit.
void DrawRaumSkizze(CLuftVerbund& verbund, QPainter& painter, const QRect& rechteck);

}  // namespace kestrel
