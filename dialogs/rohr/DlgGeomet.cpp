/*
 * Shows and edits the lengths, zone shares and cross sections of one chimney section or connecting
 * piece, working directly on the values of the CRohr it is given. Several values share one edit
 * (diameter or first side, share or length), so a change of shape or unit stores the page, swaps
 * which value is bound and writes the page out again. That order of ExchangeItems(true), change,
 * ExchangeItems(false) runs through the handlers; a value set in the section but not written out
 * would be overwritten by the next store. OnInitDialog binds and lays out once, while OnShow fits
 * sizes and shaft visibility whenever the page appears.
 */
#include "dialogs/rohr/DlgGeomet.h"

#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verb/Verb.h"
#include "dialogs/rohr/Beschriftung.h"
#include "dialogs/rohr/DlgInnenmasse.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// A titled box and its controls; the numbers after a control's text place it in the box's own
// grid, so row 0 in one group has nothing to do with row 0 in another.
struct Gruppe {
    int id;
    const char* text;
    std::vector<ControlSpec> controls;
};

// Template 485 in its groups: lengths, surfaces, shaft (left) and inner pipe (right).
const Gruppe kLaengen = {1310,
                         "Abschnitt",
                         {{-1, K::Label, "Gestreckte &Länge (L)", 0, 0},
                          {1036, K::Edit, "", 0, 1},
                          {1192, K::Label, "m", 0, 2},
                          {-1, K::Label, "Wirksame &Höhe (H)", 1, 0},
                          {1037, K::Edit, "", 1, 1},
                          {1191, K::Label, "m", 1, 2},
                          {1085, K::Label, "Aufbauhöhe", 2, 0},
                          {1038, K::Edit, "", 2, 1},
                          {1652, K::Label, "m", 2, 2}}};
// The last row (1291, 1047, 1203) starts hidden, and the row of zone 4 is taken away by
// OnInitDialog where the document has no ventilated room.
const Gruppe kMantel = {1454,
                        "Lage des Abschnitts",
                        {{1080, K::Label, "Mantelfläche - &Freien (1)", 0, 0},
                         {1045, K::Edit, "", 0, 1},
                         {1193, K::Label, "%", 0, 2},
                         {-1, K::Label, "- &Kaltbereich (2)", 1, 0},
                         {1043, K::Edit, "", 1, 1},
                         {1194, K::Label, "%", 1, 2},
                         {-1, K::Label, "- &Warmbereich (3)", 2, 0},
                         {4712, K::Edit, "", 2, 1},
                         {1647, K::Label, "%", 2, 2},
                         {1083, K::Label, "- belüfteter Aufstellraum (4)", 3, 0},
                         {1716, K::Edit, "", 3, 1},
                         {1717, K::Label, "%", 3, 2},
                         {1291, K::Label, "- üb.&Schacht", 4, 0},
                         {1047, K::Edit, "", 4, 1},
                         {1203, K::Label, "m", 4, 2}}};
// Frame 2202 is an empty place that Spinner fills with its two buttons. The last row is for the
// second side and stays hidden for round and square shafts.
const Gruppe kSchacht = {1311,
                         "Schacht",
                         {{1654, K::Label, "Querschnitts&form", 0, 0},
                          {1074, K::Combo, "", 0, 1, 1, 3},
                          {1081, K::Label, "Durch&messer", 1, 0},
                          {1051, K::Edit, "", 1, 1},
                          {2202, K::Frame, "", 1, 2},
                          {1184, K::Label, "m", 1, 3},
                          {1082, K::Label, "lichte Weite 2", 2, 0},
                          {1046, K::Edit, "", 2, 1},
                          {1253, K::Label, "m", 2, 3}}};
const Gruppe kInnen = {1312,
                       "Einsatzrohr",
                       {{1655, K::Label, "&Querschnittsform", 0, 0},
                        {1073, K::Combo, "", 0, 1, 1, 3},
                        {1078, K::Label, "Durchmesser", 1, 0},
                        {1039, K::Edit, "", 1, 1},
                        {2201, K::Frame, "", 1, 2},
                        {1189, K::Label, "m", 1, 3},
                        {1079, K::Label, "lichte Weite 2", 2, 0},
                        {1186, K::Edit, "", 2, 1},
                        {1190, K::Label, "m", 2, 3}}};

// The position is the shape code stored in m_nQForm and m_nQFormAussen: 0 round, 1 square, 2
// rectangular, 3 oval. Reordering the list would change the meaning of stored sections and of
// IstPaar.
constexpr const char* kFormen[] = {"rund", "quadratisch", "rechteckig", "oval"};
// The shaft's controls, in the order of their inner-pipe twins.
constexpr int kSchachtIds[] = {1311, 1654, 1074, 1081, 1051, 2202, 1184, 1082, 1046, 1253};
// Rows of the page's grid.
constexpr int kZeileOben = 0, kZeileSchalter = 1, kZeileQuerschnitt = 2;

// The box belongs to the page through its Qt parent. It carries its id so that Show can reach it
// like a single control.
QGroupBox* Baue(QWidget& page, const Gruppe& g) {
    auto* box = new QGroupBox(QString::fromUtf8(g.text), &page);
    SetControlId(box, g.id);
    BuildFromTemplate(*box, {0, "", g.controls});
    return box;
}

// The up/down pair beside an edit: a step up and a step down through the edit.
void Spinner(QWidget& page, int frameId, int editId) {
    // Without a frame of this id the edit simply gets no buttons.
    auto* pair = qobject_cast<QFrame*>(FindControl(&page, frameId));
    if (!pair) return;
    pair->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int code : {0, 1}) {
        auto* b = new QToolButton(pair);
        b->setArrowType(code == 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(14, 10);
        // The buttons take no focus, so a click leaves the cursor in the edit and does not count
        // as leaving it.
        b->setFocusPolicy(Qt::NoFocus);
        // Code 0 steps up and 1 steps down. The edit is looked up at the click, and the connection
        // ends with the page because the page is its context object.
        QObject::connect(b, &QToolButton::clicked, &page, [&page, editId, code] {
            if (auto* edit = qobject_cast<CParsedEdit*>(FindControl(&page, editId))) edit->SpinStep(code);
        });
        column->addWidget(b);
    }
}

// Rectangular and oval need two sizes; round and square get by with one.
bool IstPaar(int shape) { return shape == 2 || shape == 3; }

}  // namespace

// Looks for the shapes listed for a system in the cross-section table. The current shape wins if
// it is listed, otherwise the highest listed one is returned; -1 means that the table is not open
// or lists none of the four. With shapes 0 and 2 listed, a current 0 gives 0 and a current 1 gives
// 2.
int GelisteteForm(int system, int current) {
    CDatenbank* db = GetDatenbank();
    CQuerschnTable* t = db ? db->Querschn() : nullptr;
    if (!t || !t->IsOpen()) return -1;
    // Seek works on the selected index, so the primary one is chosen first. Its key is the system
    // in five places and the shape in two: system 12 with shape 2 seeks "   12 2".
    t->SelectTag(t->m_pTagPrimary);
    int hoechste = -1;
    for (int shape = 0; shape <= 3; ++shape) {
        if (t->Seek(text::Format("%5d%2d", system, shape)) != dbase::DbStatus::Ok) continue;
        if (shape == current) return current;
        hoechste = shape;
    }
    return hoechste;
}

// Builds the controls and connections without binding a value; the binding waits for OnInitDialog.
// The groups stand as for a section with air duct, the shaft left and the inner pipe right.
CDlgGeomet::CDlgGeomet(QWidget* parent, CRohr* rohr, int promptMode, int templateId)
    : CKtrDialog(templateId, parent, rohr, promptMode), m_pRohr(rohr) {
    m_nHelpContext = 167;
    for (int id : {1310, 1311, 1312, 1454}) MarkControl(id);
    m_pRaster = new QGridLayout(this);
    m_pRaster->addWidget(Baue(*this, kLaengen), kZeileOben, 0);
    m_pRaster->addWidget(Baue(*this, kMantel), kZeileOben, 1);
    auto* schalter = new QCheckBox(QStringLiteral("Schachteingabe aktivieren"), this);
    SetControlId(schalter, 1743);
    m_pRaster->addWidget(schalter, kZeileSchalter, 0, 1, 2);
    m_pSchacht = Baue(*this, kSchacht);
    m_pInnen = Baue(*this, kInnen);
    m_pRaster->addWidget(m_pSchacht, kZeileQuerschnitt, 0);
    m_pRaster->addWidget(m_pInnen, kZeileQuerschnitt, 1);
    // The rectangles of the pictures: they stay hidden.
    for (int id : {1641, 1642}) {
        auto* bild = new QFrame(this);
        SetControlId(bild, id);
        bild->hide();
    }
    // Row 10 lies below the rows in use and takes the spare height, which keeps the groups
    // together at the top.
    m_pRaster->setRowStretch(10, 1);
    for (int id : {1073, 1074})
        if (auto* combo = qobject_cast<QComboBox*>(FindControl(this, id)))
            for (const char* form : kFormen) combo->addItem(QString::fromUtf8(form));
    Spinner(*this, 2201, 1039);
    Spinner(*this, 2202, 1051);
    // Shown only where they apply: the top extension of chimney sections,
    // the length above the shaft of the topmost section with an air duct.
    for (int id : {1085, 1038, 1652, 1291, 1047, 1203}) Show(id, false);
    // The signal activated comes from a choice by the user and not from setting the index in code,
    // so writing the values to the page does not start a new layout.
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1073)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnInnenForm(); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1074)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { LayoutSchacht(); });
    connect(schalter, &QCheckBox::clicked, this, [this] { OnSchachtEingabe(); });
    VerbindeBeschriftungen(*this);
}

CDlgGeomet::~CDlgGeomet() = default;

// Accepts a request for a connecting piece or for a chimney section and returns null for other
// settings. The caller owns the page; the section stays outside it and must outlive it.
std::unique_ptr<CKtrDialog> CDlgGeomet::Make(const PageRequest& r, QWidget* parent) {
    CRohr* rohr = nullptr;
    if (const auto* s = r.Settings<SeiteVon<CVerb>>()) rohr = s->objekt;
    if (const auto* s = r.Settings<SeiteVon<CSchorn>>()) rohr = s->objekt;
    if (!rohr) return nullptr;
    auto page = std::make_unique<CDlgGeomet>(parent, rohr, 1, 485);
    page->CreateModeless(485, parent, r.title);
    return page;
}

// Null if the id is missing or is not a CParsedEdit, so callers test the result. The const_cast is
// needed because FindControl takes a non-const widget.
CParsedEdit* CDlgGeomet::Edit(int id) const { return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgGeomet*>(this), id)); }

void CDlgGeomet::Show(int id, bool show) {
    if (QWidget* w = FindControl(this, id)) w->setVisible(show);
}

void CDlgGeomet::SetLabel(int id, unsigned stringId) {
    if (auto* label = qobject_cast<QLabel*>(FindControl(this, id))) label->setText(QString::fromStdString(LoadString(stringId)));
}

// The value joins the exchange only if its edit could be taken over. Release the value that shared
// the edit before binding the next one, or two values would be exchanged with one field.
void CDlgGeomet::Binde(CWerte& item) {
    if (CParsedEdit::SubclassItem(item, this)) AddItem(&item);
}

void CDlgGeomet::Loese(CWerte& item) { RemoveItem(&item); }

bool CDlgGeomet::HatLuftfuehrung() const { return Rohr().GetLuftFuehrung() != 0; }

// Binds the section's values, then lays the page out for its shapes, its zones and the presence of
// an air duct. m_bInit is up meanwhile, so PruefeSystemForm asks nothing before the page is
// visible.
void CDlgGeomet::OnInitDialog() {
    CRohr& r = Rohr();
    // The layout steps below call ExchangeItems(true) while the edits do not show the section's
    // values yet; the lock covers this stretch and is lowered just before the first write to the
    // page.
    m_bExchangeLock = true;
    m_bInit = true;
    CKtrDialog::OnInitDialog();

    // Without an air duct the inner pipe takes the shaft's place, in a group without title.
    if (!HatLuftfuehrung()) {
        m_pRaster->removeWidget(m_pInnen);
        m_pRaster->addWidget(m_pInnen, kZeileQuerschnitt, 0);
        m_pSchacht->hide();
        m_pInnen->setTitle({});
    }

    CBindung& b = Bindung();
    b.Edit(r.m_dLaenge);
    b.Edit(r.m_dWirksameHoehe);
    b.Edit(r.m_dDurchmesser);
    b.Edit(r.m_dAnteilKalt);
    b.Edit(r.m_dAnteilFreien);
    b.Edit(r.m_dAnteilWarm);
    b.Edit(r.m_dAnteilRaum);
    b.Edit(r.m_dDurchmesserAussen);
    b.Edit(r.m_dLaengeUeberSchacht);
    // The second sides join the items with their shapes.
    CParsedEdit::SubclassItem(r.m_dWeite2, this);
    CParsedEdit::SubclassItem(r.m_dWeite2Aussen, this);
    b.ComboIndex(r.m_nQForm);
    b.ComboIndex(r.m_nQFormAussen);
    b.CheckBox(r.m_bSchachtEingabe, 1743);
    if (CParsedEdit* raum = Edit(1716)) raum->SetReadOnly(true);

    // The top extension is bound and shown for chimney sections alone.
    if (!r.IstVerbindungsstueck()) {
        b.Edit(r.m_dAufbauHoehe);
        for (int id : {1085, 1038, 1652}) Show(id, true);
    }
    // With a language set, the built-in German names give way to strings 196 to 199, one for each
    // shape code: 198 stands for shape 2. The strings must keep the order of kFormen.
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty()) {
        FillComboFromStrings(1073, 196, 199);
        FillComboFromStrings(1074, 196, 199);
    }

    LayoutInnen();
    PruefeSystemForm();
    if (HatLuftfuehrung()) {
        LayoutSchacht();
        if (!r.IstVerbindungsstueck() &&
            CKestrelApp::QueryActiveDocument(DocKey::kLargestChimneyNumber) == r.m_nNummer)
            for (int id : {1291, 1047, 1203}) Show(id, true);
    }

    // The unit last used for the zones comes from the profile, where OnFreeInput puts it. It has
    // to be set before LayoutMantel, which picks shares or lengths by it.
    r.m_bZonenAlsLaengen = CKestrelApp::GetProfileInt("MantelFl", "Einheit", 0) != 0 ? 1 : 0;
    LayoutMantel();
    if (CKestrelApp::QueryActiveDocument(DocKey::kVentilatedRoomZone, r.m_nNummer) == 0) {
        // No ventilated room: the warm zone takes the rest.
        m_bZone4 = false;
        // LayoutMantel has already run, so both forms of the room value are released here; the
        // cleared m_bZone4 keeps later calls from binding them again.
        for (int id : {1716, 1083, 1717}) Show(id, false);
        Loese(r.m_dAnteilRaum);
        Loese(r.m_dLaengeRaum);
        // The warm zone is what remains, hence no typing here.
        if (CParsedEdit* warm = Edit(4712)) warm->SetReadOnly(true);
    }

    m_bExchangeLock = false;
    m_bInit = false;
    ExchangeItems(false);
}

// One pipe laid out by its shape: round and square take one size under
// strings 8 and 9, the others two under 10 and 11.
void CDlgGeomet::LayoutForm(const FormControls& c, const CWShort& form, CWerte& durchmesser, CWerte& weite1,
                            CWerte& weite2) {
    // Takes over the edits under their old binding and also the combo's new index, which is why
    // the shape is read after this line.
    ExchangeItems(true);
    const int shape = form.GetValue();
    Show(c.edit, true);
    Show(c.label, true);
    if (!IstPaar(shape)) {
        SetLabel(c.label, shape == 0 ? 8 : 9);
        Show(c.spinner, true);
        for (int id : {c.label2, c.edit2, c.unit2}) Show(id, false);
        Loese(weite2);
        // Diameter and first side use the same edit, so one goes before the other comes. From
        // rectangular to round, both sides are released and the diameter is bound; to square, the
        // second side and the diameter go and the first side is bound.
        Loese(shape == 0 ? weite1 : durchmesser);
        Binde(shape == 0 ? durchmesser : weite1);
    } else {
        SetLabel(c.label, 10);
        SetLabel(c.label2, 11);
        for (int id : {c.label2, c.spinner, c.edit2, c.unit2}) Show(id, true);
        Loese(durchmesser);
        Binde(weite1);
        Binde(weite2);
    }
    ExchangeItems(false);
}

// The ids follow the order edit, label, spinner, second label, second edit, second unit;
// LayoutSchacht passes the shaft's in the same order.
void CDlgGeomet::LayoutInnen() {
    CRohr& r = Rohr();
    LayoutForm({1039, 1078, 2201, 1079, 1186, 1190}, r.m_nQForm, r.m_dDurchmesser, r.m_dWeite1, r.m_dWeite2);
}

// The layout comes first because it stores the chosen shape, which the check then reads from the
// section.
void CDlgGeomet::OnInnenForm() {
    LayoutInnen();
    PruefeSystemForm();
}

void CDlgGeomet::LayoutSchacht() {
    CRohr& r = Rohr();
    LayoutForm({1051, 1081, 2202, 1082, 1046, 1253}, r.m_nQFormAussen, r.m_dDurchmesserAussen,
               r.m_dWeite1Aussen, r.m_dWeite2Aussen);
}

// Compares the inner pipe's shape with those listed for its construction type and offers a listed
// one if it is not among them. Nothing happens without a type number, without a listing or when
// the shape fits. After No the shape stays as it is, and the question returns with the next check.
void CDlgGeomet::PruefeSystemForm() {
    CRohr& r = Rohr();
    const int code = r.GetBauartNr();
    if (code <= 0) return;
    const int shape = r.m_nQForm.GetValue();
    const int gelistet = GelisteteForm(code, shape);
    if (gelistet < 0 || gelistet == shape) return;
    if (m_bInit) {
        // A new section takes the system's shape silently; a checked one is asked when the page shows.
        if (r.GetStatus() == kStatusNotValidated) {
            r.m_nQForm.SetValue(gelistet);
            LayoutInnen();
        }
        return;
    }
    QWidget* hatte = QApplication::focusWidget();
    // The message box takes the focus. It is given back only to a widget of this page, and the
    // QPointer turns null if that widget is destroyed meanwhile.
    QPointer<QWidget> fokus = hatte && isAncestorOf(hatte) ? hatte : nullptr;
    if (MessageBox(10258u, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) {
        r.m_nQForm.SetValue(gelistet);
        // The new shape must reach the combo before OnInnenForm, whose layout begins by storing
        // the page and would bring back the old index. The check inside OnInnenForm then finds a
        // listed shape and ends, so the two do not call each other endlessly.
        ExchangeItems(false);
        OnInnenForm();
    }
    if (fokus) fokus->setFocus();
}

// Showing turns on the whole shaft group, including the row of the second side. Callers therefore
// run LayoutSchacht afterwards, which hides that row again for round and square.
void CDlgGeomet::ZeigeSchacht(bool show) {
    // Without an air duct the inner pipe stands in the shaft's place: the shaft goes beside it.
    if (show && !HatLuftfuehrung()) {
        m_pRaster->removeWidget(m_pSchacht);
        m_pRaster->addWidget(m_pSchacht, kZeileQuerschnitt, 1);
    }
    for (int id : kSchachtIds) Show(id, show);
}

void CDlgGeomet::OnSchachtEingabe() {
    // Brings the check box's new state into m_bSchachtEingabe before it is read.
    ExchangeItems(true);
    const bool an = Rohr().m_bSchachtEingabe != 0;
    ZeigeSchacht(an);
    if (an) LayoutSchacht();
}

// Puts either the shares or the lengths of the four zones into the same edits, by
// m_bZonenAlsLaengen. Both arrays must keep the order cold, open air, warm, room, since they are
// paired by index and index 3 is treated as the ventilated room.
void CDlgGeomet::LayoutMantel() {
    CRohr& r = Rohr();
    const bool laengen = r.m_bZonenAlsLaengen != 0;
    SetLabel(1080, laengen ? 80 : 83);
    CWDouble* anteile[] = {&r.m_dAnteilKalt, &r.m_dAnteilFreien, &r.m_dAnteilWarm, &r.m_dAnteilRaum};
    CWDouble* laengenWerte[] = {&r.m_dLaengeKalt, &r.m_dLaengeFreien, &r.m_dLaengeWarm, &r.m_dLaengeRaum};
    for (std::size_t i = 0; i < 4; ++i) {
        CWDouble& weg = laengen ? *anteile[i] : *laengenWerte[i];
        CWDouble& dazu = laengen ? *laengenWerte[i] : *anteile[i];
        Loese(weg);
        // Without zone 4 the room value is tied to its edit but stays out of the exchange.
        if (i < 3 || m_bZone4) Binde(dazu);
        else CParsedEdit::SubclassItem(dazu, this);
    }
}

// Runs on each show event, so it has to bear repetition. The size found is kept as the start for
// the next time; existing sizes are replaced only in a section not yet validated. It also asks the
// shape question that OnInitDialog held back.
void CDlgGeomet::OnShow() {
    CRohr& r = Rohr();
    double schacht = 0.0;
    const double start = r.FindNaechsteWeite(r.m_dDurchmesserVorgabe, &schacht);
    r.m_dDurchmesserVorgabe = start;
    // A new round pipe starts at the fitting size; without a start value it keeps its own.
    if (r.GetStatus() == kStatusNotValidated && r.m_nQForm.GetValue() == 0 && start > 0.0) {
        r.m_dDurchmesser.SetValue(start);
        // The shaft follows the pipe only for a manufacturer system that supplied a size; schacht
        // staying 0.0 leaves the shaft alone.
        if (r.IsHerstellerSystem() && schacht > 0.0) {
            r.m_nQFormAussen.SetValue(0);
            r.m_dDurchmesserAussen.SetValue(schacht);
        }
        // Reported after pipe and shaft are both set, so the section reacts to the finished pair.
        r.OnValueChanged(r.m_dDurchmesser);
    }
    ExchangeItems(false);
    Show(1743, false);
    // For a manufacturer system the check box decides on the shaft. Otherwise the air duct does:
    // without one the shaft stays hidden as OnInitDialog left it, with one it is shown.
    if (r.IsHerstellerSystem()) {
        Show(1743, true);
        const bool an = r.m_bSchachtEingabe != 0;
        ZeigeSchacht(an);
        if (an) LayoutSchacht();
        PruefeSystemForm();
    } else if (!HatLuftfuehrung()) {
        PruefeSystemForm();
    } else {
        ZeigeSchacht(true);
        LayoutSchacht();
        PruefeSystemForm();
    }
}

void CDlgGeomet::showEvent(QShowEvent* event) {
    CKtrDialog::showEvent(event);
    OnShow();
}

// The shared Cancel of the input pages: the master drops all pages unstored.
void CDlgGeomet::reject() { OnSharedCancel(); }

// Goes to the shape combo in the left place: the shaft's with an air duct, otherwise the inner
// pipe's.
void CDlgGeomet::FocusShapeCombo() {
    if (QWidget* combo = FindControl(this, HatLuftfuehrung() ? 1074 : 1073)) combo->setFocus();
}

// Switches the zones between shares and lengths: a request on a share changes to lengths, one on a
// length back to shares. The choice is kept in the profile for later pages. The room's value is
// not among these items and goes to the base class like the rest.
std::intptr_t CDlgGeomet::OnFreeInput(int controlId, CWerte* item) {
    CRohr& r = Rohr();
    const bool anteil = item == &r.m_dAnteilFreien || item == &r.m_dAnteilKalt || item == &r.m_dAnteilWarm;
    const bool laenge = item == &r.m_dLaengeFreien || item == &r.m_dLaengeKalt || item == &r.m_dLaengeWarm;
    if (!anteil && !laenge) return CKtrDialog::OnFreeInput(controlId, item);
    // What was typed is stored under the old unit before LayoutMantel binds the other set of
    // values.
    ExchangeItems(true);
    r.m_bZonenAlsLaengen = anteil ? 1 : 0;
    CKestrelApp::WriteProfileInt("MantelFl", "Einheit", r.m_bZonenAlsLaengen);
    r.OnValueChanged(*item);
    LayoutMantel();
    ExchangeItems(false);
    return 1;
}

// Opens the list of sizes for the first size of the inner pipe or of the shaft; other values have
// no list here. The second side is filled along with the first.
void CDlgGeomet::OnChoiceList(CWerte* item) {
    CRohr& r = Rohr();
    const bool innen = item == &r.m_dDurchmesser || item == &r.m_dWeite1;
    const bool schacht = item == &r.m_dDurchmesserAussen || item == &r.m_dWeite1Aussen;
    if (!innen && !schacht) return;
    ExchangeItems(true);
    const int shape = innen ? r.m_nQForm.GetValue() : r.m_nQFormAussen.GetValue();
    CDlgInnenAus auswahl(this);
    auswahl.m_nForm = shape;
    auswahl.m_bZweiterSatz = schacht;
    // The construction type is handed to the list only where the matching m_bSchichtSatz flag is
    // set, entry 0 for the inner pipe and 1 for the shaft.
    if (innen && r.m_bSchichtSatz[0]) auswahl.m_nSystem = r.GetBauartNr();
    if (schacht && r.m_bSchichtSatz[1]) auswahl.m_nSystem = r.GetBauartNr2();
    if (auswahl.exec() == 1) {
        CWDouble& d = innen ? r.m_dDurchmesser : r.m_dDurchmesserAussen;
        CWDouble& w1 = innen ? r.m_dWeite1 : r.m_dWeite1Aussen;
        CWDouble& w2 = innen ? r.m_dWeite2 : r.m_dWeite2Aussen;
        // Round takes the first size as diameter, square as its one side. For an oval choice of
        // 0.2 and 0.3, the sides become 0.2 and 0.3.
        if (shape == 0) {
            d.SetValue(auswahl.m_dWeite1);
        } else {
            w1.SetValue(auswahl.m_dWeite1);
            if (IstPaar(shape)) w2.SetValue(auswahl.m_dWeite2);
        }
    }
    // Stands outside the accepted branch: tables changed in the dialog are read again even if no
    // size was taken.
    if (auswahl.m_bGeaendert) CRohr::ReadInnenTabellen();
    ExchangeItems(false);
    if (innen) {
        if (r.IsHerstellerSystem() && r.FindSystemLuftspalt()) {
            ExchangeItems(false);
            // The shaft anew, after this choice, as its combo's selection change would.
            QPointer<CDlgGeomet> self(this);
            // Runs once control is back in the event loop, when this handler has finished; the
            // page may be gone by then, hence the guarded pointer.
            QTimer::singleShot(0, this, [self] {
                if (self) self->LayoutSchacht();
            });
        }
    } else if (r.IsHerstellerSystem() && r.CheckSchachtMass()) {
        // The check may have altered the section, and OnInnenForm starts by storing the page, so
        // the values are written out first.
        ExchangeItems(false);
        OnInnenForm();
    }
}

// Steps a size up (code 0) or down (1). For a manufacturer system the section steps its system
// size, whichever of the two pipes was clicked; otherwise the next size is searched for that pipe
// alone. Returns 0 for values that are no first size.
std::intptr_t CDlgGeomet::OnSpinQuery(int code, CWerte* item) {
    CRohr& r = Rohr();
    const bool innen = item == &r.m_dDurchmesser || item == &r.m_dWeite1;
    const bool schacht = item == &r.m_dDurchmesserAussen || item == &r.m_dWeite1Aussen;
    if (!innen && !schacht) return 0;
    if (innen) {
        if (r.IsHerstellerSystem()) {
            r.SetSystemGroesse(code);
        } else {
            double d = r.m_dDurchmesser.GetValue(), w1 = r.m_dWeite1.GetValue(), w2 = r.m_dWeite2.GetValue();
            // The second side is passed before the first; swapping them would exchange the sides.
            // The last argument tells the inner pipe (false) from the shaft (true).
            r.FindSystemWeite(code, r.m_nQForm.GetValue(), &d, &w2, &w1, false);
            r.m_dDurchmesser.SetValue(d);
            r.m_dWeite1.SetValue(w1);
            r.m_dWeite2.SetValue(w2);
        }
        if (item == &r.m_dWeite1 && IstPaar(r.m_nQForm.GetValue()))
            if (CParsedEdit* zweite = Edit(1186)) zweite->setText(QString::fromStdString(r.m_dWeite2.GetText(false)));
    } else if (r.IsHerstellerSystem()) {
        ExchangeItems(true);
        r.SetSystemGroesse(code);
        ExchangeItems(false);
    } else {
        double d = r.m_dDurchmesserAussen.GetValue(), w1 = r.m_dWeite1Aussen.GetValue(),
               w2 = r.m_dWeite2Aussen.GetValue();
        r.FindSystemWeite(code, r.m_nQFormAussen.GetValue(), &d, &w2, &w1, true);
        r.m_dDurchmesserAussen.SetValue(d);
        r.m_dWeite1Aussen.SetValue(w1);
        r.m_dWeite2Aussen.SetValue(w2);
    }
    // The section hears of the step before the page is written, so values it adjusts in response
    // appear at once.
    r.OnValueChanged(*item);
    ExchangeItems(false);
    return 1;
}

// Keeps the current shape as a preset under the section's class key, separately for inner pipe and
// shaft. The store at the start makes sure that it is the shape now chosen in the combo; the base
// class is called for every value.
std::intptr_t CDlgGeomet::OnItemPreset(CWerte* item) {
    CRohr& r = Rohr();
    ExchangeItems(true);
    const std::string key(r.GetClassKey());
    if (item == &r.m_nQForm) CKestrelApp::WriteProfileInt(key, "QFORM", r.m_nQForm.GetValue());
    if (item == &r.m_nQFormAussen) CKestrelApp::WriteProfileInt(key, "QFORM_S", r.m_nQFormAussen.GetValue());
    return CKtrDialog::OnItemPreset(item);
}

}  // namespace kestrel::ui
