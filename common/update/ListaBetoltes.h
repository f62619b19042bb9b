#pragma once

#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::update {

class HttpFetcher;

// Fetches SourcePath + verfilenev to DestPath + "\" + verfilenev, then
// SourcePath + "filelist.txt" to DestPath + "\filelist.txt". A connection
// failure of either is passed over (the other still runs) and makes the result
// true; any other failure throws IoError. vegzett is set to 1 at the end.
bool ListaBetoltesHTTP(HttpFetcher& fetcher, FileSystem& fs, const QString& DestPath,
                       quint8& vegzett, const QString& verfilenev, const QString& SourcePath);

} // namespace vx::update
