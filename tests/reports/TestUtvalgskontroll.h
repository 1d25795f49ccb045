#pragma once

#include <QString>

class QWidget;

// Sets one control of a selection page as a user would: a combo or lookup by its shown text, a
// check box "ja"/"nei", a list its selected texts with ";" between them. False when the page
// has no such control or it has no such item.
bool SettKontroll(QWidget* side, const QString& navn, const QString& verdi);
