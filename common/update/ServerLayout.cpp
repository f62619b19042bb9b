/*
 * Builds update-server addresses from the siblings' product table. folderAddress strips every
 * trailing "/" from the base before appending the product folder, so "x//" plus "/update/ldw/"
 * gives "x/update/ldw/".
 */
#include "common/update/ServerLayout.h"

namespace vx::update {

ServerFolder serverFolder(Product product)
{
    const ProductInfo& p = productInfo(product);
    return {p.serverFolder, p.versionFile};
}

QString folderAddress(const QString& baseUrl, Product product)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + serverFolder(product).folder;
}

} // namespace vx::update
