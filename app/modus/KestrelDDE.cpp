/*
 * Answers DDE requests with the text its callback supplies, or with the empty tag description when
 * there is no callback or it returns nothing.
 */
#include "app/modus/KestrelDDE.h"

#include "foundation/app/Prompter.h"

namespace kestrel {

void CKestrelDDE::OnData(std::string& text, int flag) {
    // With a non-zero flag the caller's text stays unchanged.
    if (flag != 0) return;
    std::optional<std::string> description;
    if (m_fnTagBeschreibung) description = m_fnTagBeschreibung();
    text = description ? std::move(*description) : std::string(kLeereTagBeschreibung);
}

bool CKestrelDDE::OnExecute(const std::string& command) {
    if (command == "AKTIVATE" || command == "HOLEDATEN") return false;
    return CDDEData::OnExecute(command);
}

void CKestrelDDE::OnBeep() { MessageBeep(); }

}  // namespace kestrel
