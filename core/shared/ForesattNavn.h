#pragma once

// A guardian's full name, Foresatt.Navn, kept in step with the first and last name.

#include <QString>
#include <QVariant>

class Dataset;

// "Hansen, Per Olav"; the last name alone without a first name (the first name alone without a
// last name); at most 50 characters; null when both are empty.
QVariant ForesattNavn(const QString& etternavn, const QString& fornavn);
// Sets Navn of the guardian row being edited again when its first or last name changed (for the
// before-post step of the forms that edit guardians).
void OppdaterForesattNavn(Dataset& foresatt);
