#pragma once

// What the grade protocol and the diploma protocols share: the class, principal and teachers of
// the protocol, the grade texts with their remark marks, absence and birth-number texts, the
// grade-remark and teacher attachments, and the layout of a protocol's pages. Every page is a
// section of its own (own header with page numbering), so one report holds them all in order.

#include "reports/RappSkjema.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class Database;

// ---- Texts -----------------------------------------------------------------------------------

// The grade right-trimmed, with " +", " -" or " *" after it when the remark begins with "+",
// "-" or anything else; nothing after it when the remark is empty.
QString MerketKarakter(const QVariant& karakter, const QVariant& merknad);
// A grade as the diploma protocol prints it: a text with "?" is empty, a text that begins with
// "-" gets one more in front (a lone hyphen prints as two), anything else as stored.
QString VaskKarakter(const QString& karakter);
// Days, "/" and hours; empty when both are 0 (a null counts as 0).
QString Fravarstekst(double dager, double timer);
// The autumn value when both are equal or the spring one is empty, the spring value when the
// autumn one is empty, both with "/" between them when they differ (fields `id`-H and `id`-V of
// the line; a field the line lacks counts as empty).
QString Sammensatt(const DataPipeline& p, const QString& id);
double Tallverdi(const QVariant& verdi); // null as 0
// "ddmmyy nnnnn"; only the blank and the number when the birth date is empty.
QString Protokollfodselsnr(const QVariant& fodt, const QVariant& personNr);
// A Montessori school ("m" in the school's pedagogy).
bool Montessori(const QString& pedagogikk);

// The title lines of Christianity in the protocols up to 2006-2007; `eldst`: up to 2001-2002.
QStringList Religionstittel2007(bool eldst);
// The Nynorsk captions the grade and diploma protocols up to 2006-2007 share.
Ordliste Protokollord2007();

// ---- Data ------------------------------------------------------------------------------------

struct Protokollklasse {
    int id = 0;
    QString navn;
    int trinn = 0;
};
Protokollklasse LesProtokollklasse(Database& db, int skoleId, int klasseId);

// The school row the protocols print: municipality, principal and written form.
struct Protokollskole {
    QString kommNavn;
    QString kommNr;
    QString malform;
    QString skoleType;
    QString rektor; // "Fornavn Etternavn" of Skole.RektorId, empty when not found
};
Protokollskole LesProtokollskole(Database& db, int skoleId);

// The class's managers as "Fornavn Etternavn": the first, and ", " and the second only when the
// first is found.
QString Klassestyrere(Database& db, int klasseId);

// The teachers of the class's subjects.
class Faglerere {
public:
    Faglerere(Database& db, int skoleId, int klasseId);
    // The names of the teachers of these subjects, each once, ", " between them.
    QString navn(const QList<int>& fagIder) const;

private:
    QList<QPair<int, QString>> m_rader; // subject id, "Fornavn Etternavn"
};

// One line of the teacher attachment: the subjects and their title in both written forms.
struct Lererlinje {
    QList<int> fag;
    QString bokmal;
    QString nynorsk; // empty: as in Bokmål
};
// The Christianity subjects 82 to 89 of the later curricula; subject 85's title is `tittel85`.
QVector<Lererlinje> Kristendomslinjer(const QString& tittel85);
// The attachment's lines of the protocols of 2002-2007 after the first: those of a class on "L97"
// (also those of the oldest protocols) or of any other class.
QVector<Lererlinje> Lererlinjer2007(bool l97);
// Christianity up to 2007-2008 (subjects 2 and 73).
QVector<Lererlinje> Kristendomslinjer2007();
// The compulsory subjects from Norwegian to the pupil council, in the attachment's order.
QVector<Lererlinje> Grunnskolelinjer(const QString& skoleAr, bool montessori);
// The optional subjects up to 2007-2008 (63, 79 and 27).
QVector<Lererlinje> Tilvalgslinjer2007();
// FagBM, FagNN, KlasseId, Lerernavn: the contact teachers first, then each line with teachers.
// `alleLinjer` keeps the lines without teachers too (a fixed attachment page).
ReportTable Lerertabell(const Faglerere& lerere, int klasseId, const QString& kontaktlerere,
                        const QVector<Lererlinje>& linjer, bool alleLinjer = false);

// The remarks on single grades of the class's pupils who have not left: KarakterId, Fag (subject
// and grade field in the school's written form), Nr, Navn, KarMerknad, ElevArId; in subject order
// (Kortmerknad: in pupil order).
enum class Merknadsart {
    Lerermerknad, // every term's teacher remark, "1. term.: " or "2. term.: " in front
    Varmerknad,   // the short remark of spring grades, as it is
    Kortmerknad   // the short remark of every term, as it is, in pupil order
};
// The condition on ElevAr of a protocol's pupils: those who have not left, or every pupil.
QString Sluttetvilkar(bool medSluttede);
// `medSluttede` takes the pupils who left in too.
ReportTable Karaktermerknader(Database& db, int klasseId, const QString& skoleMalform,
                              Merknadsart art, bool medSluttede = false);

// The pupils of the class who have not left: ElevArId, Nr, Navn, Fodt, PersonNr and the fields
// asked for (of ElevAr), ordered by number and name.
struct Protokollelev {
    int elevArId = 0;
    int nr = 0;
    QString navn;
    QString persNr;
    QVariantMap felt;
};
QVector<Protokollelev> LesProtokollelever(Database& db, int klasseId,
                                          const QStringList& elevArFelt = {},
                                          bool medSluttede = false);
// Nr, Navn, Merknad: each pupil's term remarks, "1. term.: " and "2. term.: " in front, one line
// each.
ReportTable Terminmerknader(Database& db, int klasseId, bool medSluttede = false);

// ---- Layout ----------------------------------------------------------------------------------

// A column of a grade page: the field of the cross table it prints (none: an empty cell), or a
// calculation of the pupil's row.
struct Protokollkolonne {
    QString navn;   // the data item
    QString felt;   // the cross-table field; empty prints nothing
    QString tittel; // the column's own title (under the subject's)
    double bredde = 8.7;
    std::function<QString(const DataPipeline&)> beregning = {};
};

// A subject of a grade page: up to three title lines over its columns.
struct Protokollfag {
    QString navn; // caption items lbl<navn>1, lbl<navn>2, lbl<navn>3
    QStringList tittel;
    QVector<Protokollkolonne> kolonner;
};

// The autumn and spring columns of a grade field (0: bound to no field).
Protokollfag Terminfag(const QString& navn, const QStringList& tittel, int karakterId,
                       const QString& host = QStringLiteral("1. term."),
                       const QString& var = QStringLiteral("2. term."));

class TProtokollskjema : public TRappSkjema {
protected:
    TProtokollskjema(QWidget* eier, const Utvalg& u, const QString& klassevalg);

    // The cover: the title lines (item, text, points, bold; centred from 40 mm down), then the
    // municipality, school, class, date, principal and signature lines.
    struct Forsidelinje {
        const char* navn;
        QString tekst;
        double punkt;
        bool fet;
    };
    void lagForside(const QVector<Forsidelinje>& titler);
    // A page of its own, after the pages made before it.
    Report* nySide(const QString& navn);
    // The header of a grade page: title, school, class and page number.
    void lagSidehode(Report* side);
    // A grade page: one line per row of `elever` with Nr and Navn and the subjects' columns, and
    // the footer with date, the principal's signature and the teachers' signatures.
    Report* karakterside(const QString& navn, const QVector<Protokollfag>& fag,
                         const ReportTable& elever);
    // "Vedlegg: Merknad på karakter": one group per grade field headed "Fag:".
    Report* karaktermerknadside(const QString& navn);
    // The pupils' remarks: Nr, Navn and the stretching Merknad of each row of `merknader`.
    Report* merknadside(const QString& navn, const QString& overskrift,
                        const ReportTable& merknader);
    // "Vedlegg: Lærere": subject and teachers per row of m_lerere.
    Report* lererside(const QString& navn);
    // The signature blocks of the contact teachers and the principal.
    void lagSignaturer(ReportBand* fot);

    // Sets the title of every page, the school-name labels and the cover's common fields.
    void settFellestekster(const QString& sidetittel, const QString& datert);

    const QString m_ar; // the school year of the run
    const int m_klasseId;
    Protokollklasse m_klasse;
    Protokollskole m_skole;
    QString m_kontaktlerere;
    ReportTable m_lerere;
    ReportTable m_karMerknad;

private:
    QVector<Report*> m_sider;
};
