#include "common/update/ListaBetoltes.h"

#include "common/update/HttpFetcher.h"
#include "common/IoError.h"
#include "common/update/ServerLayout.h"

namespace vx::update {

bool ListaBetoltesHTTP(HttpFetcher& fetcher, FileSystem& fs, const QString& DestPath,
                       quint8& vegzett, const QString& verfilenev, const QString& SourcePath)
{
    bool connectionLost = false;
    for (const QString& name : {verfilenev, fileListName()}) {
        const QString address = SourcePath + name;
        const FetchResult r = fetcher.fetchToFile(address, fs, DestPath + QLatin1Char('\\') + name);
        if (r.connectionFailure())
            connectionLost = true;
        else if (!r.ok())
            throw r.toIoError(address);
    }
    vegzett = 1;
    return connectionLost;
}

} // namespace vx::update
