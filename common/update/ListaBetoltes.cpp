/*
 * Fetches a product's version file and then the file list into the destination folder, and turns
 * each fetch's result into a flag or an exception.
 */
#include "common/update/ListaBetoltes.h"
#include "common/WinPath.h"

#include "common/update/Fetcher.h"
#include "common/IoError.h"
#include "common/update/ServerLayout.h"

namespace vx::update {

ListFetch fetchPublished(Fetcher& fetcher, FileSystem& fs, const QString& DestPath,
                         const QString& verfilenev, const QString& SourcePath)
{
    ListFetch out;
    for (const QString& name : {verfilenev, fileListName()}) {
        const QString address = SourcePath + name;
        const FetchResult r = fetcher.fetchToFile(address, fs, WinPath::join(DestPath, name));
        // A lost connection is only noted, and the loop goes on to the next name.
        if (r.connectionFailure()) {
            out.connectionLost = true;
        } else if (name == verfilenev && r.notFound()) {
            out.notPublished = true;
            break;
        } else if (!r.ok()) {
            throw r.toIoError(address);
        }
    }
    return out;
}

} // namespace vx::update
