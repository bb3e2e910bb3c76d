/*
 * Fixture that isolates a test from the process-wide state the program keeps. SetUp first
 * redirects the program folder and the main profile to a new directory and then drops caches and
 * held values, so later reads come from the new place; TearDown resets the same state and deletes
 * the directory last. The scripted prompter is installed by a member guard and so is active before
 * SetUp and until after TearDown.
 */
#pragma once
// A clean process state for every test: a temporary program folder with its
// own main profile, the built-in string table, a scripted prompter and the
// process-wide values at their start values.

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/ScriptedPrompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Paths.h"
#include "foundation/values/Werte.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kestrel::test {

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-foundation-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so pattern names the created
        // directory afterwards. A failure here is fatal and the test body is not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        profile::SetProgramFolder(m_dir);
        CKestrelApp::SetMainProfile(m_dir / "BRX6130K.INI");
        profile::ForgetCachedFiles();
        ResetProcessValues();
        ResetDatabasePathCache();
        RestoreBuiltInStrings();
        CWerte::ForgetUndoSize();
    }

    void TearDown() override {
        CWerte::ForgetUndoSize();
        RestoreBuiltInStrings();
        ResetDatabasePathCache();
        ResetProcessValues();
        CKestrelApp::ResetMainProfile();
        profile::ResetProgramFolder();
        profile::ForgetCachedFiles();
        // With an error code remove_all does not throw, so a directory that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::filesystem::path& dir() const { return m_dir; }

    void WriteFile(const std::filesystem::path& file, const std::string& content) {
        // The temporary stream is closed at the end of this statement, so the content is written
        // out before the cached copies are dropped. Without that drop a test could read the
        // earlier content.
        std::ofstream(file, std::ios::binary) << content;
        profile::ForgetCachedFiles();
    }
    void WriteMainProfile(const std::string& content) { WriteFile(CKestrelApp::GetMainProfile(), content); }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ScriptedPrompter prompter;

private:
    // Must stay declared after prompter: members are built in this order and destroyed in reverse,
    // so the guard never refers to a prompter that does not exist.
    ScopedPrompter m_prompterGuard{prompter};
    std::filesystem::path m_dir;
};

}  // namespace kestrel::test
