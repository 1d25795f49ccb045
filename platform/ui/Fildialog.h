#pragma once

// The size a file dialog opens in: Qt's widget dialog sizes its detail columns for English
// formats ("128.88 GB", "10/29/81 02:02PM"), which cuts Norwegian sizes and dates.

class QFileDialog;

// Makes `dialog` at least 900×520 and wide enough for its Name, Size, Type and Date Modified
// columns, within the screen's available area; the columns take the width their texts need,
// and both grow again once a folder has been read. Never shrinks the dialog or a column. The
// gate (Dialogs::execModal) calls it for every file dialog it shows.
void tilpassFildialog(QFileDialog& dialog);
