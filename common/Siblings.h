#pragma once

#include <QString>

#include <span>

namespace vx {

// The vendor's products that our two programs know: the siblings (the
// accounting programs) and our own two programs, which share the update
// server's layout with them.
enum class Product {
    Payrix,    // PXW, payroll
    Solva,     // SVW, single-entry bookkeeping
    Ledra,     // LDW, double-entry bookkeeping
    Kvanta,    // KVW, cash register
    Tallix,    // TLXW, invoicing and inventory (the XE6 edition's program)
    Assistant, // Orvexassist
    Backup,    // Vaultix
    Ledra2001, // DOS-era double-entry bookkeeping
    Solva2001, // DOS-era single-entry bookkeeping
    Rovana,    // route log
};

// Everything both programs know of one product. Texts are empty where a
// product has no such thing (the DOS-era siblings have no update folder, the
// cash register is not backed up, our own programs have no work folder).
struct ProductInfo
{
    Product product{};
    QString code{};          // "LDW"
    QString name{};          // "LedraWIN": progress caption, the import's messages
    QString installFolder{}; // "C:\LedraWIN"; the assistant's own: "C:\Ruvizezadezozuva"
    // The same folder as the backup tool writes it ("C:\LEDRAWIN"): its
    // messages name the folder this way. Empty: the backup tool does not save it.
    QString backupFolder{};
    // The work-folder file that the backup tool reads in the install folder.
    QString backupWorkFile{};
    // The same file as the assistant's company import asks for it; empty: no import.
    QString importWorkFile{};
    // The executable without ".exe"; the payroll program's carries the year
    // (see executableName).
    QString programStem{};
    bool yearInProgramName = false;
    QString launchCaption{}; // first line of the launch button: "TallixWIN XE6"
    QString bareCaption{};   // the launch button when the executable is missing: "TallixWIN"
    QString serverFolder{};  // "/update/ldw/"
    QString versionFile{};   // "ldwver.txt"
    QString afterSwapMessage{};
    QString noProgramMessage{}; // empty: nothing is said
    QString launchButton{};     // "LDWgomb"
    QString downloadButton{};   // "LDWletoltGomb"
    // Our own programs: the renaming program beside them that swaps their
    // update in once they have ended ("Zelkora.exe"). The siblings' updates
    // are swapped by the assistant itself.
    QString renamer{};
};

const ProductInfo& productInfo(Product product);
std::span<const ProductInfo> productTable();
// By code ("PXW"), without regard to case; nullptr when unknown.
const ProductInfo* productByCode(const QString& code);

// The five siblings of the assistant's launcher, in the order it handles them.
std::span<const Product> launcherSiblings();

// "LedraWIN.exe"; "PayrixWIN2025.exe" in 2025.
QString executableName(Product product, int year);
// The name a downloaded program file arrives under: "LedraWIN.ex",
// "PayrixWIN2025.ex". The executable is this name + "e", the program kept by
// a swap this name + "_".
QString swapName(Product product, int year);
// Install folder + "\" + executable.
QString executablePath(Product product, int year);

// Files of a sibling's install folder that the assistant reads.
inline QString versionNumberFileName() { return QStringLiteral("prverzio.dta"); }
inline QString runningMarkerFileName() { return QStringLiteral("prfut.dta"); }

} // namespace vx
