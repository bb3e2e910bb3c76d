#pragma once
// RTF both ways, restricted on purpose: the reader takes text, face, size,
// bold, italic and underline into a QTextDocument and skips every embedded
// object, picture and field; the writer makes paragraphs, tables and page
// breaks of an export.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class QTextDocument;

namespace kestrel::report {

// Font sizes become pixel sizes: einheitenProPunkt units of the page per point.
// A text not starting with "{\rtf" is taken as plain text.
void LeseRtf(const QByteArray& rtf, QTextDocument& doc, double einheitenProPunkt,
             const QString& grundSchrift = QStringLiteral("Sans"), double grundPunkte = 10.0);

// A UTF-8 text as RTF text: "\", "{" and "}" escaped, characters beyond
// ASCII as \uN? so no value can end a group or start a control word.
std::string RtfEscape(std::string_view utf8);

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
