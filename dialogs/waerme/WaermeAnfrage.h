#pragma once
// The request to the heat-generator database's supplier for a heat generator
// it lacks: subject and body from the values of the page's copy and the
// user's data, nothing else; sending it is the page's.
#include <string>
#include <string_view>

namespace kestrel {

class CWaerme;
struct AnwenderDaten;

struct WaermeAnfrage {
    std::string betreff;
    std::string text;
};

// Who asks and with what: the user, the program file's name without
// extension, the program version, the version of the heat-generator table.
struct AnfrageAbsender {
    const AnwenderDaten& anwender;
    std::string_view programm;
    std::string_view version;
    int datenbankVersion = 0;
};

// The values as the copy holds them ("label : value unit" a line); "Art"
// only in multiple occupancy.
WaermeAnfrage MailAnfrage(const CWaerme& waerme, const AnfrageAbsender& absender, bool mehrfach);

}  // namespace kestrel
