#pragma once
// The command-line modes of the program behind the start-up's seam: the DDE
// service, the tags of the automatic jobs and the job a new document runs.
// The program has no window yet, so a job runs to its end within the new
// document (CAutomatik::RunHeadless) and leaves its exit status with the
// application.

#include "app/modus/Automatik.h"
#include "app/modus/Befehlszeile.h"
#include "app/modus/KestrelDDE.h"
#include "app/start/KestrelAppInstance.h"

#include <memory>
#include <vector>

namespace kestrel {

class CStartModi : public IStartModes {
public:
    void StartDde(CKestrelAppInstance& app) override;
    void StopDde(CKestrelAppInstance& app) override;
    bool ScanTags(std::string_view text, CKestrelAppInstance& app) override;
    void OnNewDocument(CKestrelAppInstance& app, CKestrelDoc& document) override;
    void StartDrovisk(CKestrelAppInstance& app) override;

    CStartAuftrag& Auftrag() noexcept { return m_Auftrag; }
    // Services of later parts of the program for the jobs.
    CAutomatik::Dienste m_Dienste;

private:
    CStartAuftrag m_Auftrag;
    CKestrelDDE m_dde;
    std::vector<std::unique_ptr<CAutomatik>> m_Jobs;
    bool m_bTransferGeladen = false;  // BERECHNUNG's file went into the first new document
};

}  // namespace kestrel
