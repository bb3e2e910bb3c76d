#pragma once
// The question whether two pipe sections that a device had split shall be
// merged again now that it is gone (template 371 "Anschnitte zusammenführen").
#include <QDialog>

#include <string>

namespace kestrel {
struct PageRequest;
}

namespace kestrel::ui {

class CDlgZusammRohr : public QDialog {
    Q_OBJECT
public:
    explicit CDlgZusammRohr(QWidget* parent);
    // 1 "Ja", 2 "Nein".
    static int RunModal(QWidget* parent, const PageRequest& request);
    // Text and picture by mode and place; before the dialog is shown.
    void OnInitDialog();

    int m_nModus = 0;  // 0 secondary-air device, 1 trouser piece, 2 heat exchanger
    int m_nOrt = 0;    // 0 connecting piece, else the chimney
    std::string m_strText;
    QString m_strBild;
};

}  // namespace kestrel::ui
