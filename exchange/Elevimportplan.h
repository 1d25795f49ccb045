#pragma once

// The steps of the pupil-file import that the update import shares: a previewed row read into
// the values to write, the school's years, the class step and the finding of a guardian. The
// update import must read and match rows exactly as the import does.

#include "exchange/Elevimport.h"

#include <QDate>
#include <QPair>
#include <QSet>
#include <QVariant>

namespace Elevimport::detalj {

// A row's columns and their values, in the order written. A planned file holds little more
// than its values: the texts are kept in one text of the row's, and rows written alike share one
// list of names (`delNavn`).
class Kolonner {
public:
    using Par = QPair<QString, QVariant>;

    void reserve(qsizetype kolonner, qsizetype tegn = 0);
    void append(const QString& navn, const QVariant& verdi);
    // A text column; a null `tekst` is the null text.
    void appendTekst(const QString& navn, QStringView tekst);
    void append(const Par& par) { append(par.first, par.second); }
    Kolonner& operator<<(const Par& par) {
        append(par);
        return *this;
    }
    qsizetype size() const { return m_navn.size(); }
    bool isEmpty() const { return m_navn.isEmpty(); }
    const QStringList& navn() const { return m_navn; }
    QVariant verdi(qsizetype i) const;
    // The value of column `navn`; the null variant when the row has no such column.
    QVariant verdi(const QString& navn) const;
    QVariantList verdier() const;
    // The row's values of `andre`'s columns: each one it has set anew, the others added last.
    void overskriv(const Kolonner& andre);
    // Takes `navn` for its list of names when it names the same columns; false when not.
    bool delNavn(const QStringList& navn) {
        if (m_navn != navn)
            return false;
        m_navn = navn;
        return true;
    }

    class const_iterator {
    public:
        const_iterator(const Kolonner* k, qsizetype i) : m_k(k), m_i(i) {}
        Par operator*() const { return {m_k->m_navn[m_i], m_k->verdi(m_i)}; }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& annen) const { return m_i != annen.m_i; }

    private:
        const Kolonner* m_k;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // A value: a text (where in `m_tekst`, its length; -1: null), a bool, an int, a date (its
    // day number) or any other value (its place in `m_andre`).
    struct Verdi {
        enum Slag : quint8 { Tekst, Sann, Heltall, Dato, Annen } slag;
        qint32 lengde;
        qint64 tall;
    };
    Verdi lagre(const QVariant& verdi);
    void settInn(qsizetype i, const Verdi& v) {
        if (i == m_verdier.size())
            m_verdier << v;
        else
            m_verdier[i] = v;
    }

    QStringList m_navn;
    QString m_tekst;
    QVector<Verdi> m_verdier;
    QVariantList m_andre;
};

struct Foresattrad {
    bool med = false;
    // The name first (Fornavn, Etternavn), then the ticked columns.
    Kolonner felt;

    QString fornavn() const { return felt.verdi(0).toString(); }
    QString etternavn() const { return felt.verdi(1).toString(); }
    // The non-empty contact values to look for, by column.
    Kolonner kontakt() const;
};

struct Elevrad {
    QString skoleAr;
    QString klassenavn;
    int trinn = 0;
    QVariant nr;
    QDate fodt;
    QString personNr;
    Kolonner felt; // names, dates and every ticked column, in the order written
    Foresattrad foresatt[2];
    QString malform;
};

// A row's values; a birth date that is no date is told through `melding`. A date with a
// two-digit year or none is read as on `idag`.
Elevrad planElev(const Forhandsrad& rad, const Valg& valg, const QSet<QString>& skoleAr,
                 const QString& aktivtSkoleAr, const QDate& idag,
                 const std::function<void(const QString&)>& melding);
QSet<QString> skolensAr(Database& db, int skoleId);
// Chooses each class's year (told when the file's year is one the school lacks).
void velgKlasseAr(QVector<TKlasser>& klasser, const Valg& valg, const QSet<QString>& skoleAr,
                  const Skolekontekst& skole, const std::function<void(const QString&)>& melding);
// The school's guardian of the row's name and one equal contact value, or a new one.
int finnEllerLagForesatt(Database& db, const Foresattrad& f, int skoleId, Resultat& resultat);
// The transfer of a preview: the classes' years chosen and every row planned (messages first),
// then in one transaction the classes found or created and each row written by `skrivRad`; a
// failure names the preview's row.
Resultat overfor(Database& db, Forhandsvisning& kilde, const Valg& valg, const Skolekontekst& skole,
                 const std::function<void(const QString&)>& melding,
                 const std::function<void(const Elevrad&, Resultat&)>& skrivRad);
// Writes the columns of row `id` of `tabell` (empty texts as '').
void oppdater(Database& db, const char* tabell, int id, const Kolonner& felt);

} // namespace Elevimport::detalj
