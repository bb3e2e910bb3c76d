#include "output/print/DocAusgabe.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "output/print/KtrPrint.h"
#include "platform/archive/Archive.h"
#include "platform/shell/Mail.h"

#include <QFileDialog>
#include <QTemporaryDir>

#include <memory>

namespace kestrel {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> pdfDialog(const std::string& vorschlag) {
    const QString datei = QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(vorschlag + ".PDF"),
                                                       "PDF Dateien (*.pdf)");
    if (datei.isEmpty()) return std::nullopt;
    return datei.toStdString();
}

PdfDateiWahl& pdfWahl() {
    static PdfDateiWahl wahl = pdfDialog;
    return wahl;
}

bool exportDa(const fs::path& datei) {
    std::error_code ec;
    return fs::is_regular_file(datei, ec) && fs::file_size(datei, ec) > 0;
}

}  // namespace

std::string SichererDateiName(std::string_view name) {
    std::string out;
    for (const unsigned char c : name)
        if (c >= ' ' && c != '/' && c != '\\' && c != 0x7F) out += static_cast<char>(c);
    while (!out.empty() && out.front() == '.') out.erase(0, 1);  // no hidden name, none that climbs out
    return out.empty() ? std::string("Projekt") : out;
}

std::string MailBasisName(const CKestrelDoc& doc) {
    std::string title = fs::path(doc.GetPathName()).filename().string();
    if (title.empty()) title = "Unbenannt";
    const std::size_t punkt = title.rfind('.');
    if (punkt != std::string::npos && punkt > 0) title.erase(punkt);
    return SichererDateiName(title);
}

fs::path MailOrdner() {
    static const auto ordner = [] {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/kestrel-mail-XXXXXX");
        return dir;
    }();
    return ordner->isValid() ? fs::path(ordner->path().toStdString()) : fs::path();
}

void OnFileSendMail(CKestrelDoc& doc, report::CReportEngine& engine) {
    CWarteCursor warten;
    const std::string format = SichererDateiName(CKestrelApp::GetProfileString("eMail", "Format", "PDF"));
    const std::string endung = doc.m_nBelegungsModus != 0 ? ".QV3" : ".QV1";
    const std::optional<fs::path> programm = shell::FindMailProgram();
    if (!programm) {
        warten.Aus();
        MessageBox(61840);
        return;
    }
    const fs::path ordner = MailOrdner();
    const std::string basis = MailBasisName(doc);
    const fs::path kopie = ordner / (basis + endung);
    const std::string anhang = basis + "." + format;
    const fs::path ausdruck = ordner / anhang;
    try {
        archive::CArchive ar = archive::CArchive::ForStoring(kopie.string());
        doc.Serialize(ar);
        ar.SaveFile(kopie, 0600);
    } catch (const std::exception&) {
        // The mail goes without the copy when it cannot be written.
    }
    std::error_code ec;
    fs::remove(ausdruck, ec);  // a file of an earlier mail must not pass for this export
    // Only a whole export goes: one that failed left no file (and the old one was removed above).
    const bool exportiert = CKtrPrint(nullptr, engine).PrintJob(DruckModus::kExport, doc, format, anhang, ordner.string() + "/");
    if (!exportiert || !exportDa(ausdruck)) {
        warten.Aus();
        MessageBox(61842);
        return;
    }
    shell::MailMessage mail{.attachments = {ausdruck}, .to = doc.m_Projekt.m_EEmail.GetValue()};
    warten.Aus();
    if (MessageBox(10892, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes && fs::is_regular_file(kopie, ec))
        mail.attachments.push_back(kopie);
    const std::optional<int> status = shell::SendMail(*programm, mail);
    if (!status || *status != 0) MessageBox(61842);
}

void SetPdfDateiWahl(PdfDateiWahl wahl) { pdfWahl() = wahl ? std::move(wahl) : PdfDateiWahl(pdfDialog); }

void OnSaveAsPdf(CKestrelDoc& doc, report::CReportEngine& engine) {
    const std::optional<std::string> gewaehlt = pdfWahl()(SichererDateiName(doc.m_Projekt.m_Nummer.GetValue()));
    if (!gewaehlt) return;
    fs::path pfad(*gewaehlt);
    if (!pfad.has_extension()) pfad += ".PDF";  // the dialog's default extension
    const std::string ordner = pfad.parent_path().string() + "/";
    CKtrPrint(nullptr, engine).PrintJob(DruckModus::kExport, doc, "PDF", SichererDateiName(pfad.filename().string()), ordner);
}

}  // namespace kestrel
