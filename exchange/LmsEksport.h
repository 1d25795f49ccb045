#pragma once

// The learning-platform file: the pupils, staff, classes and groups of one school and school
// year as IMS Enterprise XML ("FronterEksport.xml"), and the platform user names and passwords
// of pupils and staff (Elev/Lerer.FronterBruker and FronterPWD) that the file hands over. The
// passwords stay readable because the platform needs them; they are written to the file only
// when the user asks for them, and never logged.
//
// Every query takes the school, the year and the selection as bound values. Failing queries
// throw DbError; the form turns that into its messages.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>

class Database;

// The selection: a level (-1 for "<Alle>") and a class and a group, each an id or one of the
// two list choices below.
inline constexpr int kLmsAlle = -1;
inline constexpr int kLmsIngen = -2;

struct TLmsUtvalg {
    int Trinn = kLmsAlle;
    int KlasseId = kLmsAlle;
    int GruppeId = kLmsAlle;
};

// The school and year the file is made for, the program version and the moment written.
struct TLmsKontekst {
    int SkoleId = 0;
    QString SkoleAr;
    QString Skolenavn;
    QString ProgVersjon;
    QDateTime Tidspunkt;
    // The logged-on user's school and year, the program version and the clock.
    static TLmsKontekst Gjeldende();
};

enum class LmsType { Elev = 1, Lerer = 2 };

// One pupil or staff member of the selection.
struct TLmsPerson {
    LmsType Type = LmsType::Elev;
    int Id = 0; // Elev.Id or Lerer.Id
    QString Fornavn, Etternavn, PersonNr;
    QDate Fodt;
    QString Brukernavn, Passord; // FronterBruker, FronterPWD
    QVariant LestBrukernavn, LestPassord; // the same as read (what a save expects to find)
    QString Epost, Kjonn, Telefon, Mobil, Adresse, PostNr, Poststed;

    // Trimmed first name, a blank, trimmed last name.
    QString Navn() const;
    // Day, month and two-digit year of the birth date followed by PersonNr.
    QString FodselsNr() const;
};

// The birth-date digits "ddmmyy" followed by the person number (nothing for an empty one).
QString LmsFodselsNr(const QDate& fodt, const QString& personNr);

// The pupils (pupil years that have not left) and then the staff (with a LererAr row at the
// school, not left) of the selection, each part ordered by last and first name.
QVector<TLmsPerson> HentLmsPersoner(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u);

// Writes the user names and passwords that differ from those read into the pupil or staff rows,
// in one transaction; a written row then counts them as read. A row another user changed since
// it was read is left alone and named (Navn()) in `endretAvAndre`. False (and nothing written)
// when the database refuses.
bool LagreLmsBrukere(Database& db, QVector<TLmsPerson>& rader,
                     QStringList* endretAvAndre = nullptr);

// The user names stored for pupils and staff of every school, in lower case.
QSet<QString> LagredeLmsBrukernavn(Database& db);

// A new user name: three letters of each name, then the counter's digits appended one after
// the other ("olanor", "olanor1", "olanor12", ...) until the name is not in `brukt` (lower
// case, compared without regard to case). The name keeps the case of the names.
QString LagLmsBrukernavn(const QString& fornavn, const QString& etternavn,
                         const QSet<QString>& brukt);

// 8 characters drawn from "abcdefghijklmnopqrstuvwxyz0123456789!?-_/" by the system's secure
// random source.
QString LagLmsPassord();

// The whole file for the selection, declared and encoded as ISO-8859-1 (characters outside it
// become character references). `medBrukerPass` adds each person's user name and password.
QByteArray LagLmsXml(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u, bool medBrukerPass);

// Writes `innhold` to `filnavn`, whole or not at all; FilFeil (core/shared/Filer.h) when it
// can't.
void SkrivLmsFil(const QString& filnavn, const QByteArray& innhold);
