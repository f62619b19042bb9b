/*
 * Gives the update tests a C: drive in a temporary folder with a FileSystem over it, a messenger
 * that replays scripted answers, and a minisign signer with a fresh Ed25519 key. TempDrive's
 * helpers take paths relative to the drive root. The exception is allFiles, which reports from the
 * enclosing folder, so files written outside C: show up too.
 */
#pragma once

// Small helpers shared by the update tests: a C: drive in a temporary folder,
// a messenger that records what the user would have seen, and a signer.

#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/Messenger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sodium.h>

namespace vx::testkit {

class TempDrive
{
public:
    // The body runs after m_dir exists, so the c subfolder can be created and mapped as C: before
    // fs is built over it.
    TempDrive()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("c"));
        DriveMap map;
        map.map(QLatin1Char('C'), root());
        fs = std::make_unique<FileSystem>(map);
    }
    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path() + QStringLiteral("/c"); }
    // The temporary folder that holds the drive; outside of C:.
    QString outside() const { return m_dir.path(); }
    QString host(const QString& rel) const { return root() + QLatin1Char('/') + rel; }

    void mkdir(const QString& rel) const { QDir(root()).mkpath(rel); }
    void write(const QString& rel, const QByteArray& bytes) const
    {
        QFile f(host(rel));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // Writes the file, then reopens it to set its modification time to local noon of the given
    // day.
    void writeDated(const QString& rel, const QByteArray& bytes, const QDate& date) const
    {
        write(rel, bytes);
        QFile f(host(rel));
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime);
    }
    QByteArray read(const QString& rel) const
    {
        QFile f(host(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& rel) const { return QFileInfo::exists(host(rel)); }
    // Every file below the temporary folder, drive or not, relative to it.
    QStringList allFiles() const
    {
        QStringList out;
        const QString base = m_dir.path() + QLatin1Char('/');
        QList<QString> stack{m_dir.path()};
        // Walks folders with an explicit stack. Only files are listed, so empty folders leave no
        // entry, and a file on the drive shows as c/ followed by its path.
        while (!stack.isEmpty()) {
            const QDir d(stack.takeLast());
            const auto entries = d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo& fi : entries) {
                if (fi.isDir())
                    stack << fi.filePath();
                else
                    out << fi.filePath().mid(base.size());
            }
        }
        out.sort();
        return out;
    }

    // Built over the C: map in the constructor and owned by the drive.
    std::unique_ptr<FileSystem> fs;

private:
    QTemporaryDir m_dir;
};

class RecordingMessenger : public Messenger
{
public:
    void showMessage(const QString& text) override { messages << text; }
    bool confirm(const QString& question) override
    {
        // Every question is recorded, including those answered by the default.
        questions << question;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QStringList messages;
    QStringList questions;
    QList<bool> answers; // taken in order; Yes when none are left
};

// A minisign key pair made here, and signatures in both of minisign's forms.
struct Signer
{
    // Ed25519 key pair from libsodium; the secret key signs everything this struct produces.
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    // Eight random bytes, placed in the public key and in every signature so the two can be
    // matched.
    QByteArray keyId;

    Signer()
    {
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(pk, sk);
        keyId = QByteArray(8, Qt::Uninitialized);
        randombytes_buf(keyId.data(), 8);
    }
    QString publicKeyText() const
    {
        // Key blob: the two bytes Ed, the key id, then the public key, Base64-encoded after a
        // comment line.
        const QByteArray raw = QByteArray("Ed") + keyId + QByteArray(reinterpret_cast<const char*>(pk), sizeof pk);
        return QStringLiteral("untrusted comment: minisign public key\n") + QString::fromLatin1(raw.toBase64());
    }
    QByteArray sign(const QByteArray& data, bool prehashed = true, const QByteArray& comment = "timestamp:1") const
    {
        QByteArray message = data;
        // Prehashed signs the 64-byte BLAKE2b hash of the data and tags the signature ED;
        // otherwise the raw data is signed and tagged Ed.
        if (prehashed) {
            message = QByteArray(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
            crypto_generichash(reinterpret_cast<unsigned char*>(message.data()), message.size(),
                               reinterpret_cast<const unsigned char*>(data.constData()), data.size(), nullptr, 0);
        }
        const QByteArray sig = detached(message);
        // The global signature covers the first signature followed by the trusted comment, so
        // changing either one breaks it.
        const QByteArray global = detached(sig + comment);
        return "untrusted comment: signature\n" + (QByteArray(prehashed ? "ED" : "Ed") + keyId + sig).toBase64()
            + "\ntrusted comment: " + comment + "\n" + global.toBase64() + "\n";
    }
    // Plain Ed25519 detached signature over m, crypto_sign_BYTES long.
    QByteArray detached(const QByteArray& m) const
    {
        QByteArray s(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(s.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(m.constData()), m.size(), sk);
        return s;
    }
};

} // namespace vx::testkit
