/*
 * Fills a new project's defaults from the application profile and keeps the editor list there up
 * to date. Init loads and sorts the list, and EndWithResult adds to it and writes it back. Init
 * therefore has to run first: with an unloaded list, EndWithResult would write a new editor over
 * entry 0.
 */
#include "app/projekt/ProjektSeite.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kestrel {

Tagesdatum Tagesdatum::Heute() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{today};
    return {static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(ymd.year())};
}

void CProjektSeitenLogik::Init(const Tagesdatum& heute) {
    m_Bearbeiter.clear();
    // The names are numbered from 0 without gaps; the first empty entry ends the list.
    for (int i = 0;; ++i) {
        std::string name = CKestrelApp::GetProfileString("Bearbeiter", std::to_string(i), "");
        if (name.empty()) break;
        m_Bearbeiter.push_back(std::move(name));
    }
    // EndWithResult finds the insertion place by binary search and needs this order.
    std::sort(m_Bearbeiter.begin(), m_Bearbeiter.end());
    if (m_Projekt.m_Bearbeiter.GetValue().empty())
        m_Projekt.m_Bearbeiter.SetValue(CKestrelApp::GetProfileString("Bearbeiter", "Letzter", ""));
    // A date marks a project already set up, so opening its page again uses up no further number.
    if (!m_Projekt.m_Datum.GetValue().empty()) return;
    char datum[16];
    std::snprintf(datum, sizeof datum, "%02d.%02d.%04d", heute.tag, heute.monat, heute.jahr);
    m_Projekt.m_Datum.SetValue(datum);
    if (CKestrelApp::GetProfileInt("Projekt", "Nr", 0) == 0) return;
    // "LfdNr" holds the last number given out: 41 there stores 42 and names the project "42". It
    // is written at once, whatever later becomes of the page.
    const int nummer = CKestrelApp::GetProfileInt("Projekt", "LfdNr", 0) + 1;
    CKestrelApp::WriteProfileInt("Projekt", "LfdNr", nummer);
    m_Projekt.m_Nummer.SetValue(std::to_string(nummer));
}

void CProjektSeitenLogik::HoehenNachschlagen(CPlzOrtTable* orte) {
    const auto hoehe = [orte](const CWString& plz, const CWString& ort) {
        return orte ? orte->GetGeoH(plz.GetValue(), ort.GetValue()) : CProjekt::kKeineHoehe;
    };
    m_Projekt.m_dEmpfaengerHoehe = hoehe(m_Projekt.m_EPlz, m_Projekt.m_EOrt);
    m_Projekt.m_dStandortHoehe = hoehe(m_Projekt.m_SPlz, m_Projekt.m_SOrt);
}

void CProjektSeitenLogik::EndWithResult() {
    const std::string& editor = m_Projekt.m_Bearbeiter.GetValue();
    if (editor.empty()) return;
    if (std::find(m_Bearbeiter.begin(), m_Bearbeiter.end(), editor) == m_Bearbeiter.end()) {
        m_Bearbeiter.insert(std::upper_bound(m_Bearbeiter.begin(), m_Bearbeiter.end(), editor), editor);
        // An insertion moves the names behind it, so all are renumbered: B added to A, C becomes
        // entry 1 and C entry 2.
        for (std::size_t i = 0; i < m_Bearbeiter.size(); ++i)
            CKestrelApp::WriteProfileString("Bearbeiter", std::to_string(i), m_Bearbeiter[i]);
    }
    CKestrelApp::WriteProfileString("Bearbeiter", "Letzter", editor);
}

std::filesystem::path ProjektStandardPfad(const CProjekt& projekt, bool mehrfach, const std::filesystem::path& current) {
    std::filesystem::path folder = CKestrelApp::GetProfileString("Global", "DatPfad", "");
    if (folder.empty()) folder = current;
    const std::string& nummer = projekt.m_Nummer.GetValue();
    // Project number 17 gives "17.QV3" or "17.QV1"; without a number the loaded text is the whole
    // file name.
    std::string name = nummer.empty() ? LoadString(mehrfach ? 10059 : 10060) : nummer + (mehrfach ? ".QV3" : ".QV1");
    return folder / name;
}

}  // namespace kestrel
