/*
 * Free functions that read or change a COberflTemp passed by reference and keep no state of their
 * own. A list row is built from the document, then written into the proof together with the
 * calculation step to read. From there the material and entry-mode functions edit one layer in
 * place, reached through the local accessor. Some of them answer a flag, so the caller learns what
 * changed without comparing the layer itself.
 */
#include "dialogs/oberfl/OberflTempSeite.h"

#include "app/doc/KestrelDoc.h"
#include "calc/oberfltemp/OberflTemp.h"
#include "components/flue/rohr/OberflTempRohr.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace kestrel {

namespace {

// The case code of a full-load case with the secondary-air device active.
constexpr int kNebenluftVolllast = 9;

SCHICHT& Schicht(COberflTemp& proof, int layer) { return proof.m_Schichten.Schicht(layer); }

}  // namespace

std::vector<OberflAbschnitt> OberflAbschnitte(const CKestrelDoc& doc) {
    std::vector<OberflAbschnitt> rows;
    const bool mehrfach = doc.m_nBelegungsModus != 0;
    const auto add = [&](const CRohr* r, int running, unsigned single, unsigned multiple) {
        // A null section gives no row but still uses up its running number: with the second of
        // three missing, the single-occupancy texts carry 1 and 3.
        if (!r) return;
        rows.push_back({mehrfach ? FormatString(multiple, r->m_nNummer, r->m_nSubNummer) : FormatString(single, running),
                        r});
    };
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) add(doc.GetVerb(i), i + 1, 10702, 10701);
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) add(doc.GetSchorn(i), i + 1, 10704, 10703);
    return rows;
}

int OberflSchritt(const CKestrelDoc& doc) {
    if (doc.m_AufBau.m_Nebenluft.GetValue() != 0) {
        int step = 0;
        if (const CSKopf* kopf = doc.GetKopf()) {
            const CErgebnisListe& results = kopf->GetErgebnisse();
            // The index in the result list is the step. The loop does not stop at a match, so case
            // codes 1, 9, 9 give step 2.
            for (int i = 0; i < results.GetSize(); ++i)
                if (const CErgebnis* e = results.GetAt(i); e && e->m_nBetriebsfall == kNebenluftVolllast) step = i;
        }
        return step;
    }
    // A negative current step is raised to 0.
    return doc.m_nBelegungsModus != 0 ? std::max(0, CurrentStep()) : 0;
}

bool OberflAbschnittWaehlen(COberflTemp& proof, const OberflAbschnitt& row, int step) {
    Schicht(proof, 0).m_strName.SetValue(row.text);
    // The null test must come first because the fill dereferences the pipe.
    return row.rohr && FillOberflTemp(*row.rohr, step, proof);
}

bool OberflMaterialWaehlen(COberflTemp& proof, int layer, std::optional<int> matnr) {
    SCHICHT& s = Schicht(proof, layer);
    // Remembered before the layer is touched, since both paths below can change the entry mode and
    // the answer compares old with new.
    const int mode = s.m_bLambda;
    if (!matnr) {
        s.Reset();
        return s.m_bLambda != mode;
    }
    s.ClearKennwerte();
    s.m_bMehrzeilig = 0;
    s.m_dLambda.SetValue(0.0);
    s.m_dWdw.SetValue(0.0);
    s.m_bNeuBerechnen = 1;
    s.m_bAktiv = 1;
    proof.m_Schichten.SetLayerMaterial(layer, *matnr, s.m_dDicke.GetValue());
    return s.m_bLambda != mode;
}

bool OberflMaterialUmschalten(COberflTemp& proof, int layer) {
    SCHICHT& s = Schicht(proof, layer);
    s.m_bNeuBerechnen = s.m_bNeuBerechnen != 0 ? 0 : 1;
    // Going back to the list only sets flags and value states; no material is looked up here.
    if (s.m_bNeuBerechnen != 0) {
        s.m_bLambda = 1;
        s.m_dLambda.SetState(kStatePreset);
        s.m_dWdw.SetState(kStatePreset);
        return true;
    }
    s.m_dLambda.SetState(kStateUser);
    s.m_dWdw.SetState(kStateUser);
    s.m_nBauartNr = 0;
    s.m_bAusBauart = 0;
    s.m_bMehrzeilig = 0;
    s.m_bLuft = 0;
    s.ClearKennwerte();
    s.m_bAktiv = 1;
    return false;
}

void OberflEingabeartUmschalten(COberflTemp& proof, int layer) {
    SCHICHT& s = Schicht(proof, layer);
    s.m_bLambda = s.m_bLambda != 0 ? 0 : 1;
}

// Rounded for display only: 45.26 is shown as 45.3 while the proof keeps its value.
std::string OberflErgebnis(const COberflTemp& proof) { return text::Format("%.1f", proof.m_dTOberfl); }

}  // namespace kestrel
