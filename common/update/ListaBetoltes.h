#pragma once

#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::update {

class Fetcher;

// How the fetch of a product's version file and list ended.
struct ListFetch
{
    bool connectionLost = false; // some fetch failed on the connection
    bool notPublished = false;   // the server has no version file for it (HTTP 404)
};

// Fetches SourcePath + verfilenev to DestPath + "\" + verfilenev, then
// SourcePath + "filelist.txt" to DestPath + "\filelist.txt". A connection
// failure of either is passed over (the other still runs) and noted in the
// result; a version file that the server does not have means that no update is
// published: that is no failure, and the list is not asked for. Any other
// failure throws IoError.
ListFetch fetchPublished(Fetcher& fetcher, FileSystem& fs, const QString& DestPath,
                         const QString& verfilenev, const QString& SourcePath);

} // namespace vx::update
