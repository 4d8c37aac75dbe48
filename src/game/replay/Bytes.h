// The packed parts of a run file are little-endian bytes: varints (seven bits a byte, low first),
// zigzag varints for signed numbers, floats by their bits. The reader checks every read, so
// damaged bytes end in one error and never in a read past the end.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace rb {

// Damaged packed data; its text says which part.
class DamagedRun : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ByteWriter {
    std::vector<std::uint8_t>& out;

    void byte(std::uint8_t b) { out.push_back(b); }
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(value));
    }
    void zigzag(std::int64_t value) {
        varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    void number(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
};

class ByteReader {
public:
    ByteReader(const std::vector<std::uint8_t>& bytes, const char* what)
        : bytes_(bytes), what_(what) {}

    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }

    [[noreturn]] void damaged() const { throw DamagedRun(what_); }

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) damaged();
        return bytes_[at_++];
    }
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return value;
        }
        damaged();
    }
    std::int64_t zigzag() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    // A finite float; anything else is damage.
    float number() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) damaged();
        return value;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    const char* what_;
    std::size_t at_ = 0;
};

}  // namespace rb
