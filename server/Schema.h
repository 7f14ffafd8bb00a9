#pragma once

namespace server {
class Database;
// Brings the database to the newest schema, one numbered migration at a time, each in its own
// transaction; instances starting together apply each once.
void migrate(Database& db);
}  // namespace server
