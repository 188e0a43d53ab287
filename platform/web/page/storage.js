// Runs inside the game's JavaScript (emcc --pre-js): the save folder /save lives in the
// browser's IndexedDB. It is read back before the game starts, and every file the game writes is
// copied to it (one copy at a time; writes during a copy are taken by one more copy after it).
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('mindora-save');
    FS.syncfs(true, function (err) {
        if (err) console.warn('mindora: the saved games could not be read:', err);
        removeRunDependency('mindora-save');
    });
});

Module.mindoraStorage = { copying: false, again: false, copies: 0, failures: 0 };
Module.mindoraStore = function () {
    var s = Module.mindoraStorage;
    if (s.copying) {
        s.again = true;
        return;
    }
    s.copying = true;
    FS.syncfs(false, function (err) {
        s.copying = false;
        if (err) {
            s.failures++;
            console.warn('mindora: the game could not be saved:', err);
        } else {
            s.copies++;
        }
        if (s.again) {
            s.again = false;
            Module.mindoraStore();
        }
    });
};
