#pragma once
// The engine's own windows: the preview of the printed pages and the
// designer, which shows the layout's text beside what the job declared.

#include "platform/report/ReportEngine.h"

#include <QDialog>

class QPlainTextEdit;
class QLabel;

namespace kestrel::report {

class CReportVorschau : public QDialog {
public:
    CReportVorschau(const std::vector<QImage>& seiten, QWidget* parent, const QString& titel);
    int Seite() const noexcept { return m_nSeite; }
    void ZeigeSeite(int seite);

private:
    std::vector<QImage> m_Seiten;
    QLabel* m_pBild = nullptr;
    QLabel* m_pNummer = nullptr;
    int m_nSeite = 0;
};

class CReportDesigner : public QDialog {
public:
    CReportDesigner(const QString& project, const std::vector<Deklaration>& decl, QWidget* parent);
    QPlainTextEdit* Editor() const noexcept { return m_pText; }
    // Writes the text (a new file, then it replaces the old); false with the
    // reason when the text is no layout or the file cannot be written.
    bool Speichern(QString* fehler);

private:
    QString m_strProject;
    QPlainTextEdit* m_pText = nullptr;
};

}  // namespace kestrel::report
