#pragma once
// The document's two commands that send the proof out of the program:
// "&Email senden..." hands the exported printout (and, on request, a copy
// of the project) to the desktop's mail program; "Speichern &als PDF..."
// writes the printout as a PDF file the user chooses.

#include "platform/report/ReportEngine.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kestrel {

class CKestrelDoc;

// The document's title without everything from its last "."; path separators removed.
std::string MailBasisName(const CKestrelDoc& doc);
// A file name of a text from outside: path separators and control characters go.
std::string SichererDateiName(std::string_view name);

// The private folder of this run's attachments ("kestrel-mail-<pid>-…" in
// the temporary folder, held locked); removed when the program ends.
std::filesystem::path MailOrdner();
// Removes the attachment folders that runs ended by a crash left (their
// process is gone and nobody holds them); at the start and before a mail.
void RaeumeMailOrdnerAuf();

void OnFileSendMail(CKestrelDoc& doc, report::CReportEngine& engine = report::CReportEngine::Instance());

// The save dialog: the chosen path, nothing when cancelled. Tests replace it;
// an empty function brings the dialog back.
using PdfDateiWahl = std::function<std::optional<std::string>(const std::string& vorschlag)>;
void SetPdfDateiWahl(PdfDateiWahl wahl);
void OnSaveAsPdf(CKestrelDoc& doc, report::CReportEngine& engine = report::CReportEngine::Instance());

}  // namespace kestrel
