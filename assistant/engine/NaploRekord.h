#pragma once

#include "assistant/engine/DataFiles.h"

namespace vx::assistant {

// Statuses of a diary entry; the assistant itself only switches 0 and 1.
enum NaploStatusz : qint32 { Aktiv = 0, Kesz = 1, Modositva = 2, Torolt = 3 };

// The working diary record the diary windows share.
class NaploRekord : public Record
{
public:
    NaploRekord() : Record(kNaploRekordLayout) {}
    explicit NaploRekord(const Record& r) : Record(kNaploRekordLayout, r.bytes()) {}

    // Numbers 0, texts empty, the five dates the empty date.
    void NaploRekordUrites();

    qint32 sorszam() const { return int32(kSorszam); }
    qint32 kinek() const { return int32(kKinek); }
    qint32 cegkod() const { return int32(kCegkod); }
    qint32 statusz() const { return int32(kStatusz); }
    qint32 lezaro() const { return int32(kLezaro); }
    qint32 beallito() const { return int32(kBeallito); }
    QString datum() const { return text(kDatum); }
    QString figykezd() const { return text(kFigykezd); }
    QString figyvege() const { return text(kFigyvege); }
    QString lezard() const { return text(kLezard); }
    QString beallitva() const { return text(kBeallitva); }
    QString szoveg() const { return text(kSzoveg); }
    // Stored filled with blanks to 50 characters.
    void setSzoveg(const QString& szoveg);

    // A change worth a history record: the addressee, a date other than the
    // closing one, the company or the text. Texts compare with their length.
    bool differsInSubstance(const NaploRekord& other) const;

    static constexpr const RecordField& kSorszam = kNaploRekordLayout.field("sorszam");
    static constexpr const RecordField& kKinek = kNaploRekordLayout.field("kinek");
    static constexpr const RecordField& kDatum = kNaploRekordLayout.field("datum");
    static constexpr const RecordField& kFigykezd = kNaploRekordLayout.field("figykezd");
    static constexpr const RecordField& kFigyvege = kNaploRekordLayout.field("figyvege");
    static constexpr const RecordField& kLezard = kNaploRekordLayout.field("lezard");
    static constexpr const RecordField& kLezaro = kNaploRekordLayout.field("lezaro");
    static constexpr const RecordField& kCegkod = kNaploRekordLayout.field("cegkod");
    static constexpr const RecordField& kBeallito = kNaploRekordLayout.field("beallito");
    static constexpr const RecordField& kBeallitva = kNaploRekordLayout.field("beallitva");
    static constexpr const RecordField& kSzoveg = kNaploRekordLayout.field("szoveg");
    static constexpr const RecordField& kStatusz = kNaploRekordLayout.field("statusz");
};

} // namespace vx::assistant
