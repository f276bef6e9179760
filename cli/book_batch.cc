/*
 * Makes the books of a batch of novels on several worker threads while the calling thread reports
 * the results in input order. Each worker takes the next index from a shared atomic counter and
 * decodes with its own NovelDecoder. It passes that decoder, the one shared RareCharMap and the
 * options to MakeBooks, which loads the novel, plans its books and then either surveys the target
 * folder (dry run) or writes the books. Workers mark each finished index under the mutex and
 * notify the calling thread. That thread hands runs to `finished` strictly by index, and calls
 * `progress` whenever 200 ms pass without the next run finishing. Books written are summed in an
 * atomic counter that workers add to while writing.
 */
#include "cli/book_batch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "book/novel_book.h"
#include "kyd/rare_chars.h"

namespace vellumtide::cli {
namespace {

// Makes the books of one novel (or, for a dry run, plans them).
void MakeBooks(const RareCharMap& map, NovelDecoder& decoder, const BatchOptions& options,
               std::atomic<std::size_t>* books, NovelRun* run) {
  NovelBook novel(map);
  run->status = LoadNovelBook(run->input, decoder, options.rule, &novel);
  // On the first failure the run keeps only its status; the fields set after this point stay as
  // they were.
  if (!run->status.ok()) return;
  run->text = novel.decoded();
  run->chapter_rule = novel.rule_used();
  run->chapters = static_cast<std::int32_t>(novel.chapters().size());
  run->status = novel.Plan(options.book);
  if (!run->status.ok()) return;
  run->plan = novel.plan();
  // A dry run never writes: the survey records which files writing would replace and which it
  // would remove.
  if (options.dry_run) {
    run->status = SurveyFolder(run->folder, novel.name(), run->plan, &run->survey);
    return;
  }
  // The write callback reports a running total of books done, so `counted` keeps the last total
  // and only the increase goes into the shared counter; totals 1 then 3 add 1 and then 2. The
  // callback returns true each time.
  std::size_t counted = 0;
  run->written = novel.Write(run->folder, options.clock, [&](std::size_t done, std::size_t) {
    books->fetch_add(done - counted);
    counted = done;
    return true;
  });
  run->status = run->written.status;
}

}  // namespace

void RunBatch(std::vector<NovelRun>* runs, const BatchOptions& options,
              const std::function<void(const NovelRun&)>& finished,
              const std::function<void(std::size_t, std::size_t)>& progress) {
  const RareCharMap map;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> books{0};
  std::mutex mutex;
  std::condition_variable changed;
  // One flag per run, set by a worker and read by the calling thread; like `done_count`, only
  // touched while holding `mutex`.
  std::vector<char> done(runs->size(), 0);  // guarded by mutex
  std::size_t done_count = 0;               // guarded by mutex

  const auto work = [&] {
    // Each thread decodes with its own converters.
    NovelDecoder decoder(options.decode);
    // Each `next++` is an atomic fetch-and-add, so each index goes to exactly one worker; a worker
    // stops once the index it draws is past the end.
    for (std::size_t k = next++; k < runs->size(); k = next++) {
      NovelRun& run = (*runs)[k];
      // Runs already failed before the batch are not made, but are still marked done so that the
      // in-order reporting can move past them.
      if (run.status.ok()) {
        try {
          MakeBooks(map, decoder, options, &books, &run);
        } catch (const std::bad_alloc&) {
          run.status = Status::IoError(run.input, "not enough memory");
        }
      }
      std::lock_guard lock(mutex);
      done[k] = 1;
      ++done_count;
      changed.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  // The thread count is clamped to at least one and at most the number of runs: 8 jobs for 3 runs
  // start 3 threads, and 0 runs still start one thread, which finds no index and ends.
  const std::size_t jobs = std::max<std::size_t>(1, std::min(options.jobs, runs->size()));
  for (std::size_t j = 0; j < jobs; ++j) workers.emplace_back(work);

  // Declared after `workers`, so it is unlocked before the jthreads are joined when the function
  // returns.
  std::unique_lock lock(mutex);
  for (std::size_t reported = 0; reported < runs->size();) {
    // The lock is dropped around `finished` so workers can keep marking runs while slow output is
    // printed. If run 2 finishes before run 0, run 2 waits here until run 0 and run 1 are done,
    // and then all three are reported back to back.
    if (done[reported]) {
      lock.unlock();
      finished((*runs)[reported++]);
      lock.lock();
      continue;
    }
    // The wait returns false only after 200 ms have passed without the awaited run finishing. The
    // novel count is read under the lock before calling `progress` unlocked.
    if (!changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return done[reported] != 0; })) {
      const std::size_t novels = done_count;
      lock.unlock();
      progress(novels, books.load());
      lock.lock();
    }
  }
}

}  // namespace vellumtide::cli
