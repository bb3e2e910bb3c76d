#pragma once
// A picture of the program's own, drawn stretched into the widget; the name
// is asked for at every paint, so a page shows the picture of its state.
#include <QString>
#include <QWidget>

#include <functional>

namespace kestrel::ui {

class CSplitBild : public QWidget {
public:
    CSplitBild(QWidget* parent, std::function<QString()> name);
    QString Name() const { return m_name ? m_name() : QString(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QString()> m_name;
};

}  // namespace kestrel::ui
