#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vx::update {

// An Ed25519 public key in minisign form: the base64 line of a "minisign.pub"
// file (the comment line before it may be given too).
struct MinisignKey
{
    QByteArray keyId;     // 8 bytes
    QByteArray publicKey; // 32 bytes

    static std::optional<MinisignKey> parse(const QString& text);
};

enum class SignatureCheck {
    Valid,
    Malformed,    // not a minisign signature file
    OtherKey,     // signed, but by another key
    BadSignature, // the file or the trusted comment was changed
    Unreadable,   // the signed file cannot be read
};

// Checks a minisign signature file (".minisig" text) against the host file.
// Both the current form (BLAKE2b-512 of the file signed) and the legacy form
// (the file itself signed) are accepted; the trusted comment must verify too.
SignatureCheck verifyMinisign(const MinisignKey& key, const QByteArray& signatureFile,
                              const QString& hostFilePath);

} // namespace vx::update
