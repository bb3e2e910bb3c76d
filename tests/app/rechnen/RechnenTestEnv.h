#pragma once
// The standard system in a user document, calculated through the command,
// and a module that can be put into its chain to make the walks fail.

#include "tests/app/AnlageFixture.h"

#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/CalcExeption.h"
#include "foundation/app/ProcessValues.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrel::test {

// Passes the state through unchanged, as if it were not there, and runs its
// action on every walk (a test throws from it).
class Stoerer : public TestModul {
public:
    AbgasZustand* Calc(AbgasZustand* in, int, int, AbgasZustand*, int) override {
        ++walks;
        if (action) action();
        return in;
    }
    void SetQuerschnittNach(double area) override { m_dArea = area; }
    double GetQuerschnitt() override { return m_dArea; }
    void SetLuftNach(double value) override { m_dLuft = value; }
    double GetLuftWert() override { return m_dLuft; }

    std::function<void()> action;
    int walks = 0;

private:
    double m_dArea = 0.0;
    double m_dLuft = 0.0;
};

// A cool flue gas (45 / 35 degC) in thin chimney walls whose upper section
// stands fully outdoors: in wet operation its inner wall falls below 0 degC.
inline StandardAnlageWerte KuehleAnlageImFreien() {
    StandardAnlageWerte w;
    w.tw = 45.0;
    w.twTL = 35.0;
    w.wdwSchorn = 0.02;
    w.anteilFreien = 100.0;
    return w;
}

class RechnenTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        if (HasFatalFailure()) return;
        doc = std::make_unique<CKestrelDoc>();
    }
    void TearDown() override {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc.reset();
        AnlageTest::TearDown();
    }

    // A new standard system in doc.
    void Baue(const StandardAnlageWerte& w = {}) {
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc, w);
        // The basic data count as entered too.
        doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
    }
    // A secondary-air device at the given place of the standard system, sized
    // for its heat generator and complete.
    void NebenluftEinbauen(int ort) {
        doc->m_AufBau.m_Nebenluft.SetValue(1);
        doc->m_AufBau.m_NebenluftOrt.SetValue(ort);
        doc->BuildAnlage();
        doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
        doc->m_NebenLuft.UpdateGroessenklasse();
        doc->m_NebenLuft.SetStatus(kStatusValid);
    }
    // Command 40005 on a document that is not calculated.
    void Rechne() {
        doc->m_nBerechnet = 0;
        doc->OnBerechnungDurchfuehren();
    }
    CErgebnisListe& Ergebnisse() { return doc->GetKopf()->GetErgebnisse(); }
    const CErgebnis* Fall(int code) {
        const int i = Ergebnisse().FindErgebnis(code);
        return i < 0 ? nullptr : Ergebnisse().GetAt(i);
    }
    // The disturbing module between the connecting piece and the heat generator.
    Stoerer& StoererEinbauen() {
        CModul* m = doc->m_pKopf.get();
        while (m && m->m_pVor && !IsKindOfName(*m->m_pVor, "CWaerme")) m = m->m_pVor;
        EXPECT_TRUE(m && m->m_pVor);
        stoerer.m_pVor = m->m_pVor;
        m->m_pVor = &stoerer;
        return stoerer;
    }
    // The first n walks fail, each saying the assumption of set 0 is too
    // warm; luft takes the assumption of every walk.
    void ScheitereZuWarm(std::size_t n, std::vector<double>& luft) {
        StoererEinbauen().action = [this, n, &luft] {
            luft.push_back(doc->m_dLuftTemp0);
            if (luft.size() > n) return;
            CCalcExeption e;
            e.m_bFlag1 = 0;
            e.m_dWert1 = 1.0;
            throw e;
        };
    }
    // Each of those failures stepped the assumption down by 5/k, k counting
    // them from 1 and starting again at 1 after 20.
    static void ErwarteSchrittweiten(const std::vector<double>& luft, std::size_t n) {
        ASSERT_GE(luft.size(), n + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const double k = static_cast<double>(i % 20 + 1);
            EXPECT_NEAR(luft[i + 1], luft[i] - 5.0 / k, 1e-9) << i;
        }
    }
    std::vector<unsigned> Meldungen() const {
        std::vector<unsigned> ids;
        for (const PromptRequest& r : prompter.Requests()) ids.push_back(r.textId);
        return ids;
    }
    std::vector<unsigned> Seitenbefehle() {
        std::vector<unsigned> ids;
        for (const ViewMessage& m : doc->OwnViewQueue().Pending())
            if (m.kind == ViewMessage::Kind::PostCommand) ids.push_back(m.id);
        return ids;
    }

    std::unique_ptr<CKestrelDoc> doc;
    Stoerer stoerer;
};

}  // namespace kestrel::test
