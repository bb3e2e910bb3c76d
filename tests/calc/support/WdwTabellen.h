#pragma once
// Material, characteristic and construction-type tables in memory for the
// tests of the walls and of everything that loads a wall: record numbers
// are the positions in `bauarten`, and every seek by number or name is
// recorded.

#include "calc/wdw/WdwMaterialSource.h"
#include "foundation/util/Numeric.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::test {

class WdwTabellen : public IWdwMaterialSource {
public:
    int FindMaterial(int matnr, WdwMaterial& out) override {
        const auto it = materialien.find(matnr);
        if (it == materialien.end()) return kWdwNichtGefunden;
        out = it->second;
        return kWdwGefunden;
    }
    std::vector<WdwKennwert> GetKennwerte(int matnr) override {
        const auto it = kennwerte.find(matnr);
        return it == kennwerte.end() ? std::vector<WdwKennwert>{} : it->second;
    }
    int GoBauart(long record, WdwBauart& out) override {
        if (record < 0 || record >= static_cast<long>(bauarten.size())) return 3;  // end of file
        out = bauarten[static_cast<std::size_t>(record)];
        return kWdwGefunden;
    }
    int FindBauartBySysNr(int sysnr, WdwBauart& out) override {
        nummern.push_back(sysnr);
        for (const WdwBauart& b : bauarten)
            if (b.sysnr == sysnr) {
                out = b;
                return kWdwGefunden;
            }
        return kWdwNichtGefunden;
    }
    int FindBauartByName(std::string_view name, WdwBauart& out) override {
        namen.emplace_back(name);
        for (const WdwBauart& b : bauarten)
            if (b.bezeichnung == name) {
                out = b;
                return kWdwGefunden;
            }
        return kWdwNichtGefunden;
    }
    int FindAussenweite(int sysnr, int qform, double weite1, double weite2, double& w1s) override {
        const auto it = aussenweiten.find(sysnr);
        if (it == aussenweiten.end() || qform != 0 || weite2 != 0.0 || RoundTo(weite1, 1000) != it->second.first)
            return kWdwNichtGefunden;
        w1s = it->second.second;
        return kWdwGefunden;
    }

    // A construction type of one wall thickness and roughness.
    void Add(const std::string& name, int sysnr, double wa, double rauhigkeit) {
        WdwBauart b;
        b.bezeichnung = name;
        b.sysnr = sysnr;
        b.wa = wa;
        b.rauhigkeit = rauhigkeit;
        bauarten.push_back(b);
    }

    std::map<int, WdwMaterial> materialien;
    std::map<int, std::vector<WdwKennwert>> kennwerte;
    std::vector<WdwBauart> bauarten;
    std::map<int, std::pair<double, double>> aussenweiten;  // sysnr -> (inner width, W1_S)
    std::vector<int> nummern;        // the seeks by number, in order
    std::vector<std::string> namen;  // the seeks by name, in order
};

}  // namespace kestrel::test
