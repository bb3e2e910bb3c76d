// A stand-in for the web-interface library: answers GetProjektDaten with the
// text a test set and writes every call into a protocol the test reads
// back through the same (already loaded) library.

#include "platform/shell/PelvanetAbi.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string g_antwort;
bool g_keineAntwort = false;
int g_stoppNach = -1;  // WriteErgebnis answers 0 from this call on (-1: never)
int g_aufrufe = 0;
std::string g_protokoll;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void StubSetAntwort(const char* text, int keineAntwort, int stoppNach) {
    g_antwort = text ? text : "";
    g_keineAntwort = keineAntwort != 0;
    g_stoppNach = stoppNach;
    g_aufrufe = 0;
    g_protokoll.clear();
}

__attribute__((visibility("default"))) const char* StubProtokoll() { return g_protokoll.c_str(); }

__attribute__((visibility("default"))) void GetProjektDaten(const char* projectId, char** data) {
    g_protokoll += std::string("GetProjektDaten|") + projectId + "\n";
    if (g_keineAntwort) {
        *data = nullptr;
        return;
    }
    *data = static_cast<char*>(std::malloc(g_antwort.size() + 1));
    std::memcpy(*data, g_antwort.c_str(), g_antwort.size() + 1);
}

__attribute__((visibility("default"))) int WriteErgebnis(const char* projectId, const char* code, const char* text,
                                                         const char* label, const char* value, int flag) {
    g_protokoll += std::string("WriteErgebnis|") + projectId + "|" + code + "|" + text + "|" + label + "|" + value +
                   "|" + std::to_string(flag) + "\n";
    ++g_aufrufe;
    return g_stoppNach >= 0 && g_aufrufe >= g_stoppNach ? 0 : 1;
}

__attribute__((visibility("default"))) void WriteBerechnug(const char* projectId, const unsigned char*,
                                                           std::size_t size) {
    g_protokoll += std::string("WriteBerechnug|") + projectId + "|" + std::to_string(size) + "\n";
}

__attribute__((visibility("default"))) void StoppDAO() { g_protokoll += "StoppDAO\n"; }
}
