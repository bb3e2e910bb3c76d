/*
 * Turns a choice of radio button and list row into the dialog's result code. The constructor reads
 * the recent paths, fills the list and sets the starting choice; after that the radio group
 * decides whether the list is usable, and "Weiter" or a double click evaluates both. Row 0 of the
 * list is a fixed entry, so row n belongs to m_Recent[n - 1], and the two must be filled in the
 * same order.
 */
#include "dialogs/start/DlgOpen.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

namespace kestrel {

namespace {
constexpr int kNeu = 1015, kDrovisk = 1016, kOeffnen = 1012, kListe = 1011, kAbbruch = 2;
}

// Empty entries are skipped, so a position in the result need not match the number in the key:
// with only File1 and File3 set, File3 lands at index 1.
std::vector<std::string> CDlgOpen::RecentFiles() {
    std::vector<std::string> out;
    for (int i = 1; i <= kRecentEntries; ++i) {
        std::string entry = CKestrelApp::GetProfileString("Recent File List", "File" + std::to_string(i), "");
        if (!entry.empty()) out.push_back(std::move(entry));
    }
    return out;
}

std::string CDlgOpen::DisplayName(const std::string& path, const std::string& currentFolder) {
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    std::string folder = p.parent_path().string();
    // The folder gets a closing slash because currentFolder is passed with one; without it the
    // comparison below would fail for equal folders.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // The length is counted in bytes of the whole path. Two rows may show the same name, which
    // does no harm, as the choice goes by row and not by text.
    if (folder == currentFolder || path.size() > static_cast<std::size_t>(kDisplayLength)) return name;
    return path;
}

CDlgOpen::CDlgOpen(QWidget* parent)
    : QDialog(parent), m_pGroup(new QButtonGroup(this)), m_pList(new QListWidget(this)) {
    setWindowTitle(QString::fromStdString(ProgrammTitel()));
    auto* layout = new QVBoxLayout(this);
    auto* neu = new QGroupBox(QStringLiteral("Neue Abgasanlage berechnen"), this);
    auto* neuLayout = new QVBoxLayout(neu);
    auto add = [this](QLayout* to, int id, const char* text) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        radio->setObjectName(QString::number(id));
        // The control number is also the button's id in the group, and Choice() and Radio() rely
        // on it.
        m_pGroup->addButton(radio, id);
        to->addWidget(radio);
    };
    add(neuLayout, kNeu, "&Einfach- oder Mehrfachbelegung");
    add(neuLayout, kDrovisk, "&Drovisk (Querschnittsabschätzung)");
    layout->addWidget(neu);
    auto* projekt = new QGroupBox(this);
    auto* projektLayout = new QVBoxLayout(projekt);
    add(projektLayout, kOeffnen, "Bestehende &Projekt öffnen");
    m_pList->setObjectName(QString::number(kListe));
    projektLayout->addWidget(m_pList);
    layout->addWidget(projekt);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* weiter = buttons->addButton(QStringLiteral("&Weiter"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    weiter->setDefault(true);
    layout->addWidget(buttons);
    connect(weiter, &QPushButton::clicked, this, [this] { OnWeiter(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(kAbbruch); });
    connect(m_pGroup, &QButtonGroup::idClicked, this, [this](int) { OnChoice(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnWeiter(); });

    // The error_code overload does not throw; if the folder cannot be read, current ends up as
    // "/".
    std::error_code ec;
    std::string current = std::filesystem::current_path(ec).string();
    if (current.empty() || current.back() != '/') current += '/';
    m_Recent = RecentFiles();
    m_pList->addItem(QString::fromStdString(LoadString(10417)));
    for (const auto& path : m_Recent) m_pList->addItem(QString::fromStdString(DisplayName(path, current)));
    m_pList->setCurrentRow(0);
    Radio(kOeffnen)->setChecked(true);
    // setChecked() does not emit idClicked, so the list's state has to be set by hand here.
    OnChoice();
    if (CKestrelApp::GetProfileInt("Drovisk", "Install", 0) == 0) Radio(kDrovisk)->setEnabled(false);
}

QRadioButton* CDlgOpen::Radio(int id) const { return qobject_cast<QRadioButton*>(m_pGroup->button(id)); }

int CDlgOpen::Choice() const {
    switch (m_pGroup->checkedId()) {
        case kNeu: return 0;
        case kDrovisk: return 1;
        case kOeffnen: return 2;
        default: return -1;
    }
}

void CDlgOpen::OnChoice() { m_pList->setEnabled(Choice() == 2); }

void CDlgOpen::OnWeiter() {
    const int row = m_pList->currentRow();
    switch (Choice()) {
        case 0: done(kNeu); return;
        case 1: done(kDrovisk); return;
        case 2:
            // Row 0, or no current row (-1), asks for the file-open dialog.
            if (row <= 0) {
                done(kOeffnen);
                return;
            }
            if (row - 1 < static_cast<int>(m_Recent.size())) {
                // Row 3 stores m_Recent[2], the full path and not the shortened text. It is
                // written before done(), so it is in place when the caller sees the code.
                CKestrelApp::WriteProfileString("Global", "LstPrj", m_Recent[static_cast<std::size_t>(row - 1)]);
                done(kListe);
                return;
            }
            done(kAbbruch);
            return;
        default: done(kAbbruch); return;
    }
}

}  // namespace kestrel
