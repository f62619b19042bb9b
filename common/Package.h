#pragma once

#include <QString>

namespace vx {

class FileSystem;
class Messenger;

// The data package "datacsom.dta" of a sibling's update: entries one after
// the other, each
//   name length N (1 byte), name (N bytes, ASCII, folder parts ignored),
//   teljeshossz (3 bytes, big-endian), tomhossz L (3 bytes, big-endian),
//   checksum2 (1 byte, XOR of the unpacked bytes), packed data (L bytes).
// Every entry is copied to an intermediate file (hova + name) and unpacked to
// the same name ending in "DTA". Memory use is two 64000-byte blocks whatever
// the sizes.

// Unpacks every entry of the package mibol into the folder hova (ending in
// "\"). A missing package does nothing. Messages go through messenger; read
// and write failures throw IoError.
void SzetPakol(FileSystem& fs, Messenger& messenger, const QString& mibol, const QString& hova);

// Unpacks one intermediate file into its "DTA" file and sets xorOut to the XOR
// of the bytes written. tomhossz and teljeshossz are not needed: the input is
// read to its end.
void Kicsomagol(FileSystem& fs, const QString& input, quint8& xorOut, quint32 tomhossz,
                quint32 teljeshossz);

} // namespace vx
