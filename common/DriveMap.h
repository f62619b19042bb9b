#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace vx {

// Maps drive letters of Windows path texts to host folders, the way the
// sibling programs' Wine prefix maps them. On Windows every letter is itself.
class DriveMap
{
public:
    DriveMap() = default;

    // The symlinks "<letter>:" of <prefix>/dosdevices.
    static DriveMap fromWinePrefix(const QString& prefixFolder);
    // What the running program should use: on Windows the identity; elsewhere
    // $WINEPREFIX (default ~/.wine). Only main() calls this.
    static DriveMap fromEnvironment();
    static DriveMap identity();

    void map(QChar letter, const QString& hostFolder);
    bool isIdentity() const { return m_identity; }
    // The Wine prefix the map was read from; empty for the identity and for a
    // map built by hand. Programs started through Wine get it as WINEPREFIX.
    const QString& winePrefix() const { return m_prefix; }
    // Host folder of a drive root, without trailing separator ("" for "/");
    // nothing when the letter is not mapped. An unmapped Z: is the host's root,
    // so that every host folder can be named.
    std::optional<QString> hostRoot(QChar letter) const;
    QList<QChar> letters() const;

    // A host folder as a Windows path text ("C:\X\Y", a root as "C:\").
    // Outside every mapped drive: "Z:" + the absolute path.
    QString toPathText(const QString& hostPath) const;

private:
    bool m_identity = false;
    QString m_prefix;
    QMap<QChar, QString> m_roots; // upper-case letter -> canonical host folder
};

} // namespace vx
