// The board's 4-byte floating-point format, written by both compilers and
// computed by the runtime system: byte 0 holds the sign (bit 7) and the
// top 7 mantissa bits, bytes 1 and 2 the rest of the 23-bit mantissa,
// byte 3 the exponent as a signed byte. value = ±M / 2^23 × 2^exponent,
// with M / 2^23 in [0.5, 1) for every value but zero (four zero bytes).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

using TargetReal = std::array<uint8_t, 4>;

// Converts a host value. The mantissa is truncated after a small addend,
// as the board's own conversion does. Values too large for the exponent
// give the largest value of their sign; values too small give zero.
TargetReal realToTarget(double x);
// The value of a target real, exactly, as a host double.
double targetToReal(const TargetReal& r);
// Reads decimal text as a whole: [sign] digits [. [digits]] [E [sign]
// digits]. False if the text is not of that form.
bool parseDecimalReal(std::string_view text, double& value);
// parseDecimalReal followed by realToTarget.
bool decimalToTarget(std::string_view text, TargetReal& out);
