#pragma once
// The input pages behind the page seam: a page the model asked for is a
// window on the page base; the model holds it as an IPage, which hides the
// window and lets it go (deleteLater) when the model drops the page.
#include "foundation/app/PageFactory.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QWidget;

namespace kestrel::ui {

class CKtrDialog;

class CKtrSeite : public IPage {
public:
    CKtrSeite(PageRequest request, CKtrDialog* page);
    ~CKtrSeite() override;
    const PageRequest& Request() const override { return m_Request; }
    std::intptr_t Result(std::string_view name, std::intptr_t fallback) const override;
    CKtrDialog* Page() const;

private:
    PageRequest m_Request;
    QPointer<CKtrDialog> m_pPage;
};

// The window of a page the factory made (also through a wrapper that holds
// the working copy), null for any other page.
CKtrDialog* PageWindow(const IPage* page);

// Makes the pages it knows by class name and a stand-in on the page base for
// every other class, so that a component's page array keeps its indices.
class CKtrSeitenFabrik {
public:
    using Maker = std::function<std::unique_ptr<CKtrDialog>(const PageRequest&, QWidget* parent)>;
    void Register(std::string pageClass, Maker maker) { m_Makers[std::move(pageClass)] = std::move(maker); }
    bool Knows(const std::string& pageClass) const { return m_Makers.count(pageClass) != 0; }
    std::unique_ptr<IPage> Create(const PageRequest& request, QWidget* parent) const;

private:
    std::map<std::string, Maker, std::less<>> m_Makers;
};

// The parent of the pages made while it lives (the master's page frame).
class ScopedPageParent {
public:
    explicit ScopedPageParent(QWidget* parent);
    ~ScopedPageParent();
    ScopedPageParent(const ScopedPageParent&) = delete;
    ScopedPageParent& operator=(const ScopedPageParent&) = delete;
    static QWidget* Current();

private:
    QWidget* m_pPrevious;
};

}  // namespace kestrel::ui
