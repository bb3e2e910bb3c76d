#pragma once
// Dialog templates as tables: every control with its id, kind, text and
// place in a grid. The builder makes the widgets with a grid layout; each
// control carries its id as object name, so code and tests find it by id.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::ui {

enum class CtlKind {
    Label, Edit, TextView, List, Button, DefaultButton, Group,
    Combo, CustCombo, WrzCombo, Check, Radio, BitmapButton, FlatButton, TabControl, TextControl, TibButton,
    RowList, QTabList, Frame
};

struct ControlSpec {
    int id = -1;  // -1: a control nobody addresses
    CtlKind kind = CtlKind::Label;
    const char* text = "";
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
};

struct DialogTemplate {
    int id = 0;
    const char* title = "";
    std::vector<ControlSpec> controls;
};

// A group of a page: a group box (or, without a text, a plain panel) with
// its own small template, at its place in the page's grid.
struct GroupSpec {
    int id = -1;            // -1: nobody addresses the box
    const char* text = "";  // empty: a panel without a frame
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    std::vector<ControlSpec> controls;
};

// Fills the widget from the template; returns the layout's grid.
void BuildFromTemplate(QWidget& dialog, const DialogTemplate& layout);
// Builds every group with its controls and their label buddies into a grid
// of the widget, which the caller may stretch.
void BuildGroups(QWidget& dialog, const std::vector<GroupSpec>& groups);
// Gives each label whose text has a mnemonic ("&Ort :") the control that
// follows it in the template as its buddy, so that Alt and the letter move there.
void SetLabelBuddies(QWidget& dialog, const DialogTemplate& layout);
// Moves the controls that lie inside the cells of a group box of the
// template into the box, in the same arrangement; right after the build.
void FillGroupBox(QWidget& dialog, const DialogTemplate& layout, int groupId);
// Calls action when the dialog's button with that id is clicked (nothing
// without such a button).
void OnButton(QWidget& dialog, int id, std::function<void()> action);
// The list's font: the dialog's in the fixed-pitch face "Courier New" at
// weight 400, so that columns line up; wide enough for that many characters.
void SetFixedPitch(QWidget& list, int characters);
// Puts widget (a child of dialog) in the place of the template's control id,
// under the same id; the placeholder is deleted.
void ReplaceControl(QWidget& dialog, int id, QWidget* widget);
// Puts widget in the placeholder's place: in the layout of the placeholder's
// parent (also inside a group box), else over its rectangle; the placeholder
// is hidden and stays.
void TakePlaceOf(QWidget& placeholder, QWidget& widget);

}  // namespace kestrel::ui
