#pragma once
// Small fixtures of the sketch tests: a value owner with fixed lines, a
// chain built in the document's order, and a drawing into the recorder.
#include "tests/foundation/FoundationTestEnv.h"
#include "tests/ui/sketch/AufzeichnungsGeraet.h"
#include "ui/sketch/Skizze.h"

#include "foundation/values/QMTBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::test {

// Delivers its lines numbered from first on; the head's cursor -1 counts as 100.
class FesteZeilen : public CQMTBase {
public:
    FesteZeilen(std::vector<ValueLine> lines, int first = 0) : m_Lines(std::move(lines)), m_nFirst(first) {}
    int GetValueLine(int& cursor, ValueLine& line, int, int) override {
        const int c = cursor < 0 ? 100 : cursor;
        const int i = c - m_nFirst;
        if (i < 0 || i >= static_cast<int>(m_Lines.size())) return 0;
        line = m_Lines[static_cast<std::size_t>(i)];
        cursor = c + 1;
        return 1;
    }
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "TEST"; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }

private:
    std::vector<ValueLine> m_Lines;
    int m_nFirst;
};

// Lines "<prefix><n>" = "<value>" numbered first to first + count - 1.
inline std::vector<ValueLine> Zeilen(const std::string& prefix, int first, int count, const std::string& value = "1") {
    std::vector<ValueLine> out;
    for (int i = first; i < first + count; ++i) out.push_back({prefix + std::to_string(i), value, "m"});
    return out;
}

struct Kette {
    int verb = 1;         // connecting pieces
    int schorn = 3;       // chimney sections (with the top extension, when there is one)
    bool wrz = true;
};

// The chain as the document builds it: head, sections from the top, pieces, heat generator.
inline void BaueKette(CSkizze& s, const Kette& k) {
    s.Loeschen();
    s.AppendNode(Knoten(NavArt::KopfNeu, 0, 0, nullptr));
    for (int i = k.schorn; i >= 1; --i) s.AppendNode(Knoten(NavArt::SchornNeu, i, 0, nullptr));
    for (int j = k.verb; j >= 1; --j) s.AppendNode(Knoten(NavArt::RohrNeu, j, 0, nullptr));
    if (k.wrz) s.AppendNode(Knoten(NavArt::WrzNeu, 1, 0, nullptr));
}

inline SkizzenDaten Daten(int sections) {
    SkizzenDaten d;
    d.schorn.resize(static_cast<std::size_t>(sections));
    return d;
}

// The first node of that kind and number (number 0: any).
inline CNavigate* Finde(CNavigate* node, int kind, int number = 0) {
    for (CNavigate* n = node; n; n = n->m_pNext.get()) {
        if (n->m_nKind == kind && (number == 0 || n->m_nNumber == number)) return n;
        if (CNavigate* b = n->m_pBranch ? Finde(n->m_pBranch.get(), kind, number) : nullptr) return b;
    }
    return nullptr;
}

inline std::vector<Primitiv> Zeichne(CSkizze& s, const SkizzenDaten& d, bool print, bool mainView = true) {
    CAufzeichnungsGeraet device;
    {
        QPainter painter(&device);
        if (print) s.PrintSketch(painter, QRect(0, 0, 1250, 1250), 0, d);
        else s.DrawSketch(painter, QSize(1250, 1250), 0, mainView, d);
    }
    return device.Log();
}

inline std::vector<Primitiv> Filter(const std::vector<Primitiv>& log, const std::function<bool(const Primitiv&)>& keep) {
    std::vector<Primitiv> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out), keep);
    return out;
}

inline std::vector<Primitiv> Gefuellt(const std::vector<Primitiv>& log, const QColor& c) {
    return Filter(log, [&](const Primitiv& p) { return p.art != Primitiv::Text && p.Gefuellt(c); });
}

inline std::vector<QString> Texte(const std::vector<Primitiv>& log) {
    std::vector<QString> out;
    for (const Primitiv& p : log)
        if (p.art == Primitiv::Text) out.push_back(p.text);
    return out;
}

inline bool HatText(const std::vector<Primitiv>& log, const QString& text) {
    const auto t = Texte(log);
    return std::find(t.begin(), t.end(), text) != t.end();
}

inline const QColor kFlueWhite(255, 255, 255);
inline const QColor kGrey(192, 192, 192);

}  // namespace kestrel::test
