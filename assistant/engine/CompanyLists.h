#pragma once

#include <QString>
#include <QStringList>

namespace vx::assistant {

// The fixed lists of the company sheet. Records store indexes into the
// street-kind, kind and state lists, so their order is part of the file format.
const QStringList& titles();        // 11 titles before a name: "DR.", ...
const QStringList& countries();     // 241 entries: "HUN Magyarország"
const QStringList& streetKinds();   // 177 kinds of public place; 0 is "Válasszon!"
const QStringList& companyKinds();  // `tipus`: "társaság", ...
const QStringList& companyStates(); // `allapot`: "aktív", "nem aktív"

// Item `index` of a list; empty outside it.
QString itemText(const QStringList& list, qint32 index);

// The citizenship is stored as two characters: the first country whose entry
// begins with them, -1 when none does.
int countryIndexOf(const QString& stored);

} // namespace vx::assistant
