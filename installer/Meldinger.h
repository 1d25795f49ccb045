#pragma once

// The installer's message boxes. They go through the Dialogs gate so that tests can answer
// them; results are the platform's modal results (OK 1, Cancel 2, Retry 4, Yes 6, No 7).

#include <QString>

class QWidget;

namespace Meldinger {

inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrRetry = 4;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// Button sets, as the platform's message-box styles number them.
inline constexpr int kJaNei = 4;
inline constexpr int kProvIgjenAvbryt = 5;

// A question with the given buttons; answered by the user or the test's answerer.
int Sporsmal(QWidget* eier, const QString& tekst, const QString& tittel, int knapper);
// A plain message with an OK button, captioned with the program's title.
void Vis(QWidget* eier, const QString& tekst);

} // namespace Meldinger
