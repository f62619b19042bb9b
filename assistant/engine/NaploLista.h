#pragma once

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/NaploRekord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx::assistant {

// The orders of the diary list; the first column of a line decides it.
enum class Rendezes { Datumra, Cegre, Kezelore };

// The list modes of `CBlista`, in their order.
enum ListaMod { NormalLista = 0, CsakAktiv, CsakKesz, CsakTorolt, TeljesTortenet };
QStringList ListaModok();

// Status texts of the list lines and of the entry sheet.
QString AllapotNev(qint32 statusz);
QString AllapotSzoveg(qint32 statusz);

QString NaploFejlec(Rendezes rendezes);

// Operator and company names by code, read once for a whole list: the first
// record with a code wins, 0 is everyone / every company, an unknown code has
// an empty name.
struct NaploNevek
{
    static NaploNevek from(const QList<KezeloRekord>& operators, const QList<CegRekord>& companies);

    QHash<qint32, QString> kezelok;
    QHash<qint32, QString> cegek;
    QString KezeloNeve(qint32 kod) const;
    QString CegNeve(qint32 kod) const;
};

QString NaploSor(Rendezes rendezes, const NaploRekord& rec, qint64 n, const NaploNevek& nevek);

// A code typed into a filter or a sheet field: the digits, "-", "," and "."
// it holds, as a whole number; a text keeping none of them is 0. Anything
// else (such as 1.5) throws ConversionError.
qint32 KodSzam(const QString& text);

// The filter fields of the list window, as typed.
struct NaploSzuro
{
    int mod = NormalLista;
    QString datum;
    QString cegKod;
    QString kinek;
    QString szoveg;
};

// An entry due before today, by the bytes of the date texts: an empty or
// incomplete date counts as earlier.
bool Lejart(const NaploRekord& rec, const QString& today);
// The same against today's date as stored bytes, for a long list.
bool Lejart(const NaploRekord& rec, QByteArrayView today);

struct NaploListaSor
{
    QString sor;
    bool lejart = false;
    qint64 n = 0;
};

// The lines of the listed entries in the Hungarian order of whole lines,
// ignoring case. Throws ConversionError for a code filter that is not a whole
// number, before anything is built.
QList<NaploListaSor> NaploListaEpites(const QList<NaploRekord>& entries, const NaploSzuro& szuro,
                                      Rendezes rendezes, const NaploNevek& nevek,
                                      const QString& today);
// The entries that pass the filter, with their record numbers, in file order.
QList<qint64> NaploSzures(const QList<NaploRekord>& entries, const NaploSzuro& szuro);

// Sorts texts in the Hungarian order ("Cs" after every "C", "Á" with "A"),
// ignoring case; equal texts keep their order.
void MagyarRendezes(QStringList& texts);

} // namespace vx::assistant
