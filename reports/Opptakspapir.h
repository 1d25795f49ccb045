#pragma once

// The admission office's paper report of one class: pupils against grade fields.

#include "reports/Utvalg.h"

class QObject;
class QWidget;

QObject* LagOpptakspapir(QWidget* eier, const Utvalg& utvalg);
