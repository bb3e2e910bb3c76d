#pragma once
// RTF both ways, restricted on purpose: the reader takes text, face, size,
// bold, italic and underline into a QTextDocument and skips every embedded
// object, picture and field (binary data included), so nothing of an outside
// text is loaded or run; SchreibeRtf writes a document back in the same
// subset (the remarks); CRtfSchreiber makes paragraphs, tables and page
// breaks of an export.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class QTextDocument;

namespace kestrel::report {

// Font sizes become pixel sizes: einheitenProPunkt units of the page per point;
// 0 keeps them in points (a document the user edits). A text not starting
// with "{\rtf" is taken as plain text. Bytes beyond ASCII are read as UTF-8
// where they form it (texts inside the program), else as Windows-1252.
void LeseRtf(const QByteArray& rtf, QTextDocument& doc, double einheitenProPunkt,
             const QString& grundSchrift = QStringLiteral("Sans"), double grundPunkte = 10.0);

// A UTF-8 text as RTF text: "\", "{" and "}" escaped, characters beyond
// ASCII as \uN? so no value can end a group or start a control word.
std::string RtfEscape(std::string_view utf8);

// The document as RTF of the reader's subset: a run per change of face,
// size (in points; a run without one takes the document's default font),
// bold, italic or underline; a paragraph per block. Plain ASCII: other
// characters as \'hh (Windows-1252) or \uN?.
std::string SchreibeRtf(const QTextDocument& doc);

class CRtfSchreiber {
public:
    void Absatz(const QString& text, bool fett = false, double punkte = 10.0);
    // One table row; widths in mm.
    void Zeile(const QStringList& zellen, const std::vector<double>& breiten, bool fett = false);
    void Seitenumbruch();
    std::string Text() const;

private:
    std::string m_body;
};

}  // namespace kestrel::report
