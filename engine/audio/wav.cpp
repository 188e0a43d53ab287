// WAV reading and writing.
#include "engine/audio/wav.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Turns WAV bytes into mono 16-bit samples and back, building every multi-byte number from single
// little-endian bytes, so neither the host's byte order nor alignment matters. Decoding walks the
// chunks in order, keeps the format from the fmt chunk and returns at the first data chunk, so fmt
// has to come before data. Encoding appends a fixed 44-byte header and then the samples to one
// string.
uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}
uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::optional<PcmSound> decodeWav(std::string_view b, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<PcmSound> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return fail("not a WAV file");
    int channels = 0, bits = 0, rate = 0;
    size_t pos = 12;
    // espeak-ng writes a data size of 0x7fffffff when it streams; clamp every chunk to the file.
    while (pos + 8 <= b.size()) {
        const std::string_view id = b.substr(pos, 4);
        const size_t size = le32(b.data() + pos + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap below
        // zero.
        const size_t avail = std::min(size, b.size() - body);
        if (id == "fmt ") {
            if (avail < 16) return fail("short fmt chunk");
            if (le16(b.data() + body) != 1) return fail("not PCM");
            channels = le16(b.data() + body + 2);
            const uint32_t r = le32(b.data() + body + 4);
            // Checked while still unsigned: a value of 0x80000000 or more would turn negative as
            // an int.
            if (r < 1 || r > static_cast<uint32_t>(kMaxWavSampleRate))
                return fail("a sample rate out of range");
            rate = static_cast<int>(r);
            bits = le16(b.data() + body + 14);
        } else if (id == "data") {
            if (channels <= 0 || rate <= 0) return fail("data before fmt");
            if (bits != 16 && bits != 8) return fail("only 8- and 16-bit samples");
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            // A partial frame at the end is dropped: 10 bytes of 16-bit stereo (4 bytes a frame)
            // give 2 frames.
            const size_t frames = avail / frameBytes;
            PcmSound out;
            out.sampleRate = rate;
            out.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const char* p = b.data() + body + f * frameBytes + c * (bits / 8);
                    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    sum += bits == 16 ? static_cast<int16_t>(le16(p))
                                      : (static_cast<unsigned char>(*p) - 128) * 256;
                }
                // The average fits 16 bits again, and even 65535 channels at full scale do not
                // overflow the int sum.
                out.samples[f] = static_cast<int16_t>(sum / channels);
            }
            return out;
        }
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26.
        // Other chunks are skipped this way too.
        pos = body + avail + (avail & 1);
    }
    return fail("no data chunk");
}

std::string encodeWav(const std::vector<int16_t>& mono, int sampleRate) {
    // The header holds the byte rate (twice the sample rate) and the data size in 32 bits.
    if (sampleRate < 1 || sampleRate > kMaxWavSampleRate || mono.size() > (UINT32_MAX - 36) / 2)
        return {};
    std::string s;
    const uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples give 236 here and a string of
    // 244 bytes.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, static_cast<uint32_t>(sampleRate));
    put32(s, static_cast<uint32_t>(sampleRate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (int16_t v : mono) put16(s, static_cast<uint16_t>(v));
    return s;
}

}  // namespace engine
