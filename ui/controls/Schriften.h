#pragma once
// The desktop's faces for the program's fixed-pitch texts (legends, value
// lists, reports that line up in columns).
#include <QFont>

namespace kestrel::ui {

// The desktop's fixed-pitch face, chosen by its pitch: the system's fixed
// font when it really is one, else the first installed face that is.
QFont FesteSchrift(int pointSize = 0);

}  // namespace kestrel::ui
