/*
 * Verifies minisign signatures with libsodium's Ed25519. MinisignKey::parse takes the key id and
 * public key from the last key line of a text, and verifyMinisign checks a four-line signature
 * file against a file on disk. The checks run in order: the signature file's form, the key id, the
 * global signature over signature plus trusted comment, and only then the file. The file is hashed
 * in blocks with BLAKE2b when the tag is "ED", or read whole when it is "Ed". sodiumReady
 * initialises libsodium once for every later call.
 */
#include "common/update/Minisign.h"

#include <QFile>
#include <QList>

#include <sodium.h>

namespace vx::update {

namespace {

// Decoded key line: 2-byte algorithm tag + 8-byte id + 32-byte key = 42 bytes. Decoded signature
// line: 2 + 8 + 64 = 74 bytes.
constexpr qsizetype kKeyIdSize = 8;
constexpr qsizetype kBlockSize = 64000;

bool sodiumReady()
{
    // A function-local static, so sodium_init runs once. A failure is remembered, and every later
    // verifyMinisign returns Malformed.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> decodeBase64(const QByteArray& text)
{
    // With AbortOnBase64DecodingErrors, a line with invalid characters gives nullopt instead of a
    // partly decoded value.
    auto r = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return *r;
}

QList<QByteArray> textLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    // Splitting on '\n' and dropping one trailing '\r' accepts both LF and CRLF text. A final
    // newline yields one last empty line.
    for (QByteArray l : bytes.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        lines << l;
    }
    return lines;
}

bool verifyDetached(const QByteArray& signature, const unsigned char* message,
                    unsigned long long size, const QByteArray& publicKey)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       message, size,
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
        == 0;
}

} // namespace

std::optional<MinisignKey> MinisignKey::parse(const QString& text)
{
    const QList<QByteArray> lines = textLines(text.toLatin1());
    // Walks from the last line back. The first non-empty, non-comment line decides alone: if it is
    // malformed, earlier lines are not tried.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QByteArray line = it->trimmed();
        if (line.isEmpty() || line.startsWith("untrusted comment:"))
            continue;
        const auto raw = decodeBase64(line);
        if (!raw || raw->size() != 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES || !raw->startsWith("Ed"))
            return std::nullopt;
        return MinisignKey{raw->mid(2, kKeyIdSize), raw->mid(2 + kKeyIdSize)};
    }
    return std::nullopt;
}

SignatureCheck verifyMinisign(const MinisignKey& key, const QByteArray& signatureFile,
                              const QString& hostFilePath)
{
    if (!sodiumReady() || key.publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return SignatureCheck::Malformed;

    // untrusted comment, signature, trusted comment, global signature
    const QList<QByteArray> lines = textLines(signatureFile);
    // Lines after the fourth are ignored, so a trailing newline (a fifth, empty line) still
    // passes.
    if (lines.size() < 4 || !lines.at(0).startsWith("untrusted comment:"))
        return SignatureCheck::Malformed;
    const auto sig = decodeBase64(lines.at(1));
    static const QByteArray trustedPrefix("trusted comment: ");
    const auto global = decodeBase64(lines.at(3));
    if (!sig || sig->size() != 2 + kKeyIdSize + crypto_sign_BYTES
        || !lines.at(2).startsWith(trustedPrefix) || !global || global->size() != crypto_sign_BYTES)
        return SignatureCheck::Malformed;
    const QByteArray algorithm = sig->left(2);
    // "ED" means the signature covers a BLAKE2b digest of the file, "Ed" the file bytes
    // themselves; any other tag is Malformed.
    const bool prehashed = algorithm == "ED";
    if (!prehashed && algorithm != "Ed")
        return SignatureCheck::Malformed;
    // The key id is compared before any cryptography, so a file signed by another key reports
    // OtherKey rather than BadSignature.
    if (sig->mid(2, kKeyIdSize) != key.keyId)
        return SignatureCheck::OtherKey;
    const QByteArray signature = sig->mid(2 + kKeyIdSize);

    // The trusted comment is signed together with the signature itself.
    const QByteArray signedComment = signature + lines.at(2).mid(trustedPrefix.size());
    if (!verifyDetached(*global, reinterpret_cast<const unsigned char*>(signedComment.constData()),
                        signedComment.size(), key.publicKey))
        return SignatureCheck::BadSignature;

    // The host file is opened only after the trusted comment has verified.
    QFile file(hostFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return SignatureCheck::Unreadable;
    bool ok = false;
    if (prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        QByteArray block(kBlockSize, Qt::Uninitialized);
        qint64 n;
        // read returns 0 at end of file and -1 on error; the loop stops on either, and -1 is
        // reported as Unreadable.
        while ((n = file.read(block.data(), block.size())) > 0)
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(block.constData()), n);
        if (n < 0)
            return SignatureCheck::Unreadable;
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash_final(&state, digest, sizeof digest);
        // What is verified is the 64-byte digest, not the file.
        ok = verifyDetached(signature, digest, sizeof digest, key.publicKey);
    } else {
        // The legacy form signs the whole file; its size is bounded by the fetch.
        const QByteArray all = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return SignatureCheck::Unreadable;
        ok = verifyDetached(signature, reinterpret_cast<const unsigned char*>(all.constData()),
                            all.size(), key.publicKey);
    }
    return ok ? SignatureCheck::Valid : SignatureCheck::BadSignature;
}

} // namespace vx::update
