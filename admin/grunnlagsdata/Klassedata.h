#pragma once

// The statements of the classes page and the work they do, apart from the page's widgets: the
// class list, the checks before a class is deleted and its deletion, the contact teachers
// offered and kept, and the class's subjects with their subject teachers.

#include "platform/db/CheckedUpdate.h"
#include "platform/db/DbError.h"

#include <QString>
#include <QVariant>

#include <optional>

class Database;

namespace Klassedata {

// The classes of a school year, by level and name. Parameters: school year, school.
QString klasserSql();
// Staff who have not left, and those who are contact teachers of the class this year already
// (one who left stays offered where he or she is one). Parameters: school, school year,
// school, class.
QString velgKontaktLererSql();
// The contact-teacher rows of a class. Parameters: school year, school, class.
QString kontaktLerereSql();
// The subjects of a class: of the school type, the class's year level (or every level), the
// school's visibility row, valid in the school year ("-" is open) and of the class's
// curriculum (or of every curriculum, "-"). Parameters: school type, year level, school, school
// year, school year, curriculum.
QString fagSql();
// The subject-teacher rows of a class with the teacher's "Fornavn Etternavn" (Navn), in the
// order they were made. Parameters: school year, class.
QString lererArSql();
// Clears the pupils' links to a contact teacher of the class. Parameters: class, teacher.
QString fjernKoblingSql();

// Whether the class has pupils (also ones who left: their year rows still name the class).
bool finsElever(Database& db, const QVariant& klasse);
// Whether the class has contact teachers in the school year.
bool finsKontaktLerer(Database& db, const QVariant& klasse, const QString& skoleAr,
                      const QVariant& skoleId);
// Whether the class has subject teachers in the school year.
bool finsFagLerer(Database& db, const QVariant& klasse, const QString& skoleAr);

// What keeps a class from being deleted.
enum class Slettehinder { Ingen, Elever, KontaktLerere, FagLerere };

// Deletes the class of the school unless something still points at it; checked and deleted in
// one transaction, so that a pupil registered meanwhile by another user is not left without a
// class. Only while the class row still holds `lest`, what the user saw when he confirmed;
// else rowChangedError() with nothing deleted. Returns what kept the class, or Ingen when it is
// gone.
Slettehinder slettKlasse(Database& db, const QVariant& klasse, const QVector<ColumnValue>& lest,
                         const QString& skoleAr, const QVariant& skoleId);

// Deletes the contact-teacher row `id` of the school together with the class's pupils' links
// to the teacher, in one transaction. When the links can't be cleared, nothing is written and
// that error is returned (pupils would otherwise point at a contact teacher the class no longer
// has); an error of the deletion itself is thrown.
std::optional<DbError> slettKontaktLerer(Database& db, const QVariant& id, const QVariant& klasse,
                                         const QVariant& lererId, const QVariant& skoleId);

} // namespace Klassedata
