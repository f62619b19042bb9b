#include "common/update/ListaBetoltes.h"
#include "common/WinPath.h"

#include "common/update/HttpFetcher.h"
#include "common/IoError.h"
#include "common/update/ServerLayout.h"

namespace vx::update {

namespace {

ListFetch fetchBoth(HttpFetcher& fetcher, FileSystem& fs, const QString& DestPath,
                    const QString& verfilenev, const QString& SourcePath, bool missingIsQuiet)
{
    ListFetch out;
    for (const QString& name : {verfilenev, fileListName()}) {
        const QString address = SourcePath + name;
        const FetchResult r = fetcher.fetchToFile(address, fs, WinPath::join(DestPath, name));
        if (r.connectionFailure()) {
            out.connectionLost = true;
        } else if (missingIsQuiet && name == verfilenev && r.notFound()) {
            out.notPublished = true;
            break;
        } else if (!r.ok()) {
            throw r.toIoError(address);
        }
    }
    return out;
}

} // namespace

bool ListaBetoltesHTTP(HttpFetcher& fetcher, FileSystem& fs, const QString& DestPath,
                       quint8& vegzett, const QString& verfilenev, const QString& SourcePath)
{
    const bool connectionLost = fetchBoth(fetcher, fs, DestPath, verfilenev, SourcePath, false).connectionLost;
    vegzett = 1;
    return connectionLost;
}

ListFetch fetchPublished(HttpFetcher& fetcher, FileSystem& fs, const QString& DestPath,
                         const QString& verfilenev, const QString& SourcePath)
{
    return fetchBoth(fetcher, fs, DestPath, verfilenev, SourcePath, true);
}

} // namespace vx::update
