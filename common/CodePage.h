#pragma once

#include <QByteArray>
#include <QString>

namespace vx {

// Windows-1250, the code page of every text the siblings and our own files hold.
QString fromCp1250(const QByteArray& bytes);
QString fromCp1250(const char* data, qsizetype size);
// Characters outside the code page become '?', as the Windows conversion does.
QByteArray toCp1250(const QString& text);

// The 18 Hungarian letters of code page 852 moved to their Windows-1250 codes;
// every other byte stays. Works on bytes: the result is still Windows-1250 bytes.
QByteArray dosToWindowsBytes(QByteArray bytes);
// The reverse, for tools that write the DOS siblings' lists.
QByteArray windowsToDosBytes(QByteArray bytes);

} // namespace vx
