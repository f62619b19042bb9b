#pragma once

#include "backup/engine/BackupEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/RecordFile.h"
#include "tests/support/EngineSettings.h"
#include "tests/support/RecordingUi.h"
#include "tests/support/TempPrefix.h"

namespace vx::test {

// One LedraWIN company ("Árvíz Kft", CEG1) with the year 2024 ticked for
// backup: small enough to read whole, with a file of a chosen size
// (ERTEKCSK.DTA) for the checks that need more than a few bytes.
struct OneCompanyOffice
{
    TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    RecordingUi ui;
    backup::BackupEngine engine{fs, ui};

    explicit OneCompanyOffice(int ertekSize, const QString& target = {})
    {
        QByteArray rec(248, '\0');
        record::putShortText(rec, 4, 36,
                             windowsToDosBytes(toCp1250(QStringLiteral("Árvíz Kft"))));
        record::putShortText(rec, 41, 64, "CEG1");
        prefix.write(QStringLiteral("C:\\LEDRAWIN\\MUNKADIR.TXT"), "D:\\ADAT\r\n");
        prefix.write(QStringLiteral("D:\\ADAT\\CEGEK.DTA"), rec);
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\CONF2024.DTA"), QByteArray(10, 'c'));
        // The list a backup would otherwise create in the source itself.
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\PENZLIST2024.DTA"), {});
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ACNF2024.DTA"), QByteArray(100, 'a'));
        prefix.write(QStringLiteral("D:\\ADAT\\CEG1\\ERTEKCSK.DTA"), QByteArray(ertekSize, 'e'));
        change(engine, [&](backup::RunSettings& s) { s.startYear = 2024; });
        engine.values.ProgramFolder = fs.pathTextOf(prefix.programHost());
        change(engine, [&](backup::RunSettings& s) {
            s.ticked[int(Row::LedraWin)] = true;
            if (!target.isEmpty())
                s.target = target;
        });
    }
};

} // namespace vx::test
