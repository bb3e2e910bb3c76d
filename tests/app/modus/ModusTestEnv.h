#pragma once
// A start request and its job on a fresh document with the shipped master
// data, and small helpers for the files the jobs read and write.

#include "tests/app/AnlageFixture.h"

#include "app/modus/Automatik.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace kestrel::test {

inline std::string Lies(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void Schreibe(const std::filesystem::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}
// An outside program of the program folder that writes its arguments, one
// per line, into "<name>.args" beside it and ends with the status.
inline void StubProgramm(const std::filesystem::path& folder, const std::string& name, int status = 0) {
    const auto path = folder / name;
    Schreibe(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nexit " + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
}

class ModusTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        if (HasFatalFailure()) return;
        SetDatenbank(&Db());
    }
    void TearDown() override {
        job.reset();
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc.reset();
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    // A new document and job for the command-line text.
    CAutomatik& Auftrag(std::string_view befehlszeile) {
        job.reset();
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        auftrag = {};
        ParseCommandLineText(befehlszeile, auftrag);
        auftrag.m_Befehlsworte = {std::string(befehlszeile)};
        doc = std::make_unique<CKestrelDoc>();
        job = std::make_unique<CAutomatik>(*doc, auftrag);
        return *job;
    }
    // The dispatch of the new document, then the headless run: the exit status.
    int Starte(std::string_view befehlszeile) {
        CAutomatik& j = Auftrag(befehlszeile);
        j.OnNewDocument();
        return j.RunHeadless();
    }

    CStartAuftrag auftrag;
    std::unique_ptr<CKestrelDoc> doc;
    std::unique_ptr<CAutomatik> job;
};

}  // namespace kestrel::test
