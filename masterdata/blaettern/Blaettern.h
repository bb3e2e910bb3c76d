#pragma once
// Browsing a master table record by record, as the address and location
// dialogs do it, in the order of its selected tag: at the first record the
// message 188 "Erster Datensatz gelesen.", past the last one 189 "Letzter
// Datensatz gelesen.", and the record shown before stays current. No widget here.

#include <cstdint>

namespace kestrel {

class CTableObject;

// Each answers whether a record is current to be shown.
bool VorherigerSatz(CTableObject& table);
bool NaechsterSatz(CTableObject& table);

// The browsing half of a maintenance dialog's controller: the derived class
// shows the current record.
class CSatzBlaettern {
public:
    // Without a table (or with one not open) every step does nothing.
    explicit CSatzBlaettern(CTableObject* table) : m_pSatzTabelle(table) {}
    virtual ~CSatzBlaettern() = default;

    bool Verfuegbar() const;
    std::uint32_t RecordNumber() const;
    // "&<" and "&>" (also Page Up and Page Down), with the messages 188 and 189.
    void Vorheriger();
    void Naechster();
    // Makes the record current and shows it; false when it cannot.
    bool Gehe(std::uint32_t recordNumber);
    // The current record into the controller's fields.
    virtual void Zeigen() = 0;

private:
    CTableObject* m_pSatzTabelle;
};

}  // namespace kestrel
