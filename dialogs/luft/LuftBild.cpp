/*
 * Lays out and loads the shared parts of cross-section pages: which edits a shape shows, which
 * value an edit is bound to, and the roughness choice. LegeFormAus frames the change with
 * ExchangeItems, storing the controls under the old binding and loading them under the new one,
 * with BindeEdit swapping the items in between.
 */
#include "dialogs/luft/LuftBild.h"

#include "dialogs/base/KtrDialog.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTDialog.h"
#include "ui/controls/QMTMessages.h"

#include <QLabel>
#include <QtGlobal>

static void InitLuftBilder() { Q_INIT_RESOURCE(luft); }

namespace kestrel::ui {

void LadeLuftBilder() {
    static const bool geladen = (InitLuftBilder(), true);
    (void)geladen;
}

CKtrPageHost* HostOf(const CKtrDialog& page) {
    if (auto* host = dynamic_cast<CKtrPageHost*>(page.m_pNotify.data())) return host;
    return page.Host();
}

void WaehleRauigkeit(CKtrDialog& page, CWDouble& rauigkeit) {
    double gewaehlt = rauigkeit.GetValue();
    if (RunModalPage(PageRequest("CDlgRauhAus", 139, nullptr, SeiteVon<double>{&gewaehlt})) != 1) return;
    // Stored before the new roughness is set: a store afterwards would write the edit's old text
    // over the chosen value.
    page.ExchangeItems(true);
    rauigkeit.SetValue(gewaehlt);
    page.ExchangeItems(false);
}

void BindeEdit(CQMTDialog& page, CWerte& item, bool bind) {
    if (!bind) {
        page.RemoveItem(&item);
        return;
    }
    CParsedEdit::SubclassItem(item, &page);
    page.AddItem(&item);
}

void LegeFormAus(CQMTDialog& page, const CWShort& formWert, const FormFelder& f) {
    page.ExchangeItems(true);
    const int form = formWert.GetValue();
    const bool zwei = form >= 2;
    for (int id : f.zweite)
        if (QWidget* w = FindControl(&page, id)) w->setVisible(zwei);
    if (f.weite2) BindeEdit(page, *f.weite2, zwei);
    // Form 0 binds durchmesser, the others weite1. Going from 0 to 2 drops durchmesser, binds
    // weite1 and weite2 and shows strings 10 and 11. Where both pointers name one value, nothing
    // is dropped.
    CWerte* gezeigt = form == 0 ? f.durchmesser : f.weite1;
    CWerte* anderer = form == 0 ? f.weite1 : f.durchmesser;
    if (anderer && anderer != gezeigt) BindeEdit(page, *anderer, false);
    if (gezeigt) BindeEdit(page, *gezeigt, true);
    const auto text = [&page](int id, unsigned string) {
        if (auto* label = qobject_cast<QLabel*>(FindControl(&page, id)))
            label->setText(QString::fromStdString(LoadString(string)));
    };
    text(f.label1, form == 0 ? 8 : form == 1 ? 9 : 10);
    if (zwei) text(f.label2, 11);
    page.ExchangeItems(false);
}

}  // namespace kestrel::ui
