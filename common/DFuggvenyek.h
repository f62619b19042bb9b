#pragma once

// Fixed-width text and record helpers of both programs. A "short text" here is
// a QString whose characters are Windows-1250 characters, one per byte of the
// record field, so widths count characters exactly as the siblings count bytes.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace vx {

class FileSystem;
class WinPath;

// A number text that does not convert; shown by the general error box.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString message() const;

private:
    QString m_text;
};

// Both programs.
QString PadRight(const QString& text, int width);
QString PadLeft(const QString& text, int width);
QString PadLeftZeros(const QString& text, int width);
QString NumericFilter(const QString& text);
bool IsNumeric(const QString& text);
// Code page 852 text as Windows-1250: the company names of the older lists
// (lists::companyNameText) and the backup's restore list.
QString DosToWindowsText(const QByteArray& shortText);
// The marker is "<drive>:\<word>" from the configuration; empty never matches.
bool IsDevelopmentTarget(const QString& targetText, const QString& marker);

// The assistant's list lines and sheets.
QString TrimLeftFit(const QString& text, int width);
// The same appended to `out`, for lines built from many pieces.
void AppendTrimLeftFit(QString& out, QStringView text, int width);
QString TrimSpaces(const QString& text);

// The backup tool's target folders, a walk through the file-system layer:
// creates every missing level of the folder. The layer's current folder ends
// in the deepest level reached, and the callers that depend on it set it back
// themselves (see ForceFolders.cpp). Never reports failure.
void ForceFolders(FileSystem& fs, const QString& folder);
void ForceFolders(FileSystem& fs, const WinPath& folder);

} // namespace vx
