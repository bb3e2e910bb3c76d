// The document's lifecycle: open, save, the question before closing, the
// companion file, the recovery and transfer files, the project page's
// taking back.

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/doc/Lebenslauf.h"
#include "app/doc/ProjektSperre.h"
#include "app/doc/Wiederherstellung.h"
#include "app/projekt/ProjektSeite.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "components/uebergabe/QuickSpeed.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "platform/archive/RegularFile.h"
#include "platform/text/Cp1252.h"

#include <system_error>

namespace kestrel {

namespace fs = std::filesystem;
using archive::CArchive;

namespace {

// The verdicts of single occupancy from the head's value lines: every
// pressure line until the first temperature line, which ends the walk.
void KopfUrteile(CSKopf& kopf, int selection, std::string& text1, std::string& text2, int& flag1, int& flag2) {
    int cursor = 0;
    ValueLine line;
    // The head ends its listing after a few hundred lines at most.
    for (int n = 0; n < 4096 && kopf.GetValueLine(cursor, line, selection, 0) != 0; ++n) {
        const int art = line.art;
        if (art != ValueLine::kDruckbedingung && art != ValueLine::kTemperaturbedingung) continue;
        const std::string text = FormatText("%s = %s %s", line.label, line.value, line.unit);
        const bool erfuellt = !line.value.starts_with("-");
        if (art == ValueLine::kDruckbedingung) {
            text1 = text;
            if (erfuellt) flag1 = 1;
            continue;
        }
        text2 = text;
        flag2 = erfuellt ? 1 : 0;
        break;
    }
}

constexpr int kPlausibleDateiversion = 10000;

constexpr std::string_view kLadeFehler = "Fehler beim Laden der Berechnung.\nLaden Sie die Berechnung erneut.";

class AbbrechendeDateiWahl : public IDateiWahl {
public:
    std::optional<fs::path> Waehle(const DateiWahlAnfrage&) override { return std::nullopt; }
};

IDateiWahl* g_pDateiWahl = nullptr;

// What a load replaces of the application besides the document; a failed
// load gives it back, so that a damaged file costs nothing of what is open.
struct AppZustand {
    int fileVersion = FileVersion();
    int berechnet = CalculatedFlag();
    int restriktiv = RestrictiveCalcFlag();
    int grenzen = InputLimitMode();
    int belegungen = OccupancyCount();
    int proBelegung = HeatGeneratorsPerOccupancy();

    void Zurueck(const CKestrelDoc& failed) const {
        SetFileVersion(fileVersion);
        SetCalculatedFlag(berechnet);
        SetRestrictiveCalcFlag(restriktiv);
        SetInputLimitMode(grenzen);
        SetOccupancyCount(belegungen);
        SetHeatGeneratorsPerOccupancy(proBelegung);
        // The fuel cache follows the document the user works on.
        for (CKestrelDoc* doc : CDocumentRegistry::Instance().Documents()) {
            if (doc == &failed) continue;
            if (CDatenbank* db = GetDatenbank(); db && db->Brst())
                db->Brst()->LoadBrennstoffe(doc->m_AufBau.m_ArtWrz.GetValue());
            break;
        }
    }
};

// A project, recovery or transfer file: a regular file within the bound,
// read without waiting on a FIFO or a device.
archive::FileProblem leseDatei(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    return archive::ReadRegularFile(path, CArchive::kMaxFileBytes, bytes);
}

// Another copy of the program has the project open: the user chooses to
// open it for reading only (the default of an automatic run) or not at all.
bool NurLesenOeffnen(const fs::path& path, const std::string& inhaber) {
    PromptRequest frage;
    frage.text = "Das Projekt " + path.string() + " ist bereits in einem anderen Programm geöffnet (" + inhaber +
                 ").\nSoll es schreibgeschützt geöffnet werden?";
    frage.buttons = MsgButtons::YesNo;
    frage.icon = MsgIcon::Question;
    return Prompt(frage) == MsgAnswer::Yes;
}

// A folder or a device is no project; a missing file cannot be opened; the
// other causes are said.
std::string OeffnenMeldung(const fs::path& path, archive::FileProblem problem) {
    if (problem == archive::FileProblem::NotRegular) return FormatString(10995, path.string());
    std::string text = FormatString(10993, path.string());
    if (problem != archive::FileProblem::Missing) text += "\n" + std::string(archive::FileProblemText(problem));
    return text;
}

}  // namespace

std::optional<fs::path> SkriptDateiWahl::Waehle(const DateiWahlAnfrage& anfrage) {
    m_anfragen.push_back(anfrage);
    if (m_script.empty()) return std::nullopt;
    std::optional<fs::path> answer = std::move(m_script.front());
    m_script.pop_front();
    return answer;
}

IDateiWahl& GetDateiWahl() {
    static AbbrechendeDateiWahl abbrechend;
    return g_pDateiWahl ? *g_pDateiWahl : abbrechend;
}
void SetDateiWahl(IDateiWahl* chooser) { g_pDateiWahl = chooser; }

StartModi& GetStartModi() {
    static StartModi modi;
    return modi;
}

// --- Recent files ----------------------------------------------------------------------

std::vector<std::string> ZuletztGeoeffnet() {
    std::vector<std::string> files;
    for (int i = 1; i <= kZuletztAnzahl; ++i)
        if (std::string file = CKestrelApp::GetProfileString("Recent File List", "File" + std::to_string(i), "");
            !file.empty())
            files.push_back(std::move(file));
    return files;
}

void MerkeZuletztGeoeffnet(const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> files = ZuletztGeoeffnet();
    std::erase(files, path);
    files.insert(files.begin(), path);
    for (int i = 1; i <= kZuletztAnzahl; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        CKestrelApp::WriteProfileString("Recent File List", "File" + std::to_string(i),
                                        index < files.size() ? std::optional<std::string_view>(files[index])
                                                             : std::nullopt);
    }
}

// --- Open -------------------------------------------------------------------------------

bool CKestrelDoc::OnOpenDocument(const fs::path& path) {
    // A text file is found by its version below.
    std::vector<std::uint8_t> bytes;
    if (const archive::FileProblem problem = leseDatei(path, bytes); problem != archive::FileProblem::None) {
        MessageBox(OeffnenMeldung(path, problem), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    CProjektSperre::Ergebnis sperre;
    if (!SperreImProgramm(path)) sperre = CProjektSperre::Nimm(path);
    if (sperre.vonAnderem && !NurLesenOeffnen(path, sperre.inhaber)) return false;
    const AppZustand vorher;
    SetModifiedFlag(true);
    if (!bytes.empty()) {
        try {
            CArchive ar = CArchive::ForLoading(std::move(bytes), path.string());
            Serialize(ar);
        } catch (const NeuereDateiversion& e) {
            vorher.Zurueck(*this);
            // No program version has written more than a few hundred file
            // versions: a larger number is the first bytes of another kind of file.
            if (e.Version() > kPlausibleDateiversion)
                MessageBox(FormatString(10995, path.string()), MsgButtons::Ok, MsgIcon::Error);
            else
                MessageBox(FormatString(10990, e.Version()), MsgButtons::Ok, MsgIcon::Error);
            return false;
        } catch (const std::exception& e) {
            vorher.Zurueck(*this);
            if (LadeMeldungAktiv()) {
                SetLadeMeldung(false);
                MessageBox(kLadeFehler, MsgButtons::Ok, MsgIcon::Error);
            } else {
                MessageBox(FormatString(10993, path.string()) + "\n" + e.what(), MsgButtons::Ok, MsgIcon::Error);
            }
            return false;
        }
    }
    SetModifiedFlag(false);
    SetPathName(path.string());
    m_pSperre = std::move(sperre.sperre);
    m_bNurLesen = sperre.vonAnderem;
    return true;
}

// --- Save -------------------------------------------------------------------------------

bool CKestrelDoc::DoSave(const fs::path& path) {
    // The project another copy has open keeps what that copy will save.
    CProjektSperre::Ergebnis sperre;
    if ((!m_pSperre || !m_pSperre->Fuer(path)) && !SperreImProgramm(path)) sperre = CProjektSperre::Nimm(path);
    if (sperre.vonAnderem) {
        MessageBox("Das Projekt " + path.string() + " ist in einem anderen Programm geöffnet (" + sperre.inhaber +
                       ") und wird hier nicht gespeichert. Speichern Sie es unter einem anderen Namen.",
                   MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    try {
        CArchive ar = CArchive::ForStoring(path.string());
        Serialize(ar);
        ar.SaveFile(path);
    } catch (const std::exception& e) {
        // The stored flag stays set: the next successful path setting writes
        // the companion file.
        MessageBox(FormatString(10992, path.string()) + "\n" + e.what(), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(path.string());
    if (sperre.sperre) m_pSperre = std::move(sperre.sperre);
    m_bNurLesen = false;
    return true;
}

CKestrelDoc* CKestrelDoc::SperreImProgramm(const fs::path& path) const {
    for (CKestrelDoc* doc : CDocumentRegistry::Instance().Documents())
        if (doc != this && doc->m_pSperre && doc->m_pSperre->Fuer(path)) return doc;
    return nullptr;
}

void CKestrelDoc::OnDateiSpeichern() {
    if (GetStartModi().datenzugriff) UebergebeDatenzugriff(false);
    else OnDateiSpeichernUnter();
}

void CKestrelDoc::OnDateiSpeichernUnter() {
    if (GetStartModi().datenzugriff) {
        UebergebeDatenzugriff(true);
        return;
    }
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    const int fileType = m_nFileType;
    const bool mehrfach = m_nBelegungsModus != 0;
    m_nFileType = mehrfach ? 2 : 1;
    DateiWahlAnfrage anfrage{true, LoadString(mehrfach ? 1337 : 1336), LoadString(mehrfach ? 1334 : 1333),
                             m_strPathName};
    std::optional<fs::path> chosen = GetDateiWahl().Waehle(anfrage);
    m_nFileType = fileType;
    if (!folder.empty()) fs::current_path(folder, ec);
    if (!chosen) return;
    if (!chosen->has_extension()) chosen->replace_extension(anfrage.extension);
    DoSave(*chosen);
}

void CKestrelDoc::UebergebeDatenzugriff(bool headVerdicts) {
    CArchive ar = CArchive::ForStoring();
    Serialize(ar);
    const std::vector<std::uint8_t> bytes = ar.TakeBytes();
    // The verdicts: the pressure and temperature conditions of a multiple-
    // occupancy result, else those of the head's value lines.
    std::string text1, text2;
    int flag1 = 0, flag2 = 0;
    CSKopf* kopf = GetKopf();
    if (m_nBelegungsModus != 0 && !headVerdicts) {
        if (const CErgebnis_MF* mf = kopf ? kopf->GetErgebnisse().GetErgebnisMF() : nullptr) {
            flag1 = mf->CheckDruckBedingung(CErgebnis_MF::kDruck) ? 1 : 0;
            flag2 = mf->CheckDruckBedingung(CErgebnis_MF::kTemperatur) ? 1 : 0;
            text1 = std::string(flag1 ? "OK" : "nicht OK") + " (Mehrfachbelegung)";
            text2 = std::string(flag2 ? "OK" : "nicht OK") + " (Mehrfachbelegung)";
        }
    } else if (kopf) {
        const ScopedActiveDocument aktiv(*this);
        KopfUrteile(*kopf, headVerdicts ? 1 : 0x10000, text1, text2, flag1, flag2);
    }
    StartModi& modi = GetStartModi();
    const bool handedOver = modi.bibliothek && modi.bibliothek->WriteBerechnung(modi.anlageId, &modi.modusWert,
                                                                                &modi.berechnungsId, bytes, text1,
                                                                                text2, flag1, flag2);
    if (!handedOver) {
        // Nothing reached the library: the changes stay, and the user knows.
        MessageBox(10991, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    SetModifiedFlag(false);
}

bool CKestrelDoc::SaveModified() {
    const int fileType = m_nFileType;
    m_nFileType = m_nBelegungsModus != 0 ? 2 : 1;
    bool close = true;
    if (!IsModified()) {
        close = true;
    } else if (GetStartModi().datenzugriff) {
        switch (MessageBox(FormatString(10886, m_Projekt.m_Nummer.GetValue()), MsgButtons::YesNoCancel,
                           MsgIcon::Question)) {
        case MsgAnswer::Yes: OnDateiSpeichern(); break;
        case MsgAnswer::No: break;
        default: close = false; break;
        }
    } else {
        const std::string name = m_strPathName.empty() ? LoadString(m_nBelegungsModus != 0 ? 10059 : 10060)
                                                        : fs::path(m_strPathName).filename().string();
        switch (MessageBox(FormatString(10994, name), MsgButtons::YesNoCancel, MsgIcon::Warning)) {
        case MsgAnswer::Yes:
            if (m_strPathName.empty()) {
                OnDateiSpeichernUnter();
                close = !IsModified();
            } else {
                close = DoSave(m_strPathName);
            }
            break;
        case MsgAnswer::No: break;
        default: close = false; break;
        }
    }
    m_nFileType = fileType;
    return close;
}

// --- Path and companion file ------------------------------------------------------------

fs::path CKestrelDoc::BegleitPfad(const fs::path& project) {
    const std::string text = project.string();
    return text.substr(0, text.size() >= 3 ? text.size() - 3 : 0) + "BRX";
}

void CKestrelDoc::SetPathName(std::string path, bool addToRecentList) {
    m_strPathName = std::move(path);
    if (addToRecentList && m_role == DocRole::User) MerkeZuletztGeoeffnet(m_strPathName);
    if (!m_bGespeichert) return;
    m_bGespeichert = false;
    const fs::path project = m_strPathName;
    const fs::path companion = BegleitPfad(project);
    // A project saved under a name ending in "BRX" would be overwritten by
    // its own companion file.
    std::error_code ec;
    if (companion == project || fs::equivalent(companion, project, ec)) return;
    std::string tags;
    WriteSystemTags(tags);
    std::string bytes;
    if (!text::TryUtf8ToCp1252(tags, bytes)) return;
    try {
        CArchive out = CArchive::ForStoring(companion.string());
        out.Write(bytes.data(), bytes.size());
        out.SaveFile(companion);
    } catch (const std::exception&) {
        // Not writable: the save still counts as done.
    }
}

// --- Recovery and transfer files -------------------------------------------------------

void CKestrelDoc::LoadRecoveryFile(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    if (leseDatei(path, bytes) != archive::FileProblem::None || bytes.empty()) return;
    // A damaged file is found on a scratch document first: the new document
    // stays whole, and the user hears of it.
    const AppZustand vorher;
    try {
        CKestrelDoc probe(DocRole::Kopie);
        CArchive ar = CArchive::ForLoading(bytes, path.string());
        probe.Serialize(ar);
    } catch (const std::exception&) {
        vorher.Zurueck(*this);
        MessageBox(kLadeFehler, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    CArchive ar = CArchive::ForLoading(std::move(bytes), path.string());
    Serialize(ar);
    // Saving writes where the user's project was, not into the snapshot.
    SetPathNameOnly(CWiederherstellung::Dateiname(path));
}

bool CKestrelDoc::OnNewDocument() {
    StartModi& modi = GetStartModi();
    if (modi.berechnungDatei.empty()) return true;
    // Only the first new document of the run loads the transfer file.
    const fs::path file = std::move(modi.berechnungDatei);
    modi.berechnungDatei.clear();
    LoadTransferFile(file);
    return true;
}

int CKestrelDoc::LoadTransferFile(const fs::path& path) {
    CArchive ar = CArchive::LoadFile(path);
    ar.SetFileName(path.string());
    std::int32_t version = 0;
    ar >> version;
    if (version > kCurrentFileVersion) throw NeuereDateiversion(version);
    SetFileVersion(version);
    std::string unused;
    ar >> unused;
    ar >> unused;
    m_Bemerkung.Serialize(ar);
    CAufBauE aufbau;
    aufbau.Serialize(ar);
    m_AufBau.CopyAufbauCode(aufbau);
    CAufRaum raum;
    raum.Serialize(ar);
    m_AufRaum.m_Art.SetValue(raum.m_Art.GetValue());
    m_AufRaum.m_Pl.SetValue(raum.m_Pl.GetValue());
    m_AufRaum.SetStatus(raum.GetStatus());
    CWaerme waerme;
    waerme.Serialize(ar);
    CVerb verb;
    verb.Serialize(ar);
    CSchorn schorn;
    schorn.Serialize(ar);
    m_Projekt.Serialize(ar);
    CSKopf kopf;
    kopf.Serialize(ar);

    m_AufBau.SetSchachtCodeByTyp(schorn.m_nSystemTyp);
    m_nBelegungsModus = 0;
    BuildAnlage();
    if (CWaerme* w = GetWaermeAt(0)) w->CopyTypeAndFind(waerme);
    if (CVerb* v = GetVerbAt(0)) InitFrom(*v, verb);
    if (CSchorn* s = GetSchornAt(0)) QuickSpeedSystem(*s, schorn);
    if (CSKopf* k = GetKopf()) k->SetStatus(k->Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid);
    View().PostCommand(ViewMsg::kCmdBerechnen);
    return 1;
}

// --- Project page ------------------------------------------------------------------------

void CKestrelDoc::UebernehmeProjekt(const CProjekt& seite, const std::function<void()>& endWithResult) {
    if (seite.IsDifferent(m_Projekt)) {
        if (endWithResult) endWithResult();
        SetModifiedFlag(true);
    }
    m_Projekt.CopyFrom(seite);
    m_Projekt.SetStatus(m_Projekt.Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid);
    if (m_strPathName.empty()) SetPathNameOnly(ProjektStandardPfad(m_Projekt, m_nBelegungsModus != 0).string());
    if (m_Projekt.GetStatus() == kStatusValid)
        m_AufBau.m_Grunddaten.ApplyProjectAltitude(m_Projekt.m_dStandortHoehe, m_Projekt.m_dEmpfaengerHoehe);
}

}  // namespace kestrel
