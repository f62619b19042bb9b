// What the window tells at start-up: the message wall and the update notices;
// and the update button.
#include "backup/ui/FoformUnit.h"

#include "backup/engine/UpdateCheck.h"
#include "backup/ui/HelpFormUnit.h"
#include "backup/ui/SajatFTPformUnit.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinFile.h"
#include "common/update/Offline.h"
#include "widgets/MsgBox.h"

#include <QLabel>
#include <QLineEdit>

namespace vx::backup {

// Shows uzenofal.txt from the program folder once and then deletes it, then goes on to the update
// check. A missing or empty file is neither shown nor removed.
void TFoform::UzenoFal(int& vegzett)
{
    vegzett = 0;
    const QString file = WinPath::join(m_engine.values.ProgramFolder, u"uzenofal.txt");
    WinFile f;
    if (m_help && f.open(m_engine.fs(), file, WinFile::Read) && f.size() > 0) {
        // The file is only opened to learn whether it has content; it is closed before the help
        // dialog reads it by name.
        f.close();
        m_help->setWindowTitle(QStringLiteral("Üzenőfal"));
        m_help->helpfilenev = QStringLiteral("uzenofal.txt");
        m_help->exec();
        m_help->setWindowTitle(QStringLiteral("Segítség"));
        // A failed delete is thrown as IoError into the error box. The update check below still
        // runs after it.
        generalErrorBox([&] {
            int err = 0;
            if (!m_engine.fs().remove(file, &err))
                throw IoError(err, file);
        });
    }
    // The check sets vegzett to 1 on every path, so UzenoFal ends with it at 1.
    VanElerhetoFrissites(vegzett);
}

void TFoform::VanElerhetoFrissites(int& vegzett)
{
    vegzett = 0;
    // Without both dialogs no check is made, and vegzett still becomes 1.
    if (m_sajatFtp && m_help) {
        generalErrorBox([&] {
            const UpdateNotice notice = automaticUpdateCheck(
                m_engine.fs(), m_engine.values.ProgramFolder, m_engine.values.TodayText,
                update::InetIsOffline(), [&] { return m_sajatFtp->ListaBetoltesHTTP(); });
            // Dialog opens the update dialog with the server's label text; Notice shows
            // frishelp.txt. Any other kind shows nothing.
            if (notice.kind == UpdateNotice::Dialog) {
                m_sajatFtp->LabelNet->setText(notice.labelNet);
                m_sajatFtp->exec();
            } else if (notice.kind == UpdateNotice::Notice) {
                m_help->setWindowTitle(QStringLiteral("Frissítés érhető el!"));
                m_help->helpfilenev = QStringLiteral("frishelp.txt");
                m_help->exec();
                // The help dialog is shared, so its usual title is put back after each use.
                m_help->setWindowTitle(QStringLiteral("Segítség"));
            }
        });
    }
    vegzett = 1;
}

void TFoform::ProgFrissGombClick()
{
    if (!m_sajatFtp)
        return;
    generalErrorBox([&] {
        const ButtonOutcome outcome = updateButtonCheck(
            m_engine.fs(), m_engine.values.ProgramFolder, m_engine.config().developmentMarker,
            update::InetIsOffline(), [&] { return m_sajatFtp->ListaBetoltesHTTP(); });
        // A manual check reports being offline and an unreachable server, which the start-up check
        // passes over silently.
        if (outcome.kind == ButtonOutcome::Offline) {
            MsgBox::information(this, QStringLiteral("Nincs internet"));
        } else if (outcome.kind == ButtonOutcome::Unreachable) {
            MsgBox::information(this, unreachableServerText());
        } else if (outcome.kind == ButtonOutcome::Dialog) {
            m_sajatFtp->LabelNet->setText(outcome.labelNet);
            m_sajatFtp->exec();
        }
    });
}

bool TFoform::IsDevelopmentTarget() const
{
    // Judges the field as it stands, not the engine's settled target.
    return vx::IsDevelopmentTarget(Ecelkonyvtar->text(), m_engine.config().developmentMarker);
}
} // namespace vx::backup
