#pragma once
// The result pane of a project window: the page template with the chimney
// head's current result fragment in its frame. It has no input of its own;
// the document's update notification (OnUpdate) marks it stale and the next
// paint puts the current fragment in.
//
// The template is the file "ERGEBNIS536.HTM" of the program folder. Qt's
// rich-text engine reports no element tree to cut, so the template is split
// once at its frame element and every paint rebuilds the page from the two
// halves and the fragment: the frame holds exactly the current fragment.

#include <QTextBrowser>

#include <filesystem>
#include <string>

namespace kestrel {

class CKestrelDoc;

class CFunkView : public QTextBrowser {
public:
    static constexpr const char* kVorlage = "ERGEBNIS536.HTM";
    static constexpr const char* kRahmen = "<div style=\"margin:3px;\">";

    explicit CFunkView(CKestrelDoc& document, QWidget* parent = nullptr);

    CKestrelDoc& GetDocument() const noexcept { return m_Dokument; }
    // Loads the template (the program folder's when the path is empty) and
    // shows the current fragment. A missing template leaves an empty page.
    void OnInitialUpdate(const std::filesystem::path& vorlage = {});
    // Whatever changed: the next paint takes the current fragment.
    void OnUpdate();
    // Puts the head's current fragment into the frame (what a paint does).
    void OnPaint();
    // The pane whose turn it is after this one (the sketch view); a mouse move
    // over the focused result pane hands the focus to it.
    void SetNachbar(QWidget* sketch) noexcept { m_pNachbar = sketch; }

    // The page as last set: template halves around the fragment.
    const std::string& GetSeite() const noexcept { return m_strSeite; }
    // What the frame holds.
    const std::string& GetFragment() const noexcept { return m_strFragment; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CKestrelDoc& m_Dokument;
    QWidget* m_pNachbar = nullptr;
    std::string m_strVor;   // the template up to and with the frame's start tag
    std::string m_strNach;  // from the frame's end tag on
    std::string m_strSeite;
    std::string m_strFragment;
    bool m_bVeraltet = true;
    bool m_bVorlage = false;
};

}  // namespace kestrel
