#pragma once
// A page that can show, above its own controls, a row of picture buttons for
// the main parts of the flue-gas system (with small buttons for the first
// three connecting pieces and chimney sections); a press closes the page with
// a request to go to that part. Only in the "alternate" operating mode.
#include "dialogs/base/KtrDialog.h"
#include "ui/controls/BitmapButtons.h"

#include <QString>

namespace kestrel::ui {

// Width of the main buttons and the prefix of their pictures.
struct Knopfleiste {
    int width = 104;
    QString prefix;
};
// 84 and "M_" on a screen below 800 pixels or with a text height below 17.
Knopfleiste KnopfleisteFuer(int screenWidth, int textHeight);

class CDLGKtrAlternate : public CKtrDialog {
    Q_OBJECT
public:
    CDLGKtrAlternate(int templateId, QWidget* parent, CQMTBase* owner, int promptMode);
    ~CDLGKtrAlternate() override;

    // Profile Global/"Alternate", read once at start-up; tests set it.
    static int AlternateMode();
    static void SetAlternateMode(int mode);

    CQMTBitmapButtonGroup m_MainButtons;
    CQMTBitmapButtonGroup m_SubButtons;
    int m_bNebenluftEnabled = 1;
    int m_bAufstellraumEnabled = 1;
    int m_bKopfEnabled = 0;
    int m_nVerbAnzahl = 0;
    int m_nSchornAnzahl = 0;
    int m_nPressed = -1;
    QPointer<QWidget> m_pAnchor;
    QColor m_FrameColour{0, 64, 128};
    // The text height the row is measured with (the font's, unless a test sets it).
    int m_nTextHeight = -1;

    void OnBitmapButton(int index, QWidget* button) override;
    void PlaceWindow() override;

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrel::ui
