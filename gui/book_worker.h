// BookWorker: writes a novel's planned books on a thread of its own, so
// that the window stays responsive meanwhile, and tells the window's thread
// how far it has got and when it is done. A cancel stops it before the
// books take their names: the folder is then as it was.
#ifndef VELLUMTIDE_GUI_BOOK_WORKER_H_
#define VELLUMTIDE_GUI_BOOK_WORKER_H_

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "book/book_writer.h"
#include "kyd/scramble.h"

namespace vellumtide {

class NovelBook;

class BookWorker : public QObject {
  Q_OBJECT

 public:
  explicit BookWorker(QObject* parent = nullptr);
  // Cancels a write still running and waits for it to stop.
  ~BookWorker() override;

  // Starts writing the planned books of `novel` into `folder`.
  // REQUIRES: !running(); `novel` is neither changed nor destroyed until
  // Finished has been emitted.
  void Start(const NovelBook& novel, std::string folder, ScrambleClock clock);
  // Asks the write to stop at the next book.
  void Cancel() { cancel_ = true; }
  // Returns whether a write has started and Finished is still to come.
  bool running() const { return running_; }
  // The outcome of the last write, once Finished has been emitted.
  const BookWriteResult& result() const { return result_; }

  // Runs `hook(books done)` on the writing thread after each book, before
  // the worker looks whether it is cancelled: a test holds the writing
  // there to act at a known point. REQUIRES: !running().
  void SetBookHook(std::function<void(std::size_t)> hook) { hook_ = std::move(hook); }

 signals:
  // `done` of `total` books are written (under temporary names).
  void Progress(int done, int total);
  // The write has ended; result() says how.
  void Finished();

 private:
  void OnThreadDone();

  std::unique_ptr<QThread> thread_;
  std::atomic<bool> cancel_{false};
  std::function<void(std::size_t)> hook_;
  bool running_ = false;
  BookWriteResult result_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_BOOK_WORKER_H_
