/*
 * Moves a construction record to and from the project archive and turns numbered text keys of a
 * profile section into number lists. Each list takes the same path: ReadInnenTexte collects the
 * texts in key order, a parse function makes each one a number or a pair, and leseListe sorts the
 * result. Both kinds of list share ReadInnenZahl, so singles and pairs follow one decimal rule. No
 * list is kept here between calls; the caller holds what it gets.
 */
#include "components/flue/bauart/Bauart.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/util/Paths.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <new>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CBauart, CObject, 1)

namespace {

constexpr unsigned kMsgKeinSpeicher = 57645;  // "Programm bekommt vom System kein Speicher mehr !"
constexpr std::size_t kWertLaenge = 79;       // read through a buffer of 80 characters

std::string leseWert(std::string_view file, char letter, int n) {
    std::string key(1, letter);
    key += std::to_string(n);
    std::string value = CKestrelApp::ReadPrivateProfileString("INNENTAB", key, "", file);
    // Longer texts are cut, not rejected, so a number within the first 79 characters still counts.
    if (value.size() > kWertLaenge) value.resize(kWertLaenge);
    return value;
}

// Appends the values of the keys letter1, letter2, ... until the first empty
// one. When memory runs out the user is told and the values read so far stay.
template <class T, class Parse>
std::vector<T> leseListe(std::string_view file, char letter, Parse parse) {
    std::vector<T> list;
    try {
        // The texts are collected in full before the first is parsed, so a memory failure while
        // collecting gives an empty list, and one while parsing gives a shorter list.
        for (const std::string& value : ReadInnenTexte(letter, file)) list.push_back(parse(value));
    } catch (const std::bad_alloc&) {
        MessageBox(kMsgKeinSpeicher);
    }
    // Sorting comes after the catch, so a list cut short is in ascending order too.
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

// --- CBauart -------------------------------------------------------------------

void CBauart::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        // The two 16-bit codes take 32 bits each in the archive; the reading branch narrows them
        // again. Changing the width on one side would shift every field behind them.
        std::int32_t k1 = m_nKennung1;
        std::int32_t k2 = m_nKennung2;
        ar << std::string_view(m_strName) << m_dWert1 << m_dWert2 << m_dWert3 << m_dWert4 << k1 << k2 << m_nKennung3
           << m_dGrenzwert << m_nKennung4 << m_nKennung5;
        for (const Schicht& s : m_Schichten) {
            const std::int32_t code = s.code;
            ar << code << s.wert << s.zahl;
        }
        return;
    }
    const int version = FileVersion();
    // Reading fills a local object that is assigned only at the end, so an exception on the way
    // leaves this object untouched.
    CBauart loaded;
    std::int32_t k1 = 0;
    std::int32_t k2 = 0;
    ar >> loaded.m_strName >> loaded.m_dWert1 >> loaded.m_dWert2 >> loaded.m_dWert3 >> loaded.m_dWert4 >> k1 >> k2 >>
        loaded.m_nKennung3 >> loaded.m_dGrenzwert;
    loaded.m_nKennung1 = static_cast<std::int16_t>(k1);
    loaded.m_nKennung2 = static_cast<std::int16_t>(k2);
    // Fields that came later are skipped for older files and keep the 0 of the fresh local object.
    // A version 20 file, for example, supplies Kennung4 but not Kennung5.
    if (version >= 14) ar >> loaded.m_nKennung4;
    if (version >= 35) ar >> loaded.m_nKennung5;
    for (Schicht& s : loaded.m_Schichten) {
        std::int32_t code = 0;
        ar >> code >> s.wert >> s.zahl;
        s.code = static_cast<std::int16_t>(code);
    }
    *this = loaded;
}

bool CBauart::operator==(const CBauart& o) const {
    return m_strName == o.m_strName && m_dWert1 == o.m_dWert1 && m_dWert2 == o.m_dWert2 && m_dWert3 == o.m_dWert3 &&
           m_dWert4 == o.m_dWert4 && m_nKennung1 == o.m_nKennung1 && m_nKennung2 == o.m_nKennung2 &&
           m_nKennung3 == o.m_nKennung3 && m_dGrenzwert == o.m_dGrenzwert && m_nKennung4 == o.m_nKennung4 &&
           m_nKennung5 == o.m_nKennung5 && m_Schichten == o.m_Schichten;
}

// --- Standard inner dimensions -------------------------------------------------

std::string InnenTabDatei() {
    if (ProgramFolderMode()) return GetProgramDir() + "/INNENTAB.INI";
    return CKestrelApp::GetProfileString("INNENTAB", "DatName", "INNENTAB");
}

double ReadInnenZahl(std::string_view text) {
    std::string t(text);
    // The parser is given a point as decimal sign, so "0,18" becomes "0.18" and reads as 0.18. A
    // second comma is left as it stands.
    if (const auto comma = t.find(','); comma != std::string::npos) t[comma] = '.';
    return text::ParseLeadingDouble(t);
}

std::vector<std::string> ReadInnenTexte(char letter, std::string_view file) {
    std::vector<std::string> texte;
    for (int n = 1;; ++n) {
        std::string value = leseWert(file, letter, n);
        // A gap in the numbering ends the list: with R1, R2 and R4 present, only the first two are
        // returned.
        if (value.empty()) break;
        texte.push_back(std::move(value));
    }
    return texte;
}

std::vector<double> ReadInnenTabelle(char letter, std::string_view file) {
    return leseListe<double>(file, letter, [](const std::string& v) { return ReadInnenZahl(v); });
}

std::vector<InnenPaar> ReadInnenPaare(std::string_view file) {
    return leseListe<InnenPaar>(file, 'O', [](const std::string& v) {
        InnenPaar p;
        const auto x = v.find('x');
        // "0,2x0,3" splits into 0.2 and 0.3. Without an "x" the position is npos, and substr then
        // hands over the whole text as the first width.
        p.w1 = ReadInnenZahl(v.substr(0, x));
        // Without "x" there is no second width: 0 lets the size search pass over it.
        p.w2 = x == std::string::npos ? 0.0 : ReadInnenZahl(v.substr(x + 1));
        return p;
    });
}

InnenTabellen ReadInnenTabellen(std::string_view file) {
    InnenTabellen t;
    t.rund = ReadInnenTabelle('R', file);
    t.quadrat = ReadInnenTabelle('Q', file);
    t.paare = ReadInnenPaare(file);
    return t;
}

InnenTabellen ReadInnenTabellen() { return ReadInnenTabellen(InnenTabDatei()); }

}  // namespace kestrel
