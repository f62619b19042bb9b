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
class Messenger;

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
QString TabField(int mode, int field, int width, const QString& line);

// The backup tool.
QString DosToWindowsText(const QByteArray& shortText);
// Creates every missing level of the folder. The layer's current folder ends
// in the deepest level reached, and the callers that depend on it set it back
// themselves (see ForceFolders.cpp). Never reports failure.
void ForceFolders(FileSystem& fs, const QString& folder);
void ForceFolders(FileSystem& fs, const WinPath& folder);
QString SizeText(int width, int decimals, double value);
// The marker is "<drive>:\<word>" from the configuration; empty never matches.
bool IsDevelopmentTarget(const QString& targetText, const QString& marker);

// The assistant.
bool ConfirmDialog(Messenger& messenger);
int BracketNumber(const QString& text);    // throws ConversionError
double TextToFloat(const QString& text);   // throws ConversionError
QString TrimLeftFit(const QString& text, int width);
// The same appended to `out`, for lines built from many pieces.
void AppendTrimLeftFit(QString& out, QStringView text, int width);
QString TrimSpaces(const QString& text);

} // namespace vx
