/*
 * Runs NovelBook::Write on a new QThread for each Start. Its callback queues Progress back to the
 * worker's thread, calls the test hook, and returns false once Cancel is set. The thread's queued
 * finished signal clears running_ and emits Finished.
 */
#include "gui/book_worker.h"

#include <utility>

#include "book/novel_book.h"

namespace vellumtide {

BookWorker::BookWorker(QObject* parent) : QObject(parent) {}

BookWorker::~BookWorker() {
  if (thread_ != nullptr) {
    cancel_ = true;
    thread_->wait();
  }
}

void BookWorker::Start(const NovelBook& novel, std::string folder, ScrambleClock clock) {
  Q_ASSERT(!running_);
  // Joins the previous thread before reset replaces it.
  if (thread_ != nullptr) thread_->wait();
  cancel_ = false;
  running_ = true;
  result_ = BookWriteResult{};
  thread_.reset(QThread::create([this, &novel, folder = std::move(folder), clock] {
    // result_ is the thread's until it ends; the window's thread reads it
    // only after `finished`.
    result_ = novel.Write(folder, clock, [this](std::size_t done, std::size_t total) {
      QMetaObject::invokeMethod(
          this, [this, done, total] { emit Progress(static_cast<int>(done), static_cast<int>(total)); },
          Qt::QueuedConnection);
      if (hook_) hook_(done);
      return !cancel_;
    });
  }));
  connect(thread_.get(), &QThread::finished, this, &BookWorker::OnThreadDone, Qt::QueuedConnection);
  thread_->start();
}

void BookWorker::OnThreadDone() {
  running_ = false;
  emit Finished();
}

}  // namespace vellumtide
