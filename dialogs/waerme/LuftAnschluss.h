#pragma once
// The choice of a combustion-air connection (538) for a data sheet read into
// the heat-generator page: the kind, a diameter from the list or typed, and
// a size of a concentric connection.

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;

namespace kestrel::ui {

class CLuftAnschluss : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 538;
    explicit CLuftAnschluss(QWidget* parent = nullptr);

    // Preset by the caller, read after the end with 1.
    int m_nArt = 1;  // 0 "-", 1 "konzentrisch", 2 "seperat"
    std::string m_strDurchmesser, m_strGroesse;

    QListWidget* Liste(int id) const;
    QLineEdit* Feld(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { done(2); }

private:
    void Lesen();
    void Zeigen();
    void Gewaehlt(int id, bool beenden);
    bool m_bGeladen = false;
};

}  // namespace kestrel::ui
