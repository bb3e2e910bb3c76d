#pragma once
// Where the main window's print commands and the print pages of the page
// seam arrive: print, preview, the two printers, PDF, e-mail, the form and
// printer dialogs, the pressure conditions and the legend.

#include "foundation/app/PageFactory.h"

#include <optional>
#include <string>

class QWidget;

namespace kestrel {

class CKestrelDoc;

namespace DruckBefehl {
inline constexpr unsigned kDrucken = 40009, kVorschau = 40010, kFormular = 40011, kDrucker1 = 40039,
                          kDrucker2 = 40040, kStandard = 40041, kDruckerDef = 41036, kPdf = 41541, kMail = 57612;
}

// False when the command is not a print command.
bool OnDruckBefehl(unsigned command, CKestrelDoc& doc, QWidget* parent);
// The shell's print: on the named printer, or the default one; an
// uncalculated document is calculated first.
bool DruckeDokument(CKestrelDoc& doc, const std::string& printer, QWidget* parent);
// The shell's print without a window (/p, /pt): the named printer, else the
// default one; where the system has no printer at all, the proof goes into
// a PDF file beside the project. Empty when it was printed (ziel says where),
// else the German reason.
std::string DruckeOhneFenster(CKestrelDoc& doc, const std::string& printer, const std::string& projekt,
                              std::string& ziel);
// The print job of the command line: the proof into the file, in the format
// given, else by the file's extension (PDF when it has none); false when no file came.
bool DruckeInDatei(CKestrelDoc& doc, const std::string& datei, const std::string& format);
// A page of the print subsystem: its result; nothing when the request is not one.
std::optional<int> RunDruckSeite(const PageRequest& request, QWidget* parent);

}  // namespace kestrel
