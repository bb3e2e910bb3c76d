// The heat generator's record in the project file.
//
// One fixed order of fields; fields that later file versions added are read
// only from files of those versions and keep their construction value (or a
// default named below) in older ones. Value items are stored with their own
// record (value, state, shown unit, flag); plain ints are 32 bits. The fuel is
// stored as its fuel number and looked up in the fuel cache when read; files
// before version 75 stored a row or an older fuel code instead.
//
// Project files with the extension ".SPD" leave out the kind, the curves, the
// curve input, the room number and the further texts and int.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/BrstTable.h"

namespace kestrel {
namespace {

// Fuel numbers of the fuel codes of files before version 68.
int fuelNumberOfOldCode(int code) {
    static constexpr int kNumbers[] = {14, 6, 0, 1, 0, 1, 0, 1, 4, 5, 11, 15, 16, 13};
    return code >= 0 && code < static_cast<int>(std::size(kNumbers)) ? kNumbers[code] : code;
}

void io32(archive::CArchive& ar, std::int32_t& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

template <class T>
void ioInt(archive::CArchive& ar, T& value) {
    std::int32_t v = static_cast<std::int32_t>(value);
    io32(ar, v);
    value = static_cast<T>(v);
}

}  // namespace

void CWaerme::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        serializeMembers(ar);
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the heat generator as it was.
    CWaerme loaded(m_pSettings);
    loaded.copyArchived(*this);
    loaded.serializeMembers(ar);
    // The step records just read are taken over, not copied a second time.
    std::array<Schritte, 2> schritte = std::move(loaded.m_Schritte);
    for (Schritte& set : loaded.m_Schritte) set.clear();
    copyArchived(loaded);
    m_Schritte = std::move(schritte);
}

void CWaerme::copyArchived(const CWaerme& other) {
    CopyFrom(other);
    m_NebenLuft.CopyArchived(other.m_NebenLuft);
    m_dWeiterWert.CopyFrom(other.m_dWeiterWert);
}

void CWaerme::serializeMembers(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    const int v = storing ? kCurrentFileVersion : FileVersion();
    const bool spd = ar.FileNameEndsWith(".SPD");
    auto items = [&ar](std::initializer_list<CWerte*> list) {
        for (CWerte* item : list) item->Serialize(ar);
    };

    // 1. Texts.
    items({&m_Hersteller, &m_Typ, &m_Baujahr});
    if (v >= 37) m_Beschreibung.Serialize(ar);
    // 2. Mass flows, CO2, temperatures and draughts of full and part load.
    items({&m_dMVL, &m_dCO2VL, &m_dTwVL, &m_dPwVL, &m_dPwoVL, &m_dMTL, &m_dCO2TL, &m_dTwTL, &m_dPwTL, &m_dPwoTL});
    // 3. The fuel: its number with the state and unit of the fuel item.
    int oldFuelCode = -1;
    if (storing) {
        const int row = m_Brennstoff.GetValue();
        m_Brennstoff.SetValue(GetBrennstoffNummer());
        m_Brennstoff.Serialize(ar);
        m_Brennstoff.SetValue(row);
    } else {
        m_Brennstoff.Serialize(ar);
        const int stored = m_Brennstoff.GetValue();
        if (v >= 75) {
            const std::optional<int> row = CBrstTable::FindBrennstoffRow(stored);
            m_Brennstoff.SetValue(row.value_or(0));
            m_nFehlenderBrennstoff = row ? -1 : stored;
        } else if (v >= 68) {
            m_Brennstoff.SetValue(stored > 1 ? stored - 2 : stored);
        } else {
            oldFuelCode = stored;
            m_Brennstoff.SetValue(0);
        }
    }
    // 4. Heat outputs, heat inputs, efficiencies, volume flows and O2.
    items({&m_dQnVL, &m_dQfVL, &m_dEtaVL, &m_dVolVL, &m_dO2VL, &m_dQnTL, &m_dQfTL, &m_dEtaTL, &m_dVolTL, &m_dO2TL});
    // 5. Outlet.
    items({&m_QForm, &m_dDHW, &m_dStutzenFlaeche, &m_dStutzenUmfang, &m_dL1, &m_dL2, &m_dStutzenLaenge, &m_dReserve,
           &m_dUebergangZeta});
    if (v >= 33) m_dDHA.Serialize(ar);
    // 6. Resistances.
    m_Zeta.Serialize(ar);
    // 7. Fire opening.
    items({&m_dFeuBr, &m_dFeuH, &m_dFeuFlaeche});
    // 8. The standard-boiler choice holds only until the record is written or read.
    m_StandardKessel.Serialize(ar);
    m_StandardKessel.SetValue(0);
    m_TeillastErlaubt.Serialize(ar);
    // 9.
    m_dWeiterWert.Serialize(ar);
    // 10. Set value.
    if (v >= 2)
        items({&m_EinstellwertAktiv, &m_dQnE, &m_dQfE, &m_dEtaE, &m_dVolE, &m_dO2E, &m_dME, &m_dCO2E, &m_dTwE,
               &m_dPwE, &m_dPwoE});
    // 11. Kind and curves.
    if (v >= 4) {
        if (!spd) {
            m_Art.Serialize(ar);
            m_Kennlinie.Serialize(ar);
        }
        if (!storing && v < 10) {
            CWShort dropInt;
            dropInt.Serialize(ar);
            for (int i = 0; i < 3; ++i) {
                CWDouble dropDouble;
                dropDouble.Serialize(ar);
            }
        }
        if (!spd) m_KennlinienEingabe.Serialize(ar);
    }
    // 12.
    if (v >= 8 && !spd) m_RaumNr.Serialize(ar);
    // 13.
    if (v >= 5) m_dMAktuell.Serialize(ar);
    // 14.
    std::int32_t last = m_nLetzterSchritt;
    ioInt(ar, m_nVolumenEingabe);
    ioInt(ar, m_nFeuerungEingabe);
    ioInt(ar, m_nO2Eingabe);
    ioInt(ar, m_nUeberdruckEingabe);
    io32(ar, last);
    ioInt(ar, m_nStatus);
    // 15. Step records, condition set 0 and then set 1 of each step.
    if (storing) {
        for (std::int32_t i = 0; i <= last; ++i) {
            for (Schritte& set : m_Schritte) {
                if (static_cast<std::size_t>(i) < set.size() && set[static_cast<std::size_t>(i)]) {
                    set[static_cast<std::size_t>(i)]->Serialize(ar);
                } else {
                    CRechnen empty;
                    empty.Serialize(ar);
                }
            }
        }
    } else {
        const IAufBauEWerte* s = Struktur();
        CGrunddaten* grunddaten = s ? s->GetGrunddaten() : nullptr;
        const std::int16_t lastStep = CheckedStepIndex(last, "Wärmeerzeuger");
        for (Schritte& set : m_Schritte) set.clear();
        for (std::int32_t i = 0; i <= lastStep; ++i) {
            for (int set = 0; set < 2; ++set) {
                auto record = std::make_unique<CRechnen>(grunddaten);
                if (set == 0 || v >= 5) record->Serialize(ar);
                m_Schritte[static_cast<std::size_t>(set)].push_back(std::move(record));
            }
        }
        m_nLetzterSchritt = lastStep;
    }
    // 16. Further texts and int.
    if (!spd) {
        if (v >= 32) {
            if (storing)
                ar << m_strWeiterText1;
            else
                ar >> m_strWeiterText1;
        }
        if (v >= 82) io32(ar, m_nWeiterInt);
        if (v >= 102) {
            if (storing)
                ar << m_strWeiterText2;
            else
                ar >> m_strWeiterText2;
        }
    }
    // 17. The draught diverter, then the fuel of the oldest files.
    if (v >= 58) m_NebenLuft.Serialize(ar);
    if (!storing && v < 68) m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(fuelNumberOfOldCode(oldFuelCode)));
    // 18.
    if (storing || v >= 71)
        io32(ar, m_nInDatenbank);
    else
        m_nInDatenbank = 0;
    // 19. Combustion air.
    if (!storing && v < 88) {
        m_dLuftVerhaeltnis.SetValue(0.9);
        m_LuftAnschluss.SetValue(m_dDHA.GetValue() > 0.0 ? 1 : 0);
        m_nReserviert = 0;
    } else {
        items({&m_dLuftVerhaeltnis, &m_LuftAnschluss, &m_CENR});
        if (v >= 89) io32(ar, m_nReserviert);
    }
    // 20. Steam-boiler mass flow and a value no longer used.
    if (v >= 93) m_CalcMassenstrom.Serialize(ar);
    if (v >= 95) {
        CWDouble unused;
        unused.Serialize(ar);
    }
    // 21. Maximum underpressure.
    if (v >= 98) items({&m_MaxUnterdruckAngabe, &m_dMaxUnterdruckVL});
    if (v >= 101) m_dMaxUnterdruckTL.Serialize(ar);
    if (v >= 107) {
        if (storing)
            ar << m_dWert107;
        else
            ar >> m_dWert107;
    }
    // 22. Combustion-air cross-section.
    if (v >= 118)
        m_dLuftFlaeche.Serialize(ar);
    else if (!storing)
        CalcVerbrennungsluftFlaeche();
}

}  // namespace kestrel
