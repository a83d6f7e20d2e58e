/*
 * Wraps SQLite's default VFS and fails chosen calls on request. Open lays a small header in front
 * of the real file object, and the I/O callbacks reach through that header to forward each call.
 * The two flags live in a single process-wide instance and are read at the moment of a call, so a
 * test can raise a fault while a database is already open. The constructor registers the VFS with
 * SQLite, so Get() has to run before a database is opened under kName.
 */
#pragma once
// An SQLite file system over the real one that can fail on purpose: a full disk (every write
// answers SQLITE_FULL) or a read-only folder (nothing can be created, files open read-only).

#include <atomic>
#include <filesystem>

#include <sqlite3.h>

namespace platform::test {

class FaultyVfs {
  public:
    static constexpr const char* kName = "md-faulty";

    // Registers the file system on first use.
    static FaultyVfs& Get() {
        // SQLite keeps the address of vfs_, and open files keep the address of methods_, so the
        // object must never move. A function-local static gives it one fixed address and registers
        // it once.
        static FaultyVfs vfs;
        return vfs;
    }

    std::atomic<bool> diskFull{false};
    std::atomic<bool> readOnly{false};

    // Both faults off for one scope, whatever the test did.
    struct Reset {
        // Runs on every way out of the scope, including the early return of a failed ASSERT. A
        // store declared after the Reset is destroyed before it, so that store still closes under
        // the fault.
        ~Reset() {
            Get().diskFull = false;
            Get().readOnly = false;
        }
    };

  private:
    // SQLite sees only base, which must stay the first member so that the sqlite3_file pointer can
    // be cast back to File. The real VFS's own file object lies right behind this struct in the
    // same allocation, and real points at it.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Copying keeps the limits and callbacks that are not replaced below, so only the calls of
        // interest need a wrapper.
        vfs_ = *real_;
        vfs_.zName = kName;
        vfs_.pNext = nullptr;
        // SQLite allocates this many bytes for each file it opens, so the size has to cover the
        // header and the real object behind it. With a 16-byte File and a real size of 120, that
        // makes 136.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        vfs_.xAccess = &Access;
        vfs_.xFullPathname = &FullPathname;
        // Lets the static callbacks find this object again through Self(). The real callbacks are
        // handed real_ instead, because their own pAppData is still in there.
        vfs_.pAppData = this;
        // The 0 means the shim is not made the default, so connections that do not name it are
        // unaffected.
        sqlite3_vfs_register(&vfs_, 0);
        FillMethods();
    }

    static FaultyVfs& Self(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = Self(vfs);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // SQLite calls xClose after a failed open if pMethods is set. Clearing it before the first
        // return means a refused open is never closed.
        f->base.pMethods = nullptr;
        // Opens that ask only for reading pass through untouched. A null name is a temporary file
        // that would have to be created, so it is refused like a missing one.
        if (self.readOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
            std::error_code ec;
            if (name == nullptr || !std::filesystem::exists(name, ec)) return SQLITE_CANTOPEN;
            // SQLite expects exactly one access mode, so the write and create bits are swapped for
            // the read-only bit: 0x106 (main database, create, read-write) becomes 0x101.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self.real_->xOpen(self.real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (f->real->pMethods != nullptr) f->base.pMethods = &self.methods_;
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        FaultyVfs& self = Self(vfs);
        if (self.readOnly) return SQLITE_IOERR_DELETE;
        return self.real_->xDelete(self.real_, name, syncDir);
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        FaultyVfs& self = Self(vfs);
        const int rc = self.real_->xAccess(self.real_, name, flags, out);
        // Only the question about write access is overruled. Existence checks keep the real
        // answer, so files already in the folder are still found.
        if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && self.readOnly) *out = 0;
        return rc;
    }
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
        FaultyVfs& self = Self(vfs);
        return self.real_->xFullPathname(self.real_, name, n, out);
    }

    // The I/O callbacks receive a file but no VFS pointer, so Self() cannot serve them and they
    // reach the flags through the singleton.
    static FaultyVfs& Any() { return Get(); }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        return Real(f)->pMethods->xRead(Real(f), buf, n, off);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        // The full disk is tested first, so it decides the answer when both faults are on. The
        // read-only test below matters for files that were opened for writing before the flag was
        // raised.
        if (Any().diskFull) return SQLITE_FULL;
        if (Any().readOnly) return SQLITE_READONLY;
        return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), off, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), off, p);
    }

    void FillMethods() {
        // Memory mapping would bypass the shim's writes; version 2 keeps the shared memory.
        methods_.iVersion = 2;
        methods_.xClose = &Close;
        methods_.xRead = &Read;
        methods_.xWrite = &Write;
        methods_.xTruncate = &Truncate;
        methods_.xSync = &Sync;
        methods_.xFileSize = &FileSize;
        methods_.xLock = &Lock;
        methods_.xUnlock = &Unlock;
        methods_.xCheckReservedLock = &CheckReservedLock;
        methods_.xFileControl = &FileControl;
        methods_.xSectorSize = &SectorSize;
        methods_.xDeviceCharacteristics = &DeviceCharacteristics;
        methods_.xShmMap = &ShmMap;
        methods_.xShmLock = &ShmLock;
        methods_.xShmBarrier = &ShmBarrier;
        methods_.xShmUnmap = &ShmUnmap;
        // These two belong to version 3 of the method table, so SQLite does not call them while
        // iVersion is 2.
        methods_.xFetch = &Fetch;
        methods_.xUnfetch = &Unfetch;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    // One table serves all files opened through the shim; what differs between them sits in their
    // File headers.
    sqlite3_io_methods methods_{};
};

}  // namespace platform::test
