/*
 * Maps a work folder and a program folder into a throw-away prefix, creates the work folder on the
 * host, and opens a register on both. Tests then read and write work-folder files by bare name,
 * and seed or inspect the two code counters of the configuration file.
 */
#pragma once

#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Registry.h"
#include "common/FileSystem.h"
#include "tests/support/TempPrefix.h"

#include <QDir>

namespace vx::test {

// The assistant's work folder "C:\ADAT" in a throw-away prefix, its program
// folder "C:\ORVEX", and the register on them.
struct WorkFolder
{
    static inline const QString kWork = QStringLiteral("C:\\ADAT");
    static inline const QString kProgram = QStringLiteral("C:\\ORVEX");

    TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    // This member must stay declared after fs, which it is built from, because members are
    // constructed in declaration order.
    assistant::Registry registry{fs, kWork, kProgram};

    WorkFolder() { QDir().mkpath(prefix.host(kWork)); }

    static QString path(const QString& name) { return kWork + QLatin1Char('\\') + name; }
    QByteArray read(const QString& name) const { return prefix.read(path(name)); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        prefix.write(path(name), bytes);
    }

    void writeCounters(qint32 kovKezelokod, qint32 kovCegkod) const
    {
        Record r(assistant::kConfigRekordLayout);
        r.setInt32("kovKezelokod", kovKezelokod);
        r.setInt32("kovCegkod", kovCegkod);
        write(assistant::files::kConfig, r.bytes());
    }
    Record counters() const
    {
        return Record(assistant::kConfigRekordLayout, read(assistant::files::kConfig));
    }
};

} // namespace vx::test
