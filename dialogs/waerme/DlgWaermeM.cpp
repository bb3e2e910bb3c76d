/*
 * Extends the page of one heat generator by the kind of fireplace and the characteristic curves,
 * which live in the copy's m_Kennlinie. The fuel decides which kinds the combo offers, fuel and
 * kind decide the curve type, and DeriveCurves selects the curves from the temperatures and
 * pressures of the copy. SetCurveSource is the hub: the curves follow the standard (1), are typed
 * freely (2), or are fetched from the curves page to give the values of this page (0). The curves
 * page answers through OnPageMessage with the same three numbers. m_KennlinienEingabe holds the
 * mode, and it must be 0 before curves are derived, because DeriveCurves leaves free curves alone.
 */
#include "dialogs/waerme/DlgWaermeM.h"

#include "app/modus/Zugberechnung.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWrzWahl.h"
#include "dialogs/waerme/KennlinienSeite.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/util/Paths.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/Pictures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <filesystem>

namespace kestrel::ui {

namespace {

constexpr int kKindCombo = 1215;
// The fields whose values the curves give while they are free.
constexpr int kKennlinienFelder[] = {112, 113, 116, 117};

// Both bounds belong to the range: fuel 10 lies in 6 to 10, fuel 11 does not.
bool Zwischen(int n, int von, int bis) { return n >= von && n <= bis; }

// The document query that writes the project data for the product-range program.
constexpr int kAllgemeinIni = 54;

}  // namespace

// The kind combo is connected through activated, which Qt emits only for a choice by the user, so
// refilling the combo in code does not start OnKindChanged.
CDlgWaermeM::CDlgWaermeM(QWidget* parent, CWaerme* waerme) : CDlgWaerme(kTemplate, parent, waerme, nullptr) {
    m_strPageClass = "CDlgWaermeM";
    if (auto* kind = qobject_cast<QComboBox*>(FindControl(this, kKindCombo)))
        connect(kind, qOverload<int>(&QComboBox::activated), this, [this] { OnKindChanged(); });
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, 1240)))
        connect(b, &QAbstractButton::clicked, this, [this] { OnExchangeGenerator(); });
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, 1583)))
        connect(b, &QAbstractButton::clicked, this, [this] { OnTradeRange(); });
    m_pAnmeldung = std::make_unique<CDlgWrzKennlinien::PartnerAnmeldung>(waerme, this);
}

std::unique_ptr<CKtrDialog> CDlgWaermeM::Make(const PageRequest& r, QWidget* parent) {
    // The page works directly on the object of the request and does not own it, so that object
    // must outlive the page. Without settings or object there is no page.
    const auto* s = r.Settings<SeiteVon<CWaerme>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgWaermeM>(parent, s->objekt);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

// --- The curves page ---------------------------------------------------------------------------

CDlgWaermeM* CDlgWaermeM::FindFor(const CWaerme* copy, QWidget* parent) {
    if (!copy || !parent) return nullptr;
    // The copy is matched by its address and not by its contents, so two generators with equal
    // data keep their own pages. The search covers all descendants of the parent, not just its
    // direct children.
    for (CDlgWaermeM* page : parent->findChildren<CDlgWaermeM*>())
        if (&page->Waerme() == copy) return page;
    return nullptr;
}

void CDlgWaermeM::SetCurvesPage(CKtrDialog* page) { m_pKennlinien = page; }

// Can be null, when no curves page exists or the partner lacks the interface; callers test the
// result before they use it.
IKennlinienSeite* CDlgWaermeM::CurvesPage() const {
    if (m_pKennlinien) return dynamic_cast<IKennlinienSeite*>(m_pKennlinien.data());
    // Not yet introduced: the live curves page of this copy, if it exists.
    return CDlgWrzKennlinien::Zu(&Waerme());
}

bool CDlgWaermeM::IsCurvesPage(std::intptr_t lParam) const {
    return m_pKennlinien && lParam == reinterpret_cast<std::intptr_t>(m_pKennlinien.data());
}

void CDlgWaermeM::OnKennlinienMeldung(int meldung, CDlgWrzKennlinien& seite) {
    // The first message of the curves page makes it this page's partner.
    if (!m_pKennlinien) m_pKennlinien = &seite;
    // The cast to CKtrDialog must come before the conversion to a number: the address of a base
    // part can differ from that of the whole object, and IsCurvesPage compares with a CKtrDialog
    // pointer.
    OnPageMessage(meldung, reinterpret_cast<std::intptr_t>(static_cast<CKtrDialog*>(&seite)));
}

std::intptr_t CDlgWaermeM::OnPageMessage(std::intptr_t wParam, std::intptr_t lParam) {
    if (!IsCurvesPage(lParam) || wParam < 0 || wParam > 2) return 0;
    // Counts the accepted messages so that ForceCurveMode can tell whether the curves page
    // answered during its call.
    ++m_nAntworten;
    SetCurveSource(static_cast<int>(wParam));
    return 1;
}

// Asks the curves page to change its mode and expects its message before SetCurveMode returns. If
// the counter goes from 4 to 5, SetCurveSource has already run through OnPageMessage; if it stays
// at 4, because there is no page or no answer, the mode is set here.
void CDlgWaermeM::ForceCurveMode(bool byStandard) {
    const int vorher = m_nAntworten;
    if (IKennlinienSeite* k = CurvesPage()) k->SetCurveMode(byStandard);
    if (m_nAntworten == vorher) SetCurveSource(byStandard ? 1 : 2);
}

bool CDlgWaermeM::Frei() const { return Waerme().m_KennlinienEingabe.GetValue() != 0; }
int CDlgWaermeM::Teillast() const { return Waerme().m_TeillastErlaubt.GetValue(); }
int CDlgWaermeM::Einstellwert() const { return Waerme().m_EinstellwertAktiv.GetValue(); }

void CDlgWaermeM::SetEditsReadOnly(bool readOnly) {
    for (int id : kKennlinienFelder)
        if (auto* e = qobject_cast<CParsedEdit*>(FindControl(this, id))) e->SetReadOnly(readOnly);
}

// A source other than 0, 1 or 2 only stores the fields.
void CDlgWaermeM::SetCurveSource(int source) {
    CWaerme& w = Waerme();
    CWRZKennlinie& k = w.m_Kennlinie;
    // The fields go into the copy first, since the curves are derived from the copy and not from
    // what the edits show.
    ExchangeItems(true);
    switch (source) {
        case 1:
            k.SetFactorsState(1);
            k.ApplyCurveType();
            // Must be 0 before OnKindChanged, which ends in DeriveCurves; with the flag still at 1
            // that would return without deriving anything.
            w.m_KennlinienEingabe.SetValue(0);
            OnKindChanged();
            // The second argument repeats m_KennlinienEingabe: 0 for curves by the standard, 1 for
            // free ones.
            if (IKennlinienSeite* seite = CurvesPage()) seite->SetCurves(k, 0, Teillast() != 0, Einstellwert() != 0);
            SetEditsReadOnly(false);
            break;
        case 2:
            k.SetKurvenTyp(kKurvenTypFrei);
            k.OnValueChanged(k.KurvenTypItem());
            k.SetFactorsState(0);
            w.m_KennlinienEingabe.SetValue(1);
            if (IKennlinienSeite* seite = CurvesPage()) seite->SetCurves(k, 1, Teillast() != 0, Einstellwert() != 0);
            // With free curves the four fields are results, so typing there is locked; case 1
            // opens them again.
            SetEditsReadOnly(true);
            break;
        case 0: {
            if (IKennlinienSeite* seite = CurvesPage()) k.CopyFrom(seite->Curves());
            // The heat generator's values are the curves at its nominal load.
            const auto setze = [&w](CWDouble& d, int art) {
                d.SetValue(w.EvalKennlinie(art, 1.0, 1.0));
                // As user values they are passed over by the SetDefault calls in OnFuelChanged,
                // which touch only values in state kStatePreset.
                d.SetState(kStateUser);
            };
            setze(w.m_dTwVL, KennlinienArt::kAbgastempVollast);
            setze(w.m_dPwVL, KennlinienArt::kFoerderdruckVollast);
            if (Teillast() != 0) {
                setze(w.m_dTwTL, KennlinienArt::kAbgastempTeillast);
                setze(w.m_dPwTL, KennlinienArt::kFoerderdruckTeillast);
            }
            if (Einstellwert() != 0) {
                setze(w.m_dTwE, KennlinienArt::kAbgastempEinstellwert);
                setze(w.m_dPwE, KennlinienArt::kFoerderdruckEinstellwert);
            }
            // The store at the top moved fields into the copy; the values computed since then have
            // to go the other way.
            ExchangeItems(false);
            break;
        }
        default: break;
    }
}

// --- Kind of fireplace ---------------------------------------------------------------------------

std::vector<unsigned> CDlgWaermeM::KindIds(int nr) {
    // The position in the list is the value of m_Art, so the order matters. 1053 closes each list,
    // and OnKindChanged treats that last entry as the kind without standard curves: for fuel 0 it
    // is index 1, for fuel 7 index 2. A fuel outside 0 to 16 gets an empty list.
    if (nr == 0 || nr == 2 || nr == 4) return {1060, 1053};
    if (nr == 1 || nr == 3 || nr == 5) return {1055, 1056, 1057, 1083, 1058, 1059, 1053};
    if (Zwischen(nr, 6, 10)) return {1054, 1082, 1053};
    if (Zwischen(nr, 11, 16)) return {1051, 1052, 1078, 1060, 1053};
    return {};
}

void CDlgWaermeM::FillKindCombo() {
    if (auto* combo = qobject_cast<CMyComboBox*>(FindControl(this, kKindCombo))) {
        combo->ResetContent();
        for (unsigned id : KindIds(Waerme().GetBrennstoffNummer())) combo->AddStringId(id);
    }
    ApplyKindToCurves();
}

void CDlgWaermeM::SetModeWord() {
    const CWaerme& w = Waerme();
    const int nr = w.GetBrennstoffNummer();
    // Packs the kind into the upper and the fuel into the lower 16 bits: kind 1 with fuel 11 gives
    // 65536 + 11 = 65547. The cast to 16 bits keeps a negative fuel number from overwriting the
    // kind.
    Waerme().m_Kennlinie.SetModusWort(static_cast<int>(static_cast<unsigned>(w.m_Art.GetValue()) << 16) |
                                      static_cast<int>(static_cast<std::uint16_t>(nr)));
}

void CDlgWaermeM::SetCurveType(int type) { Waerme().m_Kennlinie.SetKurvenTyp(type); }

void CDlgWaermeM::ApplyKindToCurves() {
    CWaerme& w = Waerme();
    // Ends a free entry, as DeriveCurves below would otherwise do nothing. A caller that wants to
    // keep free curves has to save them first, as OnInitDialog does.
    ForceCurveMode(true);
    const int nr = w.GetBrennstoffNummer();
    const bool neu = w.GetStatus() == kStatusNotValidated;
    const auto setze = [&](int type, int kind) {
        SetCurveType(type);
        // Only a copy not yet validated gets the starting kind of its fuel; an entered one keeps
        // its own. A new copy with fuel 11 starts with curve type 0 and kind 1, one with fuel 7
        // with type 1 and kind 0.
        if (neu) w.m_Art.SetValue(kind);
    };
    if (nr == 0 || nr == 2 || nr == 4) {
        setze(3, 0);
    } else if (nr == 1 || nr == 3 || nr == 5) {
        setze(2, 0);
    } else if (Zwischen(nr, 6, 10)) {
        setze(1, 0);
    } else if (nr == 11 || nr == 12) {
        setze(0, 1);
    } else if (nr == 13) {
        // Coal briquettes: an automatic boiler keeps its curve type.
        const int type = neu || w.m_Kennlinie.GetKurvenTyp() == 3 ? 3 : 0;
        SetCurveType(type);
        // Type 3 goes with kind 3, type 0 with kind 1, in line with OnKindChanged, which gives
        // type 3 to kind 3 alone among the fuels 11 to 16.
        w.m_Art.SetValue(type == 3 ? 3 : 1);
    } else if (Zwischen(nr, 14, 16)) {
        setze(0, 0);
    }
    // Has to follow the assignments above, because the mode word contains the kind.
    SetModeWord();
    DeriveCurves();
    ExchangeItems(false);
}

void CDlgWaermeM::DeriveCurves() {
    CWaerme& w = Waerme();
    if (Frei()) return;
    CWRZKennlinie& k = w.m_Kennlinie;
    k.OnValueChanged(k.KurvenTypItem());
    k.SelectSets(KennlinienArt::kAbgastempVollast, w.m_dTwVL.GetValue());
    k.SelectSets(KennlinienArt::kAbgastempEinstellwert, w.m_dTwE.GetValue());
    k.SelectSets(KennlinienArt::kAbgastempTeillast, w.m_dTwTL.GetValue());
    // An overpressure appliance counts with 0 Pa unless the overpressure mode says otherwise.
    const bool ohneDruck = w.m_nUeberdruckEingabe != 0 && CKestrelApp::GetProfileInt("WRZ", "PwuModus", 0) == 0;
    // Only the argument becomes 0; the pressures in the copy keep their values.
    k.SelectSets(KennlinienArt::kFoerderdruckVollast, ohneDruck ? 0.0 : w.m_dPwVL.GetValue());
    k.SelectSets(KennlinienArt::kFoerderdruckTeillast, ohneDruck ? 0.0 : w.m_dPwTL.GetValue());
    k.SelectSets(KennlinienArt::kFoerderdruckEinstellwert, ohneDruck ? 0.0 : w.m_dPwE.GetValue());
    if (IKennlinienSeite* seite = CurvesPage()) seite->SetCurves(k, 0, Teillast() != 0, Einstellwert() != 0);
}

void CDlgWaermeM::OnKindChanged() {
    CWaerme& w = Waerme();
    // Read before the store overwrites m_Art with the combo's index; otherwise a change away from
    // the last kind could not be noticed.
    const int alt = w.m_Art.GetValue();
    ExchangeItems(true);
    // Qt gives -1 for a combo without a selection. It counts as the first kind, since SetModeWord
    // would shift -1 into the upper half as 0xFFFF.
    if (w.m_Art.GetValue() == -1) w.m_Art.SetValue(0);
    SetModeWord();
    auto* combo = qobject_cast<QComboBox*>(FindControl(this, kKindCombo));
    const int unbekannt = (combo ? combo->count() : 0) - 1;
    const int art = w.m_Art.GetValue();
    if (art == unbekannt) {
        // The last kind has no curves by the standard: they are typed.
        ForceCurveMode(false);
    } else {
        // Leaving the last kind returns to the standard. SetCurveSource(1) then calls this method
        // once more, but in that inner run m_Art already holds the new kind, so the condition
        // fails and the recursion ends.
        if (alt == unbekannt) ForceCurveMode(true);
        // The kind refines the type of the fuel: with fuel 8, kind 0 gives type 1 and kind 1 gives
        // type 3; with fuel 12, kind 3 gives type 3 and kind 2 gives type 0.
        const int nr = w.GetBrennstoffNummer();
        if (nr == 0 || nr == 2 || nr == 4)
            SetCurveType(3);
        else if (nr == 1 || nr == 3 || nr == 5)
            SetCurveType(2);
        else if (Zwischen(nr, 6, 10))
            SetCurveType(art != 0 ? 3 : 1);
        else if (Zwischen(nr, 11, 16))
            SetCurveType(art == 3 ? 3 : 0);
        DeriveCurves();
    }
    ExchangeItems(false);
}

// --- Initialisation --------------------------------------------------------------------------------

void CDlgWaermeM::OnInitDialog() {
    CWaerme& w = Waerme();
    CWDouble& tw = w.m_dTwVL;
    // The full-load temperature offers a proposal.
    tw.SetAttributes(tw.GetID(), tw.GetHelpID(), 75, 13, tw.GetValueKind(), tw.GetUnit(), tw.GetBaseUnit(),
                     tw.GetUnitLabelID(), tw.GetState(), tw.GetRangeTextID(), tw.GetMin(), tw.GetMax(),
                     tw.GetCheckFlag());
    // Curves typed freely survive the opening: forcing the standard mode
    // below would derive them anew.
    const bool frei = Frei();
    // The whole curve object is saved, not just the flag, because the standard mode changes type
    // and curves in m_Kennlinie itself.
    CWRZKennlinie gespeichert;
    gespeichert.CopyFrom(w.m_Kennlinie);

    CDlgWaerme::OnInitDialog();
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1610))) {
        l->setText(QString::fromStdString(LoadString(10640)));
        l->setBuddy(FindControl(this, kKindCombo));
    }
    if (QWidget* beschreibung = FindControl(this, 1594)) beschreibung->hide();
    Bindung().ComboIndex(w.m_Art);
    if (QWidget* kind = FindControl(this, kKindCombo)) kind->show();

    m_bExchangeLock = true;
    FillKindCombo();
    if (w.GetStatus() == kStatusNotValidated) {
        if (w.GetArtWrz() == ArtWrz::kAbluftanlage) {
            w.m_Kennlinie.SetFactorsState(0);
            SetCurveType(kKurvenTypFrei);
        }
        w.m_Kennlinie.ApplyCurveType();
    }
    // Only after FillKindCombo, which forces the standard mode. The flag set here makes the
    // SetCurveSource call below choose source 2.
    if (frei) {
        w.m_Kennlinie.CopyFrom(gespeichert);
        w.m_KennlinienEingabe.SetValue(1);
    }
    SetCurveSource(Frei() ? 2 : 1);
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, 1240))) {
        QIcon icon(LoadPicture("WRZTAUSCH_U", {24, 24}));
        icon.addPixmap(LoadPicture("WRZTAUSCH_X", {24, 24}), QIcon::Disabled);
        b->setText({});
        b->setIcon(icon);
        b->setIconSize({24, 24});
        b->setToolTip(QString::fromStdString(LoadString(10772)));
        b->show();
    }
    m_bExchangeLock = false;
    ExchangeItems(false);
}

// --- Handlers that differ --------------------------------------------------------------------------

void CDlgWaermeM::OnTeillast() {
    CDlgWaerme::OnTeillast();
    // The source stays the same, but SetCurves also carries the part-load flag, so the curves page
    // learns of the change this way.
    SetCurveSource(Frei() ? 2 : 1);
}

void CDlgWaermeM::OnSetValue() {
    CDlgWaerme::OnSetValue();
    SetCurveSource(Frei() ? 2 : 1);
}

void CDlgWaermeM::OnFuelChanged() {
    CWaerme& w = Waerme();
    CDlgWaerme::OnFuelChanged();
    // Must precede FillKindCombo: only with this status does ApplyKindToCurves set the new fuel's
    // starting kind. Changing from fuel 1 to 11 thus ends with kind 1 of the new list, whatever
    // index was chosen before.
    w.SetStatus(kStatusNotValidated);
    FillKindCombo();
    auto* combo = qobject_cast<QComboBox*>(FindControl(this, kKindCombo));
    if (combo && combo->count() > 0) {
        SetCurveSource(Frei() ? 2 : 1);
        // Only values still in the preset state get the default of the new fuel; typed ones stay.
        if (w.m_dTwVL.GetState() == kStatePreset) w.SetDefault(w.m_dTwVL);
        if (Teillast() != 0 && w.m_dTwTL.GetState() == kStatePreset) w.SetDefault(w.m_dTwTL);
    }
    ExchangeItems(false);
}

// Starts the kind and the curves anew from the loaded values. OnReload ends here too, so a
// generator taken from another position goes through the same steps.
void CDlgWaermeM::AfterRecordLoaded() {
    CWaerme& w = Waerme();
    w.SetStatus(kStatusNotValidated);
    w.m_Art.SetValue(0);
    FillKindCombo();
    if (!Frei()) {
        CWRZKennlinie& k = w.m_Kennlinie;
        k.SelectSets(KennlinienArt::kFoerderdruckVollast, w.m_dPwVL.GetValue());
        k.SelectSets(KennlinienArt::kAbgastempVollast, w.m_dTwVL.GetValue());
        if (Teillast() != 0) {
            k.SelectSets(KennlinienArt::kFoerderdruckTeillast, w.m_dPwTL.GetValue());
            k.SelectSets(KennlinienArt::kAbgastempTeillast, w.m_dTwTL.GetValue());
        }
    }
    ExchangeItems(false);
}

void CDlgWaermeM::OnDatabaseRecordLoaded() {
    CDlgWaerme::OnDatabaseRecordLoaded();
    SetCurveSource(Frei() ? 2 : 1);
}

std::intptr_t CDlgWaermeM::OnItemEdited(int controlId, CWerte* item) {
    const std::intptr_t result = CDlgWaerme::OnItemEdited(controlId, item);
    CWaerme& w = Waerme();
    // The edited item is recognised by its address. A new full-load temperature, for example, runs
    // through SetCurveSource(1) and OnKindChanged to DeriveCurves, which selects the curves for
    // the new value.
    const CWerte* folgen[] = {&w.m_dTwVL, &w.m_dTwTL, &w.m_dPwVL, &w.m_dPwoVL, &w.m_dPwTL, &w.m_dPwoTL, &w.m_dQnE};
    // Free curves are the user's: a value they do not give leaves them.
    if (w.GetArtWrz() != ArtWrz::kAbluftanlage && !Frei() && item &&
        std::find(std::begin(folgen), std::end(folgen), item) != std::end(folgen))
        SetCurveSource(1);
    return result;
}

void CDlgWaermeM::OnProposalApplied(CWerte* item) {
    CDlgWaerme::OnProposalApplied(item);
    CWaerme& w = Waerme();
    if (item == &w.m_dTwVL || item == &w.m_dTwTL || item == &w.m_dPwVL || item == &w.m_dPwTL) SetCurveSource(1);
}

void CDlgWaermeM::StoreAndCheck() {
    CWaerme& w = Waerme();
    CDlgWaerme::StoreAndCheck();
    IKennlinienSeite* seite = CurvesPage();
    // Without a curves page m_Kennlinie stays as this page left it, and the result of the base
    // check stands.
    if (!seite) return;
    const int status = seite->StoreAndCheckCurves();
    seite->Curves().SetStatus(status);
    w.m_Kennlinie.CopyFrom(seite->Curves());
    // Faulty curves make the whole generator faulty; any other result leaves the status the base
    // check gave.
    if (status == kStatusFaulty) w.SetStatus(kStatusFaulty);
}

// --- Another position ------------------------------------------------------------------------------

void CDlgWaermeM::OnExchangeGenerator() {
    CWaerme& w = Waerme();
    CDlgWrzWahl wahl(this);
    wahl.m_pWaerme = &w;
    if (wahl.exec() != 1 || !wahl.m_pWaerme) return;
    // The numbers belong to the position and not to the generator, so they are kept across
    // CopyFrom: position 2.1 that takes over the generator of 5.0 remains 2.1.
    const int nummer = w.m_nNummer, subNummer = w.m_nSubNummer;
    if (wahl.m_pWaerme != &w) w.CopyFrom(*wahl.m_pWaerme);
    w.m_nNummer = nummer;
    w.m_nSubNummer = subNummer;
    OnReload();
    if (QWidget* fuel = FindControl(this, 123)) fuel->setFocus();
}

void CDlgWaermeM::OnReload() {
    EnableTeillast(Teillast() != 0);
    SwitchAllAlternatives();
    // The fields must show the new copy before AfterRecordLoaded, which stores the fields again on
    // its way through SetCurveSource; otherwise the old entries would return to the copy.
    ExchangeItems(false);
    OnShapeChanged();
    AfterRecordLoaded();
}

// --- The product range -----------------------------------------------------------------------------

std::string CDlgWaermeM::TransferFile() { return GetProgramDir() + "/qmt_transfer.ini"; }

void CDlgWaermeM::OnTradeRange() {
    CWaerme& w = Waerme();
    CDlgZunek zunek;
    zunek.m_nDigit1 = w.m_nNummer;
    zunek.m_nDigit2 = w.m_nSubNummer;
    zunek.m_strCode = w.m_strWeiterText1;
    zunek.m_strExchange = w.m_strWeiterText2;
    zunek.m_nMode = w.m_nWeiterInt;
    CKestrelApp::QueryActiveDocument(kAllgemeinIni);
    zunek.OnWkoFachregeln();
    // Any result but 1 leaves the copy untouched.
    if (zunek.m_nResult != 1) return;
    w.m_strWeiterText1 = zunek.m_strCode;
    w.m_nWeiterInt = zunek.m_nMode;
    w.m_strWeiterText2 = zunek.m_strExchange;
    ReadTransferFile(TransferFile(), zunek.m_strCode);
}

bool CDlgWaermeM::ReadTransferFile(const std::string& file, const std::string& requestKey) {
    CWaerme& w = Waerme();
    constexpr std::string_view kSection = "WRZ";
    // A file that is not there, or that answers another request, gives nothing.
    std::error_code ec;
    // An empty key is refused first, because a file without a Key entry also reads as empty and
    // would match it. The form of exists with an error code does not throw; a path that cannot be
    // examined counts as absent.
    if (requestKey.empty() || !std::filesystem::exists(file, ec) ||
        CKestrelApp::ReadPrivateProfileString(kSection, "Key", "", file) != requestKey)
        return false;
    const auto text = [&](std::string_view key, CWString& item) {
        item.SetValue(CKestrelApp::ReadPrivateProfileString(kSection, key, "", file));
    };
    const auto zahl = [&](std::string_view key) { return CKestrelApp::ReadPrivateProfileDouble(kSection, key, file, 0.0); };
    const auto wert = [&](std::string_view key, CWDouble& item) {
        item.SetValue(zahl(key));
        item.SetState(kStateUser);
    };
    // Entries not yet stored are saved first, so that the exchange at the end does not replace
    // them with older values of the copy.
    ExchangeItems(true);
    // Data from outside: typed, not from the heat-generator table.
    w.m_nInDatenbank = 0;
    if (QWidget* info = FindControl(this, 1645)) info->hide();
    if (CMyComboBox* c = HerstellerCombo()) c->ShowEdit(false);
    if (CMyComboBox* c = TypCombo()) c->ShowEdit(false);
    text("Hersteller", w.m_Hersteller);
    text("Typ", w.m_Typ);
    text("Art", w.m_Beschreibung);
    // A missing entry counts as fuel 11; the table turns the number into the index that the item
    // holds.
    const int brst = CKestrelApp::ReadPrivateProfileInt(kSection, "Brennstoff", file, 11);
    w.m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(brst));
    w.m_dQnVL.SetValue(zahl("Qn"));
    wert("ETA", w.m_dEtaVL);
    wert("Qf", w.m_dQfVL);
    wert("Tw", w.m_dTwVL);
    wert("CO2", w.m_dCO2VL);
    wert("m", w.m_dMVL);
    // A negative pressure counts as 0. With Pw = 12 the item m_dPwVL gets 12 and m_dPwoVL gets
    // -12; the separate case for 0 below avoids a negative zero.
    const double pw = std::max(zahl("Pw"), 0.0);
    w.m_dPwVL.SetValue(pw);
    w.m_dPwVL.SetState(kStateUser);
    w.m_nUeberdruckEingabe = 0;
    w.m_dPwoVL.SetValue(pw == 0.0 ? 0.0 : -pw);
    w.m_dDHW.SetValue(zahl("Dhw"));
    w.m_QForm.SetValue(0);
    // Without a QForm entry the shape stays 0 and the diameter is the one read from Dhw.
    const int form = CKestrelApp::ReadPrivateProfileInt(kSection, "QForm", file, -1);
    if (form >= 0) {
        w.m_QForm.SetValue(form);
        const double lw1 = zahl("LW1");
        // Shapes up to kQuadrat have one dimension: LW1 = 180 sets both diameter and L1 to 180 and
        // replaces Dhw. The others take two sides, LW1 and LW2.
        if (form <= QForm::kQuadrat) {
            w.m_dDHW.SetValue(lw1);
            w.m_dL1.SetValue(lw1);
        } else {
            w.m_dL1.SetValue(lw1);
            w.m_dL2.SetValue(zahl("LW2"));
        }
    }
    w.m_TeillastErlaubt.SetValue(0);
    EnableTeillast(false);
    w.m_Art.SetValue(0);
    w.m_KennlinienEingabe.SetValue(0);
    w.SetStatus(kStatusFaulty);
    SwitchAlternative(113);
    // Shows the imported values before OnFuelChanged stores the fields again; in the reverse order
    // the old entries would overwrite the import.
    ExchangeItems(false);
    OnFuelChanged();
    OnShapeChanged();
    // The fuel's new start leaves the copy "new"; taken from outside it is
    // entered data that the checks look at.
    w.SetStatus(kStatusFaulty);
    return true;
}

}  // namespace kestrel::ui
