#include "output/print/DruckBefehle.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "foundation/app/ProcessValues.h"
#include "output/print/DocAusgabe.h"
#include "output/print/DruckDialoge.h"
#include "output/print/ErgebnisDialoge.h"
#include "output/print/KtrPrint.h"

namespace kestrel {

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

std::optional<int> RunDruckSeite(const PageRequest& request, QWidget* parent) {
    if (request.pageClass == "CDlgLegende") {
        const auto* text = request.Settings<SeiteVon<const std::string>>();
        CDlgLegende dialog(parent, text && text->objekt ? *text->objekt : std::string());
        return dialog.exec();
    }
    if (request.pageClass == "CDlgDruckVerH") {
        CKestrelDoc* doc = CDocumentRegistry::Instance().GetActiveDocument();
        if (!doc) return 2;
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
