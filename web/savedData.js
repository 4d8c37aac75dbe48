// The player's saved data lives in the browser's storage (IndexedDB) behind /data. Reading it
// takes a while, so it starts as soon as the game's script has run, while the browser is still
// compiling the game's code; the game starts once it is in (WebHost.cpp), or once reading it has
// failed (private windows, storage turned off), then without it. This runs before the game's
// code and is part of its script.
//
// Writing the settings back (store.persist, after any frame that changed them): one IndexedDB
// transaction reads the settings file as stored now, hands it to the game, which writes its own
// changes onto it with the settings store's rules (progress keeps the larger value), and stores
// the result. Transactions on one store take turns across the tabs of a browser, so a second
// tab of the game never overwrites the first one's win, whichever saves last. Writes never
// overlap; a change made while one is on its way is written once that one is done. A write that
// fails tells the game, which says so once on screen, and is tried again every few seconds.
// Storage cleared while the game runs closes the connection: it is opened again (which makes
// the storage anew), said once, and everything this tab holds is written into it. When the
// folder could not be read at start-up nothing is written at all: what the browser may still
// hold must not be replaced by a fresh game's defaults.
Module.preInit = [].concat(Module.preInit || [], function readSavedData() {
    var folder = '/data';
    var file = folder + '/settings.json';
    var store = Module.riverbiteStore = {
        read: false, readable: false, whenRead: null,
        busy: false, again: false, failing: false, retry: 0, done: 0, lost: false, reopened: false,
        filesDone: 0
    };
    var ready = function (error) {
        if (error) console.warn('riverbite: saved settings could not be read', error);
        store.read = true;
        store.readable = !error;
        if (store.whenRead) store.whenRead();
    };

    // The connection IDBFS keeps open is dropped when it closes, when another page wants to
    // delete the storage, or after a failed write, so that the next write opens a fresh one.
    var forget = function (db) {
        var kept = IDBFS.dbs[folder];
        if (!kept || (db && kept !== db)) return;
        delete IDBFS.dbs[folder];
        try { kept.close(); } catch (ignored) { /* already closed */ }
    };
    // A connection that closes by itself, or that another page closes to delete the storage,
    // means the storage went away under the game: the next write opens it again, and the first
    // time that happens the game says so.
    var lose = function (db) {
        forget(db);
        store.lost = true;
    };
    var connect = function (done) {
        IDBFS.getDB(folder, function (error, db) {
            if (!error && !db.riverbiteWatched) {
                db.riverbiteWatched = true;
                db.onversionchange = function () { db.close(); lose(db); };
                db.onclose = function () { lose(db); };
                if (store.lost && !store.reopened) {
                    store.reopened = true;
                    _riverbite_storage_reopened();
                }
                store.lost = false;
            }
            done(error, db);
        });
    };

    var finished = function (error) {
        store.busy = false;
        if (error) {
            console.warn('riverbite: the settings could not be saved in this browser', error);
            forget();
            store.failing = true;
            _riverbite_storage_failed();
            if (!store.retry) {
                store.retry = setTimeout(function () {
                    store.retry = 0;
                    store.persist();
                }, 3000);
            }
        } else {
            store.failing = false;
            store.done++;
            _riverbite_settings_stored();
        }
        if (store.again) {
            store.again = false;
            store.persist();
        }
    };

    var writeThrough = function (reopening) {
        connect(function (error, db) {
            if (error) return finished(error);
            var transaction;
            try {
                transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            } catch (closed) {
                // The storage went away under the open connection: open it again, once.
                lose(db);
                if (reopening) return finished(closed);
                return writeThrough(true);
            }
            var failure = null;
            transaction.oncomplete = function () { finished(failure); };
            transaction.onabort = function () {
                finished(failure || transaction.error || new Error('the write was abandoned'));
            };
            var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
            var read = files.get(file);
            read.onsuccess = function () {
                try {
                    var stored = read.result;
                    if (stored && stored.contents) {
                        FS.writeFile(file, stored.contents);
                    } else if (FS.analyzePath(file).exists) {
                        FS.unlink(file);
                    }
                    if (!_riverbite_settings_merge()) throw new Error('the settings could not be written');
                    var written = FS.stat(file);
                    files.put({ timestamp: written.mtime, mode: written.mode, contents: FS.readFile(file) }, file);
                } catch (problem) {
                    failure = problem;
                    transaction.abort();
                }
            };
        });
    };

    // Another file the game keeps in the folder (a best run, /data/runs): stored as it is, in a
    // transaction of its own, with the folder it is in, so that reading the storage at the next
    // start finds both. A write that fails says so as a settings write does and is tried again
    // a few seconds later; the newest version of the file is what is stored then.
    store.persistFile = function (path) {
        if (!store.readable) return;
        var failed = function (error) {
            console.warn('riverbite: ' + path + ' could not be saved in this browser', error);
            forget();
            _riverbite_storage_failed();
            setTimeout(function () { store.persistFile(path); }, 3000);
        };
        connect(function (error, db) {
            if (error) return failed(error);
            var transaction;
            try {
                transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            } catch (closed) {
                lose(db);
                return failed(closed);
            }
            transaction.oncomplete = function () { store.filesDone++; };
            transaction.onabort = function () {
                failed(transaction.error || new Error('the write was abandoned'));
            };
            var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
            try {
                var parent = path.substring(0, path.lastIndexOf('/'));
                var where = FS.stat(parent);
                files.put({ timestamp: where.mtime, mode: where.mode }, parent);
                var written = FS.stat(path);
                files.put({ timestamp: written.mtime, mode: written.mode, contents: FS.readFile(path) }, path);
            } catch (problem) {
                transaction.abort();
            }
        });
    };

    store.persist = function () {
        if (!store.readable) return;
        if (store.busy) {
            store.again = true;
            return;
        }
        store.busy = true;
        writeThrough(false);
    };

    try {
        FS.mkdir(folder);
        FS.mount(IDBFS, {}, folder);
        FS.syncfs(true, ready);
    } catch (error) {
        ready(error);
    }
});
