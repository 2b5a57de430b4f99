/*
 * Makes random version 4 GUIDs as text and checks the form of given ones. The check covers length,
 * dashes and hex digits, but not the version or variant, so GUIDs from other generators pass too.
 */
#include "GuidUtil.h"

#include <cstdint>
#include <random>

namespace Corvel {
namespace GuidUtil {

namespace {

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string CreateGuid()
{
    // One generator per thread needs no lock; it is seeded on the thread's first call.
    thread_local std::mt19937_64 generator([] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }());

    uint8_t bytes[16];
    const uint64_t high = generator();
    const uint64_t low = generator();
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(high >> (8 * i));
        bytes[8 + i] = static_cast<uint8_t>(low >> (8 * i));
    }
    // These two masks overwrite random bits: 0xA7 in byte 6 becomes 0x47, and 0xFF in byte 8
    // becomes 0xBF, so the digit after the third dash is 8, 9, A or B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    static const char digits[] = "0123456789ABCDEF";
    std::string guid = "{";
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            guid += '-';
        guid += digits[bytes[i] >> 4];
        guid += digits[bytes[i] & 0x0F];
    }
    guid += '}';
    return guid;
}

bool IsGuid(const std::string& text)
{
    // "{8-4-4-4-12}" in hex, either case; the braces may be left out together.
    std::string body = text;
    // A single brace makes 37 characters and fails the length test below.
    if (body.size() == 38 && body.front() == '{' && body.back() == '}')
        body = body.substr(1, 36);
    if (body.size() != 36)
        return false;
    for (size_t i = 0; i < body.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? body[i] != '-' : !IsHex(body[i]))
            return false;
    }
    return true;
}

} // namespace GuidUtil
} // namespace Corvel
