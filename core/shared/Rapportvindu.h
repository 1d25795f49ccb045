#pragma once

// A report in a modal print preview with "Skriv ut" and "Lukk", for forms that show one report
// of their own without the program's preview page.

#include <QString>

class QWidget;
class Report;

void VisRapportvindu(Report& rapport, QWidget* eier, const char* navn, const QString& tittel);
