// vellumtide: the desktop program.
#include "app/book_split_app.h"

namespace {

vellumtide::CBookSplitApp the_app;

}  // namespace

int main(int argc, char** argv) { return the_app.Run(argc, argv); }
