/*
 * Connects the application object with the automatic jobs. ScanTags fills the one CStartAuftrag
 * that all jobs share and mirrors it into the application; OnNewDocument later builds a CAutomatik
 * on that request, gives it its services, runs it and copies the changed state back. The DDE topic
 * is served independently of this, from whichever document the registry names at the moment of a
 * request.
 */
#include "app/modus/StartModi.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/doc/Lebenslauf.h"
#include "app/modus/Angebot.h"

#include "app/start/StartValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

#include <filesystem>

namespace kestrel {

// The callback and the topic hold pointers into this object, so it has to outlive the DDE service
// that StopDde ends.
void CStartModi::StartDde(CKestrelAppInstance&) {
    // The request reads the active project as the tag writer describes it.
    m_dde.m_fnTagBeschreibung = [this]() -> std::optional<std::string> {
        CKestrelDoc* doc = CDocumentRegistry::Instance().FindTarget();
        if (!doc || !m_Dienste.tagBeschreibung) return std::nullopt;
        return m_Dienste.tagBeschreibung(*doc);
    };
    // Without a server the program simply runs on with no DDE topic.
    if (ipc::CDDESrv* server = ipc::CDDESrv::Start())
        server->AddTopic(std::string(ipc::kTopicBerechnungen), &m_dde, &m_dde, &m_dde);
}

void CStartModi::StopDde(CKestrelAppInstance&) { ipc::CDDESrv::Stop(); }

void CStartModi::StartDrovisk(CKestrelAppInstance&) { kestrel::StartDrovisk(); }

bool CStartModi::ScanTags(std::string_view text, CKestrelAppInstance& app) {
    CStartAuftrag& a = m_Auftrag;
    // Recorded before the scan, so the command line is kept even when no tag is recognised and the
    // function returns early.
    a.m_strBefehlszeile = app.m_cmdInfo.text;
    if (!ScanCommandTags(text, a)) return false;
    // The caller names its files from its own folder, before the run moves to the program folder.
    std::error_code ec;
    // (A Windows path, "C:\\..." or "\\...", is left to the program's own resolution.)
    for (std::string* datei : {&a.m_strIn, &a.m_strOut, &a.m_strDatei}) {
        // Started from /data, IN="a.in" becomes "/data/a.in". Resolved after the folder change
        // below, the same name would point into the program folder. Empty names stay empty, and
        // "C:\a.in" is left alone because of its colon.
        const std::string& d = *datei;
        const bool windows = (!d.empty() && d[0] == '\\') || (d.size() > 1 && d[1] == ':');
        if (!d.empty() && !windows && std::filesystem::path(d).is_relative())
            *datei = (std::filesystem::current_path(ec) / d).string();
    }
    app.m_bPrintJob = a.m_bPrintJob ? 1 : 0;
    app.m_strProjekt = a.m_strProjekt;
    app.m_strDatei = a.m_strDatei;
    app.m_strFormat = a.m_strFormat;
    app.m_bBerechnungJob = a.m_bBerechnungJob ? 1 : 0;
    app.m_strIn = a.m_strIn;
    app.m_strOut = a.m_strOut;
    app.m_strDatenPfad = a.m_strDatenPfad;
    app.m_nAbgasanlagenId = a.m_nAbgasanlagenId;
    app.m_nBerechnungId = a.m_nBerechnungId;
    app.m_bVostraneJob = a.m_bVostraneJob ? 1 : 0;
    app.m_bPelvanetJob = a.m_bPelvanetJob ? 1 : 0;
    app.m_nHarkemoJob = a.m_nHarkemoJob;
    app.m_nDebug = a.m_nDebug;
    // With FensterAnzeige::Normal neither line applies and the application keeps the show command
    // it already had.
    if (a.m_nAnzeige == FensterAnzeige::Verborgen) app.m_nCmdShow = ShowCommand::Hide;
    if (a.m_nAnzeige == FensterAnzeige::Sichtbar) app.m_nCmdShow = ShowCommand::Show;
    if (a.m_bProgrammordnerAlsArbeitsordner) {
        std::filesystem::current_path(profile::ProgramFolder(), ec);
    }
    return true;
}

// The request works on copies of the application's switches. They are read in before the job runs
// and written back at the end, so a change the job makes to them reaches the application only
// after the run.
void CStartModi::OnNewDocument(CKestrelAppInstance& app, CKestrelDoc& document) {
    CStartAuftrag& a = m_Auftrag;
    a.m_Befehlsworte = app.m_cmdInfo.words;
    a.m_bAutoMode = AutoModeFlag() != 0;
    a.m_bOpenLastProject = OpenLastProjectFlag() != 0;
    a.m_bFirstDocument = app.m_bFirstDocument != 0;
    a.m_bRestoreRecovery = app.m_bRestoreRecovery != 0;
    GetStartModi().druckauftrag = a.m_bPrintJob;

    auto job = std::make_unique<CAutomatik>(document, a);
    job->m_Dienste = m_Dienste;
    // The database is set for each job, replacing whatever m_Dienste holds, whereas the two
    // services below are defaults that give way to one already supplied.
    job->m_Dienste.datenbank = &app.Datenbank();
    // The transfer file of BERECHNUNG: only the first new document of the
    // run loads it; later ones stay new documents.
    if (!job->m_Dienste.transferDatei)
        job->m_Dienste.transferDatei = [this, &a](CKestrelDoc& doc) {
            if (m_bTransferGeladen) return true;
            // Set before loading, so a failed load is not tried again: the first document reports
            // false, and later ones get true without touching the file.
            m_bTransferGeladen = true;
            const std::filesystem::path datei = profile::ResolveFileName(a.m_strDatei);
            try {
                return doc.LoadTransferFile(datei) != 0;
            } catch (const std::exception& e) {
                MessageBox(FormatString(10993, datei.string()) + "\n" + e.what(), MsgButtons::Ok, MsgIcon::Error);
                return false;
            }
        };
    // The restored new document loads the file the start-up claimed.
    if (!job->m_Dienste.sicherungLaden)
        job->m_Dienste.sicherungLaden = [&app](CKestrelDoc& doc) {
            if (const auto& datei = app.RecoveryFile()) doc.LoadRecoveryFile(*datei);
        };
    // Taken before the job runs, because the job holds a reference to the same request and can
    // change the switch.
    const bool automatisch = a.m_bAutoMode;
    job->OnNewDocument();
    // Without a window nobody else runs what the document posted.
    if (automatisch) app.SetExitCode(job->RunHeadless());
    // Jobs are collected here and live as long as this object, not just for the duration of the
    // call.
    m_Jobs.push_back(std::move(job));

    SetAutoModeFlag(a.m_bAutoMode ? 1 : 0);
    SetOpenLastProjectFlag(a.m_bOpenLastProject ? 1 : 0);
    app.m_bFirstDocument = a.m_bFirstDocument ? 1 : 0;
    app.m_bRestoreRecovery = a.m_bRestoreRecovery ? 1 : 0;
}

}  // namespace kestrel
