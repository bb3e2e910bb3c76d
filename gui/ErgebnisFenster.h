#pragma once
// The result windows of a view: the cross-section table and the information
// page beside the sketch, the value table of an element and the measures.
// The information page and the value table are the output library's dialogs.

#include "gui/KestrelViewLogik.h"
#include "dialogs/opti/DlgQTab.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>


namespace kestrel {

class CKestrelDoc;

class CErgebnisFenster : public IErgebnisFenster {
public:
    // The view's message queue: message, wParam, lParam.
    using Poster = std::function<void(unsigned, std::intptr_t, std::intptr_t)>;
    CErgebnisFenster(QWidget& view, CKestrelDoc& doc, Poster post);
    ~CErgebnisFenster() override;

    bool QTabOffen() const override { return m_pQTab != nullptr; }
    void QTabOeffnen(int shape, double d, double w1, double w2) override;
    void QTabFuellen(const std::string& heading, const std::vector<std::string>& rows, int selected) override;
    bool QTabAbgebrochen() const override;
    void QTabSchliessen() override;
    bool InfoOffen() const override { return m_pInfo != nullptr; }
    void InfoZeigen(const std::string& text) override;
    void InfoSchliessen() override;
    void WerteTabelle(const SkizzenTreffer& element) override;
    void TextListen() override;
    int MassnahmenE(COpti_E& copy) override;
    int MassnahmenM(COpti_M& copy) override;

    CDlgQTab* QTab() const { return m_pQTab.data(); }
    QDialog* Info() const { return m_pInfo.data(); }
    // Activation: the windows of an inactive view are hidden, an active view's shown again.
    void SetVisible(bool visible);

private:
    QWidget& m_View;
    CKestrelDoc& m_Doc;
    Poster m_fnPost;
    QPointer<CDlgQTab> m_pQTab;
    QPointer<QDialog> m_pInfo;
};

}  // namespace kestrel
