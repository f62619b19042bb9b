/*
 * Drives the launcher row. It reads each sibling's installed version from a binary version file
 * and the executable's date to build button captions. It enables launch buttons from the install
 * folder and the running marker. It starts siblings or the backup program through ProgramStarter.
 * Every start passes through reported, which puts the file system's current folder back at the
 * assistant's own folder. wineFailureText boils Wine's error output down to a short user message.
 */
#include "assistant/engine/Launcher.h"

#include "common/FileSystem.h"
#include "common/WinFile.h"

#include <QRegularExpression>
#include <QtEndian>

#include <bit>

namespace vx::assistant {

QString versionNumberText(double number)
{
    // QString::number ignores the locale, so the separator is always ".".
    return QString::number(number, 'f', 2);
}

// Keeps the last 8 non-blank lines that are not Wine notes, then at most their last 800
// characters, prefixed by '...' when cut.
QString wineFailureText(const QString& siblingName, int exitCode, const QString& errorOutput)
{
    constexpr qsizetype kLines = 8;
    constexpr qsizetype kChars = 800;
    // "0024:fixme:..." and the like: Wine's notes for its developers.
    static const QRegularExpression note(QStringLiteral("^[0-9a-fA-F]{4}:(fixme|trace|warn):"));
    QStringList lines;
    for (const QString& raw : errorOutput.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !note.match(line).hasMatch())
            lines << line;
    }
    QString why = lines.mid(qMax<qsizetype>(0, lines.size() - kLines)).join(QLatin1Char('\n'));
    if (why.size() > kChars)
        why = QStringLiteral("...") + why.right(kChars);
    QString text = QStringLiteral("A %1 nem indult el: a Wine hibával állt le (kilépési kód: %2).")
                       .arg(siblingName)
                       .arg(exitCode);
    text += why.isEmpty() ? QStringLiteral("\nA Wine nem írt okot.")
                          : QStringLiteral("\nA Wine üzenete:\n") + why;
    return text;
}

Launcher::Launcher(FileSystem& fs, const ProgramStarter& starter, QString ownFolder)
    : m_fs(fs), m_starter(starter), m_ownFolder(fs.parse(ownFolder))
{
}

double Launcher::installedVersionNumber(Product sibling) const
{
    WinFile f;
    // A version file that is missing or cannot be opened means version 0, which the caption shows
    // as '0.00'.
    if (!f.open(m_fs, WinPath::join(productInfo(sibling).installFolder, versionNumberFileName()), WinFile::Read))
        return 0;
    char bytes[8];
    // Fewer than 8 bytes means there is no whole record, so the version is also 0.
    if (f.size() < qint64(sizeof bytes))
        return 0;
    f.readExactly(bytes, sizeof bytes);
    // The 8 bytes are read as a little-endian 64-bit pattern and reinterpreted as a double, so the
    // result does not depend on the host's byte order.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
}

SiblingStatus Launcher::gombBeall(Product sibling, int year) const
{
    const ProductInfo& info = productInfo(sibling);
    SiblingStatus s;
    s.product = sibling;
    s.folderExists = m_fs.folderExists(info.installFolder);
    // The version is read even without an executable, so versionText is always filled.
    const QString number = versionNumberText(installedVersionNumber(sibling));
    const FileFacts exe = m_fs.facts(executablePath(sibling, year));
    s.executableExists = exe.exists && !exe.isFolder;
    // Stays '0000' without an executable. Number '25.10' and month-day '0115' give '25.10.0115';
    // with neither file the text is '0.00.0000'.
    QString monthDay = QStringLiteral("0000");
    if (s.executableExists) {
        monthDay = exe.lastWrite().toString(QStringLiteral("MMdd"));
        // The CR splits the caption into two lines: the program name, then the version.
        s.caption = info.launchCaption + QLatin1Char('\r') + number + QLatin1Char('.') + monthDay
                    + QStringLiteral(" verzió");
    } else {
        s.caption = info.bareCaption;
    }
    s.versionText = number + QLatin1Char('.') + monthDay;
    return s;
}

bool Launcher::launchEnabled(Product sibling) const
{
    const QString folder = productInfo(sibling).installFolder;
    // While the marker file exists in the install folder, the button stays disabled.
    return m_fs.folderExists(folder) && !m_fs.exists(WinPath::join(folder, runningMarkerFileName()));
}

std::array<bool, 5> Launcher::InditoGombBeallit() const
{
    std::array<bool, 5> out{};
    const auto siblings = launcherSiblings();
    // Element i of the result belongs to element i of launcherSiblings().
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = launchEnabled(siblings[i]);
    return out;
}

StartResult Launcher::reported(StartResult result, bool quietWhenMissing) const
{
    // The window keeps its current folder at its own; a start never moves it.
    m_fs.setCurrentFolder(m_ownFolder);
    // Sibling starts pass true, so a missing executable yields an empty message. The backup start
    // passes false and writes its own message.
    if (quietWhenMissing && result.status == StartResult::ProgramMissing)
        result.message.clear();
    return result;
}

StartResult Launcher::gombClick(Product sibling, int year, QObject* context,
                                ProgramStarter::StartEnded ended) const
{
    const QString folder = productInfo(sibling).installFolder;
    return reported(m_starter.startWindowsProgram({executablePath(sibling, year), {}, folder, {}},
                                                  context, std::move(ended)),
                    true);
}

StartResult Launcher::MentesGombClick() const
{
    // The backup program is looked for beside the assistant, in its own folder, not in any install
    // folder.
    const QString program = (m_ownFolder / executableName(Product::Backup, 0)).text();
    StartResult result = reported(
        m_starter.startOwnProgram(
            {program, {QStringLiteral("Orvex"), QStringLiteral("FIXUT")}, m_ownFolder.text(), {}}),
        false);
    // Replaces the starter's message for a missing program with one that names the full path
    // looked for.
    if (result.status == StartResult::ProgramMissing)
        result.message = QStringLiteral("A mentőprogram nem található: ") + program
            + QStringLiteral("\nA Vaultix.exe-nek a Tervana mappájában kell lennie.");
    return result;
}

} // namespace vx::assistant
