#pragma once
// The measures proposed when a proof fails ("Maßnahmenkatalog").
//
// After every calculation the document's result information makes a new
// measures object of its occupancy kind and lets it analyse the document:
// each measure is -1 (not applicable), 0 (applicable) or 1 (chosen in the
// dialog). Applying carries out every chosen measure on the document's
// system; "Querschnitt optimieren" and "Rauchsauger" are carried out by the
// view and the drivers. Measures are never stored.

#include "platform/archive/Object.h"

#include <array>
#include <vector>

namespace kestrel {

class CErgebnis;
class CErgebnis_MF;
class CKestrelDoc;
class CSchorn;
class CVerb;

class COpti : public archive::CObject {
public:
    static constexpr int kNichtAnwendbar = -1;
    static constexpr int kAnwendbar = 0;
    static constexpr int kGewaehlt = 1;

    ~COpti() override = default;

    // Reset, keep the document, judge every measure.
    virtual void Analyse(CKestrelDoc& doc) = 0;
    // Carries out every chosen measure on the kept document.
    virtual void Apply() = 0;
    virtual void Reset() = 0;
    // The measure that asks the drivers for a fan.
    virtual bool IsSaugerGewaehlt() const = 0;
    // The view optimises instead of calculating.
    virtual bool IsQuerschnittGewaehlt() const = 0;

    // Rehabilitation with a liner: the chimney goes into a shaft, the liner
    // takes the size of the first heat generator's outlet (multiple
    // occupancy: the size estimate for the summed mass flows) and steps down
    // until the ring gap is positive.
    void Sanierung();

    CKestrelDoc* GetDocument() const noexcept { return m_pDoc; }
    void SetDocument(CKestrelDoc* doc) noexcept { m_pDoc = doc; }

protected:
    COpti() = default;
    COpti(const COpti&) = default;
    COpti& operator=(const COpti&) = default;

    // A lowered measure never rises again: -1 becomes 0.
    static void Anwendbar(int& measure) {
        if (measure == kNichtAnwendbar) measure = kAnwendbar;
    }
    // Measure "Andere Bauart Schornstein / Isolierung Einsatzrohr".
    bool BauartAnwendbar() const;
    // The structure code is one of a liner in a shaft.
    bool IstSchacht() const;
    // The head gets the insulation in the open and the cold area, as layers.
    void DaemmeKopf();
    // Every chimney section but the top piece is insulated.
    void DaemmeSchornstein();
    // The chimney section the builders marked as the top piece, or null.
    CSchorn* Aufsatz() const;

    CKestrelDoc* m_pDoc = nullptr;
};

// Single occupancy: twelve measures.
class COpti_E : public COpti {
public:
    enum Massnahme : int {
        kQuerschnitt = 0,       // "Querschnitt optimieren"
        kEintritt,              // "Gestaltung Eintritt"
        kSanierungDruck,        // "Sanierung durchführen"
        kZuluft,                // "Zuluft"
        kSauger,                // "Rauchsauger"
        kFeucht,                // "Feuchte Betriebsweise"
        kDaemmungVerb,          // "Isolierung Verbindungsstück"
        kDaemmungKalt,          // "Isolierung Kaltbereich und Freien"
        kBauart,                // "Andere Bauart Schornstein / Isolierung Einsatzrohr"
        kNebenluft,             // "Einbau Nebenluftvorrichtung"
        kKondensation,          // "Berücksichtigung der Kondensationswärme"
        kSanierungTemperatur,   // "Sanierung durchführen"
        kAnzahl
    };

    COpti_E() { Reset(); }
    void Analyse(CKestrelDoc& doc) override;
    void Apply() override;
    void Reset() override { m_nWert.fill(kNichtAnwendbar); }
    bool IsSaugerGewaehlt() const override { return m_nWert[kSauger] == kGewaehlt; }
    bool IsQuerschnittGewaehlt() const override { return m_nWert[kQuerschnitt] == kGewaehlt; }

    void CheckDruck(const CErgebnis& record);
    void CheckTemperatur(const CErgebnis& record);
    void ApplyDruck();
    void ApplyTemperatur();

    void CopyFrom(const COpti_E& other);
    bool IsEqual(const COpti_E& other) const { return m_nWert == other.m_nWert; }
    bool Compare(const COpti_E& other) const { return !IsEqual(other); }

    int& Wert(Massnahme m) { return m_nWert[static_cast<std::size_t>(m)]; }
    int Wert(Massnahme m) const { return m_nWert[static_cast<std::size_t>(m)]; }

    std::array<int, kAnzahl> m_nWert{};

private:
    void gestalteEintritt();
};

// A measure per heat generator: rows are occupancies, columns positions.
class COptiMatrix {
public:
    void Resize(int rows, int columns);
    void Assign(const COptiMatrix& other) { *this = other; }
    void Fill(int value) { std::fill(m_nZellen.begin(), m_nZellen.end(), value); }
    int GetRows() const noexcept { return m_nRows; }
    int GetColumns() const noexcept { return m_nColumns; }
    // A cell outside the matrix reads -1 and takes nothing.
    int Get(int row, int column) const;
    int& At(int row, int column);
    bool operator==(const COptiMatrix& other) const = default;

private:
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<int> m_nZellen;
    int m_nAussen = kNichtAnwendbar;
    static constexpr int kNichtAnwendbar = -1;
};

// Multiple occupancy: thirteen system-wide measures and four per heat generator.
class COpti_M : public COpti {
public:
    enum Massnahme : int {
        kQuerschnittDruck = 0,  // 1 "Querschnitt optimieren"
        kSanierungDruck,        // 2 "Sanierung durchführen"
        kBauartDruck,           // 3 "Andere Bauart Schornstein / Isolierung Einsatzrohr"
        kAufsatz,               // 4 "Aufsatz"
        kSaugerDruck,           // 5 "Rauchsauger"
        kFeucht,                // 10 "Feuchte Betriebsweise"
        kDaemmungVerb,          // 11 "Isolierung Verbindungsstück"
        kDaemmungKalt,          // 12 "Isolierung Kaltbereich und Freien"
        kBauartTemperatur,      // 13
        kSanierungTemperatur,   // 14
        kQuerschnittW,          // 15 "Querschnitt optimieren"
        kSanierungW,            // 16
        kSaugerW,               // 17 "Rauchsauger"
        kAnzahl
    };
    enum Matrix : int {
        kAbgasklappe = 0,       // 6 "Abgasklappe"
        kMatrixDaemmung,        // 7 "Isolierung Verbindungsstück"
        kMatrixQuerschnitt,     // 8 "Querschnittsanpassung Verbindungsstück"
        kMatrixHoehe,           // 9 "wirksame Höhe Verbindungsstück"
        kMatrizen
    };

    // The matrices take the process-wide occupancy count and positions.
    COpti_M();
    void Analyse(CKestrelDoc& doc) override;
    void Apply() override;
    void Reset() override;
    bool IsSaugerGewaehlt() const override {
        return Wert(kSaugerDruck) == kGewaehlt || Wert(kSaugerW) == kGewaehlt;
    }
    bool IsQuerschnittGewaehlt() const override {
        return Wert(kQuerschnittDruck) == kGewaehlt || Wert(kQuerschnittW) == kGewaehlt;
    }

    void CheckDruck(const CErgebnis_MF& result);
    void CheckTemperatur(const CErgebnis_MF& result);
    void CheckGeschwindigkeit(const CErgebnis_MF& result);
    void ApplyDruck();
    void ApplyTemperatur();
    void ApplyGeschwindigkeit();

    void CopyFrom(const COpti_M& other);
    bool IsEqual(const COpti_M& other) const { return m_nWert == other.m_nWert && m_Matrix == other.m_Matrix; }
    bool Compare(const COpti_M& other) const { return !IsEqual(other); }

    int& Wert(Massnahme m) { return m_nWert[static_cast<std::size_t>(m)]; }
    int Wert(Massnahme m) const { return m_nWert[static_cast<std::size_t>(m)]; }
    COptiMatrix& Zellen(Matrix m) { return m_Matrix[static_cast<std::size_t>(m)]; }
    const COptiMatrix& Zellen(Matrix m) const { return m_Matrix[static_cast<std::size_t>(m)]; }

    std::array<int, kAnzahl> m_nWert{};
    std::array<COptiMatrix, kMatrizen> m_Matrix;

private:
    // The connecting pieces whose upstream neighbour is the heat generator
    // numbered (occupancy + 1, position + 1).
    std::vector<CVerb*> verbindungen(int occupancy, int position) const;
};

}  // namespace kestrel
