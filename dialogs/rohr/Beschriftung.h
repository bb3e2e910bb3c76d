#pragma once
// The labels of a template table name their key with "&" ("&Durchmesser
// :"), also the texts a page gives them later: the control beside the label
// in its row takes the focus by that key.
class QWidget;

namespace kestrel::ui {

// Every label in a grid below root gets the next control of its row that
// takes the focus as its buddy.
void VerbindeBeschriftungen(QWidget& root);

}  // namespace kestrel::ui
