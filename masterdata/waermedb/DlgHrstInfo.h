#pragma once
// "Info über Hersteller" (486): the address of one manufacturer of HERSTELL
// and its free remark, which "OK" saves.

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace kestrel {

class CHerstellTable;

// The address block of the current record: NAME (else HERSTELLER), the
// street, post code and place (always), "Tel." and "Fax" lines, "Email" and
// the web address, each only when it is there; lines joined with "\n".
std::string HerstellerAdresse(const CHerstellTable& table);

class CDlgHrstInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 486;
    explicit CDlgHrstInfo(QWidget* parent = nullptr);

    std::uint32_t m_nRecord = 0;  // the manufacturer, set by the opener
    std::string m_strAdresse, m_strBemerkung;
    QLabel* Adresse() const;
    QPlainTextEdit* Bemerkung() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { done(2); }

private:
    void OnOK();
    CHerstellTable* Tabelle() const;
    bool m_bGeladen = false;
};

}  // namespace kestrel
