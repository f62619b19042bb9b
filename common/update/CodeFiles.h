#pragma once

#include <QString>

namespace vx::update {

// What a program updating itself must not let a file list write in place.

// A file that a program runs or loads by its name: an executable, a Windows
// library, a shared object (also with a version after ".so"). The last name of
// a local name counts; letter case does not.
bool isLoadedCode(const QString& localName);

// Files beside a program that decide what it trusts or loads: the settings
// file (it holds the signing key and the server's address) and Qt's own
// "qt.conf" (it names the folders the libraries' plugins come from).
bool steersTheProgram(const QString& localName);

// A loaded file is fetched under its own name with this ending and waits there
// until the renaming program swaps it in together with the program.
inline QString stagingSuffix()
{
    return QStringLiteral(".uj");
}

} // namespace vx::update
