#pragma once

// New rows streamed into a table through libpq's COPY (see BulkCopy).

#include "platform/db/Dialect.h"

struct pg_conn;

std::unique_ptr<BulkCopy> postgresBulkCopy(pg_conn* connection, const QString& table,
                                           const QStringList& columns);
