#pragma once

// The primary-school statistics file (report 80): "GSIEksport.xml" with the address data of one
// school, or of every school of the database, and its pupils of the school year counted by level,
// gender and written form.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QWidget;
class Utvalg;

// One school of the file: its address data and its counts by data code ("d1", "d410", ...).
struct GsiSkole {
    QString gsiId, navn, faktAdresse, orgNr, postNr, epost, telefon, adresse, telefax, kommNr;
    QString malform; // the school's written form code
    QString rektor;  // "Fornavn Etternavn"; empty when the school has none
    QMap<QString, int> tall;
};

// The schools of the file in id order (the order of the dialog's school list): the one school
// `skoleId`, or every school of the database for 0; each counted over its own pupil years of
// `skoleAr` that have not left.
QList<GsiSkole> LesGsiSkoler(int skoleId, const QString& skoleAr);

// The whole file; `dato` is the date as the workstation writes it.
QByteArray LagGsiXml(const QList<GsiSkole>& skoler, const QString& dato, const QString& skoleAr);

// The namespace of the statistics import (a setting: [GSI] Navnerom in the settings file).
QString GsiNavnerom();

// The file report: creating it writes the file to the chosen folder and tells the user where;
// a folder that cannot be written throws, and no success is reported.
class TRapp_080 : public QObject {
    Q_OBJECT
public:
    TRapp_080(QWidget* eier, const Utvalg& utvalg);
    QString fil() const { return m_fil; }

private:
    QString m_fil;
};

// Registers the form by class name; called once at program start.
void RegistrerGrunnskolestatistikk();
