#pragma once
// The order form of the heat-generator database: sender, supplier and the
// versions, ten numbered rows, printed or previewed on a layout in the data folder.

#include "platform/report/ReportEngine.h"

#include <string>

class QWidget;

namespace kestrel {

struct BestellAdressen {
    std::string name1, name2, str, plzOrt, tel, fax;       // the sender
    std::string bestName1, bestStr, bestOrt, bestFax;      // the supplier
};

class CDblPrint {
public:
    CDblPrint(QWidget* owner, std::string project, std::string title,
              report::CReportEngine& engine = report::CReportEngine::Instance());
    // Prints after the options dialog (vorschau 0) or shows the preview.
    void PrintOrderForm(int vorschau, const BestellAdressen& adressen);

private:
    void variablen(int job, const BestellAdressen& a);

    QWidget* m_pOwner;
    std::string m_strProject;
    std::string m_strTitle;
    report::CReportEngine& m_Engine;
};

}  // namespace kestrel
