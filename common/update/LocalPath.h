#pragma once

#include <QString>

#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::update {

// A file list's local name comes from the server. It may name a file in the
// install folder or below it, nothing else: an empty or absolute name, one with
// a drive letter (any ':'), a ".." component (or one of dots only), or one whose
// folders lead elsewhere through a link, gives nothing. Otherwise the path text
// install folder + "\" + name.
std::optional<QString> localPathInside(const FileSystem& fs, const QString& installFolder,
                                       const QString& localName);

} // namespace vx::update
