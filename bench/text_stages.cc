// Times, in processor time (steadier than wall time on a busy machine), the
// conversion of a novel the way GBK files have always been converted
// (KydBatchWriter::Write on its GBK twin) against the whole automatic
// conversion of the novel (NovelConverter::Convert), and the stages of the
// latter: decoding (detection, transcoding, line ends, coverage), heading
// detection, and the .kyd conversion of the GBK text.
//   text_stages NOVEL GBK_TWIN
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kyd/kyd_layout.h"
#include "kyd/kyd_writer.h"
#include "kyd/rare_chars.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"
#include "text/novel_file.h"

namespace {

double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Returns the least processor time of three runs of `run`.
template <typename Run>
double Best(Run run) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    const double start = CpuSeconds();
    run();
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s NOVEL GBK_TWIN\n", argv[0]);
    return 2;
  }
  using namespace vellumtide;
  const RareCharMap map;
  const ScrambleClock clock = ScrambleClock::Fixed(1000000000);
  bool ok = true;
  const double legacy = Best([&] {
    KydBatchWriter writer(map, clock);
    ok = ok && writer.Write(argv[2]).ok();
  });
  const double automatic = Best([&] {
    NovelConverter converter(map, {}, ChapterRule(), clock);
    ok = ok && converter.Convert(argv[1]).ok();
  });

  DecodedText text;
  const double decode = Best([&] { text = NovelDecoder({}).DecodeFile(argv[1]); });
  ChapterScan scan;
  const double headings = Best([&] { scan = FindChapters(text.gbk, ChapterRule()); });
  const std::vector<std::size_t> lines = scan.lines();
  KydContent book;
  const double convert = Best([&] { ConvertText(text.gbk, map, &book, 0, &lines); });
  if (!ok || !text.ok()) {
    std::fprintf(stderr, "a conversion failed\n");
    return 1;
  }
  std::printf("GBK twin as always %.3f s; novel, all automatic %.3f s: decoding %.3f s, headings %.3f s "
              "(%zu found, %.1f%% of the conversion), kyd text %.3f s\n",
              legacy, automatic, decode, headings, scan.headings.size(), 100 * headings / automatic, convert);
  return 0;
}
