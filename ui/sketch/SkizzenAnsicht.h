#pragma once
// A window that shows the sketch of the active document, as the main view
// or the navigation strip does.

#include <QWidget>

namespace kestrel {

class CSkizze;

class CSkizzenAnsicht : public QWidget {
public:
    CSkizzenAnsicht(CSkizze& skizze, bool mainView, QWidget* parent = nullptr);
    int m_nMode = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSkizze& m_Skizze;
    bool m_bMainView;
};

}  // namespace kestrel
