#include "TrayMessage.h"

#include <cmath>

#include "forms/RuntimeError.h"

std::int32_t DecodeTrayMessage(float x, float twipsPerPixelX) {
  // Both operands are single precision; the quotient is kept in double so it
  // is rounded once, to the whole number.
  const double dividend = x;
  const double divisor = twipsPerPixelX;
  if (divisor == 0.0 || std::isnan(dividend) || std::isnan(divisor) ||
      (std::isinf(dividend) && std::isinf(divisor)))
    throw RuntimeError("divide X by TwipsPerPixelX");
  const double quotient = dividend / divisor;
  if (std::isinf(quotient)) throw RuntimeError("divide X by TwipsPerPixelX");

  const double whole = std::nearbyint(quotient);  // the default mode: nearest, ties to even
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
    throw RuntimeError("convert the tray message to a 32-bit integer");
  return static_cast<std::int32_t>(whole);
}
