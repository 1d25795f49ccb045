#pragma once

// What the units of the school base data share among themselves (not for other forms).

#include <QApplication>

#include <functional>

class QWidget;

namespace Grunnlagsdata {

// A busy cursor for the lifetime of the object.
struct Timeglass {
    Timeglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Timeglass() { QApplication::restoreOverrideCursor(); }
    Timeglass(const Timeglass&) = delete;
    Timeglass& operator=(const Timeglass&) = delete;
};

// Database failures end the work with a logged message box; the form stays usable.
void trygt(const std::function<void()>& gjor);

// The pupil card, once it exists (nullptr before).
QWidget* elevkort();

} // namespace Grunnlagsdata
