#pragma once
// The application's handler of the DDE topic "BERECHNUNGEN": a request gets
// the tag description of the active project, a poke is accepted and
// dropped, "Beep!" rings. "AKTIVATE" and "HOLEDATEN" are the offer program's
// commands: this program does nothing with them and refuses them, so that a
// second running copy does not keep the menu's offer program from starting.

#include "platform/ipc/Dde.h"

#include <functional>
#include <string>

namespace kestrel {

inline constexpr std::string_view kLeereTagBeschreibung = "<ABGASANLAGE FORMAT=0></ABGASANLAGE>";

class CKestrelDDE : public ipc::CDDEData {
public:
    void OnData(std::string& text, int flag) override;
    bool OnExecute(const std::string& command) override;

    // The tag description of the active document; nothing while no document is active.
    std::function<std::optional<std::string>()> m_fnTagBeschreibung;

protected:
    void OnBeep() override;
};

}  // namespace kestrel
