// The file layer through which data files are read: it never creates or changes a file beside the
// data file, and decides on the opened file how to read it.
#pragma once

struct sqlite3;

namespace velmoro::registry {

// The name of the file layer to open data files with, read-only, with the URI parameter
// readonly_shm=1; made known to SQLite on the first call. It is SQLite's own layer except that:
// - the data file's header and the presence of its -wal file, looked at on the handle just opened
//   (holding a shared lock), decide how it is read (ReadMode);
// - a -wal or journal file is opened only when it exists, never created;
// - a -wal file without its -shm index is read through an index kept in this process's memory.
const char* ReadOnlyFileLayer();

enum class ReadMode {
    Journal,          // rollback journal: SQLite's file locks keep writers out while it reads
    Alone,            // write-ahead log without a -wal file: the file alone, as immutable
    Log,              // through the -wal file and its -shm index, read-only
    LogWithoutIndex,  // through the -wal file, with an index in memory: no -shm beside it
};

// How the data file open on `db` through ReadOnlyFileLayer is read; Journal for any other.
ReadMode ReadModeOf(sqlite3* db);

// Whether a program may have written the file since `db` opened it in a way that the read mode
// does not keep apart from the reading: a -wal file that appeared beside a file read alone, a -shm
// index that appeared beside a log read with its own index, or the file (or its log) changed.
bool ChangedSinceOpen(sqlite3* db);

}  // namespace velmoro::registry
