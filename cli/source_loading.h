// Loading a source document on behalf of a command.
#ifndef VELLUMTIDE_CLI_SOURCE_LOADING_H_
#define VELLUMTIDE_CLI_SOURCE_LOADING_H_

#include <string>

namespace vellumtide {
class SourceDocument;
}

namespace vellumtide::cli {

// Loads `path` into `*doc`. On failure prints the reason on stderr ("error
// file!" when the file cannot be opened) and returns false.
bool LoadSource(const std::string& path, SourceDocument* doc);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_SOURCE_LOADING_H_
