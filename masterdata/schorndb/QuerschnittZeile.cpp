/*
 * Turns the six dimensions of a cross-section into a list line and back. Teil and ParseTeil handle
 * one half, inner or shaft, and the public functions join or split the halves at the parenthesis.
 * Numbers read back from a line carry its rounding, three decimals for dimensions and four for
 * walls.
 */
#include "masterdata/schorndb/QuerschnittZeile.h"

#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

namespace kestrel {

namespace {

std::string Teil(double erste, double zweite, double wand, int form) {
    std::string out = text::Format("%.3f", erste);
    if (HatZweiteWeite(form)) out += text::Format(" x %.3f", zweite);
    if (wand > 0.0) out += text::Format(" * %.4f", wand);
    return out;
}

struct TeilMasse {
    double erste = 0.0, zweite = 0.0, wand = 0.0;
    bool mitWand = false;
};

// mitWand tells a missing wall from one given as 0, which the caller needs for its defaults.
TeilMasse ParseTeil(std::string_view teil) {
    TeilMasse m;
    m.erste = text::ParseLeadingDouble(teil);
    std::string_view rest = teil;
    if (const auto x = rest.find('x'); x != std::string_view::npos) {
        rest = rest.substr(x + 1);
        m.zweite = text::ParseLeadingDouble(rest);
    }
    if (const auto stern = rest.find('*'); stern != std::string_view::npos) {
        m.wand = text::ParseLeadingDouble(rest.substr(stern + 1));
        m.mitWand = true;
    }
    return m;
}

}  // namespace

bool HatZweiteWeite(int form) { return form == 2 || form == 3; }

std::string QuerschnittZeileVon(const QuerschnittMasse& m, int form, int formSchacht) {
    std::string line = Teil(m.weite1, m.weite2, m.wa, form);
    if (m.w1S != 0.0) line += "(" + Teil(m.w1S, m.w2S, m.waS, formSchacht) + ")";
    return line;
}

QuerschnittMasse ParseQuerschnittZeile(std::string_view line, double innenschale, double dritteSchicht) {
    QuerschnittMasse m;
    std::string_view innen = line;
    const auto klammer = line.find('(');
    const bool schacht = klammer != std::string_view::npos;
    // Cut at the parenthesis, or an "x" or "*" of the shaft part would be taken for the inner
    // part.
    const TeilMasse i = ParseTeil(schacht ? line.substr(0, klammer) : innen);
    m.weite1 = i.erste;
    m.weite2 = i.zweite;
    m.wa = i.wand;
    if (!schacht) return m;
    const TeilMasse s = ParseTeil(line.substr(klammer + 1));
    m.w1S = s.erste;
    m.w2S = s.zweite;
    m.waS = s.wand;
    // Only lines with a shaft part get here. "0.200(0.400 * 0.0500)" with an inner shell of 0.03
    // gives wa 0.03 and waS 0.05.
    if (!i.mitWand) m.wa = innenschale;
    if (!s.mitWand) m.waS = dritteSchicht;
    return m;
}

std::string FormCode(int form) {
    switch (form) {
        case 0: return "R*";
        case 1: return "Q*";
        case 2:
        case 3: return "O*";
        default: return "*";
    }
}

}  // namespace kestrel
