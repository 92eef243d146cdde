// korvasi-art <layouts-dir> <output-dir>: draws the keyboard pictures and the
// application icon, with its resource statements, from the layout tables.
// Silent on success.
#include <exception>
#include <filesystem>
#include <iostream>

#include "picture_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: korvasi-art <layouts-dir> <output-dir>\n";
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[2]);
    WriteAllArt(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "korvasi-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
