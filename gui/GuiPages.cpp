/*
 * Turns the page class named in a request into a page or a dialog. The constructor fills two
 * tables: m_Seiten with the Make functions of modeless pages, m_Modal with functions that run a
 * dialog and return its result. CreatePage and RunModal each look in their own table, so one name
 * may stand in both with different meanings. A modal name without an entry ends in MaskeFehlt,
 * which tells the user and answers 2, the same as a cancel. Dialogs that edit a value get it
 * through a pointer in the request's settings.
 */
#include "gui/GuiPages.h"

#include "dialogs/voreinstellung/DlgVoreinstellung.h"
#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/start/KestrelAppInstance.h"
#include "dialogs/opti/DlgOptiQuerschnitt.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/aufbau/DlgAufbau.h"
#include "dialogs/aufbau/DlgKomponenten.h"
#include "dialogs/aufbau/InitFSTBerech.h"
#include "dialogs/aufbau/InitSeiten.h"
#include "dialogs/bemerkung/DlgBemerk.h"
#include "dialogs/grunddaten/DlgGrunddaten.h"
#include "dialogs/luft/DlgAbgasABL.h"
#include "dialogs/luft/DlgAbluftventil.h"
#include "dialogs/luft/DlgAufRaum.h"
#include "dialogs/luft/DlgAufraumMF.h"
#include "dialogs/luft/DlgUeberStroem.h"
#include "dialogs/luft/DlgVLuftLeitung.h"
#include "dialogs/oberfl/DlgOberFlTemp.h"
#include "dialogs/sauger/DlgSauger.h"
#include "dialogs/projekt/DlgProjektV2.h"
#include "dialogs/rohr/DlgGeometV.h"
#include "dialogs/rohr/DlgInnenmasse.h"
#include "dialogs/rohr/DlgRauh.h"
#include "dialogs/waerme/DlgWaerme.h"
#include "dialogs/waerme/DlgWrzKennlinien.h"
#include "dialogs/waerme/DlgWaermeM.h"
#include "dialogs/zeta/DlgZeta.h"
#include "dialogs/kopf/DlgInfoMuendung.h"
#include "dialogs/kopf/DlgMuendung.h"
#include "dialogs/kopf/DlgSKopf.h"
#include "dialogs/rohr/DlgBauart.h"
#include "dialogs/nebenluft/DlgNLV.h"
#include "dialogs/split/DlgSplittRohr.h"
#include "dialogs/split/DlgZusammRohr.h"
#include "dialogs/wtauscher/DlgWTauscher.h"
#include "masterdata/orte/DlgOrte.h"
#include "masterdata/waermedb/WrzInfo.h"
#include "output/print/DruckBefehle.h"
#include "output/print/DruckDialoge.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "ui/diagram/Diagramme.h"

#include <map>

namespace kestrel {

namespace {
// The start size of an optimisation: the proposed diameter gives the required area.
int RunOptiQuerschnitt(QWidget* parent, const PageRequest& request) {
    // The settings point at the caller's object, which is both input and output. Without settings
    // or object the answer is a cancel and no dialog appears.
    const auto* seite = request.Settings<SeiteVon<OptiQuerschnittWerte>>();
    if (!seite || !seite->objekt) return 2;
    OptiQuerschnittWerte& werte = *seite->objekt;
    // The dialog wants an area, so the diameter becomes that of a circle: 200 gives about 31416.
    CDlgOptiQuerschnitt dialog(parent, werte.form, werte.bauart, kPi * werte.durchmesser * werte.durchmesser / 4.0);
    const int result = dialog.exec();
    // Every result but 1 is turned into 2, and the caller's values stay untouched.
    if (result != 1) return 2;
    // The diameter and both widths are taken over together, since they describe one chosen size.
    werte.durchmesser = dialog.Gewaehlt().dh;
    werte.weite1 = dialog.Gewaehlt().weite1;
    werte.weite2 = dialog.Gewaehlt().weite2;
    return 1;
}

// The remarks editor on the text of the request: the stored remark in, the edited one (RTF) out.
int RunBemerk(QWidget* parent, const PageRequest& request) {
    const auto* seite = request.Settings<SeiteVon<std::string>>();
    // As with the start size, a request without a text to edit counts as cancelled.
    if (!seite || !seite->objekt) return 2;
    std::string& text = *seite->objekt;
    CDlgBemerk dialog(parent);
    dialog.m_strText = text;
    dialog.m_strTitel = request.title;
    // The caller's string is overwritten only after this test, so a cancelled edit loses nothing.
    if (dialog.exec() != 1) return 2;
    text = dialog.m_strRtf;
    return 1;
}

// The notice with its check box, on the text, caption and profile key of the request.
int RunInfoMuendung(QWidget* parent, const PageRequest& request) {
    ui::DlgInfoMuendung dialog(parent);
    // Settings are optional here: without them the notice still opens, with just its title set.
    if (const auto* seite = request.Settings<InfoSeite>()) {
        // Text id 0 keeps the text the dialog was constructed with.
        if (seite->textId != 0) dialog.m_strText = LoadString(seite->textId);
        dialog.m_strAbschnitt = seite->abschnitt;
        dialog.m_strSchluessel = seite->schluessel;
    }
    dialog.m_strTitel = request.title;
    // Unlike the two functions above, the dialog's result is passed on unchanged.
    return dialog.exec();
}
}  // namespace

// The list is empty and is built once at the first call; the returned reference stays valid for
// the rest of the program.
const std::vector<SeitenKlasse>& CGuiPageFactory::NotYetAvailable() {
    // A page built here leaves this list in the change that registers it.
    static const std::vector<SeitenKlasse> classes;
    return classes;
}

// The parent may be null and may be changed later by SetParent. The lambdas below hold this, so
// the factory must stay at its address while the table is in use; a copy's table would still point
// to the original.
CGuiPageFactory::CGuiPageFactory(QWidget* parent) : m_pParent(parent) {
    // The key is compared with the class name in the request, so its spelling has to match
    // exactly.
    m_Seiten.Register("CDlgZeta", &ui::CDlgZeta::Make);
    m_Seiten.Register("CDlgOberFlTemp", &ui::CDlgOberFlTemp::Make);
    m_Seiten.Register("CDlgSauger", &ui::CDlgSauger::Make);
    // The air side.
    m_Seiten.Register("CDlgAufRaum", &ui::CDlgAufRaum::Make);
    m_Seiten.Register("CDlgAufraumMF_V2", &ui::CDlgAufraumMF_V2::Make);
    m_Seiten.Register("CDlgVLuftLeitung", &ui::CDlgVLuftLeitung::Make);
    m_Seiten.Register("CDlgUeberStroem", &ui::CDlgUeberStroem::Make);
    m_Seiten.Register("CDlgAbgasABL", &ui::CDlgAbgasABL::Make);
    m_Seiten.Register("CDlgAbluftventil", &ui::CDlgAbluftventil::Make);
    // The structure's set-up pages.
    m_Seiten.Register("CDlgAufbau", &ui::CDlgAufbau::Make);
    m_Seiten.Register("CPInitBeleg", &ui::CPInitBeleg::Make);
    m_Seiten.Register("PInitGruppe", &ui::PInitGruppe::Make);
    m_Seiten.Register("PInitAnzVerb", &ui::PInitAnzVerb::Make);
    m_Seiten.Register("PInitFSTBerech", &ui::PInitFSTBerech::Make);
    m_Seiten.Register("CDlgKomponenten", &ui::CDlgKomponenten::Make);
    m_Seiten.Register("CDlgWaerme", &ui::CDlgWaerme::Make);
    m_Seiten.Register("CDlgWaermeM", &ui::CDlgWaermeM::Make);
    m_Seiten.Register("CDlgWrzKennlinien", &ui::CDlgWrzKennlinien::Make);
    // The construction of a section, the outlet and the head.
    m_Seiten.Register("CDlgBauart", &ui::CDlgBauart::Make);
    m_Seiten.Register("CDlgMuendung", &ui::CDlgMuendung::Make);
    m_Seiten.Register("CDlgSKopf", &ui::CDlgSKopf::Make);
    m_Seiten.Register("CDlgProjektV2", &ui::CDlgProjektV2::Make);
    m_Seiten.Register("CDlgGrunddaten", &ui::CDlgGrunddaten::Make);
    // The geometry pages of the sections, the entry of a size and the choice of a roughness.
    m_Seiten.Register("CDlgGeomet", &ui::CDlgGeomet::Make);
    m_Seiten.Register("CDlgGeomet_V", &ui::CDlgGeomet_V::Make);
    // m_pParent is read when the dialog runs, not at registration, so a SetParent in between takes
    // effect.
    m_Modal["CDlgInnTHin"] = [this](const PageRequest& request) { return ui::CDlgInnTHin::RunRequest(request, m_pParent); };
    m_Modal["CDlgRauhAus"] = [this](const PageRequest& request) { return ui::CDlgRauhAus::RunRequest(request, m_pParent); };
    // The type lists of the heat-generator pages show a record's values beside them.
    RegisterWrzInfoPanel();
    // The devices that split a pipe: the position page and the merge question.
    m_Seiten.Register("CDlgSplittRohr", &ui::CDlgSplittRohr::Make);
    m_Seiten.Register("CDlgNLV", &ui::CDlgNLV::Make);
    m_Seiten.Register("CDlgWTauscher", &ui::CDlgWTauscher::Make);
    // The same name is registered above as a modeless page. CreatePage gives that page, RunModal
    // this question, which answers 2 when the request brings no object.
    m_Modal["CDlgSplittRohr"] = [this](const PageRequest& request) {
        const auto* werte = request.Settings<SeiteVon<SplitRohrWerte>>();
        return werte && werte->objekt ? ui::CDlgSplittRohr::RunModal(m_pParent, *werte->objekt) : 2;
    };
    m_Modal["CDlgZusammRohr"] = [this](const PageRequest& request) { return ui::CDlgZusammRohr::RunModal(m_pParent, request); };

    m_Modal["CDlgVoreinstellung"] = [this](const PageRequest& request) {
        const auto* werte = request.Settings<SeiteVon<VoreinstellungWerte>>();
        // Missing settings do not stop this dialog; it is then constructed with a null pointer.
        CDlgVoreinstellung dialog(m_pParent, werte ? werte->objekt : nullptr);
        return dialog.exec();
    };
    m_Modal["CDlgOptiQuerschnitt"] = [this](const PageRequest& request) { return RunOptiQuerschnitt(m_pParent, request); };
    m_Modal["CDlgBemerk"] = [this](const PageRequest& request) { return RunBemerk(m_pParent, request); };
    // The request is ignored, since this dialog takes nothing but its parent.
    m_Modal["CDlgOrte"] = [this](const PageRequest&) { return CDlgOrte(m_pParent).exec(); };
    // Opened from the application's menu: the active document, if any, says whether it is multiple occupancy.
    m_Modal["CDlgFormularKonf"] = [this](const PageRequest&) {
        // The registry is asked anew at each opening, so the dialog follows a change of document.
        return CDlgFormularKonf(m_pParent, CDocumentRegistry::Instance().FindTarget()).exec();
    };
    m_Modal["DlgInfoMuendung"] = [this](const PageRequest& request) { return RunInfoMuendung(m_pParent, request); };
    // A plain function takes the request alone here, without the factory's parent.
    m_Modal[std::string(COberflTemp::kDiagrammSeite)] = &ui::CWndDiagOberFLTemo::DrawPrintRequest;
    // Both names share one function that does not capture the name, so RunDruckSeite has to tell
    // them apart by the request. If it returns no value, the answer is 2.
    for (const char* druck : {"CDlgLegende", "CDlgDruckVerH"})
        m_Modal[druck] = [this](const PageRequest& request) { return RunDruckSeite(request, m_pParent).value_or(2); };
}

// Any kind other than modeless is looked up among the modal dialogs. "CDlgNLV" is therefore known
// as modeless but not as modal, while "CDlgSplittRohr" is known as both.
bool CGuiPageFactory::Registered(std::string_view pageClass, SeitenArt art) const {
    if (art == SeitenArt::kModeless) return m_Seiten.Knows(std::string(pageClass));
    return m_Modal.find(pageClass) != m_Modal.end();
}

std::unique_ptr<IPage> CGuiPageFactory::CreatePage(const PageRequest& request) {
    // A parent set for the current scope goes before the factory's own, so that the page becomes a
    // child of the frame that asked for it.
    QWidget* parent = ui::ScopedPageParent::Current();
    return m_Seiten.Create(request, parent ? parent : m_pParent);
}

int CGuiPageFactory::RunModal(const PageRequest& request) {
    // The number returned is that of the registered function; this class does not interpret it.
    if (const auto it = m_Modal.find(request.pageClass.str()); it != m_Modal.end()) return it->second(request);
    return MaskeFehlt(request);
}

// The name shown is the request's title, else the one listed for its class, else a general word.
// With an empty title, "CDlgZusammRohr" reads "Abschnitte zusammenfassen" and an unlisted class
// reads "Eingabemaske".
int MaskeFehlt(const PageRequest& request) {
    // The user reads which mask it is, not the class behind it.
    static const std::map<std::string, std::string, std::less<>> kNamen = {
        {"CDlgSplittRohr", "Abschnitt teilen"},     {"CDlgZusammRohr", "Abschnitte zusammenfassen"},
        {"DlgInfoMuendung", "Hinweis zur Mündung"}};
    std::string name = request.title;
    if (name.empty()) {
        const auto it = kNamen.find(request.pageClass.str());
        name = it != kNamen.end() ? it->second : "Eingabemaske";
    }
    MessageBox(FormatString(10996, name), MsgButtons::Ok, MsgIcon::Information);
    // To the caller this looks like a cancelled dialog, so it has no values to take over.
    return 2;
}

}  // namespace kestrel
