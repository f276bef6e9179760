// vellumtide: the desktop program.
#include <csignal>

#include "app/book_split_app.h"

namespace {

vellumtide::CBookSplitApp the_app;

}  // namespace

int main(int argc, char** argv) {
  // A file size limit makes a write fail (and the page say so) instead of
  // killing the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  return the_app.Run(argc, argv);
}
