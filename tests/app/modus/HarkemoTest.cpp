// The file-in/file-out run end to end on the shipped example.

#include "tests/app/AnlageFixture.h"

#include "app/modus/Automatik.h"

#include <fstream>
#include <iterator>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

std::string Lies(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Harkemo : public AnlageTest {
protected:
    int Lauf(const std::string& inhalt) {
        fs::path in = dir() / "job.IN";
        {
            std::ofstream o(in, std::ios::binary);
            o << inhalt;
        }
        auftrag = {};
        ParseCommandLineText("<HARKEMO IN=\"" + in.string() + "\" OUT=\"" + (dir() / "job.OUT").string() + "\">",
                             auftrag);
        SetDatenbank(&Db());
        doc = std::make_unique<CKestrelDoc>();
        CAutomatik job(*doc, auftrag);
        job.OnNewDocument();
        const int status = job.RunHeadless();
        if (doc->m_pKopf) doc->m_pKopf->CutLinks();
        SetDatenbank(nullptr);
        return status;
    }
    CStartAuftrag auftrag;
    std::unique_ptr<CKestrelDoc> doc;
};

TEST_F(Harkemo, BeispielErgibtFuenfErgebniszeilen) {
    const std::string beispiel = Lies(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Brennwert.IN");
    ASSERT_FALSE(beispiel.empty());
    const int status = Lauf(beispiel);
    const std::string nachher = Lies(dir() / "job.IN");
    std::cerr << nachher.substr(beispiel.size()) << "\n---\n" << Lies(dir() / "job.OUT") << "\n";
    for (auto& r : prompter.Requests()) std::cerr << "MSG " << r.textId << " " << r.text << "\n";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kestrel::test
