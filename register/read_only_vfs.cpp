// The file layer through which data files are read: it never creates or changes a file beside the
// data file, and decides on the opened file how to read it.
#include "register/read_only_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "register/file_uri.h"

namespace velmoro::registry {

namespace {

namespace fs = std::filesystem;

constexpr const char* LayerName = "velmoro-lettura";

// The size and time of a file as the file system tells them; unknown for a missing file.
struct Identity {
    bool known = false;
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const Identity&) const = default;

    static Identity Of(const std::string& utf8Path) {
        const fs::path path = PathFromText(utf8Path);
        std::error_code error;
        Identity identity;
        identity.size = fs::file_size(path, error);
        if (!error) {
            identity.modified = fs::last_write_time(path, error);
            identity.known = !error;
        }
        return identity;
    }
};

// What the layer keeps of an opened data file.
struct DataFileState {
    sqlite3_vfs* below = nullptr;
    std::string path;  // UTF-8, as SQLite named it
    ReadMode mode = ReadMode::Journal;
    bool holdsSharedLock = false;  // taken by the layer for a file read alone
    Identity file;
    Identity log;  // the -wal file of a log read with an index in memory
    bool indexDecided = false;
    std::vector<std::unique_ptr<char[]>> index;  // regions of an index in memory
};

// An open file of this layer: SQLite's own file right behind it, in the same allocation.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;
    DataFileState* state;  // for the data file itself; nullptr for every other file
};

LayerFile* Layer(sqlite3_file* file) {
    return reinterpret_cast<LayerFile*>(file);
}

sqlite3_file* Real(sqlite3_file* file) {
    return Layer(file)->real;
}

sqlite3_vfs* Below(sqlite3_vfs* layer) {
    return static_cast<sqlite3_vfs*>(layer->pAppData);
}

bool Exists(sqlite3_vfs* below, const std::string& path) {
    int exists = 0;
    return below->xAccess(below, path.c_str(), SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK &&
           exists != 0;
}

int Close(sqlite3_file* file) {
    LayerFile* layer = Layer(file);
    if (layer->state != nullptr) {
        if (layer->state->holdsSharedLock) {
            layer->real->pMethods->xUnlock(layer->real, SQLITE_LOCK_NONE);
        }
        delete layer->state;
        layer->state = nullptr;
    }
    int rc = SQLITE_OK;
    if (layer->real->pMethods != nullptr) {
        rc = layer->real->pMethods->xClose(layer->real);
    }
    file->pMethods = nullptr;
    return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}

int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    const int characteristics = Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    // SQLite asks right after opening: a file read alone takes no locks and
    // never looks for a journal or a log.
    const DataFileState* state = Layer(file)->state;
    if (state != nullptr && state->mode == ReadMode::Alone) {
        return characteristics | SQLITE_IOCAP_IMMUTABLE;
    }
    return characteristics;
}

// The -shm index: SQLite's own file opened read-only (readonly_shm), which it
// never creates, or, when there is none beside the log, regions in memory. No
// other program can be using a log without its index; one that starts makes
// the index, which ChangedSinceOpen sees.
bool IndexInMemory(sqlite3_file* file) {
    DataFileState* state = Layer(file)->state;
    if (state == nullptr) {
        return false;
    }
    if (!state->indexDecided) {
        state->indexDecided = true;
        if (!Exists(state->below, state->path + "-shm")) {
            state->mode = ReadMode::LogWithoutIndex;
            state->log = Identity::Of(state->path + "-wal");
            state->file = Identity::Of(state->path);
        }
    }
    return state->mode == ReadMode::LogWithoutIndex;
}

int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** memory) {
    if (!IndexInMemory(file)) {
        return Real(file)->pMethods->xShmMap(Real(file), region, regionSize, extend, memory);
    }
    std::vector<std::unique_ptr<char[]>>& index = Layer(file)->state->index;
    const auto at = static_cast<std::size_t>(region);
    if (at >= index.size() || index[at] == nullptr) {
        if (extend == 0) {
            *memory = nullptr;
            return SQLITE_OK;
        }
        if (at >= index.size()) {
            index.resize(at + 1);
        }
        index[at] = std::make_unique<char[]>(static_cast<std::size_t>(regionSize));
    }
    *memory = index[at].get();
    return SQLITE_OK;
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    if (IndexInMemory(file)) {
        // The index is this connection's alone.
        return SQLITE_OK;
    }
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    if (IndexInMemory(file)) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return;
    }
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    if (IndexInMemory(file)) {
        Layer(file)->state->index.clear();
        return SQLITE_OK;
    }
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, pages);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

const sqlite3_io_methods LayerMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// Whether the header, from the handle, marks a file in write-ahead-log mode.
bool InLogMode(sqlite3_file* real) {
    unsigned char header[20] = {};
    const int rc = real->pMethods->xRead(real, header, sizeof header, 0);
    if (rc != SQLITE_OK) {
        return false;
    }
    return std::memcmp(header, "SQLite format 3", 16) == 0 && (header[18] == 2 || header[19] == 2);
}

int Open(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* below = Below(layer);
    LayerFile* opened = Layer(file);
    opened->real = reinterpret_cast<sqlite3_file*>(opened + 1);
    opened->real->pMethods = nullptr;
    opened->state = nullptr;
    file->pMethods = nullptr;
    const bool beside =
        (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) != 0;
    if (beside && name != nullptr) {
        // A log or a journal is read when it is there; it is never made.
        flags &= ~(SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE);
    }
    const int rc = below->xOpen(below, name, opened->real, flags, outFlags);
    if (opened->real->pMethods != nullptr) {
        file->pMethods = &LayerMethods;
    }
    if (rc != SQLITE_OK || (flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr) {
        return rc;
    }
    auto state = std::make_unique<DataFileState>();
    state->below = below;
    state->path = name;
    if (InLogMode(opened->real)) {
        // With a shared lock held, a writer that starts cannot end by folding
        // its log into the file and removing the log unseen.
        int locked = opened->real->pMethods->xLock(opened->real, SQLITE_LOCK_SHARED);
        // A writer holds its lock for a moment: wait for it as SQLite's busy
        // handler would, up to a second.
        for (int waited = 0; locked == SQLITE_BUSY && waited < 1000; ++waited) {
            below->xSleep(below, 1000);
            locked = opened->real->pMethods->xLock(opened->real, SQLITE_LOCK_SHARED);
        }
        if (locked != SQLITE_OK) {
            opened->state = state.release();
            return locked;
        }
        if (Exists(below, state->path + "-wal")) {
            opened->real->pMethods->xUnlock(opened->real, SQLITE_LOCK_NONE);
            state->mode = ReadMode::Log;
        } else {
            state->mode = ReadMode::Alone;
            state->holdsSharedLock = true;
            state->file = Identity::Of(state->path);
        }
    }
    opened->state = state.release();
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* layer, const char* name, int syncDirectory) {
    return Below(layer)->xDelete(Below(layer), name, syncDirectory);
}

int Access(sqlite3_vfs* layer, const char* name, int flags, int* result) {
    return Below(layer)->xAccess(Below(layer), name, flags, result);
}

int FullPathname(sqlite3_vfs* layer, const char* name, int size, char* out) {
    return Below(layer)->xFullPathname(Below(layer), name, size, out);
}

void* DlOpen(sqlite3_vfs* layer, const char* name) {
    return Below(layer)->xDlOpen(Below(layer), name);
}

void DlError(sqlite3_vfs* layer, int size, char* message) {
    Below(layer)->xDlError(Below(layer), size, message);
}

void (*DlSym(sqlite3_vfs* layer, void* library, const char* symbol))(void) {
    return Below(layer)->xDlSym(Below(layer), library, symbol);
}

void DlClose(sqlite3_vfs* layer, void* library) {
    Below(layer)->xDlClose(Below(layer), library);
}

int Randomness(sqlite3_vfs* layer, int size, char* out) {
    return Below(layer)->xRandomness(Below(layer), size, out);
}

int Sleep(sqlite3_vfs* layer, int microseconds) {
    return Below(layer)->xSleep(Below(layer), microseconds);
}

int CurrentTime(sqlite3_vfs* layer, double* now) {
    return Below(layer)->xCurrentTime(Below(layer), now);
}

int GetLastError(sqlite3_vfs* layer, int size, char* message) {
    return Below(layer)->xGetLastError(Below(layer), size, message);
}

int CurrentTimeInt64(sqlite3_vfs* layer, sqlite3_int64* now) {
    return Below(layer)->xCurrentTimeInt64(Below(layer), now);
}

sqlite3_vfs* Registered() {
    static sqlite3_vfs* const layer = [] {
        sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs made{};
        made.iVersion = 2;
        made.szOsFile = static_cast<int>(sizeof(LayerFile)) + below->szOsFile;
        made.mxPathname = below->mxPathname;
        made.zName = LayerName;
        made.pAppData = below;
        made.xOpen = Open;
        made.xDelete = Delete;
        made.xAccess = Access;
        made.xFullPathname = FullPathname;
        made.xDlOpen = DlOpen;
        made.xDlError = DlError;
        made.xDlSym = DlSym;
        made.xDlClose = DlClose;
        made.xRandomness = Randomness;
        made.xSleep = Sleep;
        made.xCurrentTime = CurrentTime;
        made.xGetLastError = GetLastError;
        made.xCurrentTimeInt64 = CurrentTimeInt64;
        sqlite3_vfs_register(&made, 0);
        return &made;
    }();
    return layer;
}

// The layer's state of the data file open on `db`, or nullptr.
const DataFileState* StateOf(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (db == nullptr ||
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods != &LayerMethods) {
        return nullptr;
    }
    return Layer(file)->state;
}

}  // namespace

const char* ReadOnlyFileLayer() {
    return Registered()->zName;
}

ReadMode ReadModeOf(sqlite3* db) {
    const DataFileState* state = StateOf(db);
    return state != nullptr ? state->mode : ReadMode::Journal;
}

bool ChangedSinceOpen(sqlite3* db) {
    const DataFileState* state = StateOf(db);
    if (state == nullptr) {
        return false;
    }
    sqlite3_vfs* below = state->below;
    switch (state->mode) {
        case ReadMode::Alone:
            return Exists(below, state->path + "-wal") || Identity::Of(state->path) != state->file;
        case ReadMode::LogWithoutIndex:
            return Exists(below, state->path + "-shm") ||
                   Identity::Of(state->path + "-wal") != state->log ||
                   Identity::Of(state->path) != state->file;
        case ReadMode::Journal:
        case ReadMode::Log:
            break;
    }
    return false;
}

}  // namespace velmoro::registry
