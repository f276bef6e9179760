// Reading a command's source text: loading it whole, reading it as it goes,
// and splitting it either way.
#ifndef VELLUMTIDE_CLI_SOURCE_LOADING_H_
#define VELLUMTIDE_CLI_SOURCE_LOADING_H_

#include <string>

#include "split/split_engine.h"
#include "split/split_report.h"

namespace vellumtide {
class SourceDocument;
class StreamSource;
}

namespace vellumtide::cli {

// Loads `path` into `*doc`. On failure prints the reason on stderr ("error
// file!" when the file cannot be opened) and returns false.
bool LoadSource(const std::string& path, SourceDocument* doc);

// Opens `path` as `*source` and counts its lines. On failure prints the
// reason as LoadSource does and returns false.
bool CountSource(const std::string& path, StreamSource* source);

// Splits the file at `path` with `settings` into `*report`: a regular file is
// read as it goes, anything else (a pipe, a device) is loaded whole first.
// Returns false, having printed the reason as LoadSource does, when the file
// cannot be opened or read before the split begins (nothing has changed on
// disk then).
bool SplitSource(const std::string& path, const SplitSettings& settings, SplitReport* report);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_SOURCE_LOADING_H_
