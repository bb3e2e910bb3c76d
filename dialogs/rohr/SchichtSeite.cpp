/*
 * Runs the layer rows of a wall page, where each row edits one SCHICHT of the shared CWdw in
 * place. A row has two switches: m_bNeuBerechnen chooses between a material from the list and a
 * typed name, and m_bLambda chooses which of two values the single lambda edit shows. BindRow
 * connects a row and lays it out; OnFreeInput later flips a switch, storing the fields before the
 * change and loading them after it. ExchangeItems corrects what the plain exchange does with list
 * entries that are headings or "-". CBildFeld draws a numbered picture beside this.
 */
#include "dialogs/rohr/SchichtSeite.h"

#include "calc/wdw/Wdw.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/SmallControls.h"

#include <QLabel>
#include <QPainter>

#include <array>

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and does not
// link from inside one.
static void InitSchichtBilder() { Q_INIT_RESOURCE(rohr); }

namespace kestrel::ui {

namespace {

// The control of a row has the base id plus the row: row 2 uses 1085, 1090, 1095 and 1245. The
// first three bases lie five apart, so rows 0 to 4 are possible before the ids run into each
// other.
constexpr int kNameId = 1083;
constexpr int kDickeId = 1088;
constexpr int kLambdaId = 1093;
constexpr int kLabelId = 1243;
constexpr unsigned kTextWdw = 227;     // "(1/D)"
constexpr unsigned kTextLambda = 228;  // "l"

// The construction-type table, null when it is not open.
CBauartTable* Bauarten() {
    CDatenbank* db = GetDatenbank();
    CBauartTable* t = db ? db->Bauart() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

}  // namespace

// --- The picture static ------------------------------------------------------------------

CBildFeld::CBildFeld(QWidget* parent, int nummer) : QWidget(parent), m_nNummer(nummer) {
    // The static initialiser registers the pictures once, when the first object is built; later
    // objects skip it.
    static const bool geladen = (InitSchichtBilder(), true);
    (void)geladen;
    setFixedSize(150, 140);
}

void CBildFeld::SetNummer(int nummer) {
    m_nNummer = nummer;
    update();
}

void CBildFeld::paintEvent(QPaintEvent*) {
    // A number of 0 or less means no picture and leaves the field empty.
    if (m_nNummer <= 0) return;
    QPainter p(this);
    // Stretched into the static, as the picture table's pictures are played.
    DrawPicture(p, QStringLiteral("PICT%1").arg(m_nNummer), QRectF(rect()));
}

// --- The rows ----------------------------------------------------------------------------

CSchichtSeite::CSchichtSeite(int templateId, QWidget* parent, CQMTBase* owner, int promptMode, CWdw& wall, int rows,
                             bool head)
    : CKtrDialog(templateId, parent, owner, promptMode), m_pWand(&wall), m_nZeilen(rows), m_bKopf(head) {
    static const bool geladen = (InitSchichtBilder(), true);
    (void)geladen;
}

CSchichtSeite::~CSchichtSeite() = default;

// Refers into the wall given to the constructor. The page keeps only a pointer to it, so the wall
// must outlive the page.
SCHICHT& CSchichtSeite::Schicht(int row) const { return m_pWand->Schicht(row); }

CMyComboBox* CSchichtSeite::NameCombo(int row) const {
    return qobject_cast<CMyComboBox*>(FindControl(const_cast<CSchichtSeite*>(this), kNameId + row));
}
CParsedEdit* CSchichtSeite::DickeEdit(int row) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CSchichtSeite*>(this), kDickeId + row));
}
CParsedEdit* CSchichtSeite::LambdaEdit(int row) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CSchichtSeite*>(this), kLambdaId + row));
}
QLabel* CSchichtSeite::LambdaLabel(int row) const {
    return qobject_cast<QLabel*>(FindControl(const_cast<CSchichtSeite*>(this), kLabelId + row));
}

void CSchichtSeite::Show(int id, bool show) {
    if (QWidget* w = FindControl(this, id)) w->setVisible(show);
}
void CSchichtSeite::Enable(int id, bool enable) {
    if (QWidget* w = FindControl(this, id)) w->setEnabled(enable);
}

void CSchichtSeite::SetzeSymbolTexte() {
    for (int r = 0; r < m_nZeilen; ++r)
        if (QLabel* l = LambdaLabel(r)) l->setText(SymbolText(LoadString(kTextLambda)));
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1648))) l->setText(SymbolText("(1/D):"));
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1650))) l->setText(SymbolText("l:"));
    // The unit captions under the layer table, smaller than the page's text.
    for (int id : {1248, 1649})
        if (QWidget* w = FindControl(this, id)) {
            // Starts from the page's font each time, so repeated calls do not shrink the caption
            // further. A font set in pixels reports a point size of -1 and keeps its size.
            QFont f = font();
            f.setFamily(QStringLiteral("Arial"));
            if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 0.85);
            w->setFont(f);
        }
}

// The name must be bound before LayoutKatalog, which switches between the list and its partner
// edit. The lambda value is not bound here, since LayoutLambda decides which of the two belongs to
// the edit.
void CSchichtSeite::BindRow(int row, bool partner) {
    SCHICHT& s = Schicht(row);
    CBindung& b = Bindung();
    if (partner)
        b.ComboText(s.m_strName, {.mode = 2,
                                  .listShown = s.m_bNeuBerechnen != 0,
                                  .partnerHint = 226,  // "F1 = Hilfe, F6 = Material auswählen"
                                  .partnerCaps = 0x10,
                                  .editablePartner = true});
    else
        b.ComboText(s.m_strName);
    b.Edit(s.m_dDicke);
    LayoutLambda(row);
    LayoutKatalog(row);
}

void CSchichtSeite::LayoutLambda(int row) {
    SCHICHT& s = Schicht(row);
    CWDouble& shown = s.m_bLambda ? s.m_dLambda : s.m_dWdw;
    CWDouble& other = s.m_bLambda ? s.m_dWdw : s.m_dLambda;
    // One edit for both: only the value shown is bound, so only it is checked.
    RemoveItem(&other);
    AddItem(&shown);
    // Ties the shared edit to the value now shown; without this it would go on serving the one
    // just removed.
    CParsedEdit::SubclassItem(shown, this);
    const bool hidden = s.m_bAusBauart != 0;
    if (CParsedEdit* e = LambdaEdit(row)) e->setVisible(!hidden);
    if (QLabel* l = LambdaLabel(row)) {
        l->setVisible(!hidden);
        l->setText(SymbolText(LoadString(s.m_bLambda ? kTextLambda : kTextWdw)));
    }
}

void CSchichtSeite::LayoutKatalog(int row) {
    SCHICHT& s = Schicht(row);
    CMyComboBox* combo = NameCombo(row);
    CParsedEdit* lambda = LambdaEdit(row);
    CParsedEdit* dicke = DickeEdit(row);
    if (s.m_bNeuBerechnen) {
        // A row bound without a partner has just one control, so there is nothing to switch.
        if (combo && combo->Partner()) combo->ShowCombo(false);
        if (m_bKopf && !s.m_bLambda) {
            // A material of the list gives its conductivity.
            s.m_bLambda = 1;
            LayoutLambda(row);
        }
        if (lambda) lambda->SetReadOnly(true);
        // Computed from the list; a value the program already set keeps its kind.
        for (CWDouble* v : {&s.m_dLambda, &s.m_dWdw})
            if (v->GetState() == kStateUser) v->SetState(kStatePreset);
        if (combo && combo->count() > 0) {
            // Looks for the entry that matches the layer and falls back to the first one.
            // OnRowSelected then has a valid selection to work from.
            const int at = CurrentEntry(row);
            combo->SetCurSel(at >= 0 ? at : 0);
            OnRowSelected(row);
        }
        return;
    }
    if (combo && combo->Partner()) combo->ShowEdit(false);
    for (CParsedEdit* e : {lambda, dicke}) {
        if (!e) continue;
        e->SetReadOnly(false);
        e->setEnabled(true);
    }
    // Undoes what the list mode set: the fields can be edited again, and the values count as
    // entered by the user.
    for (CWDouble* v : {&s.m_dLambda, &s.m_dWdw, &s.m_dDicke}) v->SetState(kStateUser);
    // A typed layer keeps no characteristic rows of a material.
    s.ClearKennwerte();
    s.m_bMehrzeilig = 0;
}

int CSchichtSeite::DashEntry(int row) const {
    CMyComboBox* combo = NameCombo(row);
    return combo ? combo->findText(QStringLiteral("-"), Qt::MatchExactly) : -1;
}

// Settles on a usable entry and stores it. No selection falls back to "-", and a heading at 4
// moves on to 5. It returns -1, with nothing stored, if there is no "-" to fall back to or the
// heading is the last entry.
int CSchichtSeite::TakeChosenEntry(int row) {
    CMyComboBox* combo = NameCombo(row);
    if (!combo) return -1;
    int at = combo->currentIndex();
    if (at < 0) at = DashEntry(row);
    if (at < 0) return -1;
    if (combo->itemText(at).startsWith(QLatin1Char('@'))) {
        // A heading cannot be chosen: the entry after it is.
        if (at + 1 >= combo->count()) return -1;
        ++at;
    }
    // The selection must stand before the exchange, which takes the layer's name from it.
    combo->SetCurSel(at);
    ExchangeItems(true);
    return at;
}

// Searches by construction number first and by name only if that finds nothing, so a layer is
// still found when its name differs from the list. A typed layer gives -1.
int CSchichtSeite::CurrentEntry(int row) const {
    CMyComboBox* combo = NameCombo(row);
    const SCHICHT& s = Schicht(row);
    if (!combo || !s.m_bNeuBerechnen) return -1;
    if (s.m_nBauartNr > 0)
        if (CBauartTable* t = Bauarten())
            for (int i = 0; i < combo->count(); ++i) {
                const qlonglong record = combo->itemData(i).toLongLong();
                // The item data is a record number in the table, and 0 marks an entry without one.
                // Go moves the shared table, which stays on the last record tried, so code that
                // needs its position must seek again.
                if (record > 0 && t->Go(static_cast<std::uint32_t>(record)) == dbase::DbStatus::Ok &&
                    t->SYSNR.AsInt() == s.m_nBauartNr)
                    return i;
            }
    const std::string& name = s.m_strName.GetValue();
    if (name.empty()) return -1;
    return combo->findText(QString::fromStdString(name), Qt::MatchExactly);
}

// A result of -1 clears the selection.
void CSchichtSeite::SelectCurrentEntry(int row) {
    if (CMyComboBox* combo = NameCombo(row)) combo->SetCurSel(CurrentEntry(row));
}

int CSchichtSeite::ExchangeItems(bool store) {
    if (m_bExchangeLock) return CKtrDialog::ExchangeItems(store);
    if (store) {
        // The base exchange overwrites the names with the combo texts, so they are saved first to
        // be put back where no real entry is chosen. The array holds kSchichten names, and
        // m_nZeilen must not exceed that.
        std::array<std::string, CWdw::kSchichten> before;
        for (int r = 0; r < m_nZeilen; ++r) before[static_cast<std::size_t>(r)] = Schicht(r).m_strName.GetValue();
        const int result = CKtrDialog::ExchangeItems(true);
        for (int r = 0; r < m_nZeilen; ++r) {
            CMyComboBox* combo = NameCombo(r);
            // A row with its typed name showing needs no correction.
            if (!combo || !combo->ListShown()) continue;
            CWString& name = Schicht(r).m_strName;
            const int at = combo->currentIndex();
            // Nothing chosen (or a heading) keeps the name; "-" is no layer.
            if (at < 0 || combo->itemText(at).startsWith(QLatin1Char('@')))
                name.SetValue(before[static_cast<std::size_t>(r)]);
            else if (combo->itemText(at) == QLatin1String("-"))
                name.SetValue({});
        }
        return result;
    }
    const int result = CKtrDialog::ExchangeItems(false);
    for (int r = 0; r < m_nZeilen; ++r) {
        CMyComboBox* combo = NameCombo(r);
        if (!combo || !combo->ListShown()) continue;
        // An empty layer shows "-"; a layer not in the list shows nothing.
        const int at = Schicht(r).m_strName.GetValue().empty() ? DashEntry(r) : CurrentEntry(r);
        combo->SetCurSel(at);
    }
    return result;
}

// Either control of a row can report, the list with the layer's name or the edit with the partner
// value, so both are compared.
int CSchichtSeite::RowOfName(const CWerte* item) const {
    for (int r = 0; r < m_nZeilen; ++r) {
        CMyComboBox* combo = NameCombo(r);
        if (item == &Schicht(r).m_strName || (combo && item == &combo->m_PartnerValue)) return r;
    }
    return -1;
}

int CSchichtSeite::RowOfDicke(const CWerte* item) const {
    for (int r = 0; r < m_nZeilen; ++r)
        if (item == &Schicht(r).m_dDicke) return r;
    return -1;
}

// Checks both values, because the one edit can stand for either.
int CSchichtSeite::RowOfLambda(const CWerte* item) const {
    for (int r = 0; r < m_nZeilen; ++r)
        if (item == &Schicht(r).m_dLambda || item == &Schicht(r).m_dWdw) return r;
    return -1;
}

std::intptr_t CSchichtSeite::OnFreeInput(int controlId, CWerte* item) {
    int row = RowOfName(item);
    // Runs if the value gave no row: the partner edit is then recognised by its control id. Rows
    // with partner id 0 are passed over, so that a control id of 0 cannot match them.
    for (int r = 0; row < 0 && r < m_nZeilen; ++r)
        if (CMyComboBox* combo = NameCombo(r); combo && combo->PartnerId() != 0 && controlId == combo->PartnerId())
            row = r;
    if (row >= 0) {
        // Saves what was typed while the old layout still applies. LayoutKatalog may then select a
        // material, and the last exchange shows the result.
        ExchangeItems(true);
        SCHICHT& s = Schicht(row);
        // Switches the row between list and typed name, and writes a plain 0 or 1 whatever
        // non-zero value stood there.
        s.m_bNeuBerechnen = s.m_bNeuBerechnen ? 0 : 1;
        s.m_bAktiv = 1;
        LayoutKatalog(row);
        ExchangeItems(false);
        return 1;
    }
    if (const int r = RowOfLambda(item); r >= 0) {
        // The same order as above: the number typed must reach the old value before LayoutLambda
        // binds the edit to the other one.
        ExchangeItems(true);
        SCHICHT& s = Schicht(r);
        // F6 on lambda gives 1/Delta to enter, on 1/Delta lambda.
        s.m_bLambda = item == &s.m_dLambda ? 0 : 1;
        LayoutLambda(r);
        ExchangeItems(false);
        if (CParsedEdit* e = LambdaEdit(r)) e->setFocus();
        return 1;
    }
    return 1;
}

}  // namespace kestrel::ui
