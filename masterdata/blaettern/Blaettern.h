#pragma once
// One record back or forward in a master table, in the order of its selected
// tag, as the maintenance dialogs browse: at the first record the message 188
// "Erster Datensatz gelesen.", past the last one 189 "Letzter Datensatz
// gelesen.", and the record shown before stays current. No widget here.

namespace kestrel {

class CTableObject;

// Each answers whether a record is current to be shown.
bool VorherigerSatz(CTableObject& table);
bool NaechsterSatz(CTableObject& table);

}  // namespace kestrel
