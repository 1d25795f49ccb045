#pragma once

// E-mail addresses: the loose check of the forms and the strict one of the exports.

#include <QString>
#include <QVariant>

// The loose check of the forms: ASCII letters, digits and "-._@" only, a full stop in the
// domain and enough characters around the at sign. An empty address passes when `tomTillatt`.
bool SjekkEpost(const QString& adresse, bool tomTillatt);
// What the forms say of an address the loose check refuses: the address, ": Ugyldig
// epostadresse!" and how to get rid of hidden characters.
QString UgyldigEpostMelding(const QString& adresse);
// The check of an e-mail field (a dataset's validate hook): the loose check, the empty address
// allowed; a refused one gets UgyldigEpostMelding as its reason.
bool EpostGodtas(const QVariant& verdi, QString* hvorfor);
// The strict syntax check of the exports: atoms or a quoted local part, an at sign and a
// domain of at least two labels that begin with a letter and end with a letter or digit.
bool GyldigEpost(const QString& adresse);
