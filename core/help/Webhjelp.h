#pragma once

// The product's web help: its page opens in the user's browser, beside the work.

#include <QUrl>

namespace Hjelp {

// [Hjelp] Webhjelp in the settings file, else the product's web help page.
QUrl WebhjelpAdresse();
// Opens the web help page; says so when the browser could not be started.
void AapneWebhjelp();

} // namespace Hjelp
