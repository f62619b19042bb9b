#pragma once

#include "assistant/engine/CegRekord.h"
#include "common/Messenger.h"
#include "common/RecordStore.h"

#include <QString>
#include <QStringList>

namespace vx::assistant {

class Registry;

// The siblings whose company lists fill the register, with their flag in
// `programok`.
enum class ImportSource { Payrix = 0, Solva = 1, Ledra = 2, Tallix = 4 };

// What an import needs from its window: the question and messages, and a
// progress figure while a long list is read, after which the window repaints.
class ImportUi : public Messenger
{
public:
    // Called when the whole percentage changes, and once at the end.
    virtual void importProgress(int done, int total) = 0;
};

// Fills the register from one sibling's company list: an entry whose folder
// name and tax number equal a company's marks it as kept in that sibling,
// any other is appended with a fresh code. The sibling's files are only read,
// but for an empty list made where the list is missing.
class CompanyImport
{
public:
    // `year` picks the payroll program's yearly list and the settings files.
    CompanyImport(Registry& registry, ImportUi& ui, int year, OpenRetry retry = {});

    struct Result
    {
        int read = 0;    // entries of the list
        int marked = 0;  // companies of the register that got the flag
        int added = 0;   // companies appended
    };

    // Asks first; false when nothing was imported (No, or a message told why).
    // I/O errors of the register end it with IoError; what was written stays.
    bool run(ImportSource source, Result* result = nullptr);

    // The record an entry of a list gives before the settings file is read.
    static CegRekord fromListEntry(ImportSource source, const QByteArray& entry);
    // Completes it from the first record of the company's settings file.
    static void takeSettings(ImportSource source, const QByteArray& settings, CegRekord& rec);

private:
    bool workFolder(ImportSource source, QString* folder);
    bool readList(ImportSource source, const QString& folder, QByteArray* bytes);
    void completeFromSettings(ImportSource source, const QString& folder, CegRekord& rec);
    void merge(ImportSource source, const QString& folder, const QByteArray& list, Result& result);

    Registry& m_registry;
    ImportUi& m_ui;
    int m_year;
    OpenRetry m_retry;
    QStringList m_partialFiles;
};

} // namespace vx::assistant
