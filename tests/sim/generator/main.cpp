// level_generator FIRST_SEED COUNT FOLDER: writes COUNT generated levels,
// from seeds FIRST_SEED, FIRST_SEED + 1, ..., as FOLDER/generated_SEED.toml,
// and lists their paths one a line.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/sim/generator/level_generator.h"

// Exits with 0 when all levels are written, 1 when a file cannot be written, and 2 for a wrong
// number of arguments or an exception, such as the one std::stoul throws for a text that is no
// number.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: level_generator FIRST_SEED COUNT FOLDER\n");
    return 2;
  }
  try {
    const auto first = static_cast<std::uint32_t>(std::stoul(argv[1]));
    const unsigned long count = std::stoul(argv[2]);
    const std::filesystem::path folder = argv[3];
    std::filesystem::create_directories(folder);
    for (unsigned long i = 0; i < count; ++i) {
      // Unsigned, so seeds wrap: after 4294967295 comes 0.
      const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
      const std::filesystem::path file = folder / ("generated_" + std::to_string(seed) + ".toml");
      // Binary keeps line ends as they are on every platform, so the files can be compared byte
      // for byte.
      std::ofstream out(file, std::ios::binary);
      out << generator::Toml(generator::GenerateLevel(seed));
      if (!out) {
        std::fprintf(stderr, "level_generator: cannot write %s\n", file.c_str());
        return 1;
      }
      std::printf("%s\n", file.c_str());
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "level_generator: %s\n", failure.what());
    return 2;
  }
  return 0;
}
