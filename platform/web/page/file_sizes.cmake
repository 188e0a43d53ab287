# cmake -DSITE=DIR -P file_sizes.cmake: writes DIR/files.json with the byte sizes of the files the
# page downloads, for its loading bar.
set(entries)
foreach(name mindora.wasm mindora.data)
    if(EXISTS ${SITE}/${name})
        file(SIZE ${SITE}/${name} size)
        list(APPEND entries "\"${name}\": ${size}")
    endif()
endforeach()
list(JOIN entries ", " body)
file(WRITE ${SITE}/files.json "{${body}}\n")
