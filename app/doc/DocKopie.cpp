// The whole-document copy of the undo stack and the comparison copy.

#include "app/doc/KestrelDoc.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/wtauscher/WTauscher.h"

#include <stdexcept>

namespace kestrel {
namespace {

template <class T>
T& quelle(const std::vector<std::unique_ptr<CModul>>& array, std::size_t i) {
    T* element = i < array.size() ? dynamic_cast<T*>(array[i].get()) : nullptr;
    if (!element) throw std::invalid_argument("CKestrelDoc::CopyDocument: the source lacks an element");
    return *element;
}

// The copied step records still name the source's basic data; they are to
// work on the target's, which outlives no source (an undo copy is deleted
// right after it was restored).
void eigeneGrunddaten(std::vector<std::unique_ptr<CRechnen>>& records, CGrunddaten* grunddaten) {
    for (const auto& record : records)
        if (record) record->SetGrunddaten(grunddaten);
}

// The target's pipe section at the place the element has in the source's
// arrays; null for none.
CModul* gleicherPlatz(const CKestrelDoc& target, const CKestrelDoc& source, const CModul* element) {
    const auto find = [element](const std::vector<std::unique_ptr<CModul>>& theirs,
                                const std::vector<std::unique_ptr<CModul>>& mine) -> CModul* {
        for (std::size_t i = 0; i < theirs.size() && i < mine.size(); ++i)
            if (theirs[i].get() == element) return mine[i].get();
        return nullptr;
    };
    if (!element) return nullptr;
    if (CModul* m = find(source.m_arrVerb, target.m_arrVerb)) return m;
    return find(source.m_arrSchorn, target.m_arrSchorn);
}

}  // namespace

void CKestrelDoc::CopyDocument(const CKestrelDoc& source) {
    if (&source == this) return;
    // 1.
    m_nBelegungsModus = source.m_nBelegungsModus;
    m_nKondensation = source.m_nKondensation;
    m_nWmin = source.m_nWmin;
    m_nGaskonstante = source.m_nGaskonstante;
    m_nSchichten = source.m_nSchichten;
    m_AufBau.CopyFrom(source.m_AufBau);
    m_nBerechnet = source.m_nBerechnet;

    // 2. Arrays and tree from the new structure, without any dialog.
    m_bSerialisierung = 1;
    if (m_nBelegungsModus != 0) {
        // The start index decides how many connecting pieces a floor has: the
        // copy is built with the source's, so that both have the same pieces.
        m_nStartIndex = source.m_nStartIndex;
        BuildAnlageMF();
    } else {
        BuildAnlage();
    }
    m_bSerialisierung = 0;

    // 3. Element by element over the target's arrays. The copies take the
    // source's links to its structure; they are given this document's.
    m_AufRaum.CopyFrom(source.m_AufRaum);
    for (std::size_t i = 0; i < m_arrWaerme.size(); ++i) {
        auto& w = dynamic_cast<CWaerme&>(*m_arrWaerme[i]);
        w.CopyFrom(quelle<CWaerme>(source.m_arrWaerme, i));
        w.SetSettings(&m_AufBau);
        for (int set = 0; set < 2; ++set) eigeneGrunddaten(w.GetSchritte(set), &m_AufBau.m_Grunddaten);
    }
    using Paar = std::pair<std::vector<std::unique_ptr<CModul>>*, const std::vector<std::unique_ptr<CModul>>*>;
    for (const Paar& pair : {Paar{&m_arrVerb, &source.m_arrVerb}, Paar{&m_arrSchorn, &source.m_arrSchorn}}) {
        for (std::size_t i = 0; i < pair.first->size(); ++i) {
            auto& r = dynamic_cast<CRohr&>(*(*pair.first)[i]);
            r.CopyFrom(quelle<CRohr>(*pair.second, i));
            r.SetSettings(&m_AufBau);
            if (CVerbLuft* duct = r.GetVerbLuft()) duct->SetSettings(&m_AufBau);
            eigeneGrunddaten(r.Zustaende1(), &m_AufBau.m_Grunddaten);
            eigeneGrunddaten(r.Zustaende0(), &m_AufBau.m_Grunddaten);
        }
    }
    for (std::size_t i = 0; i < m_arrAufRaumMF.size(); ++i) {
        if (i >= source.m_arrAufRaumMF.size() || !source.m_arrAufRaumMF[i])
            throw std::invalid_argument("CKestrelDoc::CopyDocument: the source lacks a room entry");
        m_arrAufRaumMF[i]->CopyFrom(*source.m_arrAufRaumMF[i]);
    }
    // 4.
    if (m_nBelegungsModus != 0) {
        m_nEinRaum = source.m_nEinRaum;
        LinkWaermeAufRaum();
    }

    // 5. The device's section is the one at the same place in this document.
    m_NebenLuft.CopyFrom(source.m_NebenLuft);
    m_LuftVerbund.CopyFrom(source.m_LuftVerbund);
    m_LuftVerbund.SetStatus(source.m_LuftVerbund.GetStatus());
    m_NebenLuft.SetRohr(gleicherPlatz(*this, source, source.m_NebenLuft.GetRohr()));
    m_NebenLuft.SetSettings(&m_AufBau);
    m_NebenLuft.SetAufRaum(&m_AufRaum);
    if (CAbgasAbluft* aa = GetAbgasAbluft(); aa && source.GetAbgasAbluft()) {
        aa->CopyFrom(*source.GetAbgasAbluft());
        aa->SetSettings(&m_AufBau);
        aa->SetAufRaum(&m_AufRaum);
    }
    if (CWTauscher* wt = GetWTauscher(); wt && source.GetWTauscher()) {
        wt->CopyFrom(*source.GetWTauscher());
        wt->SetAufBau(&m_AufBau);
    }
    m_Sauger.CopyFrom(source.m_Sauger);
    if (CSKopf* kopf = GetKopf(); kopf && source.GetKopf()) {
        kopf->CopyFrom(*source.GetKopf());
        kopf->SetAufBau(&m_AufBau);
        kopf->SetAufRaum(&m_AufRaum);
        kopf->SetDokument(this);
    }
    m_HosenSt.CopyFrom(source.m_HosenSt);
    m_HosenSt.SetSettings(&m_AufBau);
    m_OberflTemp.CopyFrom(source.m_OberflTemp);
}

}  // namespace kestrel
