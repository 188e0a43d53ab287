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

// The voice lines of each language are a package of their own (voice-LANG.data, with where each
// file starts and ends in voice-LANG.json), fetched the first time the game asks for the
// language and written into its voice folder; the index last, as the game reads the bank from
// it. The game is told once they are all there. A failed fetch is tried again the next time the
// language is chosen.
Module.mindoraVoices = {};
Module.mindoraVoice = function (lang, folder) {
    var voices = Module.mindoraVoices;
    if (voices[lang]) return;  // there, or on its way
    voices[lang] = 'fetching';
    var figures = typeof window !== 'undefined' && window.mindora;
    var asked = performance.now();
    function get(name, kind) {
        return fetch(name).then(function (r) {
            if (!r.ok) throw new Error(name + ': ' + r.status);
            return r[kind]();
        });
    }
    Promise.all([get('voice-' + lang + '.json', 'json'), get('voice-' + lang + '.data', 'arrayBuffer')])
        .then(function (got) {
            var files = got[0].files || [], data = got[1], index = null;
            FS.mkdirTree(folder);
            files.forEach(function (f) {
                // Only plain names, into the language's own folder.
                var name = String(f.filename).split('/').pop();
                if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name) || !(f.start >= 0) ||
                    !(f.end >= f.start) || f.end > data.byteLength) {
                    console.warn('mindora: the ' + lang + ' voice package has a bad entry:', f.filename);
                    return;
                }
                var bytes = new Uint8Array(data, f.start, f.end - f.start);
                if (name === 'index.tsv') index = bytes;
                else FS.writeFile(folder + '/' + name, bytes);
            });
            if (index) FS.writeFile(folder + '/index.tsv', index);
            voices[lang] = 'here';
            if (figures) (figures.voice = figures.voice || {})[lang] =
                { bytes: data.byteLength, ms: Math.round(performance.now() - asked) };
            Module.ccall('mindora_voice_arrived', null, ['string'], [lang]);
        })
        .catch(function (err) {
            voices[lang] = null;
            console.warn('mindora: the ' + lang + ' voice lines could not be fetched:', err);
        });
};
