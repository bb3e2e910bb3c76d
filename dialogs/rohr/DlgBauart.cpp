/*
 * Edits the wall of a pipe as five layers: row 0 the inner pipe, rows 1 and 2 the insulation, row
 * 3 the air gap and row 4 the shaft. Choosing a manufacturer refills the type list of row 0 or 4.
 * Choosing a type or material loads the layer, adds up the wall thickness and, for row 0, runs
 * rows 1 and 2 again. The data of a list entry tells its kind: above 0 a record of the
 * construction table, below 0 a material number. Set-up runs the same handlers with m_bInit set,
 * which keeps stored layers from being overwritten.
 */
#include "dialogs/rohr/DlgBauart.h"

#include "app/aufbau/AufBauE.h"
#include "calc/wdw/Wdw.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "dialogs/rohr/DlgInfoDSchalen.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Columns.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "foundation/tables/ProductTables.h"
#include "platform/text/Format.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrel::ui {

namespace {

using K = CtlKind;
using dbase::DbStatus;

constexpr unsigned kHintHersteller = 10767;  // "F1 = Hilfe, F2 = als Vorschlag, F4 = Auswahl"
constexpr unsigned kSysteme = 10781, kSchichtmaterialien = 10782;
constexpr unsigned kSystemeSchacht = 10821, kSchichtmaterialienSchacht = 10822;
// Bit masks that choose the materials a row offers. 0xFFFF has all sixteen bits set and so
// includes the other four.
constexpr int kMaskeErohr = 2, kMaskeSchacht = 4, kMaskeDaemm = 8, kMaskeLuft = 1, kMaskeAlle = 0xFFFF;

// Null without a database, without the table or while the table is closed. The two functions below
// follow the same rule, and their callers have to test for it.
CBauartTable* Bauarten() {
    CDatenbank* db = GetDatenbank();
    CBauartTable* t = db ? db->Bauart() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}
CHerstellTable* Hersteller() {
    CDatenbank* db = GetDatenbank();
    CHerstellTable* t = db ? db->Herstell() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}
CMaterialTable* Materialien() {
    CDatenbank* db = GetDatenbank();
    CMaterialTable* t = db ? db->Material() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

// One layer row of the template: combo, thickness, the lambda label and edit.
std::vector<ControlSpec> Zeile(int r, int row) {
    // The numbers run with the row: row 2 has combo 1085, thickness 1090, lambda label 1245 and
    // lambda edit 1095. Thickness numbers start right after the five combos and lambda edits right
    // after the five thicknesses, so a sixth row would collide.
    return {{1083 + r, K::Combo, "", row, 1}, {1088 + r, K::Edit, "", row, 2}, {1243 + r, K::Label, "l", row, 3},
            {1093 + r, K::Edit, "", row, 4}};
}

// The groups of the page; template 489 has one group without a box.
struct Gruppe {
    int id;  // -1: no box
    const char* text;
    std::vector<ControlSpec> controls;
};

// Occupies grid row 0, so a group that uses it starts its layers in row 1.
std::vector<ControlSpec> Kopfzeile() {
    return {{-1, K::Label, "Hersteller", 0, 0}, {-1, K::Label, "Bauart / Material", 0, 1},
            {-1, K::Label, "Dicke", 0, 2},      {1103, K::Label, "m", 0, 3}};
}

template <class... Parts>
std::vector<ControlSpec> Join(Parts... parts) {
    // The parts are appended in the order of the arguments.
    std::vector<ControlSpec> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// Both layouts use the same control numbers, so the rest of the page need not know which one was
// built.
std::vector<Gruppe> Vorlage(int templateId) {
    if (templateId == 489) {
        std::vector<ControlSpec> c = Join(Kopfzeile(), std::vector<ControlSpec>{{1215, K::Combo, "", 1, 0}});
        for (int r = 0; r < 5; ++r) c = Join(c, Zeile(r, 1 + r));
        // Layer 4 stands in grid row 1 + 4 = 5, and the shaft's manufacturer goes beside it.
        c.push_back({1651, K::Combo, "", 5, 0});
        return {{-1, "", c}};
    }
    return {{1312, "Einsatzrohr", Join(Kopfzeile(), std::vector<ControlSpec>{{1215, K::Combo, "", 1, 0}}, Zeile(0, 1))},
            {1454, "Wärmedämmung", Join(Zeile(1, 0), Zeile(2, 1))},
            {1480, "Luft", Zeile(3, 0)},
            {1311, "Schacht", Join(std::vector<ControlSpec>{{1651, K::Combo, "", 0, 0}}, Zeile(4, 0))}};
}

const std::vector<ControlSpec> kLegende = {{1650, K::Label, "l:", 0, 0},
                                           {-1, K::Label, "Wärmeleitzahl", 0, 1},
                                           {1648, K::Label, "(1/D):", 0, 2},
                                           {-1, K::Label, "Wärmedurchlaßwiderstand", 0, 3},
                                           {1248, K::Label, "Dicke in m", 1, 0, 1, 2},
                                           {1649, K::Label, "λ in W/(m K), 1/Δ in m²K/W", 1, 2, 1, 2}};

const std::vector<ControlSpec> kKennwerte = {{-1, K::Label, "Wärmedurchlasswiderstand", 0, 0},
                                             {1061, K::Edit, "", 0, 1},
                                             {-1, K::Label, "m²K/W", 0, 2},
                                             {-1, K::Label, "Wangendicke", 1, 0},
                                             {1196, K::Edit, "", 1, 1},
                                             {1197, K::Label, "m", 1, 2},
                                             {-1, K::Label, "mittlere &Rauigkeit - innen (6)", 2, 0},
                                             {1044, K::Edit, "", 2, 1},
                                             {1191, K::Label, "m", 2, 2},
                                             {1652, K::Label, "- &außen (7)", 3, 0},
                                             {1159, K::Edit, "", 3, 1},
                                             {1202, K::Label, "m", 3, 2},
                                             {1653, K::Label, "- &Schacht (8)", 4, 0},
                                             {1058, K::Edit, "", 4, 1},
                                             {1192, K::Label, "m", 4, 2},
                                             {-1, K::Label, "Kennzeichnung Hersteller", 5, 0},
                                             {1743, K::Edit, "", 5, 1, 1, 2},
                                             {-1, K::Label, "Kennzeichnung lt. Berechnung", 6, 0},
                                             {1046, K::Edit, "", 6, 1, 1, 2}};

// Each box has a grid of its own. Equal stretches and minimum widths make their columns line up
// roughly from box to box.
void Spalten(QGridLayout* grid) {
    if (!grid) return;
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 5);
    grid->setColumnMinimumWidth(2, 60);
    grid->setColumnMinimumWidth(4, 60);
    grid->setColumnMinimumWidth(3, 28);
}

std::string OhneVorsatz(std::string name) {
    // "x-Name": a type kept under a sort prefix.
    if (name.size() >= 2 && name[1] == '-') name.erase(0, 2);
    // A lone "-" is too short for the test above and stays as it is.
    return name;
}

// The data goes along with the text, because OnRowSelected decides by its sign what was chosen.
void InsCombo(CMyComboBox* combo, const CListModel& list) {
    for (int i = 0; i < list.GetCount(); ++i)
        combo->addItem(QString::fromStdString(list.GetLBText(i)), QVariant::fromValue<qlonglong>(list.GetItemData(i)));
}

// A heading carries data 0, which is neither a record nor a material.
void Ueberschrift(CMyComboBox* combo, unsigned text) {
    combo->addItem(QStringLiteral("@") + QString::fromStdString(LoadString(text)), QVariant::fromValue<qlonglong>(0));
}

}  // namespace

CDlgBauart::CDlgBauart(QWidget* parent, CRohr* rohr, int promptMode, int templateId)
    : CSchichtSeite(templateId == 489 ? 489 : 484, parent, rohr, promptMode, rohr->m_Wdw, CWdw::kSchichten, false),
      m_pRohr(rohr) {
    // Any template number other than 489 is treated as 484, here as in the call to the base.
    m_nTemplateId = templateId == 489 ? 489 : 484;
    m_nHelpContext = 159;
    for (int id : {1310, 1311, 1312, 1454, 1480}) MarkControl(id);
    m_Hersteller.SetAttributes(1215, 0, kHintHersteller, 0x2A, 0xFFFF, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_HerstellerSchacht.SetAttributes(1651, 0, kHintHersteller, 0x2A, 0xFFFF, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);

    auto* grid = new QGridLayout(this);
    auto* schichten = new QVBoxLayout;
    for (const Gruppe& g : Vorlage(m_nTemplateId)) {
        QWidget* box = g.id == -1 ? new QWidget(this) : new QGroupBox(QString::fromUtf8(g.text), this);
        if (g.id != -1) SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", g.controls});
        auto* inner = qobject_cast<QGridLayout*>(box->layout());
        Spalten(inner);
        if (g.id == -1 && inner) inner->setVerticalSpacing(2);  // the rows closer
        schichten->addWidget(box);
    }
    auto* legende = new QWidget(this);
    BuildFromTemplate(*legende, {0, "", kLegende});
    schichten->addWidget(legende);
    grid->addLayout(schichten, 0, 0);

    auto* bilder = new QVBoxLayout;
    for (const auto& [id, nummer] : {std::pair{1641, 20}, std::pair{1642, 21}}) {
        auto* bild = new CBildFeld(this, nummer);
        bild->setFixedSize(120, 112);
        SetControlId(bild, id);
        bilder->addWidget(bild);
    }
    auto* hinweis = new CQMTFlatButton(this);
    hinweis->setText(QStringLiteral("IDB_HINWEIS_"));
    SetControlId(hinweis, 1711);
    hinweis->hide();
    connect(hinweis, &QAbstractButton::clicked, this, [this] { ZeigeDaemmInfo(); });
    bilder->addStretch();
    grid->addLayout(bilder, 0, 1);

    auto* kennwerte = new QGroupBox(QStringLiteral("Kennwerte"), this);
    SetControlId(kennwerte, 1310);
    BuildFromTemplate(*kennwerte, {0, "", kKennwerte});
    // Needs the controls already built, because it ties each label with a "&" to the edit it
    // belongs to.
    SetLabelBuddies(*kennwerte, {0, "", kKennwerte});
    grid->addWidget(kennwerte, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    for (int r = 0; r < Zeilen(); ++r) {
        // The numbers are short: the names get the room.
        for (CParsedEdit* e : {DickeEdit(r), LambdaEdit(r)})
            if (e) e->setMaximumWidth(76);
        if (QLabel* l = LambdaLabel(r)) l->setFixedWidth(40);
        if (CMyComboBox* c = NameCombo(r)) {
            c->setMinimumWidth(120);
            c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        // activated comes only when the user chooses. Wherever the code sets an entry itself, it
        // must call OnRowSelected afterwards.
        if (CMyComboBox* c = NameCombo(r))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, r] { OnRowSelected(r); });
    }
    // Only the inner pipe and the shaft have a manufacturer list, hence rows 0 and 4.
    for (const auto& [id, row] : {std::pair{1215, 0}, std::pair{1651, 4}})
        if (auto* c = qobject_cast<CMyComboBox*>(FindControl(this, id)))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, row] { OnHerstellerSelected(row); });
}

CDlgBauart::~CDlgBauart() = default;

// Gives null when the request carries no pipe. The page edits the object passed in, which must
// outlive it.
std::unique_ptr<CKtrDialog> CDlgBauart::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CRohr>>();
    if (!s || !s->objekt) return nullptr;
    const int templateId = r.templateId == 489 ? 489 : 484;
    auto page = std::make_unique<CDlgBauart>(parent, s->objekt, 1, templateId);
    page->CreateModeless(templateId, parent, r.title);
    return page;
}

// Sorts the pipe into one of the kinds for which a default type is kept. With air routing 1, an
// ordinary section is kSchornsteinLuft even under overpressure, while a special section under
// overpressure is kUeberdruck. The result also forms the profile key in OnItemPreset, so a changed
// rule would look for presets under another key.
int CDlgBauart::Kennziffer(CRohr& r) {
    const IAufBauERohr* aufbau = r.Aufbau();
    // A pipe without a system counts as not under overpressure.
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const int luft = r.GetLuftFuehrung();
    if (r.IstVerbindungsstueck()) return ueberdruck ? DefBauArt::kUeberdruck : DefBauArt::kVerbindung;
    if (r.m_bSonderabschnitt) {
        if (luft == 0) return DefBauArt::kSchornstein;
        return ueberdruck ? DefBauArt::kUeberdruck : DefBauArt::kSchornsteinLuft;
    }
    if (luft == 1) return DefBauArt::kSchornsteinLuft;
    if (luft == 2 || luft == 3) return ueberdruck ? DefBauArt::kUeberdruck : DefBauArt::kSchornsteinLuft;
    return DefBauArt::kSchornstein;
}

// --- Manufacturers ---------------------------------------------------------------------

void CDlgBauart::FillHerstellerListe(int row) {
    // Row 0 has its manufacturers in 1215, the shaft in 1651.
    auto* combo = qobject_cast<CMyComboBox*>(FindControl(this, row == 0 ? 1215 : 1651));
    if (!combo) return;
    combo->ResetContent();
    CRohr& R = Rohr();
    const int current = row == 0 ? R.m_nHerstellerSystem : R.m_nHerstellerSystemAussen;
    std::vector<std::pair<std::string, int>> namen;
    bool ohne = false;
    CBauartTable* t = Bauarten();
    CHerstellTable* h = Hersteller();
    // Without the table the status starts as Eof and the loop is not entered.
    for (DbStatus st = t ? t->Top() : DbStatus::Eof; t && st == DbStatus::Ok; st = t->Skip()) {
        // IsProductSuitable is called without a record, so the table has to stand on the one in
        // question.
        const bool zaehlt = row == 0 ? R.IsProductSuitable() : t->SCHACHT.IsTrue();
        if (!zaehlt) continue;
        const int hnr = t->HERSTELLER.AsInt();
        // The generic types and materials stand under "-" (number 0), which the
        // manufacturers table does not hold.
        if (hnr == 0) {
            ohne = true;
            continue;
        }
        if (!h) continue;
        // A number may have several records in the manufacturers table. The loop takes them one by
        // one and stops when the number no longer matches.
        for (DbStatus hs = h->Seek(static_cast<double>(hnr)); hs == DbStatus::Ok && h->HNR.AsInt() == hnr;
             hs = h->SeekNext(static_cast<double>(hnr))) {
            std::string name = FieldText(h->HERSTELLER);
            // Many types share a manufacturer, so each name is kept only once, with the number it
            // was first met under.
            if (std::none_of(namen.begin(), namen.end(), [&](const auto& n) { return n.first == name; }))
                namen.emplace_back(std::move(name), hnr);
        }
    }
    if (ohne) namen.insert(namen.begin(), {"-", 0});
    int gewaehlt = -1;
    for (const auto& [name, hnr] : namen) {
        combo->addItem(QString::fromStdString(name), QVariant::fromValue<qlonglong>(hnr));
        // Several names may carry the same number, and the first of them is selected.
        if (hnr == current && gewaehlt < 0) gewaehlt = combo->count() - 1;
    }
    combo->setFocus();
    // When the current manufacturer is not offered, the first entry is taken; an empty list gives
    // -1.
    combo->SetCurSel(gewaehlt >= 0 ? gewaehlt : (combo->count() > 0 ? 0 : -1));
    // Setting the entry by code sends no signal, so the type list is filled by this direct call.
    OnHerstellerSelected(row);
}

// Takes over the manufacturer's number, rebuilds the type list of the row and then looks for the
// earlier type in it. The layer itself is not loaded here; that is left to OnRowSelected.
void CDlgBauart::OnHerstellerSelected(int row) {
    auto* combo = qobject_cast<CMyComboBox*>(FindControl(this, row == 0 ? 1215 : 1651));
    CMyComboBox* typ = NameCombo(row);
    if (!combo || !typ) return;
    int at = combo->currentIndex();
    // Without a current entry the page falls back on "-", and if that is missing too, on number 0.
    if (at < 0) at = combo->findText(QStringLiteral("-"), Qt::MatchExactly);
    // The controls go into their items before the type list is emptied, since the row's name is
    // looked up again at the end.
    ExchangeItems(true);
    CRohr& R = Rohr();
    const int nummer = at >= 0 ? static_cast<int>(combo->itemData(at).toLongLong()) : 0;
    (row == 0 ? R.m_nHerstellerSystem : R.m_nHerstellerSystemAussen) = nummer;
    typ->ResetContent();
    CBauartTable* t = Bauarten();
    // Under number 0 the list has two parts, each with its own heading: the generic systems first,
    // then the materials.
    if (nummer == 0) Ueberschrift(typ, row == 0 ? kSysteme : kSystemeSchacht);
    if (t && row == 0) {
        // The query yields this manufacturer's types sorted by their stored name. The prefix is
        // removed only for display, so it still decides the place in the list.
        if (t->SetQuery(text::Format("HERSTELLER=%d", nummer), "BEZEICHNUN") == 0)
            for (DbStatus st = t->QueryTop(); st == DbStatus::Ok; st = t->QuerySkip())
                if (R.IsProductSuitable())
                    typ->addItem(QString::fromStdString(OhneVorsatz(FieldText(t->BEZEICHNUN))),
                                 QVariant::fromValue<qlonglong>(t->RecordNumber()));
    } else if (t) {
        // The walk relies on an order in which the records of one manufacturer stand together. It
        // starts at the first of them and ends at the first record with another number.
        t->SelectTag(t->m_pTagPrimary);
        for (DbStatus st = t->Seek(static_cast<double>(nummer)); st == DbStatus::Ok && !t->Eof() &&
                                                                 t->HERSTELLER.AsInt() == nummer;
             st = t->Skip())
            if (t->SCHACHT.IsTrue())
                typ->addItem(QString::fromStdString(FieldText(t->BEZEICHNUN)),
                             QVariant::fromValue<qlonglong>(t->RecordNumber()));
    }
    // Materials belong to no manufacturer and are offered only under number 0.
    if (nummer == 0) {
        Ueberschrift(typ, row == 0 ? kSchichtmaterialien : kSchichtmaterialienSchacht);
        if (CMaterialTable* m = Materialien()) {
            CListModel list;
            m->FillCombo(list, row == 0 ? kMaskeErohr : kMaskeSchacht, false, false);
            InsCombo(typ, list);
        }
    }
    // The list takes its first entry as it fills; a heading stands chosen by no one.
    typ->SetCurSel(-1);
    // The earlier name is looked for in the new list. If it is missing, the shaft keeps its name,
    // while row 0 loses it and the pipe counts as not validated.
    SCHICHT& s = Schicht(row);
    if (s.m_bNeuBerechnen && !s.m_strName.GetValue().empty()) {
        const int found = typ->SelectString(-1, s.m_strName.GetValue());
        if (found < 0 && row == 0) {
            // The type is not offered for this manufacturer: the row is to be chosen anew.
            R.SetStatus(kStatusNotValidated);
            s.m_strName.SetValue({});
        }
    }
}

// --- Rows ----------------------------------------------------------------------------------

void CDlgBauart::WandAusSchichten() {
    // The two values are set together, after a layer is chosen and, outside set-up, after a
    // thickness is edited.
    CRohr& R = Rohr();
    R.m_nWdwGruppe.SetValue(6);
    R.m_nWandModus.SetValue(1);
}

// Carries a chosen entry into the layer, the roughnesses and the sum of the thicknesses. It serves
// the user's choice as well as set-up and defaults, and it calls itself for rows 1 and 2 when row
// 0 changes.
void CDlgBauart::OnRowSelected(int row) {
    SCHICHT& s = Schicht(row);
    CMyComboBox* combo = NameCombo(row);
    if (!combo || !s.m_bNeuBerechnen) return;
    const int at = TakeChosenEntry(row);
    if (at < 0) return;
    const bool strich = combo->itemText(at) == QLatin1String("-");
    CRohr& R = Rohr();
    // The edits are locked only when the dash is the first entry. A dash further down still clears
    // the layer but leaves them open.
    const bool leer = strich && at == 0;
    if (CParsedEdit* e = LambdaEdit(row)) e->setEnabled(!leer);
    if (CParsedEdit* e = DickeEdit(row)) e->setEnabled(!leer);
    // In set-up, a pipe that has already been validated keeps its stored layer, and only the edits
    // are enabled or locked. Without this return, merely opening the page would replace its values
    // with those of the tables.
    if (m_bInit && R.GetStatus() != kStatusNotValidated) return;

    WandAusSchichten();
    if (!strich) {
        // Data -17 loads material 17 with the present thickness, and data 230 loads record 230 of
        // the construction table. Only the second way passes in the three roughnesses; for a
        // material they stay 0.
        const qlonglong data = combo->itemData(at).toLongLong();
        double k = 0.0, kAussen = 0.0, kSchacht = 0.0;
        if (data < 0)
            Wand().SetLayerMaterial(row, static_cast<int>(-data), s.m_dDicke.GetValue());
        else
            Wand().LoadFromBauart(row, static_cast<long>(data), k, kAussen, kSchacht, R.GetLuftFuehrung());
        s.m_bAktiv = 1;
        if (row == 0) {
            // Bound to the manufacturer's system while a type of that manufacturer is chosen.
            R.m_bIstHerstellerSystem = R.m_nHerstellerSystem != 0 && s.m_nBauartNr > 0 ? 1 : 0;
            // The mode has to be settled before the roughnesses are taken, because the branches
            // below depend on it. When the mode ends, this call also runs OnRowSelected for the
            // shaft.
            UpdateSystemModus();
        } else if (row == 4) {
            UpdateSystemModus();
        }
        // Takes a roughness as a preset if it is above 0 or immer is set. Otherwise the old value
        // stays and is marked as the user's: 0.0 with immer false leaves an entered 0.002
        // untouched.
        const auto nimm = [](CWDouble& item, double value, bool immer) {
            if (immer || value > 0.0) {
                item.SetValue(value);
                item.SetState(kStatePreset);
            } else {
                item.SetState(kStateUser);
            }
        };
        // In system mode all three roughnesses come from the chosen system, even where it gives 0.
        if (m_bSystemModus && (row == 0 || row == 4)) {
            nimm(R.m_dRauigkeit, k, true);
            nimm(R.m_dRauigkeitAussen, kAussen, true);
            nimm(R.m_dRauigkeitSchacht, kSchacht, true);
            if (R.GetStatus() == kStatusNotValidated) R.SetSystemGroesse(-1);
        } else if (row == 0) {
            nimm(R.m_dRauigkeit, k, false);
            nimm(R.m_dRauigkeitAussen, kAussen, false);
            // With type number 0 the thickness goes back to 0 and has to be entered.
            if (s.m_nBauartNr == 0) s.m_dDicke.SetValue(0.0);
        } else if (row == 4) {
            nimm(R.m_dRauigkeitSchacht, kSchacht, false);
        }
    } else {
        // The dash stands for no layer and clears the row.
        s.Reset();
    }
    LayoutLambda(row);
    ExchangeItems(false);
    // The section recomputes with the thickness; its state stays as the row left it.
    const short zustand = s.m_dDicke.GetState();
    // Called by hand because no edit took place. It adds up the thicknesses of all layers for the
    // wall.
    OnItemEdited(s.m_dDicke.GetID(), &s.m_dDicke);
    s.m_dDicke.SetState(zustand);
    // The repeated calls are for rows 1 and 2, which do not enter this branch, so the recursion
    // ends there.
    if (row == 0) {
        UebernimmKennzeichnung(at);
        // The types and materials of rows 2 and 3 follow the inner pipe.
        for (int r : {1, 2}) OnRowSelected(r);
        ExchangeItems(false);
    }
}

// Builds the manufacturer's designation from standard and classification, joined by " - ".
void CDlgBauart::UebernimmKennzeichnung(int at) {
    CMyComboBox* combo = NameCombo(0);
    CBauartTable* t = Bauarten();
    const qlonglong record = combo && at >= 0 ? combo->itemData(at).toLongLong() : 0;
    // A table without the classification column leaves the designation as it is.
    if (!t || !t->KLASSI.IsBound()) return;
    std::string text;
    if (record > 0 && t->Go(static_cast<std::uint32_t>(record)) == DbStatus::Ok)
        text = FieldText(t->KLNORM) + " - " + FieldText(t->KLASSI);
    // A material or no type carries no manufacturer's designation.
    Rohr().m_strHerstellerKennzeichnung.SetValue(text);
}

// Acts only when the binding to a manufacturer's system changes, so repeated calls do no harm.
// While bound, the shaft comes from the system: its manufacturer list is hidden and its type is a
// read-only text.
void CDlgBauart::UpdateSystemModus() {
    CRohr& R = Rohr();
    const bool gebunden = R.IsHerstellerSystem();
    CMyComboBox* schacht = NameCombo(4);
    if (gebunden && !m_bSystemModus) {
        m_bSystemModus = true;
        R.m_nHerstellerSystemAussen = 0;
        Show(1651, false);
        if (schacht && schacht->Partner()) {
            schacht->ShowEdit(true);
            schacht->Partner()->SetReadOnly(true);
        }
    } else if (!gebunden && m_bSystemModus) {
        // The flag has to change before OnRowSelected(4) below, which calls this method again.
        // That nested call then finds nothing to do, and the two do not run in circles.
        m_bSystemModus = false;
        Show(1651, MitLuft());
        if (schacht) {
            if (schacht->Partner()) schacht->Partner()->SetReadOnly(false);
            schacht->ShowCombo(false);
            // The shaft has lost its system, so it starts with the default type for this kind of
            // pipe. If the list does not hold it, at is -1 and nothing is selected.
            const int at = schacht->findText(QString::fromStdString(R.GetDefBauArt(Kennziffer(R), true)),
                                             Qt::MatchExactly);
            schacht->SetCurSel(at);
            OnRowSelected(4);
        }
    }
}

// Sets the starting types of a new pipe. In a chimney section, a variant chosen in the system goes
// before the stored default.
void CDlgBauart::ApplyDefaults() {
    CRohr& R = Rohr();
    std::string name;
    const auto* aufbau = dynamic_cast<const CAufBauE*>(R.GetSettings());
    if (aufbau && aufbau->m_nVarianteRecNo > 0 && R.IstSchornsteinAbschnitt())
        if (CBauartTable* t = Bauarten()) name = t->GetBezeichnungBySysNr(aufbau->m_nVarianteRecNo);
    if (name.empty()) name = R.GetDefBauArt(Kennziffer(R), false);
    // Defaults are only for a pipe that is not validated and has no type in row 0. Any other keeps
    // its layers and has just the lambda label and the system mode brought up to date.
    if (R.GetStatus() != kStatusNotValidated || !Schicht(0).m_strName.GetValue().empty()) {
        LayoutLambda(0);
        UpdateSystemModus();
        return;
    }
    if (CMyComboBox* typ = NameCombo(0)) {
        typ->SetCurSel(typ->findText(QString::fromStdString(name), Qt::MatchExactly));
        OnRowSelected(0);
    }
    // Choosing row 0 may just have turned on system mode. The shaft then belongs to the system and
    // gets no default of its own.
    if (R.GetLuftFuehrung() != 0 && !m_bSystemModus)
        if (CMyComboBox* schacht = NameCombo(4)) {
            schacht->SetCurSel(
                schacht->findText(QString::fromStdString(R.GetDefBauArt(Kennziffer(R), true)), Qt::MatchExactly));
            OnRowSelected(4);
        }
}

void CDlgBauart::ZeigeDaemmInfo() {
    CDlgInfoDSchalen info(this, std::string(Rohr().GetClassKey()));
    info.exec();
    // When the information closes, the focus returns to the button that opened it.
    if (QWidget* w = FindControl(this, 1711)) w->setFocus();
}

// --- Messages --------------------------------------------------------------------------------

std::intptr_t CDlgBauart::OnItemEdited(int controlId, CWerte* item) {
    const std::intptr_t answer = CSchichtSeite::OnItemEdited(controlId, item);
    const int row = RowOfDicke(item);
    // Only the thickness of a layer goes on from here; for other items the answer of the base
    // stands.
    if (row < 0) return answer;
    CRohr& R = Rohr();
    if (!m_bInit) WandAusSchichten();
    const int luft = R.GetLuftFuehrung();
    // Air routing 0 and 1 count all five layers as wall, the others only the first three.
    // Thicknesses of 0.002, 0.03, 0, 0.04 and 0.12 give 0.192 in the first case and 0.032 in the
    // second.
    const int zeilen = luft == 0 || luft == 1 ? 5 : 3;
    double summe = 0.0;
    for (int r = 0; r < zeilen; ++r) summe += Schicht(r).m_dDicke.GetValue();
    R.m_dWandstaerke.SetValue(summe);
    ExchangeItems(false);
    return 1;
}

// Keeps the current choice as the preset for later pipes. The controls are stored first so that
// the items hold what is shown.
std::intptr_t CDlgBauart::OnItemPreset(CWerte* item) {
    ExchangeItems(true);
    CRohr& R = Rohr();
    // The manufacturer's key differs for special sections, connecting pieces and other sections.
    // The shaft's keys add "_S", so inner pipe and shaft do not overwrite each other.
    const std::string basis =
        R.m_bSonderabschnitt ? "HerstellerSysA" : (R.IstVerbindungsstueck() ? "HerstellerSysV" : "HerstellerSysS");
    const std::string art = "DefBauArt" + std::to_string(Kennziffer(R));
    const std::string_view abschnitt = R.GetClassKey();
    if (item == &m_Hersteller) {
        CKestrelApp::WriteProfileInt("Global", basis, R.m_nHerstellerSystem);
    } else if (item == &m_HerstellerSchacht) {
        CKestrelApp::WriteProfileInt("Global", basis + "_S", R.m_nHerstellerSystemAussen);
    } else if (item == &Schicht(0).m_strName) {
        // The manufacturer is saved along with the type, because the type is listed only under it.
        CKestrelApp::WriteProfileInt("Global", basis, R.m_nHerstellerSystem);
        CKestrelApp::WriteProfileString(abschnitt, art + (R.m_bSonderabschnitt ? "_A" : ""), Schicht(0).m_strName.GetValue());
    } else if (item == &Schicht(4).m_strName) {
        CKestrelApp::WriteProfileInt("Global", basis + "_S", R.m_nHerstellerSystemAussen);
        CKestrelApp::WriteProfileString(abschnitt, art + "_S", Schicht(4).m_strName.GetValue());
    }
    return CSchichtSeite::OnItemPreset(item);
}

const std::string* CDlgBauart::OnComboDisplayText(int index, QWidget* combo) {
    auto* typ = NameCombo(0);
    CBauartTable* t = Bauarten();
    // Only the type list of row 0 gets an extended text; null is the answer for any other combo or
    // an index out of range.
    if (combo != typ || !typ || index < 0 || index >= typ->count()) return nullptr;
    m_strListText = typ->itemText(index).toStdString();
    const qlonglong record = typ->itemData(index).toLongLong();
    // An older table without the classification shows the names alone.
    if (record > 0 && t && t->KLASSI.IsBound() && t->Go(static_cast<std::uint32_t>(record)) == DbStatus::Ok)
        m_strListText += " { " + FieldText(t->KLNORM) + " - " + FieldText(t->KLASSI) + " }";
    // Points to a member that the next call overwrites, so the text is valid only until then.
    return &m_strListText;
}

int CDlgBauart::ExchangeItems(bool store) {
    const int result = CSchichtSeite::ExchangeItems(store);
    // While the calculation flag is 0, the designation from the calculation is not shown. The
    // clearing has to follow the base, whose load may have filled the edit.
    if (!store && !m_bExchangeLock && CalculatedFlag() == 0)
        if (auto* e = qobject_cast<QLineEdit*>(FindControl(this, 1046))) e->clear();
    return result;
}

// --- Set-up ------------------------------------------------------------------------------

void CDlgBauart::OnInitDialog() {
    CRohr& R = Rohr();
    // The handlers used in set-up can set the status to not validated, so the starting value is
    // kept and restored at the end.
    m_nStatusBeiStart = R.GetStatus();
    CSchichtSeite::OnInitDialog();
    m_bExchangeLock = true;
    // From here on the handlers know that they are called by set-up and not by the user.
    m_bInit = true;
    const int luft = R.GetLuftFuehrung();
    // The air gap of a section with air routing follows its cross-sections.
    if (luft != 0) Schicht(3).m_dDicke.SetLimits(0.0, 0.0);

    CBindung& b = Bindung();
    b.ComboText(m_Hersteller);
    if (MitLuft()) b.ComboText(m_HerstellerSchacht);
    // These values are shown but not typed, except for the roughness of the shaft.
    for (CWerte* item : std::initializer_list<CWerte*>{&R.m_dWdw, &R.m_dWandstaerke, &R.m_dRauigkeit,
                                                       &R.m_dRauigkeitAussen, &R.m_dRauigkeitSchacht,
                                                       &R.m_strHerstellerKennzeichnung,
                                                       &R.m_Klassifizierung.m_Bezeichnung})
        if (CParsedEdit* e = b.Edit(*item); e && item != &R.m_dRauigkeitSchacht) e->SetReadOnly(true);
    SetzeSymbolTexte();

    for (int r = 0; r < Zeilen(); ++r) BindRow(r, !(r == 0 && R.IstSchornsteinAbschnitt()));

    FillHerstellerListe(0);
    if (MitLuft())
        FillHerstellerListe(4);
    else
        Show(1651, false);

    CMaterialTable* m = Materialien();
    // Fills a row from the materials and selects its stored entry. Even without the table a row
    // that allows the dash still gets it, and a row without a name then stands on it.
    const auto fuelle = [&](int row, int maske, bool strich) {
        CMyComboBox* c = NameCombo(row);
        if (!c) return;
        c->ResetContent();
        CListModel list;
        if (m)
            m->FillCombo(list, maske, false, strich);
        else if (strich)
            list.AddString("-");
        InsCombo(c, list);
        SelectCurrentEntry(row);
        if (Schicht(row).m_strName.GetValue().empty() && strich) c->SetCurSel(DashEntry(row));
    };
    for (int r : {1, 2}) {
        // With air routing, rows 1 and 2 offer only the insulation group; without it, every
        // material.
        fuelle(r, luft != 0 ? kMaskeDaemm : kMaskeAlle, true);
        OnRowSelected(r);
    }
    if (luft != 0) {
        // With air routing, row 3 is always the air gap. It has no dash to remove it, its first
        // entry is chosen, and its thickness cannot be typed.
        fuelle(3, kMaskeLuft, false);
        if (CMyComboBox* c = NameCombo(3); c && c->count() > 0) c->SetCurSel(0);
        if (CParsedEdit* e = DickeEdit(3)) e->SetReadOnly(true);
    } else {
        fuelle(3, kMaskeAlle, true);
    }
    OnRowSelected(3);
    // Without air routing the shaft row is an ordinary layer filled from the materials. With it,
    // FillHerstellerListe(4) has already filled the list.
    if (luft == 0) {
        fuelle(4, kMaskeAlle, true);
        OnRowSelected(4);
    }
    // The hint of the shaft's name: F2 keeps it as the preset where there is a shaft.
    SCHICHT& schacht = Schicht(4);
    schacht.m_strName.SetAttributes(schacht.m_strName.GetID(), schacht.m_strName.GetHelpID(),
                                    static_cast<unsigned short>(luft != 0 ? 10768 : 224),
                                    static_cast<unsigned short>(luft != 0 ? 0x3A : 0x38), 0xFFFF, 0, 0, 0,
                                    schacht.m_strName.GetState(), 0, 0.0, 0.0, 0);

    // The outer and the shaft roughness, with their labels and units, appear only for air routing
    // 3.
    const bool konzentrisch = luft == 3;
    for (int id : {1159, 1058, 1652, 1653, 1202, 1192}) Show(id, konzentrisch);

    // Needs the filled lists, as it looks for its types in them. It also reads the status, so the
    // starting value is put back only afterwards.
    ApplyDefaults();
    R.SetStatus(m_nStatusBeiStart);
    m_bExchangeLock = false;
    m_bInit = false;
    // Both flags are cleared before this load, so that ExchangeItems can also clear the
    // designation of a pipe not calculated.
    ExchangeItems(false);
}

}  // namespace kestrel::ui
