/*
 * Puts a thin layer over SQLite's default file system that forwards every call and raises one
 * shared flag when a file may have changed. The layer registers itself as the default during
 * static initialisation, so databases opened without naming a file system go through it.
 * PersistIfChanged takes the flag and, if it was set, asks the page to copy the saves. Writes may
 * come from another thread, so the flag is the only state the two sides share and it is atomic.
 */
#include "web/WebSaves.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <new>

namespace web {

namespace {

// A flag, not a count: any number of writes between two checks leads to a single copy.
std::atomic<bool> changed{false};

void MarkChanged() { changed.store(true, std::memory_order_release); }

// A file of the layer: SQLite's own file object follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + RealOffset()); }
    // Rounds the size of the base up to the strictest alignment, so the object behind it is
    // properly aligned. With a 4-byte base and 8-byte alignment: (4 + 7) / 8 * 8 = 8.
    static constexpr size_t RealOffset() { return (sizeof(sqlite3_file) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t); }
};

sqlite3_vfs* underlying = nullptr;
sqlite3_io_methods methods{};

// The cast holds because base is the first member of File, so both share one address.
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    const int rc = Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
    // Marked after the write: marking first would let another thread take the flag and copy the
    // file without these bytes. A failed write marks too, as it may have stored part of the data.
    MarkChanged();
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    MarkChanged();
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    MarkChanged();
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    sqlite3_file* real = file->real();
    const int rc = underlying->xOpen(underlying, name, real, flags, outFlags);
    // SQLite calls xClose on a file whose methods are set, even after a failed open.
    file->base.pMethods = real->pMethods ? &methods : nullptr;
    // The flags are the request, not the outcome, so opening an existing file with the create flag
    // marks a change as well.
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_CREATE)) MarkChanged();
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = underlying->xDelete(underlying, name, syncDir);
    // In SQLite's default journal mode, deleting the journal is what commits a transaction, so a
    // removal must reach the saved copy too.
    MarkChanged();
    return rc;
}
// This and the calls below pass the underlying file system, not the layer, since its functions
// expect their own object.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return underlying->xAccess(underlying, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return underlying->xFullPathname(underlying, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return underlying->xDlOpen(underlying, name); }
void DlError(sqlite3_vfs*, int n, char* out) { underlying->xDlError(underlying, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return underlying->xDlSym(underlying, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { underlying->xDlClose(underlying, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return underlying->xRandomness(underlying, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return underlying->xSleep(underlying, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return underlying->xCurrentTime(underlying, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return underlying->xGetLastError(underlying, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return underlying->xCurrentTimeInt64(underlying, out); }

// SQLite keeps a pointer to this object after registration, so it must have static lifetime.
sqlite3_vfs layer{};

// Made the default file system before main() runs, so the store opens through it.
const bool registered = [] {
    // Must run before the layer is registered: afterwards the default would be the layer itself,
    // and each call would forward to itself without end.
    underlying = sqlite3_vfs_find(nullptr);
    if (!underlying) return false;
    // Filled by position, so the order must follow sqlite3_io_methods. Version 3 is the one that
    // includes Fetch and Unfetch.
    methods = {3,        Close,       Read,        Write,     Truncate,   Sync,     FileSize, Lock, Unlock,
               CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
               ShmUnmap, Fetch,   Unfetch};
    // Version 2 adds xCurrentTimeInt64; the system call hooks of version 3 are not offered.
    layer.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it must cover the wrapper, its padding
    // and the underlying file object.
    layer.szOsFile = static_cast<int>(File::RealOffset()) + underlying->szOsFile;
    layer.mxPathname = underlying->mxPathname;
    layer.zName = "turret-defence-web";
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xAccess = Access;
    layer.xFullPathname = FullPathname;
    layer.xDlOpen = DlOpen;
    layer.xDlError = DlError;
    layer.xDlSym = DlSym;
    layer.xDlClose = DlClose;
    layer.xRandomness = Randomness;
    layer.xSleep = Sleep;
    layer.xCurrentTime = CurrentTime;
    layer.xGetLastError = GetLastError;
    layer.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}();

}  // namespace

// Reads and clears in one step, so a change marked in between cannot be lost.
bool TakeSaveChanges() { return changed.exchange(false, std::memory_order_acq_rel); }

void PersistIfChanged() {
    // The flag is cleared before the copy is requested, so a write that lands during the copy
    // raises it again and the next call requests another.
    if (!TakeSaveChanges()) return;
    // The page's copy runs on the browser's thread once this frame has returned to it.
    MAIN_THREAD_ASYNC_EM_ASM({ Module.tdSaves.persist(); });
}

}  // namespace web

// The page asks while no frame runs (a hidden tab draws none), so that a write the store retried
// on its own thread is kept too.
extern "C" EMSCRIPTEN_KEEPALIVE void td_web_persist_if_changed() { web::PersistIfChanged(); }
