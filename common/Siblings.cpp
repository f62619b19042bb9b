/*
 * Holds the fixed table of product descriptions and answers lookups by product and by code, the
 * launcher's order of siblings, and the file names derived from a product's program stem. table()
 * builds the array once as a function-local static, so code elsewhere gets it complete whatever
 * the order of static initialisation. Names build on each other: swapName adds the year when the
 * product asks for it and ".ex", executableName adds "e", executablePath puts the install folder
 * before it.
 */
#include "common/Siblings.h"
#include "common/WinPath.h"

#include <array>

namespace vx {

namespace {

// Builds the texts with accented letters from UTF-16 literals.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Built on first use, so that other files' constants may be made from it.
const std::array<ProductInfo, 10>& table()
{
    // Texts that several entries share are statics of their own, made before the array that copies
    // them.
    static const QString workFile = QStringLiteral("MUNKADIR.TXT");
    static const QString importWorkFile = QStringLiteral("munkadir.txt");
    static const QString versionLater = s(u"A program verziószáma az első belépés után fog frissülni!");
    static const QString notDownloaded = s(u"Nem volt sikeres a letöltés!");
    static const QString renamer = QStringLiteral("Zelkora.exe");
    // Designated initialisers leave every member not named at its default, an empty text or false,
    // and must name members in declaration order.
    static const std::array<ProductInfo, 10> products = {{
        {.product = Product::Payrix,
         .code = QStringLiteral("PXW"),
         .name = QStringLiteral("PayrixWIN"),
         .installFolder = QStringLiteral("C:\\PayrixWIN"),
         .backupFolder = QStringLiteral("C:\\PayrixWIN"),
         .backupWorkFile = workFile,
         .importWorkFile = importWorkFile,
         .programStem = QStringLiteral("PayrixWIN"),
         .yearInProgramName = true,
         .launchCaption = QStringLiteral("PayrixWIN"),
         .bareCaption = QStringLiteral("PayrixWIN"),
         .serverFolder = QStringLiteral("/update/pxw2023/"),
         .versionFile = QStringLiteral("pxw23ver.txt"),
         .afterSwapMessage = versionLater,
         .noProgramMessage = {},
         .launchButton = QStringLiteral("PXWgomb"),
         .downloadButton = QStringLiteral("PXWletoltGomb")},
        {.product = Product::Solva,
         .code = QStringLiteral("SVW"),
         .name = QStringLiteral("SolvaWIN"),
         .installFolder = QStringLiteral("C:\\SolvaWIN"),
         .backupFolder = QStringLiteral("C:\\SOLVAWIN"),
         .backupWorkFile = workFile,
         .importWorkFile = importWorkFile,
         .programStem = QStringLiteral("SolvaWIN"),
         .launchCaption = QStringLiteral("SolvaWIN"),
         .bareCaption = QStringLiteral("SolvaWIN"),
         .serverFolder = QStringLiteral("/update/svw/"),
         .versionFile = QStringLiteral("svwver.txt"),
         .afterSwapMessage = versionLater,
         .noProgramMessage = {},
         .launchButton = QStringLiteral("SVWgomb"),
         .downloadButton = QStringLiteral("SVWletoltGomb")},
        {.product = Product::Ledra,
         .code = QStringLiteral("LDW"),
         .name = QStringLiteral("LedraWIN"),
         .installFolder = QStringLiteral("C:\\LedraWIN"),
         .backupFolder = QStringLiteral("C:\\LEDRAWIN"),
         .backupWorkFile = workFile,
         .importWorkFile = importWorkFile,
         .programStem = QStringLiteral("LedraWIN"),
         .launchCaption = QStringLiteral("LedraWIN"),
         .bareCaption = QStringLiteral("LedraWIN"),
         .serverFolder = QStringLiteral("/update/ldw/"),
         .versionFile = QStringLiteral("ldwver.txt"),
         .afterSwapMessage = versionLater,
         .noProgramMessage = notDownloaded,
         .launchButton = QStringLiteral("LDWgomb"),
         .downloadButton = QStringLiteral("LDWletoltGomb")},
        {.product = Product::Kvanta,
         .code = QStringLiteral("KVW"),
         .name = QStringLiteral("KvantaWIN"),
         .installFolder = QStringLiteral("C:\\KvantaWIN"),
         .programStem = QStringLiteral("KvantaWIN"),
         .launchCaption = QStringLiteral("KvantaWIN"),
         .bareCaption = QStringLiteral("KvantaWIN"),
         .serverFolder = QStringLiteral("/update/kvanwin/"),
         .versionFile = QStringLiteral("kvanwver.txt"),
         .afterSwapMessage = versionLater,
         .noProgramMessage = notDownloaded,
         .launchButton = QStringLiteral("KVWgomb"),
         .downloadButton = QStringLiteral("KVWletoltGomb")},
        {.product = Product::Tallix,
         .code = QStringLiteral("TLXW"),
         .name = QStringLiteral("TallixWIN"),
         .installFolder = QStringLiteral("C:\\TallixWIN"),
         .backupFolder = QStringLiteral("C:\\TALLIXWIN"),
         .backupWorkFile = workFile,
         .importWorkFile = importWorkFile,
         .programStem = QStringLiteral("TallixWINxe6"),
         .launchCaption = QStringLiteral("TallixWIN XE6"),
         .bareCaption = QStringLiteral("TallixWIN"),
         .serverFolder = QStringLiteral("/update/tlxw/"),
         .versionFile = QStringLiteral("tlxwverxe6.txt"),
         .afterSwapMessage = s(u"A verziószám a programba történő első belépés után fog frissülni!"),
         .noProgramMessage = notDownloaded,
         .launchButton = QStringLiteral("TLXWgomb"),
         .downloadButton = QStringLiteral("TLXWletoltGomb")},
        // The assistant updates itself through the renaming program, not the
        // swap; its name on screen is Tervana.
        {.product = Product::Assistant,
         .code = QStringLiteral("Orvexassist"),
         .name = QStringLiteral("Tervana"),
         .installFolder = QStringLiteral("C:\\Ruvizezadezozuva"),
         .programStem = QStringLiteral("Orvexassist"),
         .serverFolder = QStringLiteral("/update/orvexassist/"),
         .versionFile = QStringLiteral("orvexaver.txt"),
         .noProgramMessage = notDownloaded,
         .renamer = renamer},
        // The backup tool lives and updates in its own folder.
        {.product = Product::Backup,
         .code = QStringLiteral("Vaultix"),
         .name = QStringLiteral("Vaultix"),
         .programStem = QStringLiteral("Vaultix"),
         .serverFolder = QStringLiteral("/update/vaultix/"),
         .versionFile = QStringLiteral("vaultixver.txt"),
         .renamer = renamer},
        {.product = Product::Ledra2001,
         .code = QStringLiteral("LEDRA"),
         .name = QStringLiteral("LEDRA2001"),
         .installFolder = QStringLiteral("C:\\LEDRA2001"),
         .backupFolder = QStringLiteral("C:\\LEDRA2001"),
         .backupWorkFile = workFile},
        {.product = Product::Solva2001,
         .code = QStringLiteral("SOLVA"),
         .name = QStringLiteral("SOLVA2001"),
         .installFolder = QStringLiteral("C:\\SOLVA2001"),
         .backupFolder = QStringLiteral("C:\\SOLVA2001"),
         .backupWorkFile = workFile},
        {.product = Product::Rovana,
         .code = QStringLiteral("RVW"),
         .name = QStringLiteral("RovanaWIN"),
         .installFolder = QStringLiteral("C:\\RovanaWIN"),
         .backupFolder = QStringLiteral("C:\\RovanaWIN"),
         .backupWorkFile = workFile},
    }};
    // Lookups search by value, so the order of the entries matters only to those who walk
    // productTable.
    return products;
}

// Only these five products are launcher siblings; the others are reached by lookup alone.
constexpr std::array<Product, 5> kLauncherOrder = {Product::Payrix, Product::Solva, Product::Ledra,
                                                   Product::Kvanta, Product::Tallix};

} // namespace

// The span views the static array, so it stays valid as long as the program runs.
std::span<const ProductInfo> productTable()
{
    return table();
}

// Each of the ten enum values has exactly one entry, so the loop returns for any of them.
const ProductInfo& productInfo(Product product)
{
    for (const ProductInfo& p : table())
        if (p.product == product)
            return p;
    Q_UNREACHABLE();
}

// An empty code matches nothing, since every entry has a code.
const ProductInfo* productByCode(const QString& code)
{
    for (const ProductInfo& p : table())
        if (p.code.compare(code, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

std::span<const Product> launcherSiblings()
{
    return kLauncherOrder;
}

// With yearInProgramName and year 2025 the stem gets "2025" before ".ex"; without the flag the
// year is ignored. Only the first entry sets it, and a product with no stem gives just ".ex".
QString swapName(Product product, int year)
{
    const ProductInfo& p = productInfo(product);
    QString stem = p.programStem;
    if (p.yearInProgramName)
        stem += QString::number(year);
    return stem + QStringLiteral(".ex");
}

QString executableName(Product product, int year)
{
    // Always the swap name plus "e", so the two names cannot drift apart.
    return swapName(product, year) + QLatin1Char('e');
}

QString executablePath(Product product, int year)
{
    // The year matters only for a product whose stem carries it.
    return WinPath::join(productInfo(product).installFolder, executableName(product, year));
}

} // namespace vx
