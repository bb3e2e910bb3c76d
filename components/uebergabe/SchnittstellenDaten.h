#pragma once
// The key/value transfer text of the file-in/file-out job: lines of
// tab-separated fields that describe the site, up to two heat generators, the
// connecting piece and the chimney. UebernehmeSchnittstelle parses it into
// the record; SetWaerme1 and SetWaerme2 turn its heat-generator part into two
// heat generators, and the document takes the rest.
//
// Each line holds a first field that is not read, the key and the value;
// further fields are ignored, and empty fields do not count. Keys are
// compared exactly, except "DABGAS", which matches in any letter case. Numbers
// use the decimal point. The text comes from another program: a key selects
// a field of the record or nothing, and a value is only ever converted into
// that field.

#include "components/heat/waerme/Waerme.h"

#include <string>
#include <string_view>

namespace kestrel {

class IAufBauEWerte;

// The record itself is the first heat generator of the transfer.
class SchnittstellenDaten : public CWaerme {
public:
    SchnittstellenDaten() = default;
    ~SchnittstellenDaten() override = default;

    // Fill the first (the record itself, "BRST1_" values) or the second heat
    // generator ("BRST2_" values) and link them to the structure; the check's
    // message with status 2, or "" with status 1.
    std::string SetWaerme1(const IAufBauEWerte* structure);
    std::string SetWaerme2(const IAufBauEWerte* structure);

    CWaerme& Waerme1() noexcept { return *this; }
    CWaerme& Waerme2() noexcept { return m_Waerme2; }

    std::string m_strLand;      // BRE_LAND
    double m_dOrtHoehe = 0.0;   // ORT_HOEHE
    double m_dOrtTumgMax = 0.0; // ORT_TUMG_MAX
    double m_dOrtTumgMin = 0.0; // ORT_TUMG_MIN
    double m_dOrtWind = 0.0;    // ORT_WIND
    int m_nOrtKueste = 0;       // ORT_KUESTE
    int m_nContTran = 0;        // CONT_TRAN

    int m_nBrst1Typ = 0;          // BRST1_TYPNR: fuel type number
    double m_dBrst1MassVL = 0.0;  // flue-gas mass flow at full load
    double m_dBrst1MassTL = 0.0;  // at part load (0: no part load)
    double m_dBrst1TwVL = 0.0;    // flue-gas temperatures
    double m_dBrst1TwTL = 0.0;
    double m_dBrst1dPwVL = 0.0;   // draught values (positive: overpressure)
    double m_dBrst1dPwTL = 0.0;
    double m_dBrst1ddTv = 0.0;

    int m_nBrst2Typ = 0;
    double m_dBrst2SG = 0.0;      // sulphur content of the fuel of heat generator 2
    double m_dBrst2MassVL = 0.0;
    double m_dBrst2MassTL = 0.0;
    double m_dBrst2TwVL = 0.0;
    double m_dBrst2TwTL = 0.0;
    double m_dBrst2dPwVL = 0.0;
    double m_dBrst2dPwTL = 0.0;
    double m_dBrst2ddTv = 0.0;

    double m_ddHges = 0.0;      // dHges: total height
    double m_ddHw = 0.0;        // dHw: effective height of the chimney
    double m_dsIR = 0.0;        // s_IR
    double m_dVerbLaenge = 0.0; // VERB_Laenge (0: no connecting piece)
    int m_nVerbBogen = 0;       // VERB_Bogen: 90 degree bends
    int m_nVerbBogen45 = 0;     // VERB_Bogen45
    int m_nVerbDaemmung = 0;    // VERB_Daemmung
    double m_dDAbgas = 0.0;     // DABGAS: diameter of the flue-gas outlets

    // The document took the first heat generator (not the second).
    bool m_bWaerme1Uebernommen = false;

private:
    CWaerme m_Waerme2;
};

// The fuel code of heat generator 2: type 4 by the sulphur content (below 1
// code 10, below 2 code 9, below 4 code 8, else none: -1); any other type 6.
int BrennstoffCodeWaerme2(int typ, double schwefel);

// Parses the text (UTF-8; a text that is not valid UTF-8 counts as
// Windows-1252) into the record; later lines overwrite earlier values of
// the same key, unknown keys are ignored. With debug set each line is shown
// in a message box first.
void UebernehmeSchnittstelle(SchnittstellenDaten& daten, std::string_view text, bool debug = false);

}  // namespace kestrel
