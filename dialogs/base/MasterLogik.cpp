/*
 * Walks the user through a document's input masks as plain indices and leaves all widget work to
 * IMasterFenster. Select is the centre: it stores the pages of the object being left, opens the
 * new one through Open and shows the page. EndWithResult, NextPage, PreviousPage, NextComponent
 * and CheckPage work out a target position and reach Select through MoveTo. m_nCurrentItem,
 * m_nCurrentPage and m_nPages describe the open object and have to change together, since
 * positions are indices into m_Items and go stale when the items are replaced. m_bFillLock makes
 * Select ignore selection events while the tree is filled or pages are made or stored.
 */
#include "dialogs/base/MasterLogik.h"

#include <algorithm>

namespace kestrel::ui {

namespace {
// The view gets kCmdBerechnen when the walk runs out of items; the other two reopen a mask after
// storing has rebuilt the system.
constexpr unsigned kCmdBerechnen = 40005;    // "&Berechnung durchführen"
constexpr unsigned kCmdGrunddaten = 40001;   // "&Grunddaten..."
constexpr unsigned kCmdProjekt = 32783;      // "P&rojektdaten..."
}  // namespace

void CMasterLogik::Fill(std::vector<MaskEintrag> items) {
    // Pages go and m_nCurrentItem is reset before the new items arrive, so a later Select cannot
    // store old pages into an entry that now stands for another object.
    ResetPages();
    m_nCurrentItem = -1;
    m_bNoCheck = false;
    // While the tree control is refilled it may report selection changes of its own; under the
    // lock Select drops them.
    m_bFillLock = true;
    m_Items = std::move(items);
    m_Auswahl = {};
    ++m_nFillings;
    m_Fenster.TreeFilled();
    m_bFillLock = false;
}

void CMasterLogik::ResetPages() {
    m_Fenster.DestroyPages();
    m_nPages = 0;
    m_nCurrentPage = 0;
}

int CMasterLogik::FindObject(const void* objekt) const {
    // A null query must not match, because an entry without an object holds null as well.
    if (!objekt) return -1;
    for (std::size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].objekt == objekt) return static_cast<int>(i);
    return -1;
}

// Stays on its own level: from a child it gives the next child of the same parent, from a
// top-level item the next top-level item. With two children, {2,0} leads to {2,1}, and {2,1} to an
// invalid position, not to {3,-1}; callers make that step themselves.
MaskPos CMasterLogik::Next(MaskPos p) const {
    if (!p.Gueltig()) return {};
    if (p.IstKind()) {
        const auto& kinder = m_Items[static_cast<std::size_t>(p.top)].kinder;
        return p.kind + 1 < static_cast<int>(kinder.size()) ? MaskPos{p.top, p.kind + 1} : MaskPos{};
    }
    return p.top + 1 < static_cast<int>(m_Items.size()) ? MaskPos{p.top + 1, -1} : MaskPos{};
}

MaskPos CMasterLogik::Previous(MaskPos p) const {
    if (!p.Gueltig()) return {};
    if (p.IstKind()) return p.kind > 0 ? MaskPos{p.top, p.kind - 1} : MaskPos{};
    return p.top > 0 ? MaskPos{p.top - 1, -1} : MaskPos{};
}

MaskPos CMasterLogik::FirstChild(MaskPos p) const {
    if (!p.Gueltig() || p.IstKind() || m_Items[static_cast<std::size_t>(p.top)].kinder.empty()) return {};
    return {p.top, 0};
}

MaskPos CMasterLogik::LastChild(MaskPos p) const {
    if (!p.Gueltig() || p.IstKind() || m_Items[static_cast<std::size_t>(p.top)].kinder.empty()) return {};
    return {p.top, static_cast<int>(m_Items[static_cast<std::size_t>(p.top)].kinder.size()) - 1};
}

// Searches the open object's children by page index, which need not equal the child's place in the
// list.
MaskPos CMasterLogik::ChildWithData(int data) const {
    if (m_nCurrentItem < 0) return {};
    const auto& kinder = m_Items[static_cast<std::size_t>(m_nCurrentItem)].kinder;
    for (std::size_t i = 0; i < kinder.size(); ++i)
        if (kinder[i].seite == data) return {m_nCurrentItem, static_cast<int>(i)};
    return {};
}

void CMasterLogik::MoveTo(MaskPos pos, bool quiet) {
    // As a tree control does: moving to where the selection is changes nothing.
    if (pos == m_Auswahl) return;
    if (quiet) {
        m_Auswahl = pos;
        m_Fenster.TreeChanged();
        return;
    }
    Select(pos);
}

void CMasterLogik::Select(MaskPos pos) {
    // Also covers moves made by the walk itself, since MoveTo ends here unless it is quiet.
    if (m_bFillLock) return;
    if (pos.IstKind() && pos.top != m_nCurrentItem && pos.top < static_cast<int>(m_Items.size())) {
        // A page of another object: that object opens first.
        Select({pos.top, -1});
        // Opening the other object failed because storing the old one rebuilt the system; the
        // position no longer means anything.
        if (m_nCurrentItem != pos.top) return;
    }
    // Set before anything is stored, so that the check after StorePages can tell whether the
    // selection was changed meanwhile.
    m_Auswahl = pos;
    if (!pos.Gueltig() || pos.top >= static_cast<int>(m_Items.size())) {
        m_Fenster.TreeChanged();
        return;
    }
    if (pos.IstKind()) {
        // Another page of the open object.
        if (m_nPages > 0) {
            m_Fenster.StorePage(m_nCurrentPage);
            m_Fenster.HidePage(m_nCurrentPage);
        }
        // The page comes from the child's seite, not from its place among the children: a first
        // child with seite 3 shows page 3.
        m_nCurrentPage = m_Items[static_cast<std::size_t>(pos.top)].kinder[static_cast<std::size_t>(pos.kind)].seite;
        m_Fenster.TreeChanged();
        // The entry may name a page the object did not make; then the selection stands but no page
        // is shown or checked.
        if (m_nCurrentPage < 0 || m_nCurrentPage >= m_nPages) return;
        m_Fenster.ShowPage(m_nCurrentPage);
        if (!m_bNoCheck) m_Fenster.PostCheckPage();
        return;
    }
    m_bBackEnabled = pos.top > 0;
    if (m_nPages > 0) m_Fenster.HidePage(m_nCurrentPage);
    // Selecting the open object's own item again skips storing and opening and just returns to
    // page 0.
    if (pos.top != m_nCurrentItem) {
        if (m_nCurrentItem >= 0 && m_nPages > 0) {
            MaskEintrag& alt = m_Items[static_cast<std::size_t>(m_nCurrentItem)];
            alt.offen = false;
            m_Fenster.FocusWeiter();
            m_bFillLock = true;
            const bool kept = m_Fenster.StorePages(alt);
            m_bFillLock = false;
            // A Fill during storing resets the selection, which shows here as a difference from
            // pos. In that case alt refers to replaced items and must not be touched, so this test
            // comes before Mark.
            if (!kept || m_Auswahl != pos) {
                // Storing rebuilt the system (a new structure): the items are
                // stale, the tree is filled anew once this selection is over,
                // and the view opens the mask again.
                ResetPages();
                m_nCurrentItem = -1;
                m_Fenster.PostRebuild();
                // The result code remembers the direction: after Weiter the Grunddaten mask is
                // reopened, otherwise the Projekt mask.
                m_Fenster.PostToView(m_nResultCode == 1 ? kCmdGrunddaten : kCmdProjekt);
                return;
            }
            m_Fenster.Mark(alt, false);
        }
        Open(pos.top);
    }
    m_nCurrentPage = 0;
    m_Fenster.TreeChanged();
    if (m_nPages > 0) m_Fenster.ShowPage(0);
    if (!m_bNoCheck) m_Fenster.PostCheckPage();
}

void CMasterLogik::Open(int item) {
    ResetPages();
    m_nCurrentItem = item;
    MaskEintrag& e = m_Items[static_cast<std::size_t>(item)];
    e.offen = true;
    // Making pages may touch the tree; a selection event arriving now would start a second Select
    // inside this one.
    m_bFillLock = true;
    m_nPages = m_Fenster.CreatePages(e);
    m_bFillLock = false;
    m_Fenster.Mark(e, true);
    // Arms one search for faulty pages, used up by the first FirstPageWithErrors after opening.
    m_bCheckPending = true;
}

void CMasterLogik::EndWithResult(int result) {
    m_nResultCode = result;
    const MaskPos s = m_Auswahl;
    if (!s.Gueltig()) return;
    const MaskPos current{m_nCurrentItem, -1};
    if (result == 1) {
        // Forward order is first child, next sibling, next object. From the last child {2,1} the
        // first two give nothing, and Next of {2,-1} gives {3,-1}. When that fails too, the
        // calculation is started and the window hidden.
        MaskPos target = FirstChild(s);
        if (!target.Gueltig()) target = Next(s);
        if (!target.Gueltig()) target = Next(current);
        if (!target.Gueltig()) {
            m_Fenster.PostToView(kCmdBerechnen);
            m_Fenster.Hide();
            return;
        }
        MoveTo(target);
        return;
    }
    if (!s.IstKind()) {
        // Without a previous component the selection stays.
        const MaskPos previous = Previous(s);
        if (!previous.Gueltig()) return;
        MoveTo(previous);
        // Going back enters the previous object at its end. The last child is looked up after the
        // move, because opening hands the entry to CreatePages, which may change its children.
        if (const MaskPos last = LastChild(previous); last.Gueltig()) MoveTo(last);
        return;
    }
    // From a child the way back is the previous sibling, then the object's own item: {2,1} goes to
    // {2,0}, and {2,0} to {2,-1}.
    MaskPos target = FirstChild(s);
    if (!target.Gueltig()) target = Previous(s);
    if (!target.Gueltig()) target = current;
    MoveTo(target);
}

int CMasterLogik::NextPage(bool startOver) {
    if (m_nPages == 0) return 0;
    m_Fenster.HidePage(m_nCurrentPage);
    const int was = m_nCurrentPage;
    m_nCurrentPage = startOver ? 0 : m_nCurrentPage + 1;
    const MaskPos s = m_Auswahl;
    // Also true when a child is selected, as children have none of their own. The next page is
    // then the next sibling's seite, so children with pages 1 and 3 lead from 1 to 3. Without a
    // sibling m_nPages is set, which fails the range test below and moves on to the next object.
    const bool childless = s.IstKind() || (s.Gueltig() && m_Items[static_cast<std::size_t>(s.top)].kinder.empty());
    if (childless) {
        const MaskPos next = s.IstKind() ? Next(s) : MaskPos{};
        m_nCurrentPage = next.Gueltig() ? m_Items[static_cast<std::size_t>(next.top)].kinder[static_cast<std::size_t>(next.kind)].seite
                                        : m_nPages;
    }
    if (m_nCurrentPage >= 0 && m_nCurrentPage < m_nPages) {
        const MaskPos current{m_nCurrentItem, -1};
        // Quiet, because the page has been chosen and the old one hidden here; a full Select would
        // repeat that work and queue a check.
        MoveTo(s == current ? FirstChild(s) : Next(s), true);
        m_Fenster.ShowPage(m_nCurrentPage);
        m_Fenster.FocusPage(m_nCurrentPage, false);
        return 1;
    }
    m_Fenster.DisablePage(was);
    if (const MaskPos next = Next({m_nCurrentItem, -1}); next.Gueltig())
        MoveTo(next);
    else
        m_Fenster.PostToView(kCmdBerechnen);
    return 1;
}

int CMasterLogik::PreviousPage() {
    // Keeps the Select calls below from queuing a page check while the user goes back; it has to
    // be cleared again at the end.
    m_bNoCheck = true;
    if (m_nPages > 0) m_Fenster.HidePage(m_nCurrentPage);
    --m_nCurrentPage;
    const MaskPos current{m_nCurrentItem, -1};
    if (m_nCurrentPage < 0) {
        if (const MaskPos previous = Previous(current); previous.Gueltig()) {
            MoveTo(previous);
            if (const MaskPos last = LastChild(previous); last.Gueltig()) MoveTo(last);
        } else {
            // There is nothing before the first object, so the count returns to 0 and the page
            // hidden above is shown again.
            m_nCurrentPage = 0;
            if (m_nPages > 0) m_Fenster.ShowPage(0);
        }
    } else {
        const MaskPos s = m_Auswahl;
        const MaskPos previous = s.IstKind() ? Previous(s) : MaskPos{};
        MoveTo(previous.Gueltig() ? previous : current, true);
        if (!previous.Gueltig() && m_nCurrentItem >= 0) {
            m_Items[static_cast<std::size_t>(m_nCurrentItem)].offen = true;
            m_Fenster.TreeChanged();
        }
        m_Fenster.ShowPage(m_nCurrentPage);
    }
    if (m_nCurrentPage >= 0 && m_nCurrentPage < m_nPages) m_Fenster.FocusPage(m_nCurrentPage, true);
    m_bNoCheck = false;
    return 1;
}

int CMasterLogik::NextComponent() {
    const MaskPos s = m_Auswahl;
    if (!s.Gueltig()) return 0;
    // Starts from the top-level item even when a child is selected, so the remaining pages of this
    // object are skipped.
    const MaskPos target = Next({s.top, -1});
    if (m_nCurrentItem >= 0) {
        m_Items[static_cast<std::size_t>(m_nCurrentItem)].offen = false;
        m_Fenster.TreeChanged();
    }
    m_nResultCode = 1;
    if (target.Gueltig()) {
        MoveTo(target);
    } else {
        m_Fenster.PostToView(kCmdBerechnen);
        m_Fenster.Hide();
    }
    return 1;
}

int CMasterLogik::CheckPage() {
    if (m_Auswahl.Gueltig() && !m_Auswahl.IstKind() && m_Auswahl.top == m_nCurrentItem) {
        const int first = FirstPageWithErrors();
        // Page 0 is already on screen, so just a later faulty page needs a move. That move makes
        // Select queue another check, which finds a child selected and goes on to the single-page
        // check below.
        if (first > 0)
            if (const MaskPos child = ChildWithData(first); child.Gueltig()) {
                MoveTo(child);
                return 1;
            }
    }
    if (m_nCurrentPage < 0 || m_nCurrentPage >= m_nPages) return 0;
    if (m_Fenster.CheckAndShowErrors(m_nCurrentPage) == 1)
        m_Fenster.FocusPage(m_nCurrentPage, false);
    else
        m_Fenster.CheckPageAndFocus(m_nCurrentPage);
    return 1;
}

int CMasterLogik::FirstPageWithErrors() {
    if (!m_bCheckPending) return -1;
    // Cleared before the search, so the search runs once per opened object.
    m_bCheckPending = false;
    for (int i = 0; i < m_nPages; ++i)
        if (m_Fenster.CheckAndShowErrors(i) == 0) return i;
    return -1;
}

int CMasterLogik::SelectSubItem(int data) {
    if (m_nCurrentItem < 0) return 0;
    // Page 0 belongs to the object's own item and has no child, so 0 is taken as the first further
    // page.
    if (data == 0) data = 1;
    MaskEintrag& item = m_Items[static_cast<std::size_t>(m_nCurrentItem)];
    if (ChildWithData(data).Gueltig()) {
        item.offen = true;
        m_Fenster.TreeChanged();
        return 0;
    }
    // The child does not exist yet: the current page adds its entries, and the tree is refilled
    // because items, not just states, have changed.
    if (m_nCurrentPage >= 0 && m_nCurrentPage < m_nPages) m_Fenster.AddTreeEntries(m_nCurrentPage, item);
    item.offen = true;
    m_Fenster.TreeFilled();
    return 1;
}

int CMasterLogik::DeleteSubItem(int data) {
    const MaskPos child = ChildWithData(data);
    if (child.Gueltig()) {
        auto& kinder = m_Items[static_cast<std::size_t>(child.top)].kinder;
        // Later children move up by one, so the selection index is corrected below: with child 2
        // selected, deleting child 0 leaves the selection at 1.
        kinder.erase(kinder.begin() + child.kind);
        // The selection keeps its item: on the deleted one it goes to the object's item.
        if (m_Auswahl.top == child.top && m_Auswahl.kind == child.kind)
            m_Auswahl.kind = -1;
        else if (m_Auswahl.top == child.top && m_Auswahl.kind > child.kind)
            --m_Auswahl.kind;
        m_Fenster.TreeFilled();
    }
    return 1;
}

void CMasterLogik::CollapseCurrent() {
    if (m_nCurrentItem < 0) return;
    m_Items[static_cast<std::size_t>(m_nCurrentItem)].offen = false;
    m_Fenster.TreeChanged();
}

void CMasterLogik::CloseAll() {
    if (m_nCurrentItem >= 0) m_Items[static_cast<std::size_t>(m_nCurrentItem)].offen = false;
    ResetPages();
    m_nCurrentItem = -1;
    m_Auswahl = {};
    m_Fenster.TreeChanged();
}

CMasterLogik::Gespeichert CMasterLogik::StoreAndClose() {
    if (m_nCurrentItem < 0 || m_nPages == 0) return Gespeichert::kNichts;
    m_Fenster.FocusWeiter();
    // Storing runs under the lock as in Select; the pages must still exist then, so CloseAll
    // follows and drops them whatever the outcome.
    m_bFillLock = true;
    const bool kept = m_Fenster.StorePages(m_Items[static_cast<std::size_t>(m_nCurrentItem)]);
    m_bFillLock = false;
    CloseAll();
    return kept ? Gespeichert::kSeiten : Gespeichert::kNeuesSystem;
}

}  // namespace kestrel::ui
