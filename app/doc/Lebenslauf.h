#pragma once
// What the document's open, save, close and start paths need besides the
// document: the refusal of a newer file, the load-error message switch, the
// file-chooser seam, the start modes of a new document and the outside
// data-access library that the save of the data-access mode hands over to.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel {

// A project file of a newer program version than this one: not read.
class NeuereDateiversion : public std::runtime_error {
public:
    explicit NeuereDateiversion(int version)
        : std::runtime_error("newer file version " + std::to_string(version)), m_nVersion(version) {}
    int Version() const noexcept { return m_nVersion; }

private:
    int m_nVersion;
};

// Application-wide, initially set: the first failed load shows the program's
// own message, a later one the general report, until a load succeeds.
bool LadeMeldungAktiv();
void SetLadeMeldung(bool on);

// The framework's recent-file list ("Recent File List", "File1" to
// "File16" of the profile), newest first.
inline constexpr int kZuletztAnzahl = 16;
std::vector<std::string> ZuletztGeoeffnet();
// The path becomes the newest entry (an older entry of it goes).
void MerkeZuletztGeoeffnet(const std::string& path);

// The file dialogs. filterName and extension are the document template's
// (strings 1335/1332, 1336/1333, 1337/1334).
struct DateiWahlAnfrage {
    bool speichern = false;
    std::string filterName;
    std::string extension;
    std::filesystem::path vorschlag;  // the document's current path, if any
};

class IDateiWahl {
public:
    virtual ~IDateiWahl() = default;
    // The chosen path, or none when the user cancelled.
    virtual std::optional<std::filesystem::path> Waehle(const DateiWahlAnfrage& anfrage) = 0;
};

// A chooser for tests and automatic runs: answers from a script (cancel when
// it is used up) and records every request.
class SkriptDateiWahl : public IDateiWahl {
public:
    void Antwort(std::optional<std::filesystem::path> path) { m_script.push_back(std::move(path)); }
    std::optional<std::filesystem::path> Waehle(const DateiWahlAnfrage& anfrage) override;
    const std::vector<DateiWahlAnfrage>& Anfragen() const noexcept { return m_anfragen; }

private:
    std::deque<std::optional<std::filesystem::path>> m_script;
    std::vector<DateiWahlAnfrage> m_anfragen;
};

// The registered chooser, or a headless one that always cancels.
IDateiWahl& GetDateiWahl();
void SetDateiWahl(IDateiWahl* chooser);

// The outside data-access library ("WriteBerechnung"); true when the
// calculation was handed over.
class IDatenzugriff {
public:
    virtual ~IDatenzugriff() = default;
    virtual bool WriteBerechnung(int anlageId, int* modus, int* berechnungsId, std::span<const std::uint8_t> daten,
                                 const std::string& text1, const std::string& text2, int flag1, int flag2) = 0;
};

// The start modes a new document and the save commands look at (the
// command line sets them).
struct StartModi {
    bool datenzugriff = false;       // the data-access mode: saves go to the library
    int anlageId = 0;
    int berechnungsId = 0;
    int modusWert = 0;               // written by the library, if at all
    IDatenzugriff* bibliothek = nullptr;  // null: the library is not available
    std::filesystem::path berechnungDatei;  // BERECHNUNG: the transfer file; empty: none
    bool druckauftrag = false;       // the print job: a loaded file is printed as it stands
};
StartModi& GetStartModi();

}  // namespace kestrel
