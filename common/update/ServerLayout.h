#pragma once

#include "common/Siblings.h"

#include <QString>

namespace vx::update {

// The products of the family as the update server knows them.
using vx::Product;

// One product folder of the update server.
struct ServerFolder
{
    QString folder;      // "/update/ldw/"
    QString versionFile; // "ldwver.txt"
};

ServerFolder serverFolder(Product product);

// The base address (a configuration value) followed by the product's folder;
// ends in "/", so a file-list name is appended to it unchanged.
QString folderAddress(const QString& baseUrl, Product product);

inline QString fileListName()
{
    return QStringLiteral("filelist.txt");
}

} // namespace vx::update
