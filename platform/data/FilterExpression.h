#pragma once

// A dataset's filter written as text, as an administrator types it under a free query:
//   Navn = 'Ola'   Id >= 10 and not (Klasse = '8A' or Klasse is null)   Navn = 'Ol*'
// Comparisons (=, <>, !=, <, >, <=, >=) of a field with a text in single quotes ('' for a
// quote), a number, a date text or null; `is [not] null`; and, or, not and parentheses. A
// field name with blanks goes in [brackets]. A text ending in * after = or <> compares only
// what comes before the *. Texts compare exactly (case counts); a null value satisfies no
// comparison but `= null` / `is null`.

#include "platform/data/Dataset.h"

namespace FilterExpression {

// Throws DbError (Kind::Validation) with a Norwegian message when the text is not such an
// expression or names a field the dataset does not have.
Dataset::RowPredicate parse(const QString& text, const Dataset& dataset);

} // namespace FilterExpression
