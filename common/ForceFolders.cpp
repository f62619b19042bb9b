#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"

namespace vx {

// Walks the path from its drive root, creating what is missing and entering
// each level, so the current folder ends in the deepest level reached. An
// empty part (a doubled backslash) creates nothing and stays where it is.
// A level that cannot be entered ends the walk: going on would make the rest
// of the path inside whatever folder happened to be current (a missing USB
// drive would grow a copy of the backup tree in the program's folder).
void ForceFolders(FileSystem& fs, const QString& folder)
{
    if (fs.folderExists(folder))
        return;
    if (folder.size() < 2)
        return;
    const bool onDrive = folder.at(1) == QLatin1Char(':');
    if (!fs.setCurrentFolder(folder.left(2) + QLatin1Char('\\')) && onDrive)
        return;
    const QStringList parts = folder.split(QLatin1Char('\\'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty())
            continue;
        if (i == 0 && part.size() == 2 && part.at(1) == QLatin1Char(':')) {
            if (!fs.setCurrentFolder(part + QLatin1Char('\\')))
                return;
            continue;
        }
        const QString next = fs.currentFolder().endsWith(QLatin1Char('\\'))
                                 ? fs.currentFolder() + part
                                 : fs.currentFolder() + QLatin1Char('\\') + part;
        if (!fs.folderExists(next))
            fs.createFolder(next);
        if (!fs.setCurrentFolder(next))
            return;
    }
}

} // namespace vx
