#pragma once

#include "backup/engine/Catalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx::backup {

class BackupEngine;

// One line of the restore dialog's company list and what the restore needs of
// the record behind it.
struct RestoreCompany
{
    QString line;      // name (20), blank, tax number (13 or more), blank, folder (8)
    QString name;      // for the progress field
    QString folder;    // the record's whole company folder, not cut
    QStringList years; // years for which the sibling's folder holds data
};

struct RestoreListing
{
    bool opened = false; // false: the list could not be opened ("Nem elérhető")
    QList<RestoreCompany> companies;
    QStringList years; // the year list; its first item is the one to select
};

struct RestoreResult
{
    int files = 0;        // files written into the sibling's folder
    int companies = 0;    // companies with at least one such file
    int saved = 0;        // files copied aside before they were replaced
    QString safetyFolder; // where those copies are; empty when there were none
    // Why nothing came back, when nothing did.
    enum class Nothing { NoCompany, NoWorkFolder, NoData };
    Nothing why = Nothing::NoData;
    QString backup;   // the sibling's folder in the backup
    QString yearItem; // the year chosen
};

// The restore of the two DOS-era siblings without its window: the lists the
// dialog shows and the step that copies a backup back into the sibling's work
// folder. Runs on the caller's thread and moves the main window's bars through
// the engine's BackupUi; I/O failures that stop a restore are thrown as IoError.
class Restore
{
public:
    explicit Restore(BackupEngine& engine) : m_engine(engine) {}

    // The folder the backup is restored from: the main window's target
    // folder, unless another one is set (a folder restored from the off-site
    // copy, laid out as a target folder). Empty: the target folder again.
    void setSource(const QString& folder);
    QString source() const;

    // ---- The dialog's lists ----
    static QStringList programItems(const SlotTable& slots);
    static QStringList yearItems(); // "Válasszon!", "2001" .. "2025"
    static void EvlistaRendezes(QStringList& items);
    // 248- or 249-byte record of a DOS sibling's "CEGEK.DTA".
    static QString companyLine(const QByteArray& record);
    // 1 for an entry beginning with "LEDRA2001", 2 for "SOLVA2001", else 0.
    static int slotOfProgram(const QString& item);

    RestoreListing LEDRAvisszaOlvas() { return visszaOlvas(1); }
    RestoreListing SOLVAvisszaOlvas() { return visszaOlvas(2); }
    RestoreListing visszaOlvas(int slot);
    // The same into `out`, which keeps what was read when a read error
    // (IoError) stops the reading.
    void visszaOlvas(int slot, RestoreListing& out);

    // ---- The restore step ----
    // The names (leading backslash) the slot's recipe hands over for one
    // company-year, in its order, each once.
    QStringList recipeFiles(int slot, const QString& evs) const;
    // Company folder in the backup: source + "\LEDRA2001\" or "\SOLVA2001\" + folder.
    QString backupFolder(int slot, const QString& folder) const;
    // Years whose marker the backup of the company holds.
    QStringList backupYears(int slot, const QString& folder) const;
    // Copies the ticked companies' files of the chosen year (or of every year
    // the backup holds, for "Összes év" and "Válasszon!") from the backup into
    // the sibling's work folder. Every file it replaces is copied first into
    // ProgramFolder + "\VISSZATOLTES_ELOTT\" + yyyyMMdd_HHmmss + "\" + sibling +
    // "\" + company folder. Nothing is deleted.
    RestoreResult LEDRAvisszaToltes(int slot, const QList<RestoreCompany>& ticked,
                                    const QString& yearItem,
                                    const QDateTime& now = QDateTime::currentDateTime());
    static QString closingMessage(const RestoreResult& result);
    // What the dialog says when the chosen entry has no restore: the first
    // item (nothing chosen), another sibling, or a list of another sibling.
    static QString notRestorableMessage(const QString& item, bool nothingChosen, bool listedOther);

private:
    BackupEngine& m_engine;
    QString m_source;
};

} // namespace vx::backup
