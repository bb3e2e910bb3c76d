#pragma once
// Input pages as the model asks for them.
//
// Components and value owners create their input pages (modeless pages of the
// master dialog, small modal dialogs) and later take their results back, but
// the pages themselves belong to the user interface. The model describes the
// page it wants in a PageRequest; the registered factory makes it. Tests use
// a recording factory; without a registered factory no page is made (the
// headless program shows none) and requests answer null.

#include <any>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CQMTBase;

// How the model asks for a page: a modeless page of the master or over the
// view (CreatePage), or a small dialog run to its end (RunModalPage).
enum class SeitenArt { kModeless, kModal };

struct SeitenKlasse {
    std::string_view name;  // the page class, the page factory's key
    SeitenArt art;
};

// Every page class the model and the master can ask for, and how. A class
// asked for in both ways stands here twice.
inline constexpr SeitenKlasse kSeitenKlassen[] = {
    // The master's masks: project, structure, basic data, rooms.
    {"CDlgProjektV2", SeitenArt::kModeless},
    {"CDlgAufbau", SeitenArt::kModeless},
    {"CPInitBeleg", SeitenArt::kModeless},
    {"PInitGruppe", SeitenArt::kModeless},
    {"PInitAnzVerb", SeitenArt::kModeless},
    {"CDlgKomponenten", SeitenArt::kModeless},
    {"PInitFSTBerech", SeitenArt::kModeless},
    {"CDlgGrunddaten", SeitenArt::kModeless},
    {"CDlgAufRaum", SeitenArt::kModeless},
    {"CDlgAufraumMF_V2", SeitenArt::kModeless},
    // The components.
    {"CDlgWaerme", SeitenArt::kModeless},
    {"CDlgWaermeM", SeitenArt::kModeless},
    {"CDlgWrzKennlinien", SeitenArt::kModeless},
    {"CDlgBauart", SeitenArt::kModeless},
    {"CDlgGeomet", SeitenArt::kModeless},
    {"CDlgGeomet_V", SeitenArt::kModeless},
    {"CDlgZeta", SeitenArt::kModeless},
    {"CDlgVLuftLeitung", SeitenArt::kModeless},
    {"CDlgAbluftventil", SeitenArt::kModeless},
    {"CDlgUeberStroem", SeitenArt::kModeless},
    {"CDlgMuendung", SeitenArt::kModeless},
    {"CDlgSKopf", SeitenArt::kModeless},
    {"CDlgNLV", SeitenArt::kModeless},
    {"CDlgAbgasABL", SeitenArt::kModeless},
    {"CDlgWTauscher", SeitenArt::kModeless},
    {"CDlgSplittRohr", SeitenArt::kModeless},
    // Pages over the view.
    {"CDlgSauger", SeitenArt::kModeless},
    {"CDlgOberFlTemp", SeitenArt::kModeless},
    // Dialogs.
    {"CDlgSplittRohr", SeitenArt::kModal},
    {"CDlgZusammRohr", SeitenArt::kModal},
    {"CDlgOptiQuerschnitt", SeitenArt::kModal},
    {"CDlgDruckVerH", SeitenArt::kModal},
    {"CDlgLegende", SeitenArt::kModal},
    {"CDlgBemerk", SeitenArt::kModal},
    {"CDlgVoreinstellung", SeitenArt::kModal},
    {"CDlgFormularKonf", SeitenArt::kModal},
    {"CDlgOrte", SeitenArt::kModal},
    {"CDlgInnTHin", SeitenArt::kModal},
    {"DlgInfoMuendung", SeitenArt::kModal},
    {"CDlgRauhAus", SeitenArt::kModal},
    // The surface-temperature diagram drawn into a print page.
    {"CWndDiagOberFLTemo", SeitenArt::kModal},
};

constexpr bool IstSeitenKlasse(std::string_view name) {
    for (const SeitenKlasse& k : kSeitenKlassen)
        if (k.name == name) return true;
    return false;
}

// The name of a page class of kSeitenKlassen; any other name does not compile.
class SeitenName {
public:
    consteval SeitenName(const char* name) : m_name(name) {
        if (!IstSeitenKlasse(m_name)) throw "a page class missing in kSeitenKlassen";
    }
    constexpr std::string_view str() const noexcept { return m_name; }
    constexpr operator std::string_view() const noexcept { return m_name; }
    friend constexpr bool operator==(SeitenName a, std::string_view b) noexcept { return a.m_name == b; }
    friend std::ostream& operator<<(std::ostream& out, SeitenName name);

private:
    std::string_view m_name;
};

// A page the model asks for: its class, template and value owner, and the
// settings of its kind as one typed object (the kinds declare theirs beside
// the code that asks for them, e.g. ZetaSeite for the resistances page).
struct PageRequest {
    PageRequest(SeitenName page, int templateId = 0, CQMTBase* owner = nullptr)
        : pageClass(page), templateId(templateId), owner(owner) {}
    template <class T>
    PageRequest(SeitenName page, int templateId, CQMTBase* owner, T settings)
        : pageClass(page), templateId(templateId), owner(owner), m_settings(std::move(settings)) {}

    SeitenName pageClass;
    int templateId = 0;         // dialog template number
    CQMTBase* owner = nullptr;  // the value owner the page edits (often a working copy)
    std::string title;          // empty: the page's own title (a kind key for the pages of components)

    // The settings of the page's kind; null when the request carries others.
    template <class T>
    const T* Settings() const noexcept {
        return std::any_cast<T>(&m_settings);
    }
    template <class T>
    T* Settings() noexcept {
        return std::any_cast<T>(&m_settings);
    }
    template <class T>
    void SetSettings(T settings) {
        m_settings = std::move(settings);
    }

private:
    std::any m_settings;
};

// The settings of a page that needs nothing but the object it edits, typed.
template <class T>
struct SeiteVon {
    T* objekt = nullptr;
};

// A page made by the factory. Its owner (a component's page list) keeps it
// until the component takes the results back.
class IPage {
public:
    virtual ~IPage() = default;
    virtual const PageRequest& Request() const = 0;
    // A value the page hands back after editing (for example the entry kind
    // chosen on a resistance page); fallback when the page has none.
    virtual std::intptr_t Result(std::string_view name, std::intptr_t fallback = 0) const = 0;
};

using PageList = std::vector<std::unique_ptr<IPage>>;

// A page together with the working copy it edits: the copy lives exactly as
// long as the page, and is destroyed after it.
template <class T>
class PageWithCopy : public IPage {
public:
    PageWithCopy(std::unique_ptr<T> copy, std::unique_ptr<IPage> page)
        : m_copy(std::move(copy)), m_page(std::move(page)) {}
    const PageRequest& Request() const override { return m_page->Request(); }
    std::intptr_t Result(std::string_view name, std::intptr_t fallback) const override {
        return m_page->Result(name, fallback);
    }
    T& Copy() const noexcept { return *m_copy; }

private:
    std::unique_ptr<T> m_copy;  // declared first: destroyed after the page
    std::unique_ptr<IPage> m_page;
};

class IPageFactory {
public:
    virtual ~IPageFactory() = default;
    // A modeless page; null when none can be made.
    virtual std::unique_ptr<IPage> CreatePage(const PageRequest& request) = 0;
    // A modal dialog; returns its result (IDOK 1, IDCANCEL 2).
    virtual int RunModal(const PageRequest& request) = 0;
};

// The registered factory, or null when the program runs without pages.
IPageFactory* GetPageFactory();
// Registers a factory (not owned); null removes it.
void SetPageFactory(IPageFactory* factory);

// Creates a page through the registered factory; null without one.
std::unique_ptr<IPage> CreatePage(const PageRequest& request);
// Runs a modal dialog through the registered factory; IDCANCEL (2) without one.
int RunModalPage(const PageRequest& request);

}  // namespace kestrel
