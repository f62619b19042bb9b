#include "assistant/engine/Launcher.h"

#include "common/FileSystem.h"
#include "common/WinFile.h"

#include <QtEndian>

#include <bit>

namespace vx::assistant {

namespace {

QString inFolder(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('\\') + name;
}

} // namespace

QString versionNumberText(double number)
{
    // QString::number ignores the locale, so the separator is always ".".
    return QString::number(number, 'f', 2);
}

Launcher::Launcher(FileSystem& fs, const ProgramStarter& starter, QString ownFolder)
    : m_fs(fs), m_starter(starter), m_ownFolder(std::move(ownFolder))
{
    while (m_ownFolder.endsWith(QLatin1Char('\\')))
        m_ownFolder.chop(1);
}

double Launcher::installedVersionNumber(Product sibling) const
{
    WinFile f;
    if (!f.open(m_fs, inFolder(productInfo(sibling).installFolder, versionNumberFileName()), WinFile::Read))
        return 0;
    char bytes[8];
    if (f.size() < qint64(sizeof bytes))
        return 0;
    f.readExactly(bytes, sizeof bytes);
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
}

SiblingStatus Launcher::gombBeall(Product sibling, int year) const
{
    const ProductInfo& info = productInfo(sibling);
    SiblingStatus s;
    s.product = sibling;
    s.folderExists = m_fs.folderExists(info.installFolder);
    const QString number = versionNumberText(installedVersionNumber(sibling));
    const FileFacts exe = m_fs.facts(executablePath(sibling, year));
    s.executableExists = exe.exists && !exe.isFolder;
    QString monthDay = QStringLiteral("0000");
    if (s.executableExists) {
        monthDay = exe.lastWrite().toString(QStringLiteral("MMdd"));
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
    return m_fs.folderExists(folder) && !m_fs.exists(inFolder(folder, runningMarkerFileName()));
}

std::array<bool, 5> Launcher::InditoGombBeallit() const
{
    std::array<bool, 5> out{};
    const auto siblings = launcherSiblings();
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = launchEnabled(siblings[i]);
    return out;
}

StartResult Launcher::reported(StartResult result) const
{
    // The window keeps its current folder at its own; a start never moves it.
    m_fs.setCurrentFolder(m_ownFolder);
    if (result.status == StartResult::ProgramMissing)
        result.message.clear();
    return result;
}

StartResult Launcher::gombClick(Product sibling, int year) const
{
    const QString folder = productInfo(sibling).installFolder;
    return reported(m_starter.startWindowsProgram({executablePath(sibling, year), {}, folder, {}}));
}

StartResult Launcher::MentesGombClick() const
{
    return reported(m_starter.startOwnProgram(
        {inFolder(m_ownFolder, executableName(Product::Backup, 0)), {QStringLiteral("Orvex"), QStringLiteral("FIXUT")},
         m_ownFolder, {}}));
}

} // namespace vx::assistant
