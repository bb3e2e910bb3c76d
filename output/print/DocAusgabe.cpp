/*
 * Sends a project by mail as a printed export, on request with a copy of the project file, and
 * saves it as PDF under a chosen name. Mail attachments are built in one temporary folder per
 * program run, which stays until the program ends; a lock and the process id in its name tell
 * other runs that it is in use. Folders left by ended runs are cleared before the first one is
 * made. Both commands pass their file names through the same filter and print through CKtrPrint.
 */
#include "output/print/DocAusgabe.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "output/print/KtrPrint.h"
#include "platform/archive/Archive.h"
#include "platform/shell/Mail.h"

#include <QFileDialog>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace kestrel {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> pdfDialog(const std::string& vorschlag) {
    const QString datei = QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(vorschlag + ".PDF"),
                                                       "PDF Dateien (*.pdf)");
    if (datei.isEmpty()) return std::nullopt;
    return datei.toStdString();
}

// A function-local static, so the choice exists from the first use on and SetPdfDateiWahl can
// replace it.
PdfDateiWahl& pdfWahl() {
    static PdfDateiWahl wahl = pdfDialog;
    return wahl;
}

bool exportDa(const fs::path& datei) {
    std::error_code ec;
    return fs::is_regular_file(datei, ec) && fs::file_size(datei, ec) > 0;
}

}  // namespace

// Makes a plain file name out of free text: "../A/12" loses its slashes, then its leading dots,
// and becomes "A12". A name with nothing left becomes "Projekt", so the result is never empty.
std::string SichererDateiName(std::string_view name) {
    std::string out;
    // Unsigned matters: with a signed char the bytes of an umlaut would be negative, compare below
    // the blank and be dropped.
    for (const unsigned char c : name)
        if (c >= ' ' && c != '/' && c != '\\' && c != 0x7F) out += static_cast<char>(c);
    while (!out.empty() && out.front() == '.') out.erase(0, 1);  // no hidden name, none that climbs out
    return out.empty() ? std::string("Projekt") : out;
}

std::string MailBasisName(const CKestrelDoc& doc) {
    std::string title = fs::path(doc.GetPathName()).filename().string();
    if (title.empty()) title = "Unbenannt";
    // Only the last extension goes: "Haus.neu.QV1" gives "Haus.neu". A dot in first place is not
    // taken for an extension, or the whole name would vanish.
    const std::size_t punkt = title.rfind('.');
    if (punkt != std::string::npos && punkt > 0) title.erase(punkt);
    return SichererDateiName(title);
}

namespace {

constexpr std::string_view kMailPrefix = "kestrel-mail-";

// The pid in "kestrel-mail-<pid>-XXXXXX", or 0.
long MailPid(std::string_view name) {
    if (!name.starts_with(kMailPrefix)) return 0;
    name.remove_prefix(kMailPrefix.size());
    const auto dash = name.find('-');
    // At least one and at most ten digits are accepted, which keeps the number small enough for a
    // 64-bit long. "kestrel-mail-4711-a1B2c3" gives 4711.
    if (dash == std::string_view::npos || dash == 0 || dash > 10) return 0;
    long pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// The folder held locked by its run for as long as that runs.
struct MailOrdnerDesLaufs {
    MailOrdnerDesLaufs()
        : dir(QDir::tempPath() + "/" + QString::fromLatin1(kMailPrefix.data(), static_cast<int>(kMailPrefix.size())) +
              QString::number(::getpid()) + "-XXXXXX") {
        if (dir.isValid()) {
            // Close-on-exec keeps a started mail program from inheriting the descriptor; an flock
            // lasts as long as any copy of it is open, so the lock would otherwise outlive this
            // run.
            lock = ::open(dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (lock >= 0) ::flock(lock, LOCK_EX);
        }
    }
    // The lock goes first; the member dir is destroyed after this body and removes the folder with
    // its content.
    ~MailOrdnerDesLaufs() {
        if (lock >= 0) ::close(lock);
    }
    QTemporaryDir dir;
    int lock = -1;
};

}  // namespace

void RaeumeMailOrdnerAuf() {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(QDir::tempPath().toStdString(), ec)) {
        const long pid = MailPid(e.path().filename().string());
        // Signal 0 only asks whether the process exists. Success means it runs, EPERM that it runs
        // under another user; both keep the folder. errno is read only after kill has failed, so
        // the order of the tests matters.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        // O_NOFOLLOW refuses a symbolic link of that name, so the checks below apply to a real
        // folder.
        const int fd = ::open(e.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // only this user's own, and none that a run of another host still holds
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            fs::remove_all(e.path(), ec);
        ::close(fd);
    }
}

fs::path MailOrdner() {
    // The first call clears old folders and creates this run's; later calls get the same one. An
    // empty path means that it could not be created.
    static const auto ordner = [] {
        RaeumeMailOrdnerAuf();
        return std::make_unique<MailOrdnerDesLaufs>();
    }();
    return ordner->dir.isValid() ? fs::path(ordner->dir.path().toStdString()) : fs::path();
}

void OnFileSendMail(CKestrelDoc& doc, report::CReportEngine& engine) {
    // Switched off before each message box, so that the user does not answer under a wait cursor.
    CWarteCursor warten;
    // The format comes from the profile and becomes the file extension, hence the name filter.
    const std::string format = SichererDateiName(CKestrelApp::GetProfileString("eMail", "Format", "PDF"));
    const std::string endung = doc.m_nBelegungsModus != 0 ? ".QV3" : ".QV1";
    const std::optional<fs::path> programm = shell::FindMailProgram();
    if (!programm) {
        warten.Aus();
        MessageBox(61840);
        return;
    }
    const fs::path ordner = MailOrdner();
    const std::string basis = MailBasisName(doc);
    const fs::path kopie = ordner / (basis + endung);
    const std::string anhang = basis + "." + format;
    const fs::path ausdruck = ordner / anhang;
    try {
        archive::CArchive ar = archive::CArchive::ForStoring(kopie.string());
        doc.Serialize(ar);
        // Mode 0600 lets only the user read the copy in the shared temporary directory.
        ar.SaveFile(kopie, 0600);
    } catch (const std::exception&) {
        // The mail goes without the copy when it cannot be written.
    }
    std::error_code ec;
    fs::remove(ausdruck, ec);  // a file of an earlier mail must not pass for this export
    // Only a whole export goes: one that failed left no file (and the old one was removed above).
    const bool exportiert = CKtrPrint(nullptr, engine).PrintJob(DruckModus::kExport, doc, format, anhang, ordner.string() + "/");
    // Success reported by the print is not enough; the file must also exist and not be empty.
    if (!exportiert || !exportDa(ausdruck)) {
        warten.Aus();
        MessageBox(61842);
        return;
    }
    shell::MailMessage mail{.attachments = {ausdruck}, .to = doc.m_Projekt.m_EEmail.GetValue()};
    warten.Aus();
    // The copy is attached only if the user agrees and the file is there.
    if (MessageBox(10892, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes && fs::is_regular_file(kopie, ec))
        mail.attachments.push_back(kopie);
    const std::optional<int> status = shell::SendMail(*programm, mail);
    if (!status || *status != 0) MessageBox(61842);
}

// An empty function brings the file dialog back.
void SetPdfDateiWahl(PdfDateiWahl wahl) { pdfWahl() = wahl ? std::move(wahl) : PdfDateiWahl(pdfDialog); }

void OnSaveAsPdf(CKestrelDoc& doc, report::CReportEngine& engine) {
    const std::optional<std::string> gewaehlt = pdfWahl()(SichererDateiName(doc.m_Projekt.m_Nummer.GetValue()));
    if (!gewaehlt) return;
    fs::path pfad(*gewaehlt);
    // "Haus" becomes "Haus.PDF", while "Haus.2" already counts as having an extension and stays.
    if (!pfad.has_extension()) pfad += ".PDF";  // the dialog's default extension
    const std::string ordner = pfad.parent_path().string() + "/";
    CKtrPrint(nullptr, engine).PrintJob(DruckModus::kExport, doc, "PDF", SichererDateiName(pfad.filename().string()), ordner);
}

}  // namespace kestrel
