/*
 * Turns print commands, shell and command-line print requests and two page requests into calls of
 * CKtrPrint, the PDF and mail functions or a modal dialog. The print variants differ in the mode
 * given to PrintJob and in what the strings after the document carry: a printer name, or a format
 * with file name and folder. PrintJob's outcome is not read here, so the functions that write a
 * file look for it on disk afterwards.
 */
#include "output/print/DruckBefehle.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "foundation/app/ProcessValues.h"
#include "output/print/DocAusgabe.h"
#include "output/print/DruckDialoge.h"
#include "output/print/ErgebnisDialoge.h"
#include "output/print/KtrPrint.h"

#include <QPrinterInfo>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kestrel {

// True means that the command belongs to this group; a cancelled dialog or a job that printed
// nothing gives true as well.
bool OnDruckBefehl(unsigned command, CKestrelDoc& doc, QWidget* parent) {
    const auto drucke = [&](int mode) { CKtrPrint(parent).PrintJob(mode, doc, {}, {}, {}); };
    switch (command) {
        case DruckBefehl::kDrucken: drucke(DruckModus::kDialog); return true;
        case DruckBefehl::kVorschau: drucke(DruckModus::kVorschau); return true;
        case DruckBefehl::kStandard: drucke(DruckModus::kStandard); return true;
        case DruckBefehl::kDrucker1: drucke(DruckModus::kDrucker1); return true;
        case DruckBefehl::kDrucker2: drucke(DruckModus::kDrucker2); return true;
        case DruckBefehl::kPdf: OnSaveAsPdf(doc); return true;
        case DruckBefehl::kMail: OnFileSendMail(doc); return true;
        case DruckBefehl::kFormular: {
            CDlgFormularKonf dialog(parent, &doc);
            dialog.exec();
            return true;
        }
        case DruckBefehl::kDruckerDef: {
            CDlgDruckerDEF dialog(parent);
            // Has to be set before exec(): without a document, defining a printer ends with
            // message 10091 and stores nothing.
            dialog.m_pDoc = &doc;
            dialog.exec();
            return true;
        }
        default: return false;
    }
}

bool DruckeDokument(CKestrelDoc& doc, const std::string& printer, QWidget* parent) {
    if (CalculatedFlag() == 0) doc.OnBerechnungDurchfuehren();  // the shell prints a calculated proof
    CKtrPrint(parent).PrintJob(printer.empty() ? DruckModus::kStandard : DruckModus::kDruckerName, doc, printer, {}, {});
    return true;
}

std::string DruckeOhneFenster(CKestrelDoc& doc, const std::string& printer, const std::string& projekt,
                              std::string& ziel) {
    namespace fs = std::filesystem;
    if (CalculatedFlag() == 0) doc.OnBerechnungDurchfuehren();
    // Tested even when the flag was already set; at 0 no job starts and ziel keeps its old
    // content.
    if (doc.m_nBerechnet == 0) return "Die Berechnung ist nicht gelungen; gedruckt wird nichts.";
    report::CReportEngine& engine = report::CReportEngine::Instance();
    if (!printer.empty()) {
        if (!engine.DruckerVorhanden(QString::fromStdString(printer)))
            return "Der Drucker \"" + printer + "\" ist nicht eingerichtet.";
        CKtrPrint(nullptr).PrintJob(DruckModus::kDruckerName, doc, printer, {}, {});
        ziel = printer;
        return {};
    }
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        std::error_code ec;
        // Only the last extension is exchanged: "haus.v2.abc" becomes "haus.v2.pdf" in the
        // project's folder.
        fs::path pdf = fs::absolute(projekt, ec).replace_extension(".pdf");
        // Removed first, so that the check after the job does not take an older PDF for the new
        // one.
        fs::remove(pdf, ec);
        CKtrPrint(nullptr).PrintJob(DruckModus::kExport, doc, "PDF", pdf.filename().string(),
                                    pdf.parent_path().string() + "/");
        if (!fs::is_regular_file(pdf, ec)) return "Der Nachweis konnte nicht nach " + pdf.string() + " geschrieben werden.";
        ziel = pdf.string();
        return {};
    }
    CKtrPrint(nullptr).PrintJob(DruckModus::kStandard, doc, {}, {}, {});
    // The name comes from Qt's default printer, not from PrintJob.
    ziel = QPrinterInfo::defaultPrinterName().toStdString();
    return {};
}

bool DruckeInDatei(CKestrelDoc& doc, const std::string& datei, const std::string& formatIn) {
    namespace fs = std::filesystem;
    const fs::path pfad(datei);
    std::string format = formatIn;
    // The extension comes with its dot, which substr(1) drops: "out.rtf" gives "rtf" and later
    // "RTF", while "out" gives an empty format and so "PDF".
    if (format.empty()) format = pfad.extension().string().substr(pfad.has_extension() ? 1 : 0);
    if (format.empty()) format = "PDF";
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return std::toupper(c); });
    std::error_code ec;
    fs::remove(pfad, ec);  // no file of an earlier run passes for this one
    // Unlike the shell functions, this one does not start a calculation; the old file is already
    // gone by then.
    if (CalculatedFlag() == 0) return false;
    CKtrPrint(nullptr).PrintJob(DruckModus::kAutomatik, doc, format, pfad.filename().string(),
                                pfad.parent_path().string() + "/");
    return fs::is_regular_file(pfad, ec);
}

std::optional<int> RunDruckSeite(const PageRequest& request, QWidget* parent) {
    if (request.pageClass == "CDlgLegende") {
        const auto* text = request.Settings<SeiteVon<const std::string>>();
        CDlgLegende dialog(parent, text && text->objekt ? *text->objekt : std::string());
        return dialog.exec();
    }
    if (request.pageClass == "CDlgDruckVerH") {
        CKestrelDoc* doc = CDocumentRegistry::Instance().GetActiveDocument();
        // 2 is also the id of the Abbruch button in the dialog templates.
        if (!doc) return 2;
        // The dialog keeps only a reference to the source, so quelle has to live until the dialog
        // is gone.
        const auto quelle = DruckVerhQuelle(*doc);
        CDlgDruckVerH dialog(parent, *quelle);
        const int result = dialog.exec();
        if (const auto* changed = request.Settings<SeiteVon<int>>(); changed && changed->objekt)
            *changed->objekt = dialog.m_nGeaendert;
        return result;
    }
    return std::nullopt;
}

}  // namespace kestrel
