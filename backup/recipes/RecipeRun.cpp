/*
 * Implements RecipeRun, the per-call state a recipe builds for one company-year, and the '..'
 * check on names read from lists. Every copy ends in copyFixed, which calls the engine's
 * single-file copy and adds the returned size to the slot's bytes. Bar moves are forwarded to the
 * engine's FoCsik calls, while file counts go straight into the slot. expanded() reuses one
 * mutable buffer, so its result must be used before the next expansion.
 */
#include "backup/recipes/Recipe.h"

#include "backup/engine/BackupEngine.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinFile.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstring>

namespace vx::backup {

bool isSafeEntryName(const QString& name)
{
    // Asked for every file: most names hold no two dots in a row.
    bool dots = false;
    // Starting at 1 compares each unit with the one before it; a name shorter than two units skips
    // the loop and passes.
    for (qsizetype i = 1; i < name.size() && !dots; ++i)
        dots = name.at(i) == u'.' && name.at(i - 1) == u'.';
    if (!dots)
        return true;
    // Only names holding '..' are split, on both separators: 'a..b' passes, while '..\x' or
    // 'a/../b' is refused.
    const auto parts = QStringView(name).split(u'\\');
    for (QStringView p : parts)
        for (QStringView q : p.split(u'/'))
            if (q == u"..")
                return false;
    return true;
}

RecipeRun::RecipeRun(BackupEngine& engine, int slot, const QString& konyvtar,
                     const QString& celkonyvtar, const QString& evs, bool tarol)
    : m_engine(engine), m_slot(slot),
      m_source(folder(engine.slots[slot].workFolder + konyvtar)), m_evs(evs), m_tarol(tarol)
{
    // m_target is set in the body because targetSide reads m_tarol, which is declared after
    // m_target and so is not yet set during the initializer list.
    m_target = targetSide(celkonyvtar + konyvtar);
}

CopyFolder RecipeRun::folder(const QString& text) const
{
    return m_engine.copyFolder(text);
}

CopyFolder RecipeRun::targetSide(const QString& text) const
{
    // An analysis never looks at the backup's side: its text is enough.
    return m_tarol ? folder(text) : CopyFolder{text, WinPath()};
}

QString RecipeRun::yearFile(const QString& prefix) const
{
    return prefix % m_evs % u".DTA";
}

QString RecipeRun::expand(const FileEntry& e) const
{
    return expanded(e).toString();
}

QStringView RecipeRun::expanded(const FileEntry& e) const
{
    const QStringView n = e.name;
    QStringView tail;
    if (e.kind == FileEntry::YearTxt)
        tail = u".txt";
    else if (std::find(n.begin(), n.end(), u'.') == n.end()) // a few units: no library call
        tail = u".DTA";
    // The year goes in only when a tail is added: '\ACNF' with evs 2019 gives '\ACNF2019.DTA',
    // 'X.DTA' stays as written, and a YearTxt entry gets the year plus '.txt'.
    const QStringView year = tail.isEmpty() ? QStringView() : QStringView(m_evs);
    // Written in place: the buffer keeps its room from one entry to the next.
    m_name.resize(size_t(n.size() + year.size() + tail.size()));
    char16_t* out = m_name.data();
    for (QStringView part : {n, year, tail}) {
        std::memcpy(out, part.utf16(), size_t(part.size()) * sizeof(char16_t));
        out += part.size();
    }
    return QStringView(m_name.data(), qsizetype(m_name.size()));
}

bool RecipeRun::markerIn(const CopyFolder& folder, const QString& name) const
{
    return m_engine.fs().opensReadWrite(folder.path, name);
}

void RecipeRun::announce(int files)
{
    m_engine.slots[m_slot].files += files;
    m_engine.foStart(files);
}

void RecipeRun::addFiles(int n)
{
    m_engine.slots[m_slot].files += n;
}

void RecipeRun::step()
{
    m_engine.foStep();
}

void RecipeRun::addMaximum(int n)
{
    m_engine.foAddMaximum(n);
}

void RecipeRun::finish()
{
    m_engine.foReset();
}

qint64 RecipeRun::copy(const CopyFolder& fromFolder, const CopyFolder& toFolder,
                       const QString& name)
{
    if (!isSafeEntryName(name))
        return 0;
    return copyFixed(fromFolder, toFolder, name);
}

qint64 RecipeRun::copyFixed(const CopyFolder& fromFolder, const CopyFolder& toFolder,
                            QStringView name)
{
    const qint64 size = m_engine.EgyFileMasolas(fromFolder, toFolder, name, m_tarol);
    m_engine.slots[m_slot].bytes += double(size);
    return size;
}

void RecipeRun::copyAll(const FileEntry* begin, const FileEntry* end, bool stepEach)
{
    for (const FileEntry* e = begin; e != end; ++e) {
        copyFixed(expanded(*e));
        if (stepEach)
            step();
    }
}

bool RecipeRun::openList(WinFile& file, const QString& folder, const QString& name,
                         bool createIfMissing)
{
    const QString path = folder + name;
    if (file.open(m_engine.fs(), path, WinFile::ReadWrite))
        return true;
    // Only 'not found' with creation allowed goes on; any other open error, or a missing list
    // without createIfMissing, gives false.
    if (!createIfMissing || file.error() != ErrFileNotFound)
        return false;
    WinFile created;
    if (!created.open(m_engine.fs(), path, WinFile::Create))
        return false;
    // The created empty file is closed first, then the caller's handle opens the same path for
    // reading and writing; a failure there also gives false.
    created.close();
    return file.open(m_engine.fs(), path, WinFile::ReadWrite);
}

} // namespace vx::backup
