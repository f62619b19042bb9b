#include "common/update/ServerLayout.h"

namespace vx::update {

ServerFolder serverFolder(Product product)
{
    switch (product) {
    case Product::Payrix: return {QStringLiteral("/update/pxw2023/"), QStringLiteral("pxw23ver.txt")};
    case Product::Solva: return {QStringLiteral("/update/svw/"), QStringLiteral("svwver.txt")};
    case Product::Ledra: return {QStringLiteral("/update/ldw/"), QStringLiteral("ldwver.txt")};
    case Product::Kvanta: return {QStringLiteral("/update/kvanwin/"), QStringLiteral("kvanwver.txt")};
    case Product::Tallix: return {QStringLiteral("/update/tlxw/"), QStringLiteral("tlxwverxe6.txt")};
    case Product::Assistant:
        return {QStringLiteral("/update/orvexassist/"), QStringLiteral("orvexaver.txt")};
    case Product::Backup: return {QStringLiteral("/update/vaultix/"), QStringLiteral("vaultixver.txt")};
    }
    return {};
}

QString folderAddress(const QString& baseUrl, Product product)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + serverFolder(product).folder;
}

} // namespace vx::update
