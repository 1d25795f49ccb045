#pragma once

// What the registration of national tests and of exams share: the groups as they are sent,
// with their responsible staff and their pupils, the checks run before an upload, and the
// small rules both documents follow.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

class Database;
class QXmlStreamWriter;

struct PasPerson {
    QString fornavn;
    QString etternavn;
    QString fodselsnr; // birth date "ddmmyy" followed by the personal number
    QString epost;     // staff
    QString mobil;     // staff
    QString malform;   // pupils: the pupil year's "BM", "NN" or empty
    QString avgiverskoleOrgnr;
    int klassetrinn = 0;
};

struct PasGruppe {
    int id = 0;
    QString navn;
    QString kode;    // the test code, or the exam's subject code
    QString variant; // exams only
    QList<PasPerson> ansvarlige;
    QList<PasPerson> elever;
};

// The national identity number of the person row `alias` in SQL: "ddmmyy" of Født followed by
// PersonNr (nothing when it is null).
QString PasFodselsnrSql(const Database& db, const QString& alias);

// The exam period of a school year: "V-" and the year the spring term falls in.
QString EksamensPeriode(const QString& skoleAr);

// "Nynorsk" or "Bokmal" for a document: the pupil year's written form, else the school's.
QString PasMalformTekst(const QString& elevMalform, const QString& aktivMalform);

// The trimmed e-mail address of the logged-on user's staff row (empty when none).
QString EpostInnloggetBruker(Database& db, int brukerId);

// The checks both uploads begin with: the user's e-mail address and the school's organisation
// number (9 characters). Each outcome is a line of `status`; false when one failed.
bool SjekkBrukerOgSkole(QStringList& status, const QString& epost, const QString& orgNr);
// One entry per group whose responsible staff have an invalid e-mail address or identity
// number; false when there was one.
bool SjekkAnsvarlige(QStringList& status, const QList<PasGruppe>& grupper);
// One entry per group with pupils whose identity number is invalid; false when there was one.
bool SjekkElevFodselsnr(QStringList& status, const QList<PasGruppe>& grupper);

// The persons a statement gives, by the group id of its first column. Columns by name:
// Fornavn, Etternavn, Fodselsnr and, where the statement has them, Epost, Mobil, Malform,
// AvgiverskoleOrgnr, KlasseTrinn.
QHash<int, QList<PasPerson>> LesPasPersoner(Database& db, const QString& sql,
                                            const QVariantList& verdier);
// The groups of `sql` (Id, Navn, Kode and, where given, Variant) with their staff and pupils.
QList<PasGruppe> LesPasGrupper(Database& db, const QString& sql, const QVariantList& verdier,
                               const QHash<int, QList<PasPerson>>& ansvarlige,
                               const QHash<int, QList<PasPerson>>& elever);

// Writes <navn>tekst</navn>, also when the text is empty.
void SkrivPasElement(QXmlStreamWriter& xml, const char* navn, const QString& tekst);
// Writes <navn> with one such element per pair, in order.
void SkrivPasPost(QXmlStreamWriter& xml, const char* navn,
                  std::initializer_list<std::pair<const char*, QString>> felt);

// Cuts `tekst` to the width of the field it is kept in.
inline QString PasKutt(const QString& tekst, int bredde) {
    return tekst.left(bredde);
}

class PasKlient;

// Who sends, for which school and year, through which client: the user context as the pages
// read it, so the work can run without a window.
struct PasKontekst {
    Database& db;
    PasKlient& klient;
    QString orgNr;
    int skoleId = 0;
    QString skoleAr;
    int brukerId = 0;
    QString brukernavn; // as typed at logon
    QString aktivMalform;
    QString skolenavn;
};

// The context of the logged-on user on the data module's connection.
PasKontekst PasKontekstForBruker(PasKlient& klient, const QString& orgNr);

// A message box of the upload pages (information, or an error with `feil`).
void VisPasMelding(const QString& tekst, bool feil = false);
