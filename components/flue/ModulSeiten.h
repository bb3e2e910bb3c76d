#pragma once
// The settings of the pages that the components ask for, one struct per
// page kind. A page reads them from its request (PageRequest::Settings).
#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/SplitLage.h"
#include "foundation/app/PageFactory.h"

#include <memory>
#include <string>

namespace kestrel {

class CModul;
class CMuendung;
class CRohr;
class CVerbLuft;
class CZeta;

// The resistances page ("CDlgZeta").
struct ZetaSeite {
    CZeta* zeta = nullptr;
    CRohr* rohr = nullptr;          // the section that owns the resistances; none for an opening or a line
    int katalogart = 1;             // kind mask of the catalogue lines the rows offer
    int titelId = 0;                // heading string; 233 and 10611 show only the four rows
    bool eintritt = false;          // row 0 is the section's entry (template 445)
    bool offenerEintritt = false;   // ... chosen from the whole entry list, not only branches
    bool klappe = false;            // the flue-gas damper group is in use
    int eintrittsArt = 0;           // the section's entry kind
    int bauart = 0;                 // construction type of a manufacturer's system, 0 none ...
    double durchmesser = 0.0;       // ... and the section's diameter in m, for the catalogue's conditions
    double kennwert = -1.0;         // the construction's characteristic (largest angle of bends)
    double waermeWert = 0.0;        // the heat generator's resistance-side value
};

// The combustion-air line page ("CDlgVLuftLeitung"): the line's resistances.
struct LuftLeitungSeite {
    CVerbLuft* leitung = nullptr;
    int katalogart = 193;
    int titelId = 233;  // "Einzelwiderständer Verbrennungsluftleitung"
    int seitenmodus = 0;  // the line's picture
};

// The position page of a device in its section ("CDlgSplittRohr", template 450).
struct PositionsSeite {
    CModul* geraet = nullptr;  // the document's device itself, not a copy
    int modus = 0;
    std::shared_ptr<SplitLage> lage;  // the split the page edits, kept with the page
};

// The page of a device between two sections (secondary-air device, heat
// exchanger): the working copy and the split of its position page (null
// when there is no position page).
template <class T>
struct GeraeteSeite {
    T* objekt = nullptr;
    std::shared_ptr<SplitLage> lage;
};

// The split that the position page of a list (its second page) holds; null without one.
inline const SplitLage* SeitenLage(const PageList& pages) {
    if (pages.size() < 2 || !pages[1]) return nullptr;
    const auto* s = pages[1]->Request().Settings<PositionsSeite>();
    return s ? s->lage.get() : nullptr;
}

// The device's page on its copy, then its position page with the split both
// edit, appended in this order; false when the device's page is not made.
template <class T>
bool GeraeteSeitenAnfragen(PageList& pages, SeitenName klasse, int templateId, CModul* geraet, int modus,
                           std::unique_ptr<T> copy) {
    auto lage = std::make_shared<SplitLage>();
    lage->kind = modus;
    std::unique_ptr<IPage> page = CreatePage(PageRequest(klasse, templateId, copy.get(), GeraeteSeite<T>{copy.get(), lage}));
    if (!page) return false;
    pages.push_back(std::make_unique<PageWithCopy<T>>(std::move(copy), std::move(page)));
    if (std::unique_ptr<IPage> second = CreatePage(PageRequest("CDlgSplittRohr", 450, nullptr, PositionsSeite{geraet, modus, lage})))
        pages.push_back(std::move(second));
    return true;
}

// The outlet page ("CDlgMuendung").
struct MuendungSeite {
    CMuendung* muendung = nullptr;
    CModul* vorModul = nullptr;  // the section below the head
};

// The entry of one cross-section ("CDlgInnTHin", template 142, asked with
// SeiteVon<InnTHinAnfrage>): the shape letter ("R", "Q" or "O", a "*" after
// it asks for a wall thickness too) and the separator mode (flag 1: " x "
// between two sides); on IDOK the size as the entry's text.
struct InnTHinAnfrage {
    std::string formCode;
    int flag = 1;
    std::string text;
};

// The working copy of type T that the first page of a list edits; null without it.
template <class T>
const T* SeitenKopie(const PageList& pages) {
    return pages.empty() || !pages[0] ? nullptr : dynamic_cast<const T*>(pages[0]->Request().owner);
}

// The object takes the first page's copy back (T::TakeBack answers whether it
// differed, which marks the document modified); its status for the mask
// tree, -1 without the copy.
template <class T>
int NimmSeitenKopie(T& objekt, const PageList& pages) {
    const T* copy = SeitenKopie<T>(pages);
    if (!copy) return -1;
    if (copy != &objekt && objekt.TakeBack(*copy))
        if (IKestrelDocWerte* doc = AktivesDokument()) doc->SetModifiedFlag(true);
    return objekt.GetStatus();
}

}  // namespace kestrel
