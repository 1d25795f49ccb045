#pragma once

// One column of a dataset's rows as text, in row order: what a list shows, for comparing.

#include "platform/data/Dataset.h"

#include <QStringList>

inline QStringList kolonne(const Dataset& ds, const QString& felt) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, felt).toString();
    return ut;
}
