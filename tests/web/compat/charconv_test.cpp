// The browser build's floating-point std::to_chars and std::from_chars (src/web/compat/charconv)
// against the standard's results, as libstdc++ gives them on the desktop, and its std::bit_cast
// (src/web/compat/bit). Built by the web preset and run under node.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Compares the conversions with a fixed table of expected results and keeps a tally in these two
// counters. Each run-time case ends in Check, which prints a mismatch and carries on, so one run
// lists all the failures. The exit status is then taken from the failed count, while the
// static_asserts stop the build instead.
int passed = 0, failed = 0;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
    }
}

// T comes from the argument, so 0.1f tests the float overload and 0.1 the double one. An error
// becomes the text "(error)", which matches no expected string.
template <class T>
void ToChars(T value, const std::string& expected) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string got = ec == std::errc{} ? std::string(buffer, end) : "(error)";
    Check(got == expected, "to_chars gives " + got + ", not " + expected);
}

// The value starts at -12345 because from_chars must leave it untouched on an error; the failing
// cases therefore expect that number back. The used count is how many characters were consumed.
template <class T>
void FromChars(const std::string& text, std::errc error, size_t used, T expected) {
    T value = T(-12345);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // NaN is unequal even to itself, so it needs a test of its own.
    const bool same = std::isnan(expected) ? std::isnan(value) : value == expected;
    Check(ec == error && size_t(end - text.data()) == used && same,
          "from_chars \"" + text + "\": error " + std::to_string(int(ec)) + ", " + std::to_string(end - text.data()) +
              " characters, value " + std::to_string(double(value)));
}

}  // namespace

int main() {
    // The fewest digits that read back, fixed or scientific, whichever is shorter.
    ToChars(0.1, "0.1");
    ToChars(100.0, "100");
    ToChars(1234.5, "1234.5");
    ToChars(1e20, "1e+20");
    ToChars(1e16, "1e+16");
    // Fixed wins here with 18 characters, against 22 for 1.2345678901234568e+17.
    ToChars(123456789012345680.0, "123456789012345680");
    ToChars(1e-7, "1e-07");
    // A tie goes to fixed: 0.001 and 1e-03 both take five characters.
    ToChars(0.001, "0.001");
    ToChars(-0.0, "-0");
    ToChars(5e-324, "5e-324");
    ToChars(std::numeric_limits<double>::max(), "1.7976931348623157e+308");
    ToChars(0.1f, "0.1");
    ToChars(1.5f, "1.5");
    ToChars(16777216.f, "16777216");
    ToChars(3.4028235e38f, "3.4028235e+38");
    ToChars(std::numeric_limits<float>::infinity(), "inf");
    ToChars(-std::numeric_limits<double>::infinity(), "-inf");
    ToChars(std::nan(""), "nan");
    {
        char small[3];
        // 1234.5 needs six characters and only three are there; the returned pointer must then be
        // the end of the buffer.
        auto [end, ec] = std::to_chars(small, small + sizeof small, 1234.5);
        Check(ec == std::errc::value_too_large && end == small + sizeof small, "to_chars into too small a buffer");
    }

    const std::errc ok{}, invalid = std::errc::invalid_argument, range = std::errc::result_out_of_range;
    FromChars<double>("1.5", ok, 3, 1.5);
    FromChars<double>("-2e3x", ok, 4, -2000.0);
    FromChars<double>(".5", ok, 2, 0.5);
    FromChars<double>("5.", ok, 2, 5.0);
    // An exponent without digits is not part of the number, so only the "1" is consumed.
    FromChars<double>("1e", ok, 1, 1.0);
    FromChars<double>("1e+", ok, 1, 1.0);
    // A 0x prefix is not recognised: the "0" is read and parsing stops at the x.
    FromChars<double>("0x10", ok, 1, 0.0);
    FromChars<double>("INF", ok, 3, std::numeric_limits<double>::infinity());
    FromChars<double>("-infinity", ok, 9, -std::numeric_limits<double>::infinity());
    FromChars<double>("nan(1)", ok, 6, std::nan(""));
    // A leading plus or space is not skipped, so nothing is consumed.
    FromChars<double>("+1", invalid, 0, -12345.0);
    FromChars<double>(" 1", invalid, 0, -12345.0);
    FromChars<double>("-", invalid, 0, -12345.0);
    FromChars<double>(".", invalid, 0, -12345.0);
    FromChars<double>("abc", invalid, 0, -12345.0);
    // Out of range still consumes the whole number, all five characters, though no value is
    // stored.
    FromChars<double>("1e999", range, 5, -12345.0);
    FromChars<float>("0.1", ok, 3, 0.1f);
    // 16777217 is 2^24 + 1, halfway between two floats, and rounds to the even one, 16777216.
    FromChars<float>("16777217", ok, 8, 16777216.f);
    FromChars<float>("3.4e39", range, 6, -12345.f);

    // bit_cast is the value's bits, in constant expressions too.
    static_assert(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u);
    static_assert(std::bit_cast<std::uint64_t>(-2.0) == 0xc000000000000000u);
    {
        const float seen = 0.1f;
        Check(std::bit_cast<float>(std::bit_cast<std::uint32_t>(seen)) == seen, "bit_cast round trip");
    }

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
