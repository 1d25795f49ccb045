#pragma once

// Typing into an editable combo: each key typed at the end of the text offers the first item,
// in list order, that starts with what was typed; the rest of the item stands selected, so
// that the next key replaces it. A typed text that is itself a code of the list is never
// completed: "F" stays "F" even where "FU: Fulgt underv." comes first. The offer is only
// shown; what the combo holds when the edit ends is what the owner checks and stores.

#include <QString>

#include <functional>

class QComboBox;

namespace CodeCompletion {

// Whether a typed text is a code of the combo's list as it is.
using IsCode = std::function<bool(const QString& typed)>;

// Replaces the combo's own completer (Qt's takes the first item that starts with the text,
// exact code or not). Without `isCode` the items decide (itemIsCode). Installing again only
// changes the test.
void install(QComboBox* combo, IsCode isCode = {});

// The text of a list item before its explanation: cut before the first ':', then before the
// first '.' ("FU: Fulgt underv." gives "FU", "1. språk" gives "1").
QString codeOf(const QString& itemText);

// Whether `typed` equals, without regard to case, an item's text, its code (codeOf) or its
// stored value (item data).
bool itemIsCode(const QComboBox* combo, const QString& typed);

} // namespace CodeCompletion
