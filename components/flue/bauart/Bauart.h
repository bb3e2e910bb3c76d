#pragma once
// A stored construction-type record and the standard inner dimensions.
//
// CBauart lives only in the three construction lists of a pipe section: the
// project file keeps them, copies empty them, and the presets read two of its
// values (Wert1 as wall thickness, Wert3 as roughness). Nothing in the
// program fills them any more, so the record's file form is what binds.
//
// The standard inner dimensions come from "INNENTAB.INI" (section
// "INNENTAB", keys R1.., Q1.., O1..): round diameters, square sides and the
// width pairs of rectangular and oval sections, in metres. The size search of
// a pipe section falls back on them when a manufacturer system lists no size
// of the section's shape. All sections share one set, read when the first
// section is made and dropped when the last one goes.

#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CBauart : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CBauart);

public:
    struct Schicht {
        std::int16_t code = 0;
        double wert = 0.0;
        std::int32_t zahl = 0;
        bool operator==(const Schicht&) const = default;
    };

    CBauart() = default;
    CBauart(const CBauart&) = default;
    CBauart& operator=(const CBauart&) = default;
    ~CBauart() override = default;

    // Every field is written; Kennung4 is read from file version 14 and
    // Kennung5 from 35 (older files give 0). A damaged record leaves the
    // object as it was.
    void Serialize(archive::CArchive& ar) override;

    bool operator==(const CBauart& other) const;

    std::string m_strName;
    double m_dWert1 = 0.0;
    double m_dWert2 = 0.0;
    double m_dWert3 = 0.0;
    double m_dWert4 = 0.0;
    std::int16_t m_nKennung1 = 0;
    std::int16_t m_nKennung2 = 0;
    std::int32_t m_nKennung3 = 0;
    double m_dGrenzwert = -1.0;
    std::int32_t m_nKennung4 = 0;
    std::int32_t m_nKennung5 = 0;
    std::array<Schicht, 5> m_Schichten{};
};

// One width pair of the rectangle and oval list.
struct InnenPaar {
    double w1 = 0.0;
    double w2 = 0.0;
    // Ordered by the first width, then the second, as numbers.
    auto operator<=>(const InnenPaar&) const = default;
};

// The three lists, each sorted ascending.
struct InnenTabellen {
    std::vector<double> rund;        // "R"
    std::vector<double> quadrat;     // "Q"
    std::vector<InnenPaar> paare;    // "O"
    bool operator==(const InnenTabellen&) const = default;
};

// The file the lists are read from: "INNENTAB.INI" in the program folder in
// program-folder mode, otherwise the name the main profile gives under
// "INNENTAB"/"DatName" (default "INNENTAB"), relative names taken from the
// program folder.
std::string InnenTabDatei();

// The values of one list as the file holds them: keys letter1, letter2, ...
// up to the first empty value, at most 79 characters of each, in key order.
std::vector<std::string> ReadInnenTexte(char letter, std::string_view file);
// A number of the lists: the first "," counts as the decimal point; the
// number is read from the start of the text, and no number gives 0.
double ReadInnenZahl(std::string_view text);

// Reads one list from the file: keys letter1, letter2, ... until the first
// empty value (at most 79 characters of each count). A decimal comma is
// allowed; a pair is "w1xw2", and a pair without "x" gets the second width 0.
// A text that is no number reads as 0. The list comes back sorted ascending.
std::vector<double> ReadInnenTabelle(char letter, std::string_view file);
std::vector<InnenPaar> ReadInnenPaare(std::string_view file);
// R, Q and O in this order.
InnenTabellen ReadInnenTabellen(std::string_view file);
InnenTabellen ReadInnenTabellen();

}  // namespace kestrel
