#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"

namespace vx {

// Walks the path from its drive root, creating what is missing and entering
// each level, so the current folder ends in the deepest level reached. A
// doubled backslash, "." and ".." create nothing; a relative path is taken
// from the current folder.
// A level that cannot be entered ends the walk: going on would make the rest
// of the path inside whatever folder happened to be current (a missing USB
// drive would grow a copy of the backup tree in the program's folder).
void ForceFolders(FileSystem& fs, const QString& folder)
{
    ForceFolders(fs, fs.parse(folder));
}

void ForceFolders(FileSystem& fs, const WinPath& path)
{
    if (path.isNull() || fs.folderExists(path))
        return;
    WinPath level(path.drive());
    if (!fs.setCurrentFolder(level))
        return;
    for (const QString& part : path.parts()) {
        level = level / part;
        if (!fs.folderExists(level))
            fs.createFolder(level);
        if (!fs.setCurrentFolder(level))
            return;
    }
}

} // namespace vx
