// Prints the drawing of the layers for docs/architecture.md from
// src/layers.txt (its path the one argument); scripts/layers-drawing puts
// it between its markers.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "layers.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s src/layers.txt\n", argv[0]);
    return 64;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 66;
  }
  const std::string drawing = zodizede::layers::Drawing(zodizede::layers::ReadTable(text.str()));
  std::fwrite(drawing.data(), 1, drawing.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
