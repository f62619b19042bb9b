#pragma once

#include <QString>

#include <span>

namespace vx::assistant {

// The heading over the company list's lines, in the same fixed columns.
QString companyHeading();

// The seat address as the list shows it: empty when town and street are both
// blank, otherwise postcode, town, street, kind of public place and house
// number, each trimmed, joined by single blanks.
QString seatAddressText(const QString& irsz, const QString& varos, const QString& utca,
                        qint32 jell, const QString& hazsz);

// One two-character cell per sibling flag: "P ", "S ", "L ", "K ", "T " or blanks.
QString programMarks(std::span<const bool> programok);

// A company's line: name, seat address, tax number, state text and program
// marks in fixed columns, then the record number in brackets.
QString companyLine(const QString& cegnev, const QString& address, const QString& adoszam,
                    qint32 allapot, std::span<const bool> programok, qint64 recordNumber);

// A sibling's one-line company address taken apart into the seat's postcode,
// town and street.
struct SplitAddress
{
    QString irsz;
    QString varos;
    QString utca;
};
SplitAddress splitAddress(const QString& address);

} // namespace vx::assistant
