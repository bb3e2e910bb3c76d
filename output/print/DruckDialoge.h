#pragma once
// The set-up of the printout: the form configuration with the margins and
// the switches of section "LuL", the margins of one layout alone, and the
// two predefined printers.

#include "output/print/FormularRaender.h"
#include "platform/report/ReportEngine.h"
#include "ui/controls/QMTDialog.h"

#include <QString>

#include <string>

class QLineEdit;

namespace kestrel {

class CKestrelDoc;

// The margin edits and their check, shared by both margin dialogs.
class CRandDialog : public ui::CQMTDialog {
public:
    CRandDialog(int templateId, QWidget* parent);
    QLineEdit* Edit(int id) const;
    Raender Werte() const;
    void Zeigen(const Raender& r);
    std::string m_strProject;

protected:
    // False (with message 200 and the focus on the edit) when a margin is above 2 cm.
    bool RaenderPruefen();
    // Message 201 when the layout could not be rewritten; nothing without a layout.
    void RaenderSchreiben();
};

class CDlgFormularKonf : public CRandDialog {
public:
    struct Schalter {
        int id;
        const char* key;
        int standard;
    };
    static const std::vector<Schalter>& Tabelle();

    CDlgFormularKonf(QWidget* parent, const CKestrelDoc* doc);
    void ReadRaender();
    void OnOK() override;
    void OnFormular();
    int Formular() const;

protected:
    void OnInitDialog() override;

private:
    void Regeln();
    bool m_bMehrfach;
};

class CDlgFormularRand : public CRandDialog {
public:
    explicit CDlgFormularRand(QWidget* parent);
    void ReadRaender();
    void OnOK() override;

protected:
    void OnInitDialog() override;
};

class CDlgDruckerDEF : public ui::CQMTDialog {
public:
    explicit CDlgDruckerDEF(QWidget* parent, report::CReportEngine& engine = report::CReportEngine::Instance());
    void OnDefinieren1() { Definieren(m_strName1, "Drucker1", 1); }
    void OnDefinieren2() { Definieren(m_strName2, "Drucker2", 2); }
    QString Anzeige(int id) const;

    std::string m_strName1, m_strName2;
    CKestrelDoc* m_pDoc = nullptr;

protected:
    void OnInitDialog() override;

private:
    void Definieren(std::string& name, const char* key, int nummer);
    void Zeigen();
    report::CReportEngine& m_Engine;
};

}  // namespace kestrel
