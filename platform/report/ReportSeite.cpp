/*
 * Prints a job: fixed objects and table rows are laid out in 1/10 mm and drawn through an
 * ISeitenZiel, which hides whether images, a PDF or a printer receive the pages. Starten loads the
 * layout, Print opens a page and draws its objects, and the table met there takes the rows of
 * PrintFields until PrintFieldsEnd adds the footer and Ende closes the target. kSeiteVoll asks the
 * caller to come again with the same record, after a new page in the case of PrintFields. Texts
 * and rows are also logged in m_Inhalt, from which the RTF file is written.
 */
#include "platform/report/ReportSeite.h"

#include "platform/report/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace kestrel::report {

namespace {

// An inch is 254 units and 72 points, so 9 points are 31.75 units.
constexpr double kEinheitenProPunkt = 254.0 / 72.0;  // 1/10 mm per point
constexpr double kPolster = 4;                        // 0.4 mm above and below a row's text

// Draws each page into a new image at the end of a vector that the caller owns and that must
// outlive the target. The scale is pixels per 1/10 mm: 210 x 297 mm at 0.4 gives 840 x 1188
// pixels.
class CBildZiel : public ISeitenZiel {
public:
    CBildZiel(QSizeF papierMm, double massstab, std::vector<QImage>& bilder)
        : m_Groesse(papierMm * 10 * massstab), m_dMassstab(massstab), m_Bilder(bilder) {}
    QPainter* NeueSeite() override {
        // The painter has to end before the vector grows, since growing may move the image it
        // still paints on.
        m_Painter.reset();
        QImage& bild = m_Bilder.emplace_back(m_Groesse.toSize(), QImage::Format_RGB32);
        bild.fill(Qt::white);
        m_Painter = std::make_unique<QPainter>(&bild);
        m_Painter->setRenderHint(QPainter::Antialiasing);
        // Lets callers draw in 1/10 mm whatever size the image has.
        m_Painter->scale(m_dMassstab, m_dMassstab);
        return m_Painter.get();
    }
    bool Ende() override {
        m_Painter.reset();
        return true;
    }

private:
    QSizeF m_Groesse;
    double m_dMassstab;
    std::vector<QImage>& m_Bilder;
    std::unique_ptr<QPainter> m_Painter;
};

// The PDF is written beside the target (through a link, beside the linked
// file) and takes its place only when it is whole: a full disk keeps the
// previous file and leaves no cut one.
class CPdfZiel : public ISeitenZiel {
public:
    CPdfZiel(const QString& datei, QSizeF papierMm) : m_Datei(datei) {
        // A failure is remembered here and shows when NeueSeite returns null for the first page.
        m_bOffen = m_Datei.open(QIODevice::WriteOnly);
        m_pWriter = std::make_unique<QPdfWriter>(&m_Datei);
        m_pWriter->setResolution(254);  // one device unit is 1/10 mm
        m_pWriter->setPageSize(QPageSize(papierMm, QPageSize::Millimeter));
        // The layout's own margins are added in rechteck, so the writer must start at the corner
        // of the paper.
        m_pWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
        m_pWriter->setCreator(QStringLiteral("Kestrel"));
    }
    QPainter* NeueSeite() override {
        // Beginning the painter already opens the first page; newPage is for those after it, or
        // the document would start with a blank one.
        if (!m_Painter.isActive()) {
            if (!m_bOffen || !m_Painter.begin(m_pWriter.get())) return nullptr;
        } else {
            m_pWriter->newPage();
        }
        return &m_Painter;
    }
    bool Ende() override {
        // No page was begun, so an existing file at the target stays as it is.
        if (!m_Painter.isActive()) {
            m_Datei.cancelWriting();
            return true;
        }
        // The painter ends first, because that completes the PDF in the file, and the error is
        // read after it.
        const bool ok = m_Painter.end() && m_Datei.error() == QFileDevice::NoError;
        if (!ok) m_Datei.cancelWriting();
        // After cancelWriting, commit discards the temporary file and returns false instead of
        // replacing the target.
        return m_Datei.commit() && ok;
    }

private:
    // Declared before writer and painter, so that it is destroyed after them: the painter goes
    // first, then the writer, then the file beneath both.
    QSaveFile m_Datei;
    bool m_bOffen = false;
    std::unique_ptr<QPdfWriter> m_pWriter;
    QPainter m_Painter;
};

// Prints on a QPrinter that it borrows; the job keeps the printer alive.
class CDruckerZiel : public ISeitenZiel {
public:
    explicit CDruckerZiel(QPrinter& drucker) : m_Drucker(drucker) {}
    QPainter* NeueSeite() override {
        if (!m_Painter.isActive()) {
            // Puts the origin at the corner of the paper, not of the printable area, as the other
            // targets have it. It is set before the painter begins.
            m_Drucker.setFullPage(true);
            if (!m_Painter.begin(&m_Drucker)) return nullptr;
        } else {
            m_Drucker.newPage();
        }
        // Reset first, or the scale would multiply from page to page. At 600 dpi one unit of 1/10
        // mm becomes about 2.36 device units.
        m_Painter.resetTransform();
        m_Painter.scale(m_Drucker.resolution() / 254.0, m_Drucker.resolution() / 254.0);
        return &m_Painter;
    }
    bool Ende() override { return !m_Painter.isActive() || m_Painter.end(); }

private:
    QPrinter& m_Drucker;
    QPainter m_Painter;
};

// Measuring in zeilenHoehe and drawing in zeileZeichnen both take their flags from here. They must
// wrap alike, or a row's height would not match its text.
int flags(Ausrichtung a) {
    switch (a) {
        case Ausrichtung::Rechts: return Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap;
        case Ausrichtung::Mitte: return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        default: return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    }
}

}  // namespace

CReportJob::~CReportJob() = default;

// Declaring a name again replaces its content but keeps its first place in m_Reihenfolge, so no
// name is listed twice.
void CReportJob::Deklarieren(const QString& name, const QString& inhalt, unsigned typ, bool feld, QVariant handle) {
    auto [it, neu] = m_Dekl.try_emplace(name);
    if (neu) m_Reihenfolge.push_back(name);
    it->second = Dekl{inhalt, typ, feld, std::move(handle)};
}

// "Seite", in any case, is the current page number and wins over a declaration of that name.
// Nothing is returned for an undeclared name, which differs from one declared with empty content.
std::optional<QString> CReportJob::Wert(const QString& name) const {
    if (name.compare(QLatin1String("Seite"), Qt::CaseInsensitive) == 0) return QString::number(m_nSeite);
    const auto it = m_Dekl.find(name);
    if (it == m_Dekl.end()) return std::nullopt;
    return it->second.inhalt;
}

std::vector<Deklaration> CReportJob::Deklarationen() const {
    std::vector<Deklaration> out;
    for (const QString& name : m_Reihenfolge) {
        const Dekl& d = m_Dekl.at(name);
        out.push_back({name, d.inhalt, d.typ, d.feld, d.handle});
    }
    return out;
}

bool CReportJob::Starten(const QString& project, int option, QString* fehler) {
    // Read into a local first: when it fails, the job keeps the state it had.
    auto layout = LeseLayout(project, fehler);
    if (!layout) return false;
    m_Layout = std::move(*layout);
    m_strProject = project;
    m_nOption = option;
    m_bGestartet = true;
    // Looks values up at the time of each call, so redeclared fields are seen by the next record.
    // It holds this, so the job must stay at its address.
    m_Werte = [this](const QString& name) { return Wert(name); };
    return true;
}

// Called by seite for the first page, so options and export parameters set up to then still count.
// The preview flag goes before an export medium, and that before the printer.
std::unique_ptr<ISeitenZiel> CReportJob::zielErzeugen() {
    if (m_nOption & kVorschau) {
        m_Inhalt.ziel = QStringLiteral("Vorschau");
        return std::make_unique<CBildZiel>(m_Layout.papier, 0.4, m_Bilder);
    }
    if (!m_strMedium.isEmpty()) {
        // Creates an empty entry when the medium has no parameters; both lookups then find nothing
        // and the file name stays empty.
        const auto& p = m_Export[m_strMedium];
        const auto datei = p.find(QStringLiteral("Export.File"));
        const auto pfad = p.find(QStringLiteral("Export.Path"));
        QString ziel = datei == p.end() ? QString() : datei->second;
        // An absolute file name is left unchanged by filePath; a relative one is placed in the
        // export folder.
        if (pfad != p.end() && !pfad->second.isEmpty()) ziel = QDir(pfad->second).filePath(ziel);
        m_Inhalt.ziel = m_strMedium.toUpper();
        m_Inhalt.datei = ziel;
        if (m_Inhalt.ziel == "PDF") return std::make_unique<CPdfZiel>(ziel, m_Layout.papier);
        return std::make_unique<CBildZiel>(m_Layout.papier, 0.1, m_Bilder);  // RTF: the log is written
    }
    m_Inhalt.ziel = QStringLiteral("Drucker");
    if (m_bDruckerImSpeicher) return std::make_unique<CBildZiel>(m_Layout.papier, 0.1, m_Verworfen);
    if (!m_pDrucker) m_pDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString name = CReportEngine::ProjektDrucker(m_strProject);
    // A stored printer that the system does not know is passed over, and m_pDrucker keeps its
    // present one.
    if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull() == false) m_pDrucker->setPrinterName(name);
    return std::make_unique<CDruckerZiel>(*m_pDrucker);
}

// Starts the next page on the target, creating the target on first use, and resets what belongs to
// a single page: the table and its row count.
QPainter* CReportJob::seite() {
    if (!m_pZiel) m_pZiel = zielErzeugen();
    m_pPainter = m_pZiel->NeueSeite();
    if (!m_pPainter) {
        // The target failed: the pages go nowhere, and the end reports it.
        m_bFehler = true;
        // Tiny pages, 42 x 59 pixels for 210 x 297 mm, keep a painter available so that the
        // following calls run on. m_bFehler turns the result of Ende into kAusgabeFehler.
        m_pZiel = std::make_unique<CBildZiel>(m_Layout.papier, 0.02, m_Verworfen);
        m_pPainter = m_pZiel->NeueSeite();
    }
    // Counted before the objects are drawn, so {Seite} shows the number of this page.
    ++m_nSeite;
    m_Inhalt.seiten = m_nSeite;
    m_bSeiteOffen = true;
    // objekteZeichnen finds the table anew on each page, as its condition may turn out differently
    // there.
    m_pTabelle = nullptr;
    m_nZeilenAufSeite = 0;
    return m_pPainter;
}

void CReportJob::seiteAbschliessen() { m_bSeiteOffen = false; }

// Adds margins and offsets and converts to 1/10 mm. Offsets are in 1/10000 cm, a thousandth of a
// millimetre: margin 15, xOffset 2000 and x 10 give 15 + 2 + 10 = 27 mm, that is 270. The size is
// not shifted.
QRectF CReportJob::rechteck(const QRectF& mm) const {
    const double x = m_Layout.raender.left() + m_Layout.xOffset / 1000.0 + mm.x();
    const double y = m_Layout.raender.top() + m_Layout.yOffset / 1000.0 + mm.y();
    return QRectF(x * 10, y * 10, mm.width() * 10, mm.height() * 10);
}

QFont CReportJob::schrift(const LayoutSchrift& s) const {
    QFont f(s.familie);
    // A pixel is one unit of the scaled painter, so the font has the same size on paper whatever
    // the device's resolution: 9 points give 32. The minimum of 1 is there because Qt refuses a
    // pixel size of zero.
    f.setPixelSize(std::max(1, static_cast<int>(s.punkte * kEinheitenProPunkt + 0.5)));
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    f.setUnderline(s.unterstrichen);
    return f;
}

// Entries carry the current page and are appended while printing, so their pages never go down;
// Ende relies on that for its page breaks.
void CReportJob::protokoll(bool zeile, const QStringList& texte, const std::vector<double>& breiten, bool fett) {
    m_Inhalt.eintraege.push_back({m_nSeite, zeile, fett, texte, breiten});
}

// Calls the callback twice, first with vorher true and then false, and draws nothing in between.
// Without a callback or the object bit in option 6 nothing happens.
void CReportJob::benutzerObjekt(const LayoutObjekt& o, const QRect& r) {
    const auto maske = m_Optionen.find(6);
    if (!m_fnNotify || maske == m_Optionen.end() || !(maske->second & kMaskeObjekte)) return;
    const auto user = m_Optionen.find(7);
    for (const bool vorher : {true, false}) {
        ObjektNotiz notiz{o.name, static_cast<int>(o.art), vorher, m_pPainter, r};
        // Pen, transformation or clipping that the callback changes must not reach the objects
        // drawn after it.
        m_pPainter->save();
        m_fnNotify(kNotifyObjekt, notiz, user == m_Optionen.end() ? 0 : user->second);
        m_pPainter->restore();
    }
}

// Objects are drawn in the order of the layout, later ones over earlier ones, and conditions are
// evaluated afresh for every page.
void CReportJob::objekteZeichnen() {
    for (const LayoutObjekt& o : m_Layout.objekte) {
        if (!Bedingung(o.bedingung, m_Werte)) continue;
        const QRectF r = rechteck(o.pos);
        QPainter& p = *m_pPainter;
        switch (o.art) {
            case ObjektArt::Text: {
                const QString text = Einsetzen(o.text, m_Werte);
                p.setFont(schrift(o.schrift));
                p.setPen(Qt::black);
                p.drawText(r, flags(o.ausrichtung), text);
                protokoll(false, {text}, {}, o.schrift.fett);
                break;
            }
            case ObjektArt::Linie:
                p.setPen(QPen(Qt::black, o.linie * 10));
                // The rectangle's diagonal: a height of 0 gives a horizontal line, a width of 0 a
                // vertical one.
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            case ObjektArt::Rechteck:
                p.setPen(QPen(Qt::black, o.linie * 10));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                break;
            case ObjektArt::Bild: {
                QImage bild;
                // A declared name goes first, and if it holds no image nothing is drawn. An
                // undeclared one is taken as a file name relative to the layout's folder.
                const auto it = m_Dekl.find(o.bild);
                if (it != m_Dekl.end() && it->second.handle.canConvert<QImage>())
                    bild = it->second.handle.value<QImage>();
                else if (it == m_Dekl.end() && !o.bild.isEmpty())
                    bild = QImage(QFileInfo(m_strProject).dir().filePath(o.bild));
                if (!bild.isNull()) {
                    // Fits the picture into the rectangle without distortion, at its top-left
                    // corner: 400 x 200 pixels in 300 x 300 units become 300 x 150.
                    const QSizeF s = QSizeF(bild.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRectF(r.topLeft(), s), bild);
                }
                break;
            }
            case ObjektArt::Benutzer: benutzerObjekt(o, r.toRect()); break;
            case ObjektArt::Tabelle:
                // The first table whose condition holds takes the rows of this page; further ones
                // are ignored.
                if (!m_pTabelle) {
                    m_pTabelle = &o;
                    m_dTabelleY = r.top();
                    m_nZeilenAufSeite = 0;
                }
                break;
        }
    }
}

int CReportJob::Print() {
    if (m_bSeiteOffen) seiteAbschliessen();
    seite();
    objekteZeichnen();
    return kOk;
}

// The height of the tallest cell plus the padding above and below. With rich given, an RTF cell is
// laid out into it and its column returned, so that zeileDrucken can split it; the footer passes
// null and measures plain text.
double CReportJob::zeilenHoehe(const LayoutZeile& z, QTextDocument* rich, int* richSpalte) {
    double hoehe = 0;
    const QFont font = schrift(z.schrift);
    const QFontMetricsF fm(font);
    for (std::size_t i = 0; i < z.zellen.size(); ++i) {
        const LayoutZelle& c = z.zellen[i];
        const double breite = c.breite * 10;
        const QString roh = c.text.trimmed();
        // A cell counts as rich text when it is a single placeholder and nothing else, and the
        // name is declared as RTF. The mask leaves the low bits of the type aside.
        if (rich && roh.startsWith('{') && roh.endsWith('}')) {
            const auto it = m_Dekl.find(roh.mid(1, roh.size() - 2));
            if (it != m_Dekl.end() && (it->second.typ & 0xFF000000u) == kTypRtf) {
                LeseRtf(it->second.inhalt.toUtf8(), *rich, kEinheitenProPunkt, z.schrift.familie, z.schrift.punkte);
                rich->setTextWidth(breite);
                *richSpalte = static_cast<int>(i);
                // On a continuation page only the part not yet printed counts.
                hoehe = std::max(hoehe, rich->size().height() - m_dRichVersatz);
                continue;
            }
        }
        const QString text = Einsetzen(c.text, m_Werte);
        // An empty cell still takes one line, so a row of empty values keeps its height.
        const double h = text.isEmpty() ? fm.height()
                                        : fm.boundingRect(QRectF(0, 0, breite, 1e6), flags(c.ausrichtung), text).height();
        hoehe = std::max(hoehe, h);
    }
    return hoehe + 2 * kPolster;
}

void CReportJob::zeileZeichnen(const LayoutZeile& z, double y, double hoehe, bool fuerLog, int richSpalte) {
    QPainter& p = *m_pPainter;
    p.setFont(schrift(z.schrift));
    p.setPen(Qt::black);
    double x = rechteck(m_pTabelle->pos).left();
    QStringList texte;
    std::vector<double> breiten;
    for (const LayoutZelle& c : z.zellen) {
        const QString text = Einsetzen(c.text, m_Werte);
        // A right-aligned word wider than its cell (a number) reaches into the
        // cell before it rather than losing its first digits.
        int f = flags(c.ausrichtung);
        if (c.ausrichtung == Ausrichtung::Rechts && !text.trimmed().contains(QLatin1Char(' '))) f |= Qt::TextDontClip;
        // The number of texts collected so far is the current column. The rich one is left for
        // zeileDrucken to draw, but still moves x on and enters texte.
        if (static_cast<int>(texte.size()) != richSpalte)
            p.drawText(QRectF(x, y + kPolster, c.breite * 10, hoehe - 2 * kPolster), f, text);
        x += c.breite * 10;
        texte << text;
        breiten.push_back(c.breite);
    }
    if (z.rahmen) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(rechteck(m_pTabelle->pos).left(), y + hoehe), QPointF(x, y + hoehe));
    }
    if (fuerLog) protokoll(true, texte, breiten, z.schrift.fett);
}

// Prints one row at m_dTabelleY and moves it down. kSeiteVoll means that the row was not printed,
// or that the rest of a rich text waits in m_dRichVersatz.
int CReportJob::zeileDrucken(const LayoutZeile& z, std::optional<double> gemessen) {
    const QRectF tabelle = rechteck(m_pTabelle->pos);
    QTextDocument rich;
    int richSpalte = -1;
    // A rich text is laid out anew: its continuation offset may have moved since it was measured.
    const double hoehe = gemessen ? *gemessen : zeilenHoehe(z, &rich, &richSpalte);
    const double frei = tabelle.bottom() - m_dTabelleY;
    if (richSpalte >= 0) {
        // Whole lines of the rich text down to the table's bottom; the rest
        // continues on the next page when the same row is printed again.
        double x = tabelle.left();
        for (int i = 0; i < richSpalte; ++i) x += z.zellen[static_cast<std::size_t>(i)].breite * 10;
        const double breite = z.zellen[static_cast<std::size_t>(richSpalte)].breite * 10;
        // schnitt and grenze are heights within the rich document, not on the page. With offset 0
        // and 500 units free, grenze is 492; lines of 40 units then fit up to 480, and the next
        // page goes on from there.
        double schnitt = m_dRichVersatz;
        const double grenze = m_dRichVersatz + frei - 2 * kPolster;
        for (QTextBlock b = rich.begin(); b.isValid(); b = b.next()) {
            const double oben = rich.documentLayout()->blockBoundingRect(b).top();
            QTextLayout* tl = b.layout();
            for (int l = 0; l < tl->lineCount(); ++l) {
                const double unten = oben + tl->lineAt(l).y() + tl->lineAt(l).height();
                // This line was printed on an earlier page.
                if (unten <= m_dRichVersatz) continue;
                if (unten > grenze) goto fertig;
                schnitt = unten;
            }
        }
    fertig:
        // Nothing more fits below the rows already there; an empty table on the next page may have
        // room.
        if (schnitt <= m_dRichVersatz && m_nZeilenAufSeite > 0) return kSeiteVoll;
        // Not one line fits an empty table: clipped, and at least a millimetre on, so the pages end.
        if (schnitt <= m_dRichVersatz) schnitt = std::max(grenze, m_dRichVersatz + 10.0);
        // Half a unit of tolerance, so that rounding does not leave a remainder without a line.
        const bool alles = schnitt >= rich.size().height() - 0.5;
        // The plain cells appear again beside every part of the text. They are not logged here;
        // the rich text is logged once below.
        zeileZeichnen(z, m_dTabelleY, hoehe, false, richSpalte);
        QPainter& p = *m_pPainter;
        p.save();
        // Moves the document up by what is already printed, so that its next line lands just under
        // the row's padding.
        p.translate(x, m_dTabelleY + kPolster - m_dRichVersatz);
        rich.drawContents(&p, QRectF(0, m_dRichVersatz, breite, schnitt - m_dRichVersatz));
        p.restore();
        // The first part logs the whole text, so an RTF file holds it once however many pages it
        // was split over.
        if (m_dRichVersatz == 0) protokoll(true, {rich.toPlainText()}, {breite / 10}, false);
        m_dTabelleY += schnitt - m_dRichVersatz + 2 * kPolster;
        ++m_nZeilenAufSeite;
        if (alles) {
            m_dRichVersatz = 0;
            return kOk;
        }
        // The next call must bring the same record, as the offset belongs to its text. PrintFields
        // leaves out both headers while it is set.
        m_dRichVersatz = schnitt;
        return kSeiteVoll;
    }
    // A row that is too tall even for an empty table has to be printed all the same, or the caller
    // would turn pages without end.
    if (hoehe > frei && m_nZeilenAufSeite > 0) return kSeiteVoll;
    QPainter& p = *m_pPainter;
    p.save();
    if (hoehe > frei) p.setClipRect(tabelle);  // too tall for an empty table: printed clipped
    zeileZeichnen(z, m_dTabelleY, hoehe, true);
    p.restore();
    m_dTabelleY += hoehe;
    ++m_nZeilenAufSeite;
    return kOk;
}

// Prints one record: the column header when the table is still empty on this page, the group
// header when the group changed, then each row kind whose condition holds. Without an open page it
// starts one itself; without a table on the page it accepts the record and prints nothing.
int CReportJob::PrintFields() {
    if (!m_bSeiteOffen) Print();
    if (!m_pTabelle) return kOk;
    std::vector<const LayoutZeile*> zeilen;
    const QString gruppe = m_pTabelle->gruppe.isEmpty() ? QString() : Wert(m_pTabelle->gruppe).value_or(QString());
    const bool neueGruppe = m_pTabelle->gruppenKopf && (!m_bGruppeGesetzt || gruppe != m_strGruppe);
    if (m_nZeilenAufSeite == 0 && m_pTabelle->kopf && m_dRichVersatz == 0) zeilen.push_back(&*m_pTabelle->kopf);
    if (neueGruppe && m_dRichVersatz == 0) zeilen.push_back(&*m_pTabelle->gruppenKopf);
    for (const LayoutZeile& z : m_pTabelle->zeilen)
        if (Bedingung(z.bedingung, m_Werte)) zeilen.push_back(&z);
    // The record prints whole or not at all, but for a split rich text.
    QTextDocument rich;
    // Everything is measured before anything is drawn, so a record that does not fit is refused
    // without a trace on the page.
    double summe = 0;
    bool mitRich = false;
    std::vector<std::optional<double>> hoehen;
    for (const LayoutZeile* z : zeilen) {
        int spalte = -1;
        const double h = zeilenHoehe(*z, &rich, &spalte);
        summe += h;
        mitRich = mitRich || spalte >= 0;
        // A rich row gets no height here, which makes zeileDrucken lay it out again in its own
        // document.
        hoehen.push_back(spalte >= 0 ? std::nullopt : std::optional<double>(h));
    }
    // The check is skipped when a rich text is present, since that can be split, and on an empty
    // table, where the next page would offer no more room.
    if (!mitRich && m_nZeilenAufSeite > 0 && m_dTabelleY + summe > rechteck(m_pTabelle->pos).bottom()) return kSeiteVoll;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const int r = zeileDrucken(*zeilen[i], hoehen[i]);
        if (r == kSeiteVoll) return r;
    }
    // Noted after all rows are printed: a record refused with kSeiteVoll still counts as a new
    // group when it comes again, and its header is printed then.
    if (neueGruppe) {
        m_strGruppe = gruppe;
        m_bGruppeGesetzt = true;
    }
    return kOk;
}

// Prints the footer and gives the table up. When the footer does not fit, the new page is started
// here, so the caller repeats this call without calling Print.
int CReportJob::PrintFieldsEnd() {
    if (!m_pTabelle) return kOk;
    if (m_pTabelle->fuss) {
        const double h = zeilenHoehe(*m_pTabelle->fuss, nullptr, nullptr);
        // On the repeated call the table is empty, so the check cannot refuse the footer a second
        // time.
        if (m_nZeilenAufSeite > 0 && m_dTabelleY + h > rechteck(m_pTabelle->pos).bottom()) {
            Print();  // the footer goes to the next page, on the call that follows
            m_nZeilenAufSeite = 0;
            return kSeiteVoll;
        }
        zeileDrucken(*m_pTabelle->fuss);
    }
    m_pTabelle = nullptr;
    // The next table prints its group header at the first record, even if the value equals the
    // last one here.
    m_bGruppeGesetzt = false;
    return kOk;
}

// Closes the target and, for RTF, writes the file from the log. A job that never opened a page has
// no target and ends with kOk.
int CReportJob::Ende() {
    if (!m_pZiel) return kOk;
    seiteAbschliessen();
    // The target is closed first, so that this happens even after an earlier failure.
    const bool ok = m_pZiel->Ende() && !m_bFehler;
    if (m_Inhalt.ziel == "RTF") {
        CRtfSchreiber rtf;
        int seite = 1;
        for (const auto& e : m_Inhalt.eintraege) {
            // One break per page passed: entries on pages 1 and 3 have two breaks between them.
            for (; seite < e.seite; ++seite) rtf.Seitenumbruch();
            if (e.zeile && !e.breiten.empty()) rtf.Zeile(e.texte, e.breiten, e.fett);
            else rtf.Absatz(e.texte.join(' '), e.fett);
        }
        // Takes the place of an existing file at commit, so a failed write leaves the previous one
        // standing.
        QSaveFile file(m_Inhalt.datei);
        const std::string text = rtf.Text();
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
            !file.commit())
            return kAusgabeFehler;
    }
    return ok ? kOk : kAusgabeFehler;
}

}  // namespace kestrel::report
