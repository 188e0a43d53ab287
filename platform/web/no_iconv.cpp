// The browser build converts no character sets. The C library's converter would bring its
// East Asian code-page tables (about 125 KB of the gzipped download) for SDL's two callers,
// MP3 tag text in SDL_mixer and HID device names, neither of which the game has. These take
// its place, linked into the program ahead of the C library: every conversion is refused, and
// SDL_iconv_string gives a null string, as on a system without iconv.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
    errno = EBADF;
    return static_cast<size_t>(-1);
}

int iconv_close(iconv_t) {
    return 0;
}
}
