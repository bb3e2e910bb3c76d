#pragma once
// The sketch of the document: the node factory the builders call, the
// owner of the graph, and the three ways to draw it (window, print,
// metafile for the report variable).

#include "app/doc/Skizze.h"
#include "ui/sketch/Navigate.h"

#include <QPainter>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>

namespace kestrel {

class CKestrelDoc;

class CSkizze : public INavFabrik {
public:
    CSkizze() = default;
    ~CSkizze() override;
    CSkizze(const CSkizze&) = delete;
    CSkizze& operator=(const CSkizze&) = delete;

    // Becomes the document's node factory and takes over the chain the
    // document recorded so far; the destructor hands it back.
    void Anmelden(CKestrelDoc& doc);
    void Abmelden();

    // --- INavFabrik ------------------------------------------------------------------
    void Loeschen() override { m_pRoot.reset(); }
    void AppendNode(const NavKnoten& node) override;
    void AppendNode(std::unique_ptr<CNavigate> node) { CNavigate::AppendNode(m_pRoot, std::move(node)); }

    CNavigate* Root() const noexcept { return m_pRoot.get(); }

    // --- Drawing ----------------------------------------------------------------------
    // Into a window's client area; mainView: the main view (no caption).
    // Draws nothing without a document or a chimney section.
    void DrawSketch(QPainter& painter, QSize client, int mode, bool mainView);
    void DrawSketch(QPainter& painter, QSize client, int mode, bool mainView, const SkizzenDaten& daten);
    // For the print into the rectangle of the page (device units, top above bottom).
    void PrintSketch(QPainter& painter, QRect target, int mode);
    void PrintSketch(QPainter& painter, QRect target, int mode, const SkizzenDaten& daten);
    // The metafile of the report variable, recorded in memory and kept by
    // the root; null without a chimney section.
    const QPicture* DrawTestMetafile(QRect target);
    const QPicture* DrawTestMetafile(QRect target, const SkizzenDaten& daten);

    // The occupancy plan into a window (see CNavigate::DrawSketchMF); nothing
    // without a document in multiple occupancy.
    void DrawSketchMF(QPainter& painter, QSize client, const void* window, int xShift);
    void DrawSketchMF(QPainter& painter, QSize client, const void* window, int xShift, const BelegungsDaten& daten);
    // The plan of the proof print into the rectangle.
    void PrintSketchMF(QPainter& painter, QRect target);
    // The document's occupancy mode and number of occupancies (0 without a document).
    int BelegungsModus() const;
    int Belegungen() const;

    // The figures of the last drawing (the value balloon reads its mode).
    const CSkizzenKontext& Letzte() const noexcept { return m_Letzte; }
    int m_nWithResults = 0;  // set by the view
    int m_nDrawMode = 0;     // mode of the last screen drawing

private:
    // Counts, corrections and layout figures; false without a chimney section.
    bool Vorbereiten(CSkizzenKontext& k, const SkizzenDaten& daten, bool print);
    CKestrelDoc* Dokument() const;

    std::unique_ptr<CNavigate> m_pRoot;
    CKestrelDoc* m_pDoc = nullptr;
    CSkizzenKontext m_Letzte;
};

}  // namespace kestrel
