#pragma once

// Small pieces the pages of the tests and exams forms share.

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

#include <QList>
#include <QPair>

// A read-only status box of a page.
QPlainTextEdit* LagPasStatusboks(QWidget* eier, const char* navn);
// Shows the lines (an entry may hold several lines, separated by CR LF).
void VisPasStatus(QPlainTextEdit* boks, const QStringList& linjer);

// The layout of an export page: its title, the choice rows, the start and status buttons and
// the status box. Gives the page's layout, for what follows below.
QVBoxLayout* LagPasEksportside(QWidget* side, QLabel* tittel,
                               const QList<QPair<QLabel*, QWidget*>>& valg, QPushButton* start,
                               QPushButton* status, QPlainTextEdit* statusboks);
