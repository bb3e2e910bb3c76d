#pragma once
// The curves page of a heat generator in multiple occupancy (template 346):
// the coefficients of its flue-gas temperature and draught curves in the four
// operating states, derived by EN 13384-2 or typed freely, and the two
// diagrams of the curves. The page works on its own copy of the curves; the
// heat-generator page beside it decides them, hears of every change and takes
// them back.
#include "calc/kennlinie/WRZKennlinie.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/waerme/KennlinienSeite.h"

#include <memory>

namespace kestrel {
class CWaerme;
struct PageRequest;
}  // namespace kestrel

namespace kestrel::ui {

class CDlgWrzKennlinien;
class CWndDiagKennlinie_PW;
class CWndDiagKennlinie_TW;

// What the curves page tells the heat-generator page beside it (0x41c).
namespace KennlinienMeldung {
inline constexpr int kWertEingegeben = 0;  // a coefficient was committed
inline constexpr int kNachNorm = 1;        // "nach EN 13384/2" chosen
inline constexpr int kFrei = 2;            // "frei eingebbar" chosen
}  // namespace KennlinienMeldung

// The heat-generator page of multiple occupancy as its curves page sees it.
class IWrzKennlinienPartner {
public:
    virtual ~IWrzKennlinienPartner() = default;
    // 0x41c, synchronous. While it runs the curves page sends no other, so
    // the partner may call SetCurveMode and SetCurves back.
    virtual void OnKennlinienMeldung(int meldung, CDlgWrzKennlinien& seite) = 0;
};

class CDlgWrzKennlinien : public CKtrDialog, public IKennlinienSeite {
    Q_OBJECT
public:
    static constexpr int kTemplate = 346;
    // The page on a copy of the curves; the diagrams draw the heat-generator
    // copy beside it, which both pages' requests carry.
    CDlgWrzKennlinien(QWidget* parent, const CWRZKennlinie& kurven, CWaerme* waerme);
    ~CDlgWrzKennlinien() override;
    // The request of CWaerme::CreatePages: owner the copy's curves, object the copy.
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // --- Finding each other --------------------------------------------------------------
    // The live curves page of that heat-generator copy, or null.
    static CDlgWrzKennlinien* Zu(const CWaerme* waerme);
    // The heat-generator page announces itself for its copy while this lives;
    // the curves page of that copy, made before or after, finds it.
    class PartnerAnmeldung {
    public:
        PartnerAnmeldung(const CWaerme* waerme, IWrzKennlinienPartner* partner);
        ~PartnerAnmeldung();
        PartnerAnmeldung(const PartnerAnmeldung&) = delete;
        PartnerAnmeldung& operator=(const PartnerAnmeldung&) = delete;

    private:
        IWrzKennlinienPartner* m_pPartner;
    };
    // The partner announced for the page's heat-generator copy.
    IWrzKennlinienPartner* Partner() const;

    // --- Called by the partner -------------------------------------------------------------
    // The curves derived again or switched: copies them, stores the mode (0
    // "nach EN 13384/2": every coefficient read-only, 1 "frei eingebbar":
    // writable) and the two row flags (part load, set value: their 11 edits
    // shown), and shows them.
    void SetCurves(const CWRZKennlinie& quelle, int modus, bool teillast, bool einstellwert) override;
    // true: the curves follow the standard again, 1609 enabled, the partner
    // hears kNachNorm; false ("unbekannt"): free curves, 1609 disabled, the
    // partner hears kFrei and the focus goes to 1218.
    void SetCurveMode(bool nachNorm) override;
    // The page's own curves: what the partner takes over.
    CWRZKennlinie& Kurven() noexcept { return m_Kurven; }
    const CWRZKennlinie& Kurven() const noexcept { return m_Kurven; }
    CWRZKennlinie& Curves() override { return m_Kurven; }
    // For the partner's check: the controls stored, the coefficients checked;
    // the result (1 complete, 2 with errors) becomes the curves' status.
    int StoreAndCheck();
    int StoreAndCheckCurves() override { return StoreAndCheck(); }
    // The diagrams draw the heat-generator copy again.
    void RedrawDiagrams();

    CWaerme* Waerme() const noexcept { return m_pWaerme; }
    int CurveMode() const noexcept { return m_nCurveMode; }
    bool MitTeillast() const noexcept { return m_nTeillast != 0; }
    bool MitEinstellwert() const noexcept { return m_nEinstellwert != 0; }
    CWndDiagKennlinie_TW* TemperaturDiagramm() const noexcept { return m_pTemperatur; }
    CWndDiagKennlinie_PW* DruckDiagramm() const noexcept { return m_pDruck; }

    // 0x405: stored, the partner hears kWertEingegeben, the diagrams redraw.
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    // The column heads and row labels in green.
    void RefreshColours() override;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    void Melde(int meldung);
    void OnNachNorm();
    void OnFrei();
    void ZeigeZeilen();
    void SetzeSchreibschutz();

    CWRZKennlinie m_Kurven;
    CWaerme* m_pWaerme;
    int m_nCurveMode = 0;
    int m_nTeillast = 0;
    int m_nEinstellwert = 0;
    bool m_bMeldet = false;  // a message to the partner is running
    CWndDiagKennlinie_TW* m_pTemperatur = nullptr;
    CWndDiagKennlinie_PW* m_pDruck = nullptr;
};

}  // namespace kestrel::ui
