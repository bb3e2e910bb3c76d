#pragma once
// The mean roughness of an inner shell chosen from the materials of the
// table SONST (dialog 139), and a material entered with its roughness
// (dialog 140). The pages of the combustion-air lines open 139 with F4 on
// the roughness.
#include "dialogs/base/KtrDialog.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WString.h"

#include <string>
#include <optional>
#include <string_view>

class QListWidget;

namespace kestrel {
struct PageRequest;
}

namespace kestrel::ui {

// The roughness of a list text: the number after "r=" (a "," counting as
// the decimal point); nothing when the text has no "r=".
std::optional<double> RauheitAusText(std::string_view text);

// --- Dialog 140 "Hinzufügen Material Innenschale" -------------------------------

class CDlgRauhHin : public CKtrDialog {
    Q_OBJECT
public:
    explicit CDlgRauhHin(QWidget* parent);
    // After a run with result 1: name, TAB, "r=", roughness.
    std::string m_strText;
    CWString m_Name;     // 1163
    CWDouble m_Rauheit;  // 1164

    // "&Weiter".
    void OnOK() override;

protected:
    void OnInitDialog() override;
};

// --- Dialog 139 "Auswahl mittlere Rauhigkeit Innenschale" ------------------------

class CDlgRauhAus : public CKtrDialog {
    Q_OBJECT
public:
    explicit CDlgRauhAus(QWidget* parent);
    // A run asked with SeiteVon<double>: on 1 the roughness goes into it;
    // 2 also without the request's value.
    static int RunRequest(const PageRequest& request, QWidget* parent);
    // After a run with result 1.
    double m_dRauheit = 0.0;
    // The proposal marked with "&Als Vorschlag".
    double m_dVorschlag = 0.0;

    QListWidget* Liste() const;
    // The template's hidden buttons 1161 and 1162.
    void OnHinzufuegen();
    void OnAlsVorschlag();

    // "&Weiter".
    void OnOK() override;

protected:
    void OnInitDialog() override;
};

}  // namespace kestrel::ui
