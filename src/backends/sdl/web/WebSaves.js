// The saves folder of the browser build (a JavaScript library of the link, see WebSaves.h): a folder of
// the in-memory file system whose files are kept in IndexedDB, one record per path ({timestamp, mode,
// contents} in the store "FILE_DATA" of the database named after the folder, the layout earlier builds
// wrote, so their progress is read).
//
// - Reading in: before the game starts, and whenever this page must catch up with storage (it takes
//   the saves over from another tab, comes back from the back/forward cache, or finds that another
//   page stored meanwhile). A stored file replaces the page's copy unless storage still holds what
//   this page last saw of it (then the page's own change stays and is written next); a file gone from
//   storage goes here too, unless this page made it since.
// - Writing out: after every finished save (a save ends in a rename into the folder) and deletion, and
//   when the page is hidden; one at a time. A single transaction first checks that storage still holds
//   what this page last saw (else another page stored meanwhile: it is read in first) and then writes
//   only what changed, so an older copy never replaces newer progress. Until the saves have been read
//   once, nothing is written: a page whose first reading failed reads again before it writes.
// - Tabs: the page that holds the Web Lock "orrery-saves" writes; another plays with saving off and
//   takes over, reading storage afresh, when the lock comes free.
// - The back/forward cache (and a frozen page): going in, the page lets go of its lock and its
//   database and abandons an unfinished write (frozen with the page it would hold up the next page's
//   storage for good); coming back, it takes them again, reads storage in and writes what it still has.
//
// Every outcome is told to the game (WebSaves.cpp): the mode at start and each change of it, and
// after each attempt to store, whether everything saved so far is stored.

mergeInto(LibraryManager.library, {
  $OrrerySaves__deps: ["$FS"],
  $OrrerySaves: {
    // what the game is told (SavesMode in WebSaves.h)
    WRITING: 0,
    NO_STORAGE: 1,
    ANOTHER_PAGE: 2,
    STORE: "FILE_DATA",
    VERSION: 21,
    LOCK: "orrery-saves",
    // how long storage may take to answer before the game starts, or a write is given up, without it
    PATIENCE_MS: 5000,
    CONFLICT: "another page stored the saves meanwhile",
    ANOTHER_PAGE_REASON: "the game is open in another tab, which saves the progress; this one plays without saving it",

    folder: "",
    db: null,          // the open database, while the page is not in the back/forward cache
    tx: null,          // the transaction under way
    known: null,       // path -> stored timestamp (ms) as this page last saw storage; null before it read it
    dirty: {},         // paths saved or deleted since the last write began
    holding: false,    // this page may write (it holds the lock)
    release: null,     // lets go of the lock
    waiting: null,     // aborts the request that waits for the lock
    away: false,       // in the back/forward cache, or frozen
    busy: false,
    again: false,
    scheduled: false,
    changes: 0,        // finished saves and deletions so far
    storedChanges: 0,  // of which the last write stored this many
    error: null,       // the last outcome told to the game
    unlink: null,      // FS.unlink and FS.rename as they were, for the folder's own reading in
    rename: null,

    tell: function(name, mode, text) {
      if (mode === null) ccall(name, null, ["string"], [text]);
      else ccall(name, null, ["number", "string"], [mode, text]);
    },
    report: function(error) {
      OrrerySaves.error = error || "";
      OrrerySaves.tell("OrrerySavesStored", null, OrrerySaves.error);
    },
    describe: function(error) {
      if (!error) return "the browser's storage failed";
      return error.name ? error.name + ": " + error.message : String(error);
    },
    /// True while a save or deletion is not stored yet.
    pending: function() {
      var S = OrrerySaves;
      return S.busy || S.again || S.scheduled || S.storedChanges < S.changes;
    },
    indexedDB: function() {
      try {
        return typeof indexedDB !== "undefined" && indexedDB ? indexedDB : null;
      } catch (e) {
        return null;  // a browser that refuses storage to the page may throw on the mere access
      }
    },

    // ---- the folder --------------------------------------------------------------------------------
    localSet: function() {
      var entries = {};
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name === "." || name === "..") return;
          var path = dir + "/" + name;
          var stat = FS.stat(path);
          entries[path] = { timestamp: stat.mtime.getTime(), mode: stat.mode };
          if (FS.isDir(stat.mode)) walk(path);
        });
      };
      walk(OrrerySaves.folder);
      return entries;
    },
    merge: function(stored) {
      var S = OrrerySaves;
      var known = S.known;
      var local = S.localSet();
      var paths = Object.keys(stored).sort();  // folders before what they hold
      paths.forEach(function(path) {
        var entry = stored[path];
        var time = entry.timestamp.getTime();
        if (known && known[path] === time) return;
        if (FS.isDir(entry.mode)) {
          if (!local[path]) FS.mkdirTree(path, entry.mode);
        } else {
          FS.writeFile(path, entry.contents || new Uint8Array(0), { canOwn: true });
          delete S.dirty[path];
        }
        FS.chmod(path, entry.mode);
        FS.utime(path, time, time);
      });
      Object.keys(local).sort().reverse().forEach(function(path) {
        if (stored[path] || !known || !(path in known)) return;
        if (FS.isDir(local[path].mode)) {
          try {
            FS.rmdir(path);
          } catch (e) {
            // it holds files this page made since: it stays
          }
        } else {
          S.unlink(path);
        }
      });
      S.known = {};
      paths.forEach(function(path) { S.known[path] = stored[path].timestamp.getTime(); });
    },

    // ---- the database --------------------------------------------------------------------------------
    open: function(callback) {
      var S = OrrerySaves;
      if (S.db) return callback(null, S.db);
      var request;
      try {
        request = S.indexedDB().open(S.folder, S.VERSION);
      } catch (e) {
        return callback(S.describe(e));
      }
      var answered = false;
      var answer = function(error, db) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        callback(error, db);
      };
      var timer = setTimeout(function() { answer("the browser's storage did not open"); }, S.PATIENCE_MS);
      request.onupgradeneeded = function() {
        var db = request.result;
        var store = db.objectStoreNames.contains(S.STORE) ? request.transaction.objectStore(S.STORE)
                                                          : db.createObjectStore(S.STORE);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = function() {
        var db = request.result;
        if (answered || S.away) return db.close();
        // another page that upgrades the database comes first
        db.onversionchange = function() {
          db.close();
          if (S.db === db) S.db = null;
        };
        S.db = db;
        answer(null, db);
      };
      request.onerror = function(e) {
        e.preventDefault();
        answer(S.describe(request.error));
      };
    },
    // Runs `body(store, tx)` in a transaction; `done(error)` once, when it completed, failed, was
    // aborted or did not finish in time.
    transact: function(mode, body, done) {
      var S = OrrerySaves;
      S.open(function(error, db) {
        if (error) return done(error);
        var tx;
        try {
          tx = db.transaction([S.STORE], mode);
        } catch (e) {
          if (S.db === db) S.db = null;  // closed under us
          return done(S.describe(e));
        }
        S.tx = tx;
        var finished = false;
        var finish = function(error) {
          if (finished) return;
          finished = true;
          clearTimeout(timer);
          if (S.tx === tx) S.tx = null;
          done(error);
        };
        var timer = setTimeout(function() {
          try {
            tx.abort();
          } catch (e) {
            // already over
          }
          finish("the browser's storage did not answer");
        }, S.PATIENCE_MS);
        tx.oncomplete = function() { finish(null); };
        tx.onabort = function() { finish(S.describe(tx.error || "the write was abandoned")); };
        tx.onerror = function(e) { e.preventDefault(); };  // the abort that follows tells
        try {
          body(tx.objectStore(S.STORE), tx);
        } catch (e) {
          try {
            tx.abort();
          } catch (ignored) {
            // already over
          }
          finish(S.describe(e));
        }
      });
    },
    read: function(done) {
      var S = OrrerySaves;
      var stored = {};
      S.transact("readonly", function(store) {
        store.openCursor().onsuccess = function(e) {
          var cursor = e.target.result;
          if (!cursor) return;
          stored[cursor.key] = cursor.value;
          cursor.continue();
        };
      }, function(error) {
        if (!error) {
          try {
            S.merge(stored);
          } catch (e) {
            error = S.describe(e);  // a stored file where the page has a folder, or the like
          }
        }
        done(error);
      });
    },
    write: function(done) {
      var S = OrrerySaves;
      var known = S.known;
      var local, changed, removed, records = {};
      var through = S.changes;
      try {
        local = S.localSet();
        changed = Object.keys(local).filter(function(path) {
          return S.dirty[path] || known[path] !== local[path].timestamp;
        });
        removed = Object.keys(known).filter(function(path) { return !local[path]; });
        changed.forEach(function(path) {
          var record = { timestamp: new Date(local[path].timestamp), mode: local[path].mode };
          if (FS.isFile(local[path].mode)) record.contents = FS.readFile(path);
          records[path] = record;
        });
      } catch (e) {
        return done(S.describe(e));
      }
      S.dirty = {};
      if (changed.length === 0 && removed.length === 0) {
        S.storedChanges = through;
        return done(null);
      }
      var conflict = false;
      S.transact("readwrite", function(store, tx) {
        var stored = {};
        store.index("timestamp").openKeyCursor().onsuccess = function(e) {
          var cursor = e.target.result;
          if (cursor) {
            stored[cursor.primaryKey] = cursor.key.getTime();
            return cursor.continue();
          }
          var same = Object.keys(stored).length === Object.keys(known).length &&
                     Object.keys(stored).every(function(path) { return known[path] === stored[path]; });
          if (!same) {
            conflict = true;
            return tx.abort();
          }
          changed.sort().forEach(function(path) { store.put(records[path], path); });
          removed.forEach(function(path) { store.delete(path); });
        };
      }, function(error) {
        if (conflict) {
          changed.forEach(function(path) { S.dirty[path] = true; });
          return done(S.CONFLICT);
        }
        if (error) {
          changed.forEach(function(path) { S.dirty[path] = true; });
          return done(error);
        }
        S.known = {};
        Object.keys(local).forEach(function(path) { S.known[path] = local[path].timestamp; });
        S.storedChanges = through;
        done(null);
      });
    },

    // ---- writing out ---------------------------------------------------------------------------------
    // A sync soon: the saves of one frame go out together.
    schedule: function() {
      var S = OrrerySaves;
      if (S.scheduled) return;
      S.scheduled = true;
      setTimeout(function() {
        S.scheduled = false;
        S.sync();
      }, 0);
    },
    sync: function() {
      var S = OrrerySaves;
      if (!S.holding || S.away) return;
      if (S.busy) {
        S.again = true;
        return;
      }
      S.busy = true;
      S.again = false;
      var finish = function(error) {
        S.busy = false;
        if (S.away) {
          S.again = true;  // abandoned on the way into the cache: written when the page is back
          return;
        }
        S.report(error);
        if (S.again) S.sync();
      };
      var write = function(caughtUp) {
        S.write(function(error) {
          if (error !== S.CONFLICT) return finish(error);
          if (caughtUp) return finish(S.CONFLICT);
          S.read(function(error) { error ? finish(error) : write(true); });
        });
      };
      if (S.known) write(false);
      else S.read(function(error) { error ? finish(error) : write(true); });
    },

    // ---- tabs ------------------------------------------------------------------------------------------
    // `then(held)`: whether this page may write now; when it may not, it waits for its turn.
    takeLock: function(then) {
      var S = OrrerySaves;
      var locks = typeof navigator !== "undefined" && navigator.locks;
      if (!locks) {
        // without Web Locks the check in each write alone keeps newer progress
        S.holding = true;
        return then(true);
      }
      var answered = false;
      locks.request(S.LOCK, { ifAvailable: true }, function(lock) {
        answered = true;
        if (!lock) {
          then(false);
          S.waitForLock();
          return null;
        }
        S.holding = true;
        then(true);
        return new Promise(function(release) { S.release = release; });
      }).catch(function() {
        if (answered) return;
        S.holding = true;  // refused (an opaque origin): as without Web Locks
        then(true);
      });
    },
    waitForLock: function() {
      var S = OrrerySaves;
      var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
      S.waiting = controller;
      navigator.locks.request(S.LOCK, controller ? { signal: controller.signal } : {}, function() {
        S.waiting = null;
        S.holding = true;
        S.read(function(error) {
          if (error) S.known = null;  // read again before the first write
          S.tell("OrrerySavesMode", S.WRITING, "");
          S.report(error);
          S.schedule();
        });
        return new Promise(function(release) { S.release = release; });
      }).catch(function() {
        // aborted: the page went into the back/forward cache
      });
    },

    // ---- the page's lifecycle --------------------------------------------------------------------------
    leave: function() {
      var S = OrrerySaves;
      if (S.away) return;
      S.away = true;
      if (S.tx) {
        try {
          S.tx.abort();
        } catch (e) {
          // already over
        }
      }
      if (S.db) {
        S.db.close();
        S.db = null;
      }
      if (S.release) S.release();
      S.release = null;
      S.holding = false;
      if (S.waiting) S.waiting.abort();
      S.waiting = null;
    },
    comeBack: function() {
      var S = OrrerySaves;
      if (!S.away) return;
      S.away = false;
      S.takeLock(function(held) {
        if (!held) return S.tell("OrrerySavesMode", S.ANOTHER_PAGE, S.ANOTHER_PAGE_REASON);
        S.tell("OrrerySavesMode", S.WRITING, "");
        S.read(function(error) {
          if (error) return S.report(error);
          S.sync();
        });
      });
    },
    watch: function() {
      var S = OrrerySaves;
      var inside = function(path) { return path === S.folder || path.indexOf(S.folder + "/") === 0; };
      var changed = function(path) {
        S.dirty[path] = true;
        ++S.changes;
        S.schedule();
      };
      S.rename = FS.rename;
      S.unlink = FS.unlink;
      FS.rename = function(from, to) {
        S.rename(from, to);
        if (inside(to)) changed(to);
        if (inside(from)) changed(from);
      };
      FS.unlink = function(path) {
        S.unlink(path);
        if (inside(path)) changed(path);
      };
      document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") S.sync();
      });
      addEventListener("pagehide", function(e) { e.persisted ? S.leave() : S.sync(); });
      addEventListener("pageshow", function(e) { if (e.persisted) S.comeBack(); });
      document.addEventListener("freeze", S.leave);
      document.addEventListener("resume", S.comeBack);
    },

    mount: function(folder) {
      var S = OrrerySaves;
      S.folder = folder;
      Module.orrerySaves = S;
      try {
        FS.mkdir(folder);
      } catch (e) {
        // there already
      }
      S.watch();
      if (!S.indexedDB())
        return S.tell("OrrerySavesReady", S.NO_STORAGE, "this browser keeps no storage for the page; progress is not saved");
      var started = false;
      var start = function(held, error) {
        if (started) return;
        started = true;
        clearTimeout(timer);
        S.tell("OrrerySavesReady", held ? S.WRITING : S.ANOTHER_PAGE, held ? "" : S.ANOTHER_PAGE_REASON);
        if (error) S.report(error);
      };
      // storage that never answers must not keep the game from starting: it starts without the saves,
      // shows the notice, and reads them before its first write
      var timer = setTimeout(function() { start(S.holding, "the browser's storage did not answer"); }, S.PATIENCE_MS);
      S.takeLock(function(held) {
        S.read(function(error) {
          if (started) {
            // the game started without waiting: tell it how the reading ended
            if (S.known) S.report(null);
            return;
          }
          start(held, error);
        });
      });
    },
  },

  orrery_saves_mount__deps: ["$OrrerySaves"],
  orrery_saves_mount: function(folder) {
    OrrerySaves.mount(UTF8ToString(folder));
  },
  orrery_saves_sync__deps: ["$OrrerySaves"],
  orrery_saves_sync: function() {
    OrrerySaves.sync();
  },
});
