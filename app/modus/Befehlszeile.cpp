/*
 * Turns the program's command line into a start request along two separate paths. CCmdLineInfo
 * takes the words one by one and collects the shell command, the file name and the printer words.
 * ParseCommandLineText takes one joined text, as JoinCommandLine builds it, and writes the tags it
 * finds into CStartAuftrag. Both paths only record what was asked for; no job is started here.
 */
#include "app/modus/Befehlszeile.h"

#include "foundation/xml/XmlTag.h"
#include "platform/text/Cp1252.h"

namespace kestrel {
namespace {

// Integer attributes read as "0x%x", else "%d"; an absent one leaves the member.
void ReadInt(const CXmlTag& tag, std::string_view name, int& target) {
    if (tag.GetAttribute(name)) target = tag.GetAttributeInt(name, target);
}
void ReadText(const CXmlTag& tag, std::string_view name, std::string& target) {
    if (auto value = tag.GetAttribute(name)) target = std::move(*value);
}

// Compares with capitals only, so the caller passes the word upper-cased and without its leading
// character.
bool IsSwitchName(std::string_view upper) {
    return upper == "P" || upper == "PT" || upper == "DDE" || upper == "AUTOMATION" || upper == "EMBEDDING" ||
           upper == "CDSTART";
}

}  // namespace

// The open command is decided after the branches, so a switch may come last: "Haus.qv1 /CDSTART"
// still ends as FileOpen. After "/p Haus.qv1" the command is already FilePrint and stays so.
void CCmdLineInfo::ParseParam(std::string_view param, bool isFlag, bool isLast) {
    const std::string upper = text::ToUpper(param);
    if (isFlag && upper == "CDSTART") {
        m_nCdStart = 0;
    } else if (isFlag) {
        ParseParamFlag(upper);
    } else {
        ParseParamNotFlag(param);
    }
    // A file name without a command is opened.
    if (isLast && m_nShellCommand == ShellCommand::FileNew && !m_strFileName.empty())
        m_nShellCommand = ShellCommand::FileOpen;
}

void CCmdLineInfo::ParseParamFlag(std::string_view upper) {
    if (upper == "PT") {
        m_nShellCommand = ShellCommand::FilePrintTo;
        m_nPrintToWords = 3;
    } else if (upper == "P") {
        m_nShellCommand = ShellCommand::FilePrint;
    }
    // "/dde", "/automation", "/embedding" and unknown switches change nothing here.
}

// The first plain word is the file name, even after "/pt". The countdown 3, 2, 1 then selects
// index 0, 1, 2: printer, driver, port. Further plain words are dropped.
void CCmdLineInfo::ParseParamNotFlag(std::string_view param) {
    if (m_strFileName.empty()) {
        m_strFileName = std::string(param);
    } else if (m_nShellCommand == ShellCommand::FilePrintTo && m_nPrintToWords > 0) {
        std::string* target[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        *target[3 - m_nPrintToWords] = std::string(param);
        --m_nPrintToWords;
    }
}

void CCmdLineInfo::ParseWords(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view w = words[i];
        const bool last = i + 1 == words.size();
        bool flag = false;
        // A lone "-" is too short for a switch and passes as a file name. "/home/u/Haus.qv1" names
        // no switch and also stays whole, while "-x" counts as a switch and then changes nothing.
        if (w.size() > 1 && w[0] == '-') {
            flag = true;
        } else if (w.size() > 1 && w[0] == '/' && IsSwitchName(text::ToUpper(w.substr(1)))) {
            flag = true;
        }
        ParseParam(flag ? w.substr(1) : w, flag, last);
    }
}

std::string JoinCommandLine(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text.push_back(' ');
        text += w;
    }
    return text;
}

std::string_view DropOpeningCharacter(std::string_view text) {
    if (!text.empty() && text.front() != '<') text.remove_prefix(1);
    return text;
}

void ParseCommandLineText(std::string_view text, CStartAuftrag& a) {
    a.m_strBefehlszeile = std::string(text);
    // Tested on the untouched text, so a quote before AUTO prevents the match.
    if (text.starts_with("AUTO")) {
        a.m_bAutoMode = true;
        return;
    }
    if (ScanCommandTags(DropOpeningCharacter(text), a)) a.m_bAutoMode = true;
}

bool ScanCommandTags(std::string_view text, CStartAuftrag& a) {
    bool recognised = false;
    CXmlTag tag;
    std::size_t pos = 0;
    // Start tags ahead of the first end tag add up in one request: PRINT followed by HARKEMO sets
    // both job marks, and the later tag decides the window display. KESTREL and unknown tags do
    // not count as recognised.
    while (tag.FindNext(text, pos)) {
        if (tag.IsEndTag()) break;
        const std::string name = tag.GetName();
        if (name == "KESTREL") {
            continue;  // FORMAT and ERZEUGER are read and dropped
        } else if (name == "PRINT") {
            ReadText(tag, "PROJEKT", a.m_strProjekt);
            ReadText(tag, "DATEI", a.m_strDatei);
            ReadText(tag, "FORMAT", a.m_strFormat);
            a.m_bPrintJob = true;
            a.m_nAnzeige = FensterAnzeige::Verborgen;
        } else if (name == "BERECHNUNG") {
            ReadText(tag, "DATEI", a.m_strDatei);
            a.m_bBerechnungJob = true;
        } else if (name == "VOSTRANE") {
            if (auto pfad = tag.GetAttribute("DATENPFAD")) {
                a.m_strDatenPfad = std::move(*pfad);
                // The stored path ends in a separator: "C:\data" becomes "C:\data\", "/data/"
                // stays as it is, and an empty value becomes a single backslash. Without the
                // attribute the member is not touched.
                if (a.m_strDatenPfad.empty() || (a.m_strDatenPfad.back() != '\\' && a.m_strDatenPfad.back() != '/'))
                    a.m_strDatenPfad.push_back('\\');
            }
            ReadInt(tag, "ABGASANLAGENID", a.m_nAbgasanlagenId);
            ReadInt(tag, "BERECHNUNGID", a.m_nBerechnungId);
            a.m_bVostraneJob = true;
        } else if (name == "PELVANET") {
            ReadText(tag, "PROJEKTID", a.m_strProjekt);
            a.m_bPelvanetJob = true;
            a.m_nAnzeige = FensterAnzeige::Sichtbar;
        } else if (name == "HARKEMO") {
            ReadText(tag, "IN", a.m_strIn);
            ReadText(tag, "OUT", a.m_strOut);
            ReadInt(tag, "DEBUG", a.m_nDebug);
            a.m_nHarkemoJob = 1;
            // Needs DEBUG to have been read first: a value other than 0 shows the window, 0 or no
            // attribute hides it.
            a.m_nAnzeige = a.m_nDebug != 0 ? FensterAnzeige::Sichtbar : FensterAnzeige::Verborgen;
            a.m_bProgrammordnerAlsArbeitsordner = true;
        } else {
            continue;
        }
        recognised = true;
    }
    return recognised;
}

}  // namespace kestrel
