// The black legends a US keyboard prints on its character keys.
#pragma once

#include <string>
#include <string_view>

enum class LetterCase { Capitals, Small };

struct LatinLegend {
  std::string unshifted;  // "1", ";", or the letter in the picture's case
  std::string shifted;    // "!", ":", or empty for letters, which carry one legend
};

LatinLegend LatinLegendOf(std::string_view keyId, LetterCase letterCase);
