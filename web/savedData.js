// The player's saved data lives in the browser's storage (IndexedDB) behind /data. Reading it
// takes a while, so it starts as soon as the game's script has run, while the browser is still
// compiling the game's code; the game starts once it is in (WebHost.cpp), or once reading it has
// failed (private windows, storage turned off), then without it. This runs before the game's
// code and is part of its script.
Module.preInit = [].concat(Module.preInit || [], function readSavedData() {
    var store = Module.riverbiteStore = {
        read: false, readable: false, whenRead: null,
        busy: false, again: false, failing: false, retry: 0, done: 0
    };
    var ready = function (error) {
        if (error) console.warn('riverbite: saved settings could not be read', error);
        store.read = true;
        store.readable = !error;
        if (store.whenRead) store.whenRead();
    };
    try {
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, ready);
    } catch (error) {
        ready(error);
    }
});
