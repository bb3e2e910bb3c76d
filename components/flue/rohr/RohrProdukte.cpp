// Pipe section: sizes and wall thicknesses of the manufacturer systems in
// QUERSCHN, the construction type by thermal resistance in BAUART, and the
// standard inner dimensions where a system lists no size.
//
// Every lookup selects its tag, seeks and selects PRIMARY again at the end,
// also when it found nothing. The filters are built from numbers only.

#include "calc/wdw/Wdw.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "foundation/tables/Columns.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

namespace {

using dbase::DbStatus;


// Null stands for every way the table can be unavailable: no database, no table or a table that is
// not open. The callers treat it like an entry that was not found and leave the section as it is.
CQuerschnTable* querschn() {
    CDatenbank* db = GetDatenbank();
    CQuerschnTable* t = db ? db->Querschn() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

// Selects PRIMARY again when the lookup ends.
class PrimaryNachher {
public:
    explicit PrimaryNachher(CQuerschnTable& t) : m_t(t) {}
    // Runs on each return path after the guard is declared, so the early returns in the lookups
    // need no clean-up of their own. The guard holds a reference and is therefore created only
    // after the null check of the table.
    ~PrimaryNachher() { m_t.SelectTag(m_t.m_pTagPrimary); }
    PrimaryNachher(const PrimaryNachher&) = delete;
    PrimaryNachher& operator=(const PrimaryNachher&) = delete;

private:
    CQuerschnTable& m_t;
};

// One row of QUERSCHN.
struct Zeile {
    // The first four values describe the inner cross-section, the four ending in S the outer one.
    // For a round shape weite1 or w1s is the diameter and the second width is not used.
    int qform = 0;
    double weite1 = 0.0, weite2 = 0.0, wa = 0.0;
    int qformS = 0;
    double w1s = 0.0, w2s = 0.0, waS = 0.0;
};

// The list must keep the field order of Zeile, because the aggregate is filled by position. The
// result holds plain numbers and stays valid when the table moves to another record or tag.
Zeile lese(const CQuerschnTable& t) {
    return {t.QFORM.AsInt(), t.WEITE1.AsDouble(), t.WEITE2.AsDouble(), t.WA.AsDouble(),
            t.QFORM_S.AsInt(), t.W1_S.AsDouble(),  t.W2_S.AsDouble(),  t.WA_S.AsDouble()};
}

bool istPaarForm(int shape) { return shape == QForm::kRechteck || shape == QForm::kOval; }

// The rows of one system and shape in the order of K_WEITE; none when the
// system has no row of that shape (or there is no table).
std::optional<std::vector<Zeile>> systemZeilen(int system, int shape) {
    CQuerschnTable* t = querschn();
    if (!t) return std::nullopt;
    PrimaryNachher primary(*t);
    t->SelectTag(t->m_pTagPrimary);
    // The key is padded to fixed widths: system 70 with shape 2 gives "   70 2". Seeking first
    // ends the lookup before a query is set up for a system that has no row of this shape.
    if (t->Seek(text::Format("%5ld%2ld", static_cast<long>(system), static_cast<long>(shape))) != DbStatus::Ok)
        return std::nullopt;
    // The tag has to be selected before the query, which is given no sort expression of its own.
    // suche steps to neighbouring rows and depends on this order.
    t->SelectTag(t->m_pTagKWeite);
    std::vector<Zeile> rows;
    if (t->SetQuery(text::Format("SYSNR = %5ld .and. QFORM = %1ld", static_cast<long>(system),
                                 static_cast<long>(shape))) != 0)
        return std::nullopt;
    // The rows are copied out before the guard selects PRIMARY again, so the caller can search
    // them without touching the table.
    for (DbStatus st = t->QueryTop(); st == DbStatus::Ok; st = t->QuerySkip()) rows.push_back(lese(*t));
    return rows;
}

// The row the size search ends on: the first row that fits (when a search
// runs), then one row back (direction 1) or on (direction 0); rows.size()
// when nothing is to be taken.
template <class Passt>
std::size_t suche(const std::vector<Zeile>& rows, bool sucht, int direction, Passt passt) {
    // With the round sizes 0.08, 0.10 and 0.13 and a current size of 0.10 the search stops at
    // index 1. Direction 1 then yields 0.08 and direction 0 yields 0.13. A size of 0.20 fits no
    // row, so the index runs to 3 and both directions end on 0.13.
    const std::size_t n = rows.size();
    if (n == 0) return 0;
    std::size_t i = 0;
    if (sucht) {
        while (i < n && !passt(rows[i])) ++i;
    }
    // The first row has no predecessor and is kept. Testing for 0 also avoids the wrap-around of
    // the unsigned index.
    if (direction == 1) return i == 0 ? 0 : i - 1;
    // Stepping on applies only after a search. Without a current size, direction 0 falls through
    // and takes the first row itself.
    if (direction == 0 && sucht) return std::min(i + 1, n - 1);
    return i;
}

}  // namespace

// A 0 in the table means that the row names no thickness, and a value in the user state has
// priority. In both cases the field keeps what it has.
void CRohr::NimmWA(double wa) {
    if (wa != 0.0 && m_dDicke1.GetState() != kStateUser) m_dDicke1.SetValue(wa);
}

// The same rule as in NimmWA, applied to the outer wall.
void CRohr::NimmWAS(double was) {
    if (was != 0.0 && m_dWandstaerkeAussen.GetState() != kStateUser) m_dWandstaerkeAussen.SetValue(was);
}

// Leaves the FIND_WA tag selected and, on success, the table on the row found. The calling method
// therefore has to hold a PrimaryNachher and read the row before that guard ends.
bool CRohr::SeekGroessenSchluessel() {
    CQuerschnTable* t = querschn();
    if (!t) return false;
    const int shape = m_nQForm.GetValue();
    const double a = shape == QForm::kRund ? m_dDurchmesser.GetValue() : m_dWeite1.GetValue();
    // Shapes with one dimension search with 0 as the second width, so a leftover m_dWeite2 cannot
    // spoil the key.
    const double b = istPaarForm(shape) ? m_dWeite2.GetValue() : 0.0;
    // System 70, shape 2 and a width of 0.2 give "   70 20.2000.000". Sizes are thus compared
    // after rounding to three decimals, not as exact doubles.
    const std::string key = text::Format("%5d%2d%5.3f%5.3f", GetBauartNr(), shape, a, b);
    t->SelectTag(t->m_pTagFindWa);
    return t->Seek(key) == DbStatus::Ok;
}

// True says that the size was found, not that a thickness changed: NimmWA and NimmWAS may both
// have kept the present values.
bool CRohr::UebernimmSystemWandstaerken() {
    CQuerschnTable* t = querschn();
    if (!t) return false;
    PrimaryNachher primary(*t);
    if (!SeekGroessenSchluessel()) return false;
    const Zeile z = lese(*t);
    NimmWA(z.wa);
    NimmWAS(z.waS);
    return true;
}

bool CRohr::FindSystemLuftspalt() {
    CQuerschnTable* t = querschn();
    if (!t) return false;
    PrimaryNachher primary(*t);
    if (!SeekGroessenSchluessel()) return false;
    const Zeile z = lese(*t);
    // A row without an outer width describes no gap. Nothing has been written up to here, so a
    // false result leaves the section unchanged.
    if (!(z.w1s > 0.0)) return false;
    m_nQFormAussen.SetValue(z.qformS);
    if (z.qformS == QForm::kRund) {
        m_dDurchmesserAussen.SetValue(z.w1s);
    } else if (z.qformS == QForm::kQuadrat) {
        m_dWeite1Aussen.SetValue(z.w1s);
    } else {
        m_dWeite1Aussen.SetValue(z.w1s);
        m_dWeite2Aussen.SetValue(z.w2s);
    }
    NimmWAS(z.waS);
    NimmWA(z.wa);
    return true;
}

bool CRohr::HasSystemEintrag() {
    // System 0 counts as present without a lookup, even when the table is not available.
    if (m_nHerstellerSystem == 0) return true;
    CQuerschnTable* t = querschn();
    if (!t) return false;
    PrimaryNachher primary(*t);
    return SeekGroessenSchluessel();
}

// Works in the opposite direction to FindSystemLuftspalt: the outer shape and size are given, and
// the first row of the system that has them supplies the inner shape, size and wall thickness.
bool CRohr::CheckSchachtMass() {
    CQuerschnTable* t = querschn();
    if (!t) return false;
    PrimaryNachher primary(*t);
    const int system = GetBauartNr();
    t->SelectTag(t->m_pTagKSys);
    if (t->Seek(text::Format("%5ld", static_cast<long>(system))) != DbStatus::Ok) return false;
    const int shapeOut = m_nQFormAussen.GetValue();
    if (shapeOut < QForm::kRund || shapeOut > QForm::kOval) return false;
    const double dOut = m_dDurchmesserAussen.GetValue();
    const double w1Out = m_dWeite1Aussen.GetValue();
    const double w2Out = m_dWeite2Aussen.GetValue();
    // The seek stands on the first row of the system, and the K_SYS order keeps its rows together.
    // The walk can stop at the first row with another SYSNR.
    for (DbStatus st = DbStatus::Ok; st == DbStatus::Ok && !t->Eof() && t->SYSNR.AsInt() == system; st = t->Skip()) {
        const Zeile z = lese(*t);
        if (z.qformS != shapeOut) continue;
        // The comparisons are exact, so the outer size must be the very number in the table.
        // Rectangular and oval sizes match in either orientation: 0.3 by 0.2 finds a row with 0.2
        // by 0.3.
        bool match = false;
        if (shapeOut == QForm::kRund) match = z.w1s == dOut;
        else if (shapeOut == QForm::kQuadrat) match = z.w1s == w1Out;
        else match = (z.w1s == w1Out && z.w2s == w2Out) || (z.w1s == w2Out && z.w2s == w1Out);
        if (!match) continue;
        m_nQForm.SetValue(z.qform);
        if (z.qform == QForm::kRund) {
            m_dDurchmesser.SetValue(z.weite1);
        } else {
            m_dWeite1.SetValue(z.weite1);
            if (istPaarForm(z.qform)) m_dWeite2.SetValue(z.weite2);
        }
        NimmWA(z.wa);
        return true;
    }
    return false;
}

// Moves the section to a neighbouring size of its system and takes over the inner size, the outer
// size and both wall thicknesses from that one row, so that they belong together.
void CRohr::SetSystemGroesse(int direction) {
    const int shape = m_nQForm.GetValue();
    const auto rows = systemZeilen(GetBauartNr(), shape);
    if (!rows || rows->empty()) return;
    const double d = m_dDurchmesser.GetValue();
    const double w1 = m_dWeite1.GetValue();
    const double w2 = m_dWeite2.GetValue();
    // With all three dimensions at 0 there is no size to start from, and suche takes the first row
    // for both directions.
    const bool sucht = d != 0.0 || w1 != 0.0 || w2 != 0.0;
    const std::size_t i = suche(*rows, sucht, direction, [&](const Zeile& z) {
        if (shape == QForm::kRund) return z.weite1 >= d;
        if (shape == QForm::kQuadrat) return z.weite1 >= w1;
        // For the paired shapes one common width in either position is enough, and it must be
        // equal. FindSystemWeite is stricter here and asks that both sides are large enough.
        return z.weite1 == w1 || z.weite2 == w2 || z.weite2 == w1 || z.weite1 == w2;
    });
    // Directions 0 and 1 end on an existing row. Only another direction can reach this return,
    // when no row fits.
    if (i >= rows->size()) return;
    const Zeile& z = (*rows)[i];
    if (shape == QForm::kRund) {
        m_dDurchmesser.SetValue(z.weite1);
    } else {
        m_dWeite1.SetValue(z.weite1);
        if (istPaarForm(shape)) m_dWeite2.SetValue(z.weite2);
    }
    NimmWA(z.wa);
    m_nQFormAussen.SetValue(z.qformS);
    if (z.qformS == QForm::kRund) {
        m_dDurchmesserAussen.SetValue(z.w1s);
    } else {
        m_dWeite1Aussen.SetValue(z.w1s);
        if (istPaarForm(z.qformS)) m_dWeite2Aussen.SetValue(z.w2s);
    }
    NimmWAS(z.waS);
}

// The second width comes before the first in the parameter list, so check the order at each call.
// The pointers carry the current size in and the new one out; when there is no further size, they
// keep their values.
void CRohr::FindSystemWeite(int direction, int shape, double* d, double* w2, double* w1, bool outer) {
    const int system = outer ? GetBauartNr2() : GetBauartNr();
    const auto rows = systemZeilen(system, shape);
    // Stands in for the pointers that are null, so the code below can read and write all three
    // dimensions. A missing dimension reads as 0.
    double dummy = 0.0;
    double& rd = d ? *d : dummy;
    double& rw1 = w1 ? *w1 : dummy;
    double& rw2 = w2 ? *w2 : dummy;

    if (rows && !rows->empty()) {
        const bool sucht = rd != 0.0 || rw1 != 0.0 || rw2 != 0.0;
        const std::size_t i = suche(*rows, sucht, direction, [&](const Zeile& z) {
            if (shape == QForm::kRund) return z.weite1 >= rd;
            if (shape == QForm::kQuadrat) return z.weite1 >= rw1;
            // A pair fits when it covers the current size in one of the two orientations: 0.14 by
            // 0.25 fits a current 0.20 by 0.12, because 0.25 covers 0.20 and 0.14 covers 0.12.
            return (z.weite1 >= rw1 && z.weite2 >= rw2) || (z.weite2 >= rw1 && z.weite1 >= rw2);
        });
        if (i >= rows->size()) return;
        const Zeile& z = (*rows)[i];
        if (shape == QForm::kRund) {
            rd = z.weite1;
        } else {
            rw1 = z.weite1;
            if (istPaarForm(shape)) rw2 = z.weite2;
        }
        return;
    }

    // No size of that shape in the system: the standard inner dimensions.
    const InnenTabellen& innen = GetInnenTabellen();
    if (shape == QForm::kRund || shape == QForm::kQuadrat) {
        const std::vector<double>& list = shape == QForm::kRund ? innen.rund : innen.quadrat;
        double& current = shape == QForm::kRund ? rd : rw1;
        // With a sorted list of 0.10, 0.12 and 0.14, a current 0.12 goes on to 0.14 and back to
        // 0.10. A value between two entries, such as 0.13, goes to 0.14 or 0.12. At either end of
        // the list the value stays.
        if (direction == 0) {
            const auto it = std::upper_bound(list.begin(), list.end(), current);
            if (it != list.end()) current = *it;
        } else {
            const auto it = std::lower_bound(list.begin(), list.end(), current);
            if (it != list.begin()) current = *(it - 1);
        }
        return;
    }
    if (!istPaarForm(shape)) return;
    // Ordered and compared as numbers: a text comparison would put 10.0 m before 9.0 m.
    const InnenPaar current{rw1, rw2};
    const std::vector<InnenPaar>& list = innen.paare;
    // Steps like the single sizes: upper_bound passes over a pair equal to the current one, and
    // the entry before lower_bound is the next smaller pair. The list must be sorted by the same
    // comparison.
    if (direction == 0) {
        const auto it = std::upper_bound(list.begin(), list.end(), current);
        if (it == list.end()) return;
        rw1 = it->w1;
        rw2 = it->w2;
    } else {
        const auto it = std::lower_bound(list.begin(), list.end(), current);
        if (it == list.begin()) return;
        rw1 = (it - 1)->w1;
        rw2 = (it - 1)->w2;
    }
}

// Writes only what the row supplies. The caller has to preset gap and wall, because they stay
// untouched when the size is not found.
void CRohr::GetSystemWandstaerken(double* gap, double* wall) {
    CQuerschnTable* t = querschn();
    if (!t) return;
    PrimaryNachher primary(*t);
    if (!SeekGroessenSchluessel()) return;
    const Zeile z = lese(*t);
    if (z.w1s == 0.0) {
        if (z.wa != 0.0 && wall) *wall = z.wa;
        return;
    }
    if (z.wa > 0.0 && wall) *wall = z.wa;
    if (z.waS > 0.0) {
        // The distance between the two inner widths on one side plus the outer wall, rounded to
        // 1/1000. Widths of 0.13 and 0.20 with an outer wall of 0.01 give 0.035 + 0.01 = 0.045.
        const double value = RoundTo((z.w1s - z.weite1) / 2.0 + z.waS, 1000.0);
        // Without an air routing the sum replaces the inner wall thickness written just above, so
        // this step has to come second.
        double* target = GetLuftFuehrung() != 0 ? gap : wall;
        if (target) *target = value;
    }
}

// Loads the first construction type of the product filter whose resistance lies above the present
// m_dWdw. It applies only to sections without an air routing.
void CRohr::WaehleBauartNachWdw() {
    if (GetBauartNr() < 0 || GetLuftFuehrung() != 0) return;
    CDatenbank* db = GetDatenbank();
    CBauartTable* bauart = db ? db->Bauart() : nullptr;
    if (!bauart || !bauart->IsOpen()) return;
    std::string filter;
    BuildProductFilter(&filter, false, m_nHerstellerSystem, -1);
    if (bauart->SetQuery(text::Format("%s .and. WDW>%6.3f", filter.c_str(), m_dWdw.GetValue()), "WDW") != 0) return;
    if (bauart->QueryTop() != DbStatus::Ok) return;
    // The loader gets copies, and the section's roughness values are replaced only after it has
    // reported 0.
    double r = m_dRauigkeit.GetValue();
    double rAussen = m_dRauigkeitAussen.GetValue();
    double rSchacht = m_dRauigkeitSchacht.GetValue();
    if (m_Wdw.LoadFromBauart(0, static_cast<long>(bauart->RecordNumber()), r, rAussen, rSchacht, 0) != 0) return;
    m_dRauigkeit.SetValue(r);
    m_dRauigkeitAussen.SetValue(rAussen);
    m_dRauigkeitSchacht.SetValue(rSchacht);
}

// Estimates the area from the mass flow and then takes the nearer of the two neighbouring sizes. A
// mass flow of 0.02 gives an area of about 0.0155 and a diameter d0 of about 0.141.
void CRohr::SchaetzeQuerschnitt(int shape, double massFlow, double* d, double* w1, double* w2, double* area,
                                double* umfang) {
    const double a0 = 0.24 * std::pow(massFlow, 0.7);
    const double d0 = std::sqrt(4.0 * a0 / kPi);
    double kleiner = d0;
    FindSystemWeite(1, shape, &kleiner, w2, w1, false);
    // The second search starts from the smaller size, so it yields the size after it. With 0.13
    // and 0.15 around 0.141 the distances are 0.011 and 0.009, and 0.15 is chosen; a tie also goes
    // to the larger size.
    double groesser = kleiner;
    FindSystemWeite(0, shape, &groesser, w2, w1, false);
    const double gewaehlt = std::abs(d0 - kleiner) < std::abs(groesser - d0) ? kleiner : groesser;
    double a = 0.0;
    double u = 0.0;
    double dh = gewaehlt;
    CalcQuerschnitt(gewaehlt, w1 ? *w1 : 0.0, w2 ? *w2 : 0.0, shape, a, u, dh);
    if (d) *d = dh;
    if (area) *area = a;
    if (umfang) *umfang = u;
}

// An x of -1 stands for the section's own diameter. Without a table, a valid query or a row, x
// comes back unchanged. The second result is written only when a row at or above x exists.
double CRohr::FindNaechsteWeite(double x, double* out) {
    if (x == -1.0) x = m_dDurchmesser.GetValue();
    CQuerschnTable* t = querschn();
    if (!t) return x;
    PrimaryNachher primary(*t);
    if (t->SetQuery(text::Format("SYSNR=%d .and. QFORM=%d", GetBauartNr(), static_cast<int>(m_nQForm.GetValue())),
                    "WEITE1") != 0)
        return x;
    std::optional<Zeile> kleiner;
    for (DbStatus st = t->QueryTop(); st == DbStatus::Ok; st = t->QuerySkip()) {
        const Zeile z = lese(*t);
        if (z.weite1 == x) {
            if (out) *out = z.w1s;
            return x;
        }
        // The rows come in rising WEITE1, so this is the nearest size above x and kleiner the
        // nearest below. Between 0.13 and 0.15, an x of 0.135 gives 0.13 and 0.145 gives 0.15;
        // equal distances give the smaller size.
        if (z.weite1 > x) {
            const Zeile& nimm = kleiner && x - kleiner->weite1 <= z.weite1 - x ? *kleiner : z;
            if (out) *out = nimm.w1s;
            return nimm.weite1;
        }
        kleiner = z;
    }
    // Reached when x lies above all rows, which gives the largest size, or when the query has no
    // row.
    return kleiner ? kleiner->weite1 : x;
}

namespace {

// Hands copies of the three roughness values to the loading function and stores them only when it
// succeeds, so a failed load leaves these fields as they were.
template <class Laden>
bool LadeMitRauigkeit(CRohr& r, Laden laden) {
    double k = r.m_dRauigkeit.GetValue(), aussen = r.m_dRauigkeitAussen.GetValue(),
           schacht = r.m_dRauigkeitSchacht.GetValue();
    if (!laden(k, aussen, schacht)) return false;
    r.m_dRauigkeit.SetValue(k);
    r.m_dRauigkeitAussen.SetValue(aussen);
    r.m_dRauigkeitSchacht.SetValue(schacht);
    return true;
}

}  // namespace

bool CRohr::LadeBauart(int sysnr) {
    return LadeMitRauigkeit(*this, [&](double& k, double& aussen, double& schacht) {
        return m_Wdw.LoadFromBauartBySysNr(sysnr, 0, k, aussen, schacht, 0);
    });
}

bool CRohr::LadeBauart(std::string_view bezeichnung) {
    return LadeMitRauigkeit(*this, [&](double& k, double& aussen, double& schacht) {
        return m_Wdw.LoadFromBauartByName(bezeichnung, 0, k, aussen, schacht, 0);
    });
}

}  // namespace kestrel
