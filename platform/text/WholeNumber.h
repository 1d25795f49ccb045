#pragma once

// A whole number as a user types it into a field that keeps whole numbers: an optional minus
// sign and digits, blanks around them allowed, nothing else. A decimal sign ("2,5", "1.5"), a
// blank inside ("1 000"), a letter or more than fits the field is no whole number: it is
// refused, never read as the digits it holds ("2,5" is not 25) or cut to fit.

#include "platform/ui/Malform.h"

#include <QString>

#include <optional>

// The number typed, or nothing for any other text (the empty text too).
std::optional<int> readWholeNumber(const QString& typed);

// The message that refuses `typed` in a whole-number field: "«2,5» er ikke et gyldig tall i
// dette feltet."
QString notAWholeNumber(const QString& typed, Malform malform = Malform::Bokmal);
// The same for a field shown elsewhere than where it is read, named by its `label`: "«2,5» er
// ikke et gyldig tall i feltet «Start med etikett nr.».", or for an emptied field "Feltet
// «Start med etikett nr.» må ha et tall."
QString notAWholeNumberIn(const QString& typed, const QString& label,
                          Malform malform = Malform::Bokmal);
