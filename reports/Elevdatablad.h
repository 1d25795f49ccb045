#pragma once

// The pupil data sheet (report 18, "Barnedata" in kindergartens): the register data of one pupil
// or of every pupil of a class, with the active guardians and, on request, the extra information.

#include <QString>
#include <QVariant>

// The pupil's address block: the address and a line break, the post number and place (nothing
// for a post number not in Poststed), then a line break and "E-post: " with the address.
QString Elevadressetekst(const QVariant& adresse, const QVariant& postNr, const QVariant& sted,
                         const QVariant& epost);
// A guardian's block: "Etternavn, Fornavn", then address, post number and place ("<Ukjent>" for
// a post number not in Poststed) and e-mail, each on a line of its own when present.
QString Foresattekst(const QVariant& etternavn, const QVariant& fornavn, const QVariant& adresse,
                     const QVariant& postNr, const QVariant& sted, const QVariant& epost);

// Registers the form by class name; called once at program start.
void RegistrerElevdatablad();
