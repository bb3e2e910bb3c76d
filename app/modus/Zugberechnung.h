#pragma once
// The product-range viewer's start from the heat-generator page ("Zugberechnung
// nach...", template 433): its start code, its exchange file "kestrel.tbq" in
// the program folder and the blocking run of "telbix5". The dialog's buttons
// only choose the mode; this is what they do.
//
// Start code: the two digits of the page, the mode digit, then an eight-digit
// time stamp (last digit of the year, day of the year 0-365, hour, minute)
// taken when the code is first made. A code once made keeps its digits and
// its time stamp; only the mode digit changes.

#include <ctime>
#include <functional>
#include <string>

namespace kestrel {

class CDlgZunek {
public:
    // Modes 1-5: "WKO Fachregeln", "WKO Berechnung", "GKO Fachregeln", "GKO Berechnung", "WKO Quick".
    void BuildCode(int mode);
    // Starts the viewer with the code and waits for it; m_nResult 1 when it ran, 2 when it did not start.
    void StartViewer();
    // Mode 1 with the exchange file written before and read back after the viewer.
    void OnWkoFachregeln();
    void OnWkoBerechnung() { Run(2); }
    void OnGkoFachregeln() { Run(3); }
    void OnGkoBerechnung() { Run(4); }
    void OnWkoQuick() { Run(5); }

    int m_nRadio = -1;
    int m_nResult = 1;
    std::string m_strCode;
    std::string m_strExchange;
    int m_nDigit1 = 0;
    int m_nDigit2 = 0;
    int m_nMode = 1;

    // The local time of a new time stamp (tests fix it).
    std::function<std::tm()> m_fnJetzt;

private:
    void Run(int mode) {
        BuildCode(mode);
        StartViewer();
    }
};

}  // namespace kestrel
