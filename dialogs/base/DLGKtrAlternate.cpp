/*
 * Builds a row of seven picture buttons and two groups of three small ones above a page, and turns
 * a press into a request that closes the page. Nothing of the row is made or framed while
 * AlternateMode is 0. OnInitDialog loads the buttons from the enable flags and counts, so these
 * must be set before it runs; OnBitmapButton then fills m_SelectRequest and m_nResultCode and ends
 * through EndWithResult.
 */
#include "dialogs/base/DLGKtrAlternate.h"

#include "foundation/app/KestrelApp.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>

#include <array>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function that must be
// found at global scope.
static void InitKnopfleiste() { Q_INIT_RESOURCE(knopfleiste); }

namespace kestrel::ui {

namespace {

// Empty until AlternateMode first reads the profile; a SetAlternateMode call before that keeps the
// profile from being read.
std::optional<int>& AlternateSlot() {
    static std::optional<int> mode;
    return mode;
}

struct MainButton {
    const char* picture;  // the caption: the pictures add U, D and X
    bool disabledPicture;
};
// The position here is the button index that OnInitDialog and OnBitmapButton test, so a reorder
// must change those too.
constexpr std::array<MainButton, 7> kMain = {{{"GRUND_B_", false},
                                              {"HEIZ_B_", true},
                                              {"WRZ_B_", false},
                                              {"VERB_B_", false},
                                              {"SCHORN_B_", false},
                                              {"KOPF_B_", true},
                                              {"NLV_B_", true}}};
constexpr std::array<const char*, 3> kSub = {"EINS_B_", "ZWEI_B_", "DREI_B_"};
constexpr int kRowHeight = 48;

}  // namespace

// Either limit is enough for the narrow row: a 1024 pixel screen with text 16 high still gives 84
// and "M_", while 800 and 17 give 104 and no prefix.
Knopfleiste KnopfleisteFuer(int screenWidth, int textHeight) {
    if (screenWidth < 800 || textHeight < 17) return {84, QStringLiteral("M_")};
    return {104, QString()};
}

CDLGKtrAlternate::CDLGKtrAlternate(int templateId, QWidget* parent, CQMTBase* owner, int promptMode)
    : CKtrDialog(templateId, parent, owner, promptMode), m_pAnchor(parent) {
    InitKnopfleiste();
}

CDLGKtrAlternate::~CDLGKtrAlternate() = default;

int CDLGKtrAlternate::AlternateMode() {
    if (!AlternateSlot()) AlternateSlot() = CKestrelApp::GetProfileInt("Global", "Alternate", 0);
    return *AlternateSlot();
}

void CDLGKtrAlternate::SetAlternateMode(int mode) { AlternateSlot() = mode; }

void CDLGKtrAlternate::OnInitDialog() {
    if (AlternateMode() != 0) {
        // The controls move down and in; the row takes the room above them.
        if (QLayout* l = layout()) {
            QMargins m = l->contentsMargins();
            l->setContentsMargins(m.left() + 5, m.top() + kRowHeight, m.right() + 5, m.bottom() + 10);
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int textHeight = m_nTextHeight >= 0 ? m_nTextHeight : QFontMetrics(font()).height();
        const Knopfleiste row = KnopfleisteFuer(screen ? screen->size().width() : 1024, textHeight);
        const int w = row.width;
        // Centres the seven buttons, or starts at 0 when they are wider than the page: 1000 wide
        // with 104 per button gives (1000 - 728) / 2 = 136.
        const int x0 = std::max(0, (std::max(width(), sizeHint().width()) - 7 * w) / 2);
        for (int i = 0; i < 7; ++i) {
            m_MainButtons.LoadButtonBitmaps(this, QRect(x0 + i * w, 0, w, 24), row.prefix + kMain[i].picture + "U",
                                            row.prefix + kMain[i].picture + "D", {}, {});
            if ((i == 1 && !m_bAufstellraumEnabled) || (i == 5 && !m_bKopfEnabled) || (i == 6 && !m_bNebenluftEnabled))
                m_MainButtons.EnableButton(i, false);
        }
        m_nPressed = m_MainButtons.GetPressedIndex();
        // Places the small buttons below the fourth and fifth main ones, which begin at 3 and 4
        // widths. With x0 = 136 and w = 104 the groups start at 468 and 572.
        const double f = row.prefix.isEmpty() ? 3.2 : 3.0;
        const int xVerb = static_cast<int>(x0 + f * w), xSchorn = static_cast<int>(x0 + 4.2 * w);
        for (int i = 0; i < 6; ++i) {
            const int x = (i < 3 ? xVerb : xSchorn) + (i % 3) * 21;
            m_SubButtons.LoadButtonBitmaps(this, QRect(x, 35, 21, 14), QString(kSub[i % 3]) + "U",
                                           QString(kSub[i % 3]) + "D", {}, {});
            const int count = i < 3 ? m_nVerbAnzahl : m_nSchornAnzahl;
            // One piece: the first two buttons; two or more: all three.
            const bool shown = (i % 3 == 0 || i % 3 == 1) ? count >= 1 : count >= 2;
            m_SubButtons.ShowButton(i, shown);
        }
    }
    // Runs after the row because it can scale the font, so the text height above comes from the
    // unscaled one.
    CKtrDialog::OnInitDialog();
}

void CDLGKtrAlternate::OnBitmapButton(int index, QWidget* button) {
    if (m_MainButtons.Contains(button)) {
        // The first two entries are not read, since indexes 0 and 1 end with a command code
        // instead. For 5 and 6 the second request value stays as it was.
        static constexpr std::array<int, 7> kinds = {0, 0, 2, 5, 4, 7, 3};
        if (index == 0 || index == 1) {
            m_nResultCode = index == 0 ? 40001 : 40006;
        } else if (index >= 2 && index <= 6) {
            m_SelectRequest[0] = kinds[static_cast<std::size_t>(index)];
            if (index <= 4) m_SelectRequest[1] = 0;
            m_nResultCode = 1;
        } else {
            return;
        }
        EndWithResult();
        return;
    }
    if (m_SubButtons.Contains(button) && index >= 0 && index <= 5) {
        m_SelectRequest[0] = index < 3 ? 5 : 4;
        m_SelectRequest[1] = index % 3;
        m_nResultCode = 1;
        EndWithResult();
    }
}

void CDLGKtrAlternate::PlaceWindow() {
    if (!m_pAnchor || !isWindow()) {
        CKtrDialog::PlaceWindow();
        return;
    }
    const QPoint origin = m_pAnchor->mapToGlobal(QPoint(0, 0));
    const QRect main = m_pAnchor->window()->geometry();
    move(origin.x() + m_pAnchor->width() / 2 - width() / 2, main.bottom() - height());
}

void CDLGKtrAlternate::paintEvent(QPaintEvent* event) {
    CKtrDialog::paintEvent(event);
    if (AlternateMode() == 0) return;
    QPainter p(this);
    p.setPen(QPen(m_FrameColour, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(3, 30, -3, -28));
}

}  // namespace kestrel::ui
