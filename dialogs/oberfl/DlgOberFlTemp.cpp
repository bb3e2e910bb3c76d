/*
 * Edits the layers of a surface temperature proof, calculates it and shows the result as a number
 * and as a curve. Layer 0 is the flue, filled from a section of the document; the layers after it
 * take a material from the table or free input. Handlers store the controls, change the proof,
 * rebind edits where the kind of value changed, and load again. A change of input goes through
 * ErgebnisWeg, which withdraws the result until OnErmitteln calculates anew. The curve's page
 * works on a copy of the proof, handed over by SetProof.
 */
#include "dialogs/oberfl/DlgOberFlTemp.h"

#include "app/doc/KestrelDoc.h"
#include "calc/oberfltemp/OberflTemp.h"
#include "dialogs/bemerkung/DlgBemerk.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "output/print/DruckDialoge.h"
#include "output/print/OftPrint.h"
#include "platform/report/ReportEngine.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/SmallControls.h"
#include "ui/diagram/Diagramme.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitOberflBilder() { Q_INIT_RESOURCE(oberfl); }

namespace kestrel::ui {

namespace {

using K = CtlKind;

// A layer's row: material, the label of its value, lambda or 1/Delta, thickness.
std::vector<ControlSpec> Zeilen(int first, int last) {
    // The ids follow the layer number, not the row: the first row of "Wand" is layer 3 with the
    // ids 1086, 1246, 1096 and 1091. Combo, WertLabel, WertEdit and DickeEdit compute the same
    // sums. The ranges lie side by side, so a layer 5 would collide, its combo 1088 being the
    // thickness edit of layer 0.
    std::vector<ControlSpec> c;
    for (int n = first; n <= last; ++n) {
        const int row = n - first;
        c.push_back({1083 + n, K::Combo, "", row, 0});
        c.push_back({1243 + n, K::Label, "", row, 1});
        c.push_back({1093 + n, K::Edit, "", row, 2});
        c.push_back({1088 + n, K::Edit, "", row, 3});
    }
    return c;
}

// The layers' groups of template 453 with the column heads above them.
struct Gruppe {
    int id;
    const char* text;
    int first, last;
};
constexpr Gruppe kGruppen[] = {{1312, "Abgasanlage", 0, 0}, {1454, "Dämmschicht", 1, 2}, {1456, "Wand", 3, 4}};

// Used for the head and for the grid inside each group box. These are separate grids, so equal
// widths and stretch are what keeps the heads above their columns.
void Spalten(QGridLayout* grid) {
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(0, 170);  // "Verbindungsstück (1.2)", "Mineralwolle-Matte"
    grid->setColumnMinimumWidth(1, 40);
    grid->setColumnMinimumWidth(2, 80);
    grid->setColumnMinimumWidth(3, 80);
}

// The hidden static the page's picture is drawn into.
class CBildFeld : public QWidget {
public:
    CBildFeld(QWidget* parent, QString name) : QWidget(parent), m_Name(std::move(name)) {
        setMinimumSize(160, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DrawPicture(p, m_Name, QRectF(rect()));
    }

private:
    QString m_Name;
};

// The frame 1544 is a placeholder that the constructor replaces with the diagram.
const DialogTemplate kTemplate454 = {CDlgDiagOberFlTemp::kTemplate, "", {{1544, K::Frame, "", 0, 0}}};

}  // namespace

// --- The tab "Verlauf" ---------------------------------------------------------------

CDlgDiagOberFlTemp::CDlgDiagOberFlTemp(QWidget* parent)
    : CKtrDialog(kTemplate, parent, nullptr, 0), m_pDiagramm(new CWndDiagOberFLTemo(this)) {
    BuildFromTemplate(*this, kTemplate454);
    ReplaceControl(*this, 1544, m_pDiagramm);
    m_pDiagramm->setMinimumSize(340, 300);
    // A QDialog is a window of its own by default; with the plain widget flag it can sit inside
    // the tab control.
    setParent(parent, Qt::Widget);
}

void CDlgDiagOberFlTemp::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    FitIntoTabControl(0);
}

void CDlgDiagOberFlTemp::SetProof(const COberflTemp& proof) {
    // A copy, so later edits of the proof do not reach the curve until SetProof is called again.
    m_pDiagramm->m_OberflTemp.CopyFrom(proof);
    m_pDiagramm->update();
}

// --- The page ------------------------------------------------------------------------

CDlgOberFlTemp::CDlgOberFlTemp(QWidget* parent, COberflTemp& proof, CKestrelDoc* doc)
    : CKtrDialog(kTemplate, parent, &proof.m_Schichten, 1),
      m_pEngine(&report::CReportEngine::Instance()),
      m_Proof(proof),
      m_pDoc(doc) {
    InitOberflBilder();
    m_nHelpContext = 215;
    m_strTitle = "Überprüfung Oberflächentemperatur";
    setWindowTitle(QString::fromStdString(m_strTitle));
    for (int id : {1310, 1311, 1312, 1454, 1456, 1458, 1313}) MarkControl(id);

    auto* grid = new QGridLayout(this);
    auto* schichten = new QVBoxLayout;
    // The column heads: lambda or 1/Delta in the Symbol face's letters, the thickness with its unit.
    auto* kopf = new QGridLayout;
    Spalten(kopf);
    auto* lambda = new QLabel(SymbolText(LoadString(228)) + ":", this);
    SetControlId(lambda, 1650);
    auto* widerstand = new QLabel(SymbolText(LoadString(227)) + ":", this);
    SetControlId(widerstand, 1648);
    auto* werte = new QHBoxLayout;
    werte->addWidget(lambda);
    werte->addWidget(widerstand);
    werte->addStretch();
    kopf->addLayout(werte, 0, 2);
    auto* dicke = new QHBoxLayout;
    dicke->addWidget(new QLabel(QStringLiteral("Dicke"), this));
    auto* einheit = new QLabel(QStringLiteral("m"), this);
    SetControlId(einheit, 1103);
    dicke->addWidget(einheit);
    dicke->addStretch();
    kopf->addLayout(dicke, 0, 3);
    // In line with the groups' columns below.
    kopf->setContentsMargins(10, 0, 10, 0);
    schichten->addLayout(kopf);
    for (const Gruppe& g : kGruppen) {
        auto* box = new QGroupBox(QString::fromUtf8(g.text), this);
        SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", Zeilen(g.first, g.last)});
        if (auto* boxGrid = qobject_cast<QGridLayout*>(box->layout())) Spalten(boxGrid);
        schichten->addWidget(box);
    }
    auto* ergebnis = new QHBoxLayout;
    ergebnis->addWidget(new QLabel(QStringLiteral("Oberflächentemperatur:"), this));
    auto* ts = new QLineEdit(this);
    ts->setReadOnly(true);
    ts->setMaximumWidth(90);
    SetControlId(ts, 1218);
    ergebnis->addWidget(ts);
    ergebnis->addWidget(new QLabel(QStringLiteral("°C"), this));
    ergebnis->addStretch();
    auto* ermitteln = new QPushButton(QStringLiteral("&Ermitteln"), this);
    SetControlId(ermitteln, 1631);
    ermitteln->setAutoDefault(false);
    ergebnis->addWidget(ermitteln);
    schichten->addLayout(ergebnis);
    schichten->addStretch();
    grid->addLayout(schichten, 0, 0, 2, 1);

    auto* lage = new QGroupBox(QStringLiteral("Lage"), this);
    SetControlId(lage, 1310);
    auto* lageLayout = new QVBoxLayout(lage);
    auto* bild = new CBildFeld(lage, QStringLiteral("OBERFLAECHE"));
    SetControlId(bild, 1477);
    lageLayout->addWidget(bild);
    grid->addWidget(lage, 0, 1);
    auto* tabs = new CQMTCtrlTab(this);
    SetControlId(tabs, 1603);
    grid->addWidget(tabs, 1, 1);

    auto* knoepfe = new QHBoxLayout;
    for (const auto& [id, text] : {std::pair{1632, "&Drucken"}, {1634, "&Vorschau"}, {1633, "&Bemerkung"},
                                   {1635, "&Formular"}, {1, "Über&nahme"}, {2, "Abbruch"}}) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        SetControlId(b, id);
        // Without autoDefault a button that has the focus does not take over the Enter key, which
        // stays with the default button, id 1.
        b->setAutoDefault(false);
        b->setDefault(id == 1);
        if (id == 1) knoepfe->addStretch();
        knoepfe->addWidget(b);
    }
    grid->addLayout(knoepfe, 2, 0, 1, 2);

    // Layer 0 lists sections, the others materials, hence the two handlers. The signal comes from
    // the user's choice; code that selects a row, as OnFreeInput does, has to call the handler
    // itself.
    for (int n = 0; n < kLayers; ++n) {
        if (auto* c = Combo(n))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, n] {
                if (n == 0)
                    OnAbschnitt();
                else
                    OnMaterial(n);
            });
    }
    const auto knopf = [this](int id, auto slot) {
        connect(qobject_cast<QPushButton*>(FindControl(this, id)), &QPushButton::clicked, this, slot);
    };
    knopf(1631, [this] { OnErmitteln(); });
    knopf(1632, [this] { OnDrucken(-1); });
    knopf(1634, [this] { OnDrucken(5); });
    knopf(1633, [this] { OnBemerkung(); });
    knopf(1635, [this] { OnFormular(); });
}

CDlgOberFlTemp::~CDlgOberFlTemp() = default;

// Answers null without a proof. The document may be null: the section list then stays empty and
// nothing can be printed. The page edits the layers of the proof it is given, so that proof has to
// outlive it.
std::unique_ptr<CKtrDialog> CDlgOberFlTemp::Make(const PageRequest& r, QWidget* parent) {
    const auto* seite = r.Settings<SeiteVon<COberflTemp>>();
    COberflTemp* proof = seite ? seite->objekt : nullptr;
    if (!proof) return nullptr;
    auto* doc = CKestrelApp::QueryActiveDocumentPtr<CKestrelDoc>(DocKey::kDocument);
    auto page = std::make_unique<CDlgOberFlTemp>(parent, *proof, doc);
    // A window of its own over the view, not a child of a page frame.
    page->setParent(parent, Qt::Dialog);
    page->m_nTemplateId = kTemplate;
    return page;
}

SCHICHT& CDlgOberFlTemp::Schicht(int n) const { return m_Proof.m_Schichten.Schicht(n); }

// The const_cast is there because FindControl takes a non-const widget. The answer is null when
// the control is missing or of another type; the same goes for the three accessors below.
CMyComboBox* CDlgOberFlTemp::Combo(int n) const {
    return qobject_cast<CMyComboBox*>(FindControl(const_cast<CDlgOberFlTemp*>(this), 1083 + n));
}
CParsedEdit* CDlgOberFlTemp::WertEdit(int n) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgOberFlTemp*>(this), 1093 + n));
}
CParsedEdit* CDlgOberFlTemp::DickeEdit(int n) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgOberFlTemp*>(this), 1088 + n));
}
QLabel* CDlgOberFlTemp::WertLabel(int n) const {
    return qobject_cast<QLabel*>(FindControl(const_cast<CDlgOberFlTemp*>(this), 1243 + n));
}
QString CDlgOberFlTemp::Ergebnis() const {
    return qobject_cast<QLineEdit*>(FindControl(const_cast<CDlgOberFlTemp*>(this), 1218))->text();
}

void CDlgOberFlTemp::FillMaterialien() {
    CDatenbank* db = GetDatenbank();
    CMaterialTable* table = db ? db->Material() : nullptr;
    // The lists are emptied before the table is checked, so a table that cannot be read leaves
    // empty lists rather than old rows.
    for (int n = 1; n < kLayers; ++n)
        if (CMyComboBox* c = Combo(n)) c->ResetContent();
    if (!table || !table->IsOpen()) return;
    // In table order, whatever tag the table stands on.
    dbase::DbTag* tag = table->SelectedTag();
    table->SelectTag(nullptr);
    for (dbase::DbStatus st = table->Top(); st == dbase::DbStatus::Ok && !table->Eof(); st = table->Skip()) {
        const QString name = QString::fromStdString(FieldText(table->BEZ));
        const int matnr = table->MATNR.AsInt();
        // The material number travels as item data. OnMaterial reads it back from the selected
        // row, so the row's position carries no meaning.
        for (int n = 1; n < kLayers; ++n)
            if (CMyComboBox* c = Combo(n)) c->addItem(name, matnr);
    }
    // The table is shared through the database, so the tag selected before is put back for its
    // other users.
    table->SelectTag(tag);
}

// Lambda and 1/Delta share the edit 1093 + n, and m_bLambda says which of them it shows. Both are
// removed before one is added, because the chosen one may still be in the list from an earlier
// call and would otherwise be there twice. Callers load the controls afterwards to bring the newly
// bound value into the edit.
void CDlgOberFlTemp::Eingabeart(int n) {
    SCHICHT& s = Schicht(n);
    CWDouble& an = s.m_bLambda != 0 ? s.m_dLambda : s.m_dWdw;
    CWDouble& aus = s.m_bLambda != 0 ? s.m_dWdw : s.m_dLambda;
    RemoveItem(&aus);
    RemoveItem(&an);
    AddItem(&an);
    CParsedEdit::SubclassItem(an, this);
    if (QLabel* label = WertLabel(n)) label->setText(SymbolText(LoadString(s.m_bLambda != 0 ? 228 : 227)));
}

void CDlgOberFlTemp::Sperren(int n) {
    const SCHICHT& s = Schicht(n);
    CParsedEdit* wert = WertEdit(n);
    CParsedEdit* dicke = DickeEdit(n);
    if (!wert || !dicke) return;
    // A thickness of 0 marks an empty layer, whose value cannot be entered. With a thickness of
    // 0.05 and m_bNeuBerechnen set, both edits are enabled but the value is read-only.
    const bool leer = s.m_dDicke.GetValue() == 0.0;
    wert->setEnabled(!leer);
    wert->SetReadOnly(s.m_bNeuBerechnen != 0);
    // The flue's thickness comes with the section, so it is read-only whatever the layer holds.
    if (n == 0) {
        dicke->SetReadOnly(true);
        return;
    }
    dicke->setEnabled(!leer);
}

void CDlgOberFlTemp::OnInitDialog() {
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    CBindung& b = Bindung();
    for (int n = 0; n < kLayers; ++n) {
        SCHICHT& s = Schicht(n);
        // Layer 0 is the section list; the materials take free input (F6).
        if (n == 0)
            b.ComboText(s.m_strName);
        else
            b.ComboText(s.m_strName, {.mode = 2, .listShown = s.m_bNeuBerechnen != 0, .partnerHint = 226,
                                      .partnerCaps = 0x10, .editablePartner = true, .selectionHeight = 24});
        b.Edit(s.m_dDicke);
        // lambda or 1/Delta: one of the two is bound at a time (Eingabeart).
    }
    b.Text(m_strErgebnis, 1218);
    FillMaterialien();
    // The rows of combo 0 are added in the order of this vector, and OnAbschnitt uses the row as
    // its index. The two have to be filled together.
    m_Abschnitte = m_pDoc ? OberflAbschnitte(*m_pDoc) : std::vector<OberflAbschnitt>{};
    if (CMyComboBox* c = Combo(0)) {
        c->ResetContent();
        for (const OberflAbschnitt& a : m_Abschnitte) c->addItem(QString::fromStdString(a.text));
        c->setCurrentIndex(-1);  // the proof's own section is chosen by its name below
    }
    for (int n = 0; n < kLayers; ++n) {
        Sperren(n);
        Eingabeart(n);
    }
    // The lists have to be complete and the lock released before this load, since ExchangeItems
    // selects the material rows by searching the lists and skips that step while the lock is set.
    m_bExchangeLock = false;
    ExchangeItems(false);
    // The tab "Verlauf" with its page on a copy of the proof.
    if (auto* tabs = qobject_cast<QTabWidget*>(FindControl(this, 1603))) {
        m_pVerlauf = new CDlgDiagOberFlTemp(tabs);
        m_pVerlauf->SetProof(m_Proof);
        tabs->addTab(m_pVerlauf, QString::fromStdString(LoadString(10681)));
        tabs->setCurrentIndex(0);
    }
    // Needs the section selected by the load and the curve's page created above. OnAbschnitt hands
    // the section to the proof and hides the curve; OnErmitteln then calculates and shows it
    // again. Without a selected section both return without doing anything.
    OnAbschnitt();
    OnErmitteln();
}

// Adds to the base class the selection of the material rows on loading. Layer 0 is left to the
// base class, and a store or a locked exchange ends after the base call.
int CDlgOberFlTemp::ExchangeItems(bool store) {
    const int result = CKtrDialog::ExchangeItems(store);
    if (m_bExchangeLock || store) return result;
    for (int n = 1; n < kLayers; ++n) {
        CMyComboBox* c = Combo(n);
        if (!c) continue;
        const CWString& name = Schicht(n).m_strName;
        // The list shows the name up to its first tab; a layer without one selects no row.
        const std::string text = name.GetValue().substr(0, name.GetValue().find('\t'));
        c->setCurrentIndex(text.empty() ? -1 : c->findText(QString::fromStdString(text)));
        // The free input's edit gets the whole name, including what follows the tab, while the
        // list is searched with the part before it. A name that is not in the list selects no row
        // but still appears here.
        if (c->Partner()) c->Partner()->setText(QString::fromStdString(name.GetValue()));
    }
    return result;
}

void CDlgOberFlTemp::ErgebnisWeg() {
    // The string is bound to the edit 1218, so both are cleared: a store would bring the edit's
    // old text back into the string, a load the string's old text back into the edit.
    m_strErgebnis.clear();
    if (auto* ts = qobject_cast<QLineEdit*>(FindControl(this, 1218))) ts->clear();
    if (m_pVerlauf) m_pVerlauf->hide();
}

void CDlgOberFlTemp::OnAbschnitt() {
    CMyComboBox* c = Combo(0);
    const int row = c ? c->currentIndex() : -1;
    // Covers an empty list and a combo without a selection, either of which would index outside
    // m_Abschnitte.
    if (row < 0 || row >= static_cast<int>(m_Abschnitte.size())) return;
    // Stored first, because the load at the end writes all bound controls anew and would discard
    // text just typed in another layer.
    ExchangeItems(true);
    const int step = m_pDoc ? OberflSchritt(*m_pDoc) : 0;
    OberflAbschnittWaehlen(m_Proof, m_Abschnitte[static_cast<std::size_t>(row)], step);
    ErgebnisWeg();
    Sperren(0);
    Eingabeart(0);  // the flue layer comes by its resistance
    ExchangeItems(false);
}

void CDlgOberFlTemp::OnMaterial(int n) {
    ExchangeItems(true);
    CMyComboBox* c = Combo(n);
    const int row = c ? c->currentIndex() : -1;
    // No selected row is passed on as "no material", which differs from a material with the number
    // 0.
    const std::optional<int> matnr = row >= 0 ? std::optional<int>(c->itemData(row).toInt()) : std::nullopt;
    if (OberflMaterialWaehlen(m_Proof, n, matnr)) Eingabeart(n);
    if (!matnr) {
        // An empty layer: nothing to enter until a material or free input.
        WertEdit(n)->setEnabled(false);
        DickeEdit(n)->setEnabled(false);
        Eingabeart(n);
    } else {
        WertEdit(n)->setEnabled(true);
        DickeEdit(n)->setEnabled(true);
        // The value belongs to the chosen material and is shown but not typed; the thickness
        // remains open for input.
        WertEdit(n)->SetReadOnly(true);
    }
    ErgebnisWeg();
    ExchangeItems(false);
}

// A material can be reported by its name item or its combo, or by the partner edit of the free
// input, so all four identities are compared. Layer 0 is left out because a section has no free
// input. The answer is -1 for anything else.
int CDlgOberFlTemp::LayerOfMaterial(int controlId, const CWerte* item) const {
    for (int n = 1; n < kLayers; ++n) {
        const CMyComboBox* c = Combo(n);
        if (item == &Schicht(n).m_strName || controlId == 1083 + n ||
            (c && (item == &c->m_PartnerValue || controlId == c->PartnerId())))
            return n;
    }
    return -1;
}

int CDlgOberFlTemp::LayerOfWert(const CWerte* item) const {
    for (int n = 0; n < kLayers; ++n)
        if (item == &Schicht(n).m_dLambda || item == &Schicht(n).m_dWdw) return n;
    return -1;
}

// Switches a material between list and free input, or a value between lambda and 1/Delta. Answers
// 1 when the control belonged to one of these and 0 otherwise. The test n > 0 also shuts out the
// value of layer 0, which LayerOfWert does find.
std::intptr_t CDlgOberFlTemp::OnFreeInput(int controlId, CWerte* item) {
    if (const int n = LayerOfMaterial(controlId, item); n > 0) {
        // Stores while the controls still show the old kind of input; the switch below changes
        // which control holds the name.
        ExchangeItems(true);
        const bool ausListe = OberflMaterialUmschalten(m_Proof, n);
        CMyComboBox* c = Combo(n);
        if (ausListe) {
            Eingabeart(n);
            WertEdit(n)->SetReadOnly(true);
            if (c) {
                c->ShowCombo(false);
                const std::string& name = Schicht(n).m_strName.GetValue();
                const int at = c->findText(QString::fromStdString(name.substr(0, name.find('\t'))));
                // A name typed freely may not be in the list, in which case the first row is
                // taken. The row has to be selected before OnMaterial, which reads the material
                // number from it. In an empty list no row gets selected, and OnMaterial treats the
                // layer as empty.
                c->setCurrentIndex(at >= 0 ? at : 0);
            }
            OnMaterial(n);
        } else {
            if (c) c->ShowEdit(false);
            // Both edits are opened explicitly, since an empty layer left them disabled and a
            // listed material left the value read-only.
            for (CParsedEdit* e : {WertEdit(n), DickeEdit(n)}) {
                e->setEnabled(true);
                e->SetReadOnly(false);
            }
        }
        ErgebnisWeg();
        ExchangeItems(false);
        return 1;
    }
    if (const int n = LayerOfWert(item); n > 0) {
        // The store has to come before the switch: once Eingabeart has rebound the edit, its text
        // would be stored into the other quantity.
        ExchangeItems(true);
        OberflEingabeartUmschalten(m_Proof, n);
        Eingabeart(n);
        ErgebnisWeg();
        ExchangeItems(false);
        if (CParsedEdit* e = WertEdit(n)) e->setFocus();
        return 1;
    }
    return 0;
}

std::intptr_t CDlgOberFlTemp::OnItemEdited(int controlId, CWerte* item) {
    const std::intptr_t answer = CKtrDialog::OnItemEdited(controlId, item);
    // The result no longer fits the input after an edit, whichever item it was, and a new one
    // takes a press of "Ermitteln".
    ErgebnisWeg();
    return answer;
}

void CDlgOberFlTemp::OnErmitteln() {
    CMyComboBox* c = Combo(0);
    // Without a section the flue layer has no source, so nothing is calculated and an earlier
    // result is left alone.
    if (!c || c->currentIndex() < 0) return;
    ExchangeItems(true);
    // The proof alone: the cross-section optimisation stays as it is.
    m_Proof.CalcOberflTemp();
    m_strErgebnis = OberflErgebnis(m_Proof);
    // Loads after the calculation, so the bound result string and any layer values it changed
    // appear together. The curve is then given a fresh copy and shown, because ErgebnisWeg may
    // have hidden it.
    ExchangeItems(false);
    if (m_pVerlauf) {
        m_pVerlauf->SetProof(m_Proof);
        m_pVerlauf->show();
        m_pVerlauf->update();
    }
}

void CDlgOberFlTemp::OnDrucken(int mode) {
    if (!m_pDoc) return;
    ExchangeItems(true);
    // The proof's remark stands in for the document's while it prints.
    struct Zurueck {
        CWString& bemerkung;
        std::string gespeichert;
        // Puts the document's remark back on every way out, including an exception while printing.
        // The old text is copied when zurueck is initialised, so that has to come before the
        // SetValue below.
        ~Zurueck() { bemerkung.SetValue(gespeichert); }
    } zurueck{m_pDoc->m_Bemerkung, m_pDoc->m_Bemerkung.GetValue()};
    m_pDoc->m_Bemerkung.SetValue(m_Proof.m_strBemerkung);
    COftPrint(this, *m_pEngine).Print(mode, *m_pDoc, m_Proof);
}

void CDlgOberFlTemp::OnBemerkung() {
    CDlgBemerk dialog(this);
    dialog.m_strText = m_Proof.m_strBemerkung;
    // The remark is replaced only when the dialog ends with 1; any other answer keeps the old
    // text. OnDrucken later prints what is stored here.
    if (dialog.exec() == 1) m_Proof.m_strBemerkung = dialog.m_strRtf;
}

void CDlgOberFlTemp::OnFormular() {
    CDlgFormularRand dialog(this);
    // The form's file name comes from the profile, with ktr_OFT.LST as the fallback. The dialog's
    // answer is not evaluated here.
    dialog.m_strProject = CKestrelApp::GetProfileString("LuL", "Formular1_OFT", "ktr_OFT.LST");
    dialog.exec();
}

}  // namespace kestrel::ui
