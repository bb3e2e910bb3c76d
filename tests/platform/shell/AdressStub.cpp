// A stand-in for the address library of the trade edition (built as
// "_Tamo.so", also without "GetAdresse") and for the district-sweep search
// ("BSMSearch.so"): answers the buffers a test scripted and writes every call
// with the texts it was given into a protocol, which the test reads back
// through the same (already loaded) library.

#include "platform/shell/AdressAbi.h"

#include <array>
#include <cstring>
#include <string>
#include <type_traits>

namespace {
// Per buffer: the answer, or nothing to leave the buffer as it came.
std::array<std::string, kAdressPufferAnzahl> g_antwort;
std::array<bool, kAdressPufferAnzahl> g_gesetzt{};
int g_voll = -1;  // this buffer is filled to its last byte, without a terminating zero
std::string g_bsm;
std::string g_protokoll;

void Aufruf(const char* name, char* const* p) {
    g_protokoll += name;
    for (std::size_t i = 0; i < kAdressPufferAnzahl; ++i) g_protokoll += std::string("|") + p[i];
    g_protokoll += "\n";
    for (std::size_t i = 0; i < kAdressPufferAnzahl; ++i) {
        if (static_cast<int>(i) == g_voll) {
            std::memset(p[i], 'x', kAdressPuffer);
        } else if (g_gesetzt[i]) {
            std::strncpy(p[i], g_antwort[i].c_str(), kAdressPuffer - 1);
            p[i][kAdressPuffer - 1] = '\0';
        }
    }
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void StubReset() {
    g_antwort = {};
    g_gesetzt = {};
    g_voll = -1;
    g_bsm.clear();
    g_protokoll.clear();
}

// The answer of buffer index (0 to 14) on the next calls.
__attribute__((visibility("default"))) void StubAntwort(int index, const char* text) {
    if (index < 0 || index >= static_cast<int>(kAdressPufferAnzahl)) return;
    g_antwort[static_cast<std::size_t>(index)] = text ? text : "";
    g_gesetzt[static_cast<std::size_t>(index)] = text != nullptr;
}

__attribute__((visibility("default"))) void StubVoll(int index) { g_voll = index; }
__attribute__((visibility("default"))) void StubBsmAntwort(const char* text) { g_bsm = text ? text : ""; }
__attribute__((visibility("default"))) const char* StubProtokoll() { return g_protokoll.c_str(); }

#if defined(KESTREL_STUB_BSM)
__attribute__((visibility("default"))) void GetAdresseBSM(char* plz, char* ort, char* strasse, char* text) {
    g_protokoll += std::string("GetAdresseBSM|") + plz + "|" + ort + "|" + strasse + "|" + text + "\n";
    std::strncpy(text, g_bsm.c_str(), kBsmPuffer - 1);
    text[kBsmPuffer - 1] = '\0';
}
static_assert(std::is_same_v<decltype(GetAdresseBSM), BsmGetAdresseBSM>);
#else
#if !defined(KESTREL_OHNE_GETADRESSE)
__attribute__((visibility("default"))) void GetAdresse(char* a, char* b, char* c, char* d, char* e, char* f, char* g,
                                                       char* h, char* i, char* j, char* k, char* l, char* m, char* n,
                                                       char* o) {
    char* const p[] = {a, b, c, d, e, f, g, h, i, j, k, l, m, n, o};
    Aufruf("GetAdresse", p);
}
static_assert(std::is_same_v<decltype(GetAdresse), TamoAdresse>);
#endif
__attribute__((visibility("default"))) void SetAdresse(char* a, char* b, char* c, char* d, char* e, char* f, char* g,
                                                       char* h, char* i, char* j, char* k, char* l, char* m, char* n,
                                                       char* o) {
    char* const p[] = {a, b, c, d, e, f, g, h, i, j, k, l, m, n, o};
    Aufruf("SetAdresse", p);
}
#endif
}
