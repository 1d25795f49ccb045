#pragma once

// The transfer-notice settings' statements: the school's settings row, its pages in order, and
// the page order's changes, each in one transaction so the numbering never shows a gap or two
// pages in one place.

#include <QVariant>

class Database;
class Dataset;

// Points `ds` at the school's settings row (writing to OppsettFlyttemelding).
void VelgFlyttemeldingOppsett(Dataset& ds, int skoleId);
// Points `ds` at the school's pages by their place (writing to OppsettFlyttemeldingSide).
void VelgFlyttemeldingSider(Dataset& ds, int skoleId);

// Deletes the page `id` at `plass` and closes up the school's pages after it.
void SlettFlyttemeldingSide(Database& db, int skoleId, const QVariant& id, int plass);
// Moves the page `id` `steg` places (+1 down, -1 up) and its neighbour `naboId` the other way.
void FlyttFlyttemeldingSide(Database& db, const QVariant& id, const QVariant& naboId, int steg);
