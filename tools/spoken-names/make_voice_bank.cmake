# Speaks one language's column of assets/voice/lines.tsv into OUT/<lang>/: one file per line
# (OGG Vorbis when oggenc is there, else the WAV) and index.tsv ("id<TAB>file<TAB>seconds"),
# which the game reads to know what it has and how long each line lasts.
# cmake -DLINES=... -DCOLUMN=1..3 -DLANG=en -DVOICE=en-us+f3 -DOUT=... -DESPEAK=... [-DOGGENC=...]
#       -DSPEED=.. -DPITCH=.. [-DVOICE_COLUMN=N] -P make_voice_bank.cmake
# With VOICE_COLUMN, each row names its own espeak-ng voice in that column (the language names,
# each in its own language).
file(STRINGS "${LINES}" rows ENCODING UTF-8)
set(dir "${OUT}/${LANG}")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
set(index "")
foreach(row IN LISTS rows)
    if(row MATCHES "^#" OR row STREQUAL "")
        continue()
    endif()
    string(REPLACE "\t" ";" cells "${row}")
    list(LENGTH cells n)
    set(last ${COLUMN})
    if(VOICE_COLUMN AND VOICE_COLUMN GREATER last)
        set(last ${VOICE_COLUMN})
    endif()
    if(n LESS_EQUAL last)
        message(FATAL_ERROR "${LINES}: a row without column ${last}: ${row}")
    endif()
    list(GET cells 0 id)
    list(GET cells ${COLUMN} words)
    if(VOICE_COLUMN)
        list(GET cells ${VOICE_COLUMN} VOICE)
    endif()
    set(wav "${dir}/${id}.wav")
    execute_process(COMMAND "${ESPEAK}" -v "${VOICE}" -s "${SPEED}" -p "${PITCH}" -w "${wav}" "${words}"
                    RESULT_VARIABLE failed)
    if(failed OR NOT EXISTS "${wav}")
        message(WARNING "espeak-ng could not speak '${words}' (${LANG}); the line stays silent")
        continue()
    endif()
    # espeak-ng writes 16-bit mono at 22050 Hz behind a 44-byte header.
    file(SIZE "${wav}" bytes)
    math(EXPR samples "(${bytes} - 44) / 2")
    math(EXPR ms "${samples} * 1000 / 22050")
    if(ms LESS 10)
        set(ms "0${ms}")
    endif()
    if(ms LESS 100)
        set(ms "0${ms}")
    endif()
    if(ms LESS 1000)
        set(ms "0${ms}")
    endif()
    string(REGEX REPLACE "([0-9]+)([0-9][0-9][0-9])$" "\\1.\\2" seconds "${ms}")
    set(file "${id}.wav")
    if(OGGENC)
        # At 16 kHz and Vorbis's lowest quality: espeak-ng's voice has little above 8 kHz, and
        # this halves the bank against 22 kHz at -q 1 with the same length, peak and loudness
        # (within 2 dB and 0.5 dB); it is most of what the browser downloads for one language.
        execute_process(COMMAND "${OGGENC}" -Q -q -1 --resample 16000 -o "${dir}/${id}.ogg" "${wav}"
                        RESULT_VARIABLE failed)
        if(NOT failed)
            file(REMOVE "${wav}")
            set(file "${id}.ogg")
        endif()
    endif()
    string(APPEND index "${id}\t${file}\t${seconds}\n")
endforeach()
file(WRITE "${dir}/index.tsv" "${index}")
