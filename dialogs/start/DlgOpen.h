#pragma once
// The start dialog: a new system, the cross-section estimate program, or a
// project (through the file-open dialog or from the recently used ones).
// It opens nothing itself: it answers a code, and for a recent project it
// leaves the path in "Global"/"LstPrj".

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QListWidget;
class QRadioButton;

namespace kestrel {

class CDlgOpen : public QDialog {
public:
    static constexpr int kRecentEntries = 16;
    static constexpr int kDisplayLength = 30;

    explicit CDlgOpen(QWidget* parent = nullptr);

    // The recent entries of "Recent File List", packed from "File1".
    static std::vector<std::string> RecentFiles();
    // The shortened form of a path the list shows: without the current folder, at most 30 characters.
    static std::string DisplayName(const std::string& path, const std::string& currentFolder);

    int Choice() const;
    QRadioButton* Radio(int id) const;
    QListWidget* List() const noexcept { return m_pList; }
    // "&Weiter".
    void OnWeiter();

private:
    void OnChoice();

    QButtonGroup* m_pGroup;
    QListWidget* m_pList;
    std::vector<std::string> m_Recent;
};

}  // namespace kestrel
