#include "backup/engine/Offsite.h"

#include "backup/engine/Catalogue.h"
#include "common/FileSystem.h"
#include "common/WinPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

namespace vx::backup {

using restic::Problem;

namespace {

const QString kOurTag = QStringLiteral("vaultix");
const QString kOfficeTag = QStringLiteral("iroda=");

// The names a backup writes directly into its target folder: one sub-folder
// per sibling, and the checksum list.
QSet<QString> backupEntryNames()
{
    QSet<QString> names;
    for (const SlotInfo& info : slotCatalogue()) {
        QString sub = QString::fromUtf16(info.targetSub);
        sub.remove(QLatin1Char('\\'));
        names.insert(foldName(sub));
    }
    names.insert(foldName(QString::fromUtf16(retention::kManifestName)));
    return names;
}

bool isSiblingTag(const QString& tag)
{
    for (const SlotInfo& info : slotCatalogue()) {
        QString sub = QString::fromUtf16(info.targetSub);
        sub.remove(QLatin1Char('\\'));
        if (tag == sub.toUpper())
            return true;
    }
    return false;
}

// "E:\TAVOLI": a drive path, which only the drive map turns into a host path.
bool isDriveText(const QString& text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(text).hasMatch();
}

// Where the password part of an address ("rest:https://user:password@host/")
// is: start and length, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> passwordSpan(const QString& address)
{
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return std::nullopt;
    const qsizetype from = scheme + 3;
    qsizetype end = address.indexOf(QLatin1Char('/'), from);
    if (end < 0)
        end = address.size();
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < from)
        return std::nullopt;
    const qsizetype colon = address.indexOf(QLatin1Char(':'), from);
    if (colon < 0 || colon > at)
        return std::nullopt;
    return std::make_pair(colon + 1, at - colon - 1);
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bájt").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 kB").arg(double(bytes) / 1024, 0, 'f', 2);
    if (bytes < 1024ll * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 2);
    return QStringLiteral("%1 GB").arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 2);
}

QString notConfiguredText()
{
    return QStringLiteral("Nincs beállítva távoli tároló: a beallitasok.ini [Tavoli] szakaszában a "
                          "Tarolo= kulcs adja meg.");
}

QString timeText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm"));
}

OffsiteSnapshot snapshotOf(const QJsonObject& o)
{
    OffsiteSnapshot s;
    s.id = o.value(QLatin1String("id")).toString();
    s.shortId = o.value(QLatin1String("short_id")).toString();
    if (s.shortId.isEmpty())
        s.shortId = s.id.left(8);
    s.time = QDateTime::fromString(o.value(QLatin1String("time")).toString(), Qt::ISODateWithMs);
    s.host = o.value(QLatin1String("hostname")).toString();
    for (const QJsonValue& v : o.value(QLatin1String("tags")).toArray())
        s.tags << v.toString();
    for (const QJsonValue& v : o.value(QLatin1String("paths")).toArray())
        s.paths << v.toString();
    return s;
}

} // namespace

QString OffsiteSnapshot::office() const
{
    for (const QString& t : tags)
        if (t.startsWith(kOfficeTag))
            return t.mid(kOfficeTag.size());
    return {};
}

QStringList OffsiteSnapshot::siblings() const
{
    QStringList out;
    for (const QString& t : tags)
        if (isSiblingTag(t))
            out << t;
    return out;
}

Offsite::Offsite(FileSystem& fs, Config config, QString programFolder, OffsiteUi& ui)
    : m_fs(fs), m_config(std::move(config)), m_programFolder(std::move(programFolder)), m_ui(ui)
{
}

bool Offsite::configured(const Config& config)
{
    return !config.offsiteRepository.trimmed().isEmpty();
}

QString Offsite::masked(const QString& repository)
{
    QString out = repository;
    if (const auto span = passwordSpan(out))
        out.replace(span->first, span->second, QStringLiteral("***"));
    return out;
}

QString Offsite::secretFree(QString text) const
{
    const QString& repo = m_config.offsiteRepository;
    if (const auto span = passwordSpan(repo); span && span->second > 0) {
        // The address as written and its user and password part alone: restic
        // and the libraries beneath it quote either.
        text.replace(repo, masked(repo));
        const qsizetype scheme = repo.indexOf(QLatin1String("://")) + 3;
        const QString userInfo = repo.mid(scheme, span->first + span->second + 1 - scheme);
        text.replace(userInfo, masked(repo).mid(scheme, span->first + 4 - scheme));
    }
    return text;
}

QString Offsite::office() const
{
    QString name = m_config.offsiteOffice.trimmed();
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    if (name.isEmpty())
        name = QStringLiteral("vaultix");
    // restic reads a comma as the boundary between two tags.
    name.replace(QLatin1Char(','), QLatin1Char('_'));
    return name;
}

QString Offsite::programHost() const
{
    const QString text = m_config.offsiteProgram.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')))
        return QStandardPaths::findExecutable(text);
    if (isDriveText(text))
        return m_fs.hostPath(text);
    if (QDir::isAbsolutePath(text))
        return text;
    return m_fs.hostPath(WinPath::join(m_programFolder, text));
}

QString Offsite::passwordHost() const
{
    const QString text = m_config.offsitePasswordFile.trimmed();
    if (isDriveText(text))
        return m_fs.hostPath(text);
    if (QDir::isAbsolutePath(text))
        return text;
    return m_fs.hostPath(WinPath::join(m_programFolder, text));
}

std::optional<restic::Command> Offsite::command(const QStringList& arguments,
                                                OffsiteResult* failure) const
{
    auto fail = [&](Problem p, const QString& text) -> std::optional<restic::Command> {
        failure->ok = false;
        failure->problem = p;
        failure->text = text;
        return std::nullopt;
    };
    if (!configured(m_config))
        return fail(Problem::Other, notConfiguredText());
    restic::Command c;
    c.program = programHost();
    if (c.program.isEmpty() || !QFileInfo(c.program).isExecutable())
        return fail(Problem::ProgramMissing, problemText(Problem::ProgramMissing, {}));
    c.arguments = arguments;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString repository = m_config.offsiteRepository.trimmed();
    env.remove(QStringLiteral("RESTIC_REPOSITORY_FILE"));
    env.insert(QStringLiteral("RESTIC_REPOSITORY"),
               isDriveText(repository) ? m_fs.hostPath(repository) : repository);
    if (!m_config.offsitePasswordFile.trimmed().isEmpty()) {
        const QFileInfo password(passwordHost());
        if (!password.isFile() || !password.isReadable())
            return fail(Problem::PasswordFile, problemText(Problem::PasswordFile, {}));
        // Ours is the only password: restic refuses a file and a command
        // together, and would take neither from a stray variable.
        env.remove(QStringLiteral("RESTIC_PASSWORD"));
        env.remove(QStringLiteral("RESTIC_PASSWORD_COMMAND"));
        env.insert(QStringLiteral("RESTIC_PASSWORD_FILE"), password.absoluteFilePath());
    } else if (!env.contains(QStringLiteral("RESTIC_PASSWORD_FILE"))
               && !env.contains(QStringLiteral("RESTIC_PASSWORD_COMMAND"))
               && !env.contains(QStringLiteral("RESTIC_PASSWORD"))) {
        return fail(Problem::PasswordFile,
                    QStringLiteral("Nincs megadva a távoli tároló jelszófájlja: a beallitasok.ini "
                                   "[Tavoli] szakaszában a JelszoFajl= kulcs adja meg."));
    }
    // A few progress lines a second are all a bar can show.
    if (!env.contains(QStringLiteral("RESTIC_PROGRESS_FPS")))
        env.insert(QStringLiteral("RESTIC_PROGRESS_FPS"), QStringLiteral("4"));
    c.environment = env;
    return c;
}

QString Offsite::problemText(Problem problem, const restic::Finished& f) const
{
    const QString repo = repositoryText();
    const QString password = m_config.offsitePasswordFile.trimmed();
    switch (problem) {
    case Problem::None: return {};
    case Problem::ProgramMissing:
        return QStringLiteral("A restic program nem indítható (%1). Telepítse (Debianon: apt install "
                              "restic), vagy a beallitasok.ini [Tavoli] szakaszában a Program= "
                              "kulcs adja meg a helyét.")
            .arg(m_config.offsiteProgram);
    case Problem::Interrupted:
        return QStringLiteral("A restic futása megszakadt (leállították vagy összeomlott). A tároló "
                              "ettől nem sérül; a következő futás újra átviszi, ami hiányzik.");
    case Problem::Unreachable:
        return QStringLiteral("A távoli tároló nem érhető el (%1): a kiszolgáló nem válaszol, vagy "
                              "nincs hálózati kapcsolat.")
            .arg(repo);
    case Problem::AccessDenied:
        return QStringLiteral("A távoli tároló kiszolgálója nem engedte be ezt a gépet (%1): "
                              "ellenőrizze a felhasználónevet, a jelszót vagy a kulcsot.")
            .arg(repo);
    case Problem::HostKey:
        return QStringLiteral("Az SFTP-kiszolgáló kulcsa ismeretlen vagy megváltozott (%1): egyszer "
                              "lépjen be kézzel ssh-val, és ha a kulcs valóban az övé, fogadja el.")
            .arg(repo);
    case Problem::WrongPassword:
        return QStringLiteral("Hibás a távoli tároló jelszava: a jelszófájl (%1) nem nyitja meg a "
                              "tárolót (%2).")
            .arg(password, repo);
    case Problem::NoRepository:
        return QStringLiteral("A megadott helyen nincs restic tároló (%1). Először hozza létre: "
                              "Vaultix.exe --offsite-init, vagy a \"Távoli tároló\" ablak "
                              "\"Létrehozás\" gombja.")
            .arg(repo);
    case Problem::AlreadyExists:
        return QStringLiteral("A megadott helyen már van tároló (%1); nem hozom létre újra.").arg(repo);
    case Problem::Locked: {
        const QString holder = restic::lockHolder(f.errorText);
        return QStringLiteral("A távoli tárolót éppen egy másik futás használja%1. Várja meg, amíg "
                              "befejeződik, és próbálja újra.")
            .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder));
    }
    case Problem::PasswordFile:
        return QStringLiteral("A távoli tároló jelszófájlja nem olvasható: %1").arg(password);
    case Problem::EmptyPassword:
        return QStringLiteral("A távoli tároló jelszófájlja üres: %1").arg(password);
    case Problem::SourceUnreadable:
        return QStringLiteral("A pillanatkép hiányos: a restic néhány fájlt nem tudott olvasni.");
    case Problem::Other: break;
    }
    return QStringLiteral("A restic hibával állt le (kilépési kód: %1): %2")
        .arg(f.exitCode)
        .arg(secretFree(restic::lastErrorLine(f.errorText)));
}

OffsiteResult Offsite::failed(const restic::Finished& f) const
{
    OffsiteResult r;
    r.problem = f.problem();
    r.text = problemText(r.problem, f);
    return r;
}

restic::Finished Offsite::runRestic(const QStringList& arguments, OffsiteResult* failure,
                                    const std::function<void(const QByteArray&)>& onLine,
                                    const QString& workFolder, bool keepOutput)
{
    std::optional<restic::Command> c = command(arguments, failure);
    if (!c)
        return {};
    c->workFolder = workFolder;
    const auto idle = [this] { m_ui.idle(); };
    restic::Finished f = restic::run(*c, onLine, idle, keepOutput);
    // "init" makes no lock, and "unlock" is what would be tried.
    const QString verb = arguments.value(0);
    if (f.problem() == Problem::Locked && verb != QLatin1String("init") && verb != QLatin1String("unlock")) {
        const QString holder = restic::lockHolder(f.errorText);
        m_ui.line(QStringLiteral("A távoli tároló zárolva van%1. A megszakadt futások ott maradt "
                                 "zárait a restic eltávolítja, és újra próbálom.")
                      .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)));
        restic::Command unlock = *c;
        unlock.arguments = {QStringLiteral("unlock")};
        unlock.workFolder.clear();
        if (restic::run(unlock, {}, idle).ok())
            f = restic::run(*c, onLine, idle, keepOutput);
    }
    if (!f.ok())
        *failure = failed(f);
    return f;
}

QStringList Offsite::ownFilter(bool allOffices) const
{
    if (allOffices)
        return {QStringLiteral("--tag"), kOurTag};
    return {QStringLiteral("--host"), office(), QStringLiteral("--tag"),
            kOurTag + QLatin1Char(',') + kOfficeTag + office()};
}

QStringList Offsite::tagsFor(const QStringList& entries) const
{
    QStringList tags{kOurTag, kOfficeTag + office()};
    for (const QString& e : entries)
        if (isSiblingTag(e.toUpper()) && !tags.contains(e.toUpper()))
            tags << e.toUpper();
    return tags;
}

std::optional<QList<OffsiteSnapshot>> Offsite::snapshots(bool allOffices, OffsiteResult* failure)
{
    OffsiteResult fail;
    const restic::Finished f =
        runRestic(QStringList{QStringLiteral("snapshots"), QStringLiteral("--json")} + ownFilter(allOffices),
                  &fail, {}, {}, true);
    if (!f.ok()) {
        if (failure)
            *failure = fail;
        return std::nullopt;
    }
    QList<OffsiteSnapshot> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.output).array())
        out << snapshotOf(v.toObject());
    std::sort(out.begin(), out.end(),
              [](const OffsiteSnapshot& a, const OffsiteSnapshot& b) { return a.time < b.time; });
    return out;
}

OffsiteResult Offsite::push(const QString& targetFolder, bool linkedSnapshots)
{
    OffsiteResult r;
    if (!configured(m_config)) {
        r.text = notConfiguredText();
        return r;
    }
    const QString host = m_fs.hostPath(targetFolder);
    if (host.isEmpty() || !QFileInfo(host).isDir()) {
        r.text = QStringLiteral("A célmappa nem érhető el: %1").arg(targetFolder);
        return r;
    }
    // Only what the backup wrote: a target may be the program folder, or hold
    // other files of the office that are not ours to send away.
    const QSet<QString> ours = backupEntryNames();
    QStringList entries;
    for (const QString& name :
         QDir(host).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (ours.contains(foldName(name)))
            entries << name;
    m_ui.line(QStringLiteral("Távoli másolat: %1").arg(repositoryText()));
    if (entries.isEmpty()) {
        r.ok = true;
        r.text = QStringLiteral("Távoli másolat: a célmappában (%1) nincs mentett adat, nincs mit "
                                "átvinni.")
                     .arg(targetFolder);
        return r;
    }

    QStringList args{QStringLiteral("backup"), QStringLiteral("--json"), QStringLiteral("--host"),
                     office(), QStringLiteral("--tag"), tagsFor(entries).join(QLatin1Char(','))};
    // The parent lets restic skip every file it already holds without reading
    // it. restic takes the newest snapshot of the same host and folders; a
    // dated backup's folder is new every day, so there the office's newest
    // is named (at the cost of one more restic run).
    if (linkedSnapshots) {
        const std::optional<QList<OffsiteSnapshot>> before = snapshots(false, &r);
        if (!before)
            return r;
        if (!before->isEmpty())
            args << QStringLiteral("--parent") << before->last().id;
        // The day's files are links to the day before's (new change times),
        // or on drives without links copies (new inodes) of files the backup
        // left as they were: size and time tell, as they told the backup.
        args << QStringLiteral("--ignore-inode") << QStringLiteral("--ignore-ctime");
    }
    args << QStringLiteral("--") << entries;

    bool summary = false;
    const auto onLine = [&](const QByteArray& line) {
        if (!line.startsWith('{'))
            return;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString type = o.value(QLatin1String("message_type")).toString();
        if (type == u"status") {
            OffsiteProgress p;
            p.fraction = o.value(QLatin1String("percent_done")).toDouble();
            p.filesDone = o.value(QLatin1String("files_done")).toInteger();
            p.totalFiles = o.value(QLatin1String("total_files")).toInteger();
            p.bytesDone = o.value(QLatin1String("bytes_done")).toInteger();
            p.totalBytes = o.value(QLatin1String("total_bytes")).toInteger();
            if (const QJsonArray files = o.value(QLatin1String("current_files")).toArray(); !files.isEmpty())
                p.currentFile = files.first().toString();
            m_ui.progress(p);
        } else if (type == u"summary") {
            summary = true;
            r.snapshot = o.value(QLatin1String("snapshot_id")).toString().left(8);
            r.filesNew = o.value(QLatin1String("files_new")).toInteger();
            r.filesChanged = o.value(QLatin1String("files_changed")).toInteger();
            r.filesUnmodified = o.value(QLatin1String("files_unmodified")).toInteger();
            r.dataAdded = o.value(QLatin1String("data_added")).toInteger();
        }
    };
    OffsiteResult fail;
    const restic::Finished f = runRestic(args, &fail, onLine, host);
    if (!f.ok()) {
        fail.snapshot = r.snapshot;
        if (fail.problem == Problem::SourceUnreadable) {
            QStringList items;
            for (const QString& l : f.errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QJsonObject o = QJsonDocument::fromJson(l.toUtf8()).object();
                if (o.value(QLatin1String("message_type")).toString() == u"error")
                    items << o.value(QLatin1String("item")).toString();
            }
            fail.text = QStringLiteral("A pillanatkép (%1) hiányos: a restic ezeket a fájlokat nem "
                                       "tudta olvasni: %2")
                            .arg(summary ? r.snapshot : QStringLiteral("?"),
                                 items.isEmpty() ? restic::lastErrorLine(f.errorText)
                                                 : items.mid(0, 10).join(QStringLiteral(", ")));
        }
        return fail;
    }
    r.ok = true;
    r.text = QStringLiteral("Távoli másolat kész: pillanatkép %1; %2 új, %3 módosult, %4 változatlan "
                            "fájl; %5 új adat a tárolóban.")
                 .arg(r.snapshot)
                 .arg(r.filesNew)
                 .arg(r.filesChanged)
                 .arg(r.filesUnmodified)
                 .arg(sizeText(r.dataAdded));
    return r;
}

OffsiteResult Offsite::applyRetention(const retention::Policy& policy, bool dryRun)
{
    OffsiteResult r;
    if (policy.empty()) {
        r.ok = true;
        r.text = QStringLiteral("Távoli megőrzés: nincs beállítva ([Megorzes]), minden pillanatkép "
                                "megmarad.");
        return r;
    }
    QStringList args{QStringLiteral("forget"), QStringLiteral("--json")};
    args << ownFilter(false) << QStringLiteral("--group-by") << QStringLiteral("host");
    if (policy.daily > 0)
        args << QStringLiteral("--keep-daily") << QString::number(policy.daily);
    if (policy.weekly > 0)
        args << QStringLiteral("--keep-weekly") << QString::number(policy.weekly);
    if (policy.monthly > 0)
        args << QStringLiteral("--keep-monthly") << QString::number(policy.monthly);
    args << (dryRun ? QStringLiteral("--dry-run") : QStringLiteral("--prune"));
    OffsiteResult fail;
    const restic::Finished f = runRestic(args, &fail, {}, {}, true);
    if (!f.ok())
        return fail;
    // The groups come as one JSON line; the prune that follows writes text.
    QList<OffsiteSnapshot> removed;
    for (const QByteArray& line : f.output.split('\n')) {
        if (!line.startsWith('['))
            continue;
        for (const QJsonValue& group : QJsonDocument::fromJson(line).array()) {
            const QJsonObject g = group.toObject();
            r.kept += int(g.value(QLatin1String("keep")).toArray().size());
            for (const QJsonValue& s : g.value(QLatin1String("remove")).toArray())
                removed << snapshotOf(s.toObject());
        }
        break;
    }
    r.removed = int(removed.size());
    std::sort(removed.begin(), removed.end(),
              [](const OffsiteSnapshot& a, const OffsiteSnapshot& b) { return a.time > b.time; });
    for (const OffsiteSnapshot& s : std::as_const(removed))
        m_ui.line((dryRun ? QStringLiteral("Törlendő pillanatkép: %1 (%2)")
                          : QStringLiteral("Törölt pillanatkép: %1 (%2)"))
                      .arg(s.shortId, timeText(s.time)));
    r.ok = true;
    r.text = (dryRun ? QStringLiteral("Távoli megőrzés: %1 pillanatkép maradna, %2 törlődne.")
                     : QStringLiteral("Távoli megőrzés: %1 pillanatkép megmaradt, %2 törölve."))
                 .arg(r.kept)
                 .arg(r.removed);
    return r;
}

OffsiteResult Offsite::init()
{
    OffsiteResult r;
    // restic itself refuses to create a repository over another; asking
    // first tells an existing one from one that our password does not open.
    OffsiteResult probe;
    const restic::Finished cat =
        runRestic({QStringLiteral("cat"), QStringLiteral("config")}, &probe, {}, {}, true);
    if (cat.ok()) {
        r.ok = true;
        r.problem = Problem::AlreadyExists;
        r.text = QStringLiteral("A távoli tároló már létezik (%1); nem hoztam létre újra.").arg(repositoryText());
        return r;
    }
    if (probe.problem == Problem::WrongPassword) {
        r.problem = Problem::WrongPassword;
        r.text = QStringLiteral("A megadott helyen már van tároló (%1), de a jelszófájl (%2) nem nyitja "
                                "meg; nem hozom létre újra.")
                     .arg(repositoryText(), m_config.offsitePasswordFile);
        return r;
    }
    if (probe.problem != Problem::NoRepository)
        return probe;
    OffsiteResult fail;
    const restic::Finished f = runRestic({QStringLiteral("init")}, &fail, {}, {}, true);
    if (!f.ok())
        return fail;
    static const QRegularExpression created(QStringLiteral("created restic repository (\\S+)"));
    const QString id = created.match(QString::fromUtf8(f.output)).captured(1);
    r.ok = true;
    r.text = QStringLiteral("Létrehoztam a távoli tárolót: %1 (azonosító: %2). A jelszófájlt őrizze "
                            "meg máshol is: nélküle a tároló tartalma nem olvasható vissza.")
                 .arg(repositoryText(), id);
    return r;
}

OffsiteResult Offsite::check()
{
    OffsiteResult r;
    m_ui.line(QStringLiteral("A távoli tároló ellenőrzése: %1").arg(repositoryText()));
    m_ui.progress({});
    OffsiteResult fail;
    const restic::Finished f = runRestic({QStringLiteral("check")}, &fail, {}, {}, true);
    const QString all = QString::fromUtf8(f.output) + QLatin1Char('\n') + f.errorText;
    static const QRegularExpression extra(QStringLiteral("(\\d+) additional files were found"));
    const QString leftovers = extra.match(all).captured(1);
    if (!f.ok()) {
        if (!f.started || f.crashed || !all.contains(QLatin1String("repository contains errors")))
            return fail;
        int shown = 0;
        for (const QString& line : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.contains(QLatin1String("error"), Qt::CaseInsensitive)
                || line.contains(QLatin1String("repository contains errors")))
                continue;
            if (++shown > 20)
                break;
            m_ui.line(secretFree(line.trimmed()));
        }
        fail.problem = Problem::Other;
        fail.text = QStringLiteral("A távoli tároló ellenőrzése hibát talált (a restic sorai fent). "
                                   "A tárolóba ne mentsen tovább, amíg a hibát el nem hárítják.");
        return fail;
    }
    if (!leftovers.isEmpty())
        m_ui.line(QStringLiteral("A tárolóban %1 fölösleges fájl van (megszakadt futás maradéka). Ez "
                                 "nem hiba: a restic prune parancsa, vagy egy megőrzés, amely "
                                 "pillanatképet töröl, eltávolítja.")
                      .arg(leftovers));
    r.ok = true;
    r.text = QStringLiteral("A távoli tároló ellenőrzése rendben: nem talált hibát.");
    return r;
}

OffsiteResult Offsite::restore(const QString& snapshot, const QString& folder)
{
    OffsiteResult r;
    const QString host = m_fs.hostPath(folder);
    if (host.isEmpty()) {
        r.text = QStringLiteral("A mappa nem érhető el: %1").arg(folder);
        return r;
    }
    const QFileInfo info(host);
    if (info.exists()) {
        const bool empty = info.isDir()
            && QDir(host).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (!empty) {
            r.text = QStringLiteral("A(z) %1 mappa nem üres. A távoli mentést csak üres vagy még nem "
                                    "létező mappába töltöm vissza, hogy semmit ne írjon felül.")
                         .arg(folder);
            return r;
        }
    }
    const std::optional<QList<OffsiteSnapshot>> all = snapshots(!snapshot.isEmpty(), &r);
    if (!all)
        return r;
    const OffsiteSnapshot* chosen = nullptr;
    if (snapshot.isEmpty()) {
        if (all->isEmpty()) {
            r.text = QStringLiteral("A távoli tárolóban még nincs ennek az irodának (%1) pillanatképe.")
                         .arg(office());
            return r;
        }
        chosen = &all->last();
    } else {
        for (const OffsiteSnapshot& s : *all) {
            if (!s.id.startsWith(snapshot, Qt::CaseInsensitive))
                continue;
            if (chosen) {
                r.text = QStringLiteral("Több pillanatkép azonosítója is így kezdődik (%1): adjon meg "
                                        "többet belőle.")
                             .arg(snapshot);
                return r;
            }
            chosen = &s;
        }
        if (!chosen) {
            r.text = QStringLiteral("Nincs ilyen Vaultix-pillanatkép a távoli tárolóban: %1").arg(snapshot);
            return r;
        }
    }
    if (!QDir().mkpath(host)) {
        r.text = QStringLiteral("A mappa nem hozható létre: %1").arg(folder);
        return r;
    }
    m_ui.line(QStringLiteral("Visszatöltés a távoli tárolóból: pillanatkép %1 (%2, %3) a(z) %4 mappába")
                  .arg(chosen->shortId, timeText(chosen->time), chosen->office(), folder));
    m_ui.progress({});
    // --verify reads every restored file back against the snapshot.
    OffsiteResult fail;
    const restic::Finished f = runRestic(
        {QStringLiteral("restore"), chosen->id, QStringLiteral("--target"), host, QStringLiteral("--verify")},
        &fail, {}, {}, true);
    if (!f.ok())
        return fail;
    QDirIterator it(host, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++r.files;
        r.bytes += it.fileInfo().size();
    }
    r.ok = true;
    r.snapshot = chosen->shortId;
    r.text = QStringLiteral("A visszatöltés befejeződött: %1 fájl, %2 a(z) %3 mappában. A mappa úgy "
                            "épül fel, mint egy célmappa: a \"Visszatöltés\" ablak innen is tud "
                            "olvasni.")
                 .arg(r.files)
                 .arg(sizeText(r.bytes))
                 .arg(folder);
    return r;
}

} // namespace vx::backup
