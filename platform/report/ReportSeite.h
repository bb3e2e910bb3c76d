#pragma once
// Inside the engine: one job with its declarations, options and the page
// engine that draws a layout's objects and table rows onto the target.

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

#include <QFont>
#include <QPainter>
#include <QTextDocument>

#include <memory>
#include <optional>

class QPdfWriter;

namespace kestrel::report {

// Where the pages go. The painter's unit is 1/10 mm from the page's corner.
class ISeitenZiel {
public:
    virtual ~ISeitenZiel() = default;
    virtual QPainter* NeueSeite() = 0;
    virtual bool Ende() = 0;
};

class CReportJob {
public:
    explicit CReportJob(int handle) : m_nHandle(handle) {}
    ~CReportJob();

    // Declarations.
    void Deklarieren(const QString& name, const QString& inhalt, unsigned typ, bool feld, QVariant handle = {});
    std::optional<QString> Wert(const QString& name) const;
    std::vector<Deklaration> Deklarationen() const;

    // The page engine.
    bool Starten(const QString& project, int option, QString* fehler);
    int Print();
    int PrintFields();
    int PrintFieldsEnd();
    int Ende();

    int m_nHandle;
    std::map<int, std::intptr_t> m_Optionen;
    std::map<int, QString> m_OptionTexte;
    std::map<int, int> m_DruckOptionen;
    std::map<QString, std::map<QString, QString>> m_Export;  // format → key → value
    NotifyFunktion m_fnNotify;
    QString m_strTemp;
    std::vector<int> m_Verboten;
    std::unique_ptr<QPrinter> m_pDrucker;
    QString m_strMedium;  // export format chosen after the start
    QString m_strProject;
    int m_nOption = 0;
    bool m_bGestartet = false;
    DruckInhalt m_Inhalt;
    std::vector<QImage> m_Bilder;  // preview pages and the RTF export's drawing
    bool m_bDruckerImSpeicher = false;

private:
    struct Dekl {
        QString inhalt;
        unsigned typ = 0;
        bool feld = false;
        QVariant handle;
    };
    std::map<QString, Dekl> m_Dekl;
    std::vector<QString> m_Reihenfolge;

    QPainter* seite();
    void seiteAbschliessen();
    void objekteZeichnen();
    void benutzerObjekt(const LayoutObjekt& o, const QRect& r);
    QRectF rechteck(const QRectF& mm) const;
    QFont schrift(const LayoutSchrift& s) const;
    // Height of a row in 1/10 mm, or the rich text of its cell.
    double zeilenHoehe(const LayoutZeile& z, QTextDocument* rich, int* richSpalte);
    // The row's cells; the rich-text column (when one) is drawn by its document, not as text.
    void zeileZeichnen(const LayoutZeile& z, double y, double hoehe, bool fuerLog, int richSpalte = -1);
    // hoehe: the row's height as measured for the record, for a row without rich text.
    int zeileDrucken(const LayoutZeile& z, std::optional<double> hoehe = std::nullopt);
    void protokoll(bool zeile, const QStringList& texte, const std::vector<double>& breiten, bool fett);
    std::unique_ptr<ISeitenZiel> zielErzeugen();

    Layout m_Layout;
    WertQuelle m_Werte;
    std::vector<QImage> m_Verworfen;  // pages of a failed or a test printer; outlives the target
    std::unique_ptr<ISeitenZiel> m_pZiel;
    QPainter* m_pPainter = nullptr;
    int m_nSeite = 0;
    bool m_bSeiteOffen = false;
    const LayoutObjekt* m_pTabelle = nullptr;
    double m_dTabelleY = 0;
    int m_nZeilenAufSeite = 0;
    QString m_strGruppe;
    bool m_bGruppeGesetzt = false;
    double m_dRichVersatz = 0;  // how much of a split rich text is printed
    bool m_bFehler = false;
};

}  // namespace kestrel::report
