// Writes a GBK novel to stdout for the benchmarks: CR LF lines of random
// GB2312 characters and some ASCII, lengths spread over a range. Chapters
// are "$第N章 …" line starts (--chapters) or short "第N章 …" heading lines
// of their own (--headings).
//   gen_gbk_text LINES [MIN_LEN MAX_LEN] [--chapters EVERY] [--headings EVERY] [--phonetic EVERY] [--seed N]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint64_t state = 0x9E3779B97F4A7C15ULL;
std::uint32_t Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return static_cast<std::uint32_t>(state >> 11);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LINES [MIN_LEN MAX_LEN] [--chapters N] [--headings N] [--phonetic N] [--seed N]\n",
                 argv[0]);
    return 2;
  }
  const long lines = std::atol(argv[1]);
  long min_len = 20, max_len = 200, chapters = 0, headings = 0, phonetic = 0;
  int positional = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--chapters") == 0 && i + 1 < argc) {
      chapters = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--headings") == 0 && i + 1 < argc) {
      headings = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--phonetic") == 0 && i + 1 < argc) {
      phonetic = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      state ^= std::strtoull(argv[++i], nullptr, 10) * 0x100000001B3ULL;
    } else if (positional == 0) {
      min_len = std::atol(argv[i]);
      ++positional;
    } else {
      max_len = std::atol(argv[i]);
    }
  }
  std::string out;
  out.reserve(1 << 22);
  for (long n = 0; n < lines; ++n) {
    long length = min_len + static_cast<long>(Next() % static_cast<std::uint32_t>(max_len - min_len + 1));
    std::string line;
    if (chapters > 0 && n % chapters == 0) line += "$\xb5\xda" + std::to_string(n / chapters + 1) + "\xd5\xc2 ";  // "第N章" in GBK
    if (headings > 0 && n % headings == 0) {
      line += "\xb5\xda" + std::to_string(n / headings + 1) + "\xd5\xc2 ";  // "第N章 " and a short title
      length = static_cast<long>(line.size()) + 8 + static_cast<long>(Next() % 12);
    }
    while (static_cast<long>(line.size()) + 1 < length) {
      const std::uint32_t r = Next();
      if (phonetic > 0 && r % static_cast<std::uint32_t>(phonetic) == 0 && line.size() + 14 < static_cast<std::size_t>(length)) {
        line += (r & 1) ? "[[[[ABC5]]]]" : "((((pat))))";
      } else if (r % 16 == 0) {
        line += static_cast<char>('!' + r % 90);
      } else {
        const unsigned lead = 0xB0 + (r >> 8) % 0x48;
        unsigned trail = 0xA1 + (r >> 16) % 0x5E;
        if (lead == 0xD7 && trail >= 0xFA) trail -= 0x10;  // D7FA-D7FE hold no character
        line += static_cast<char>(lead);
        line += static_cast<char>(trail);
      }
    }
    out += line;
    out += "\r\n";
    if (out.size() > (1 << 22) - 512) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
