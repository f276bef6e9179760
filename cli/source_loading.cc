#include "cli/source_loading.h"

#include <iostream>

#include "base/path_rules.h"
#include "split/source_document.h"

namespace vellumtide::cli {

bool LoadSource(const std::string& path, SourceDocument* doc) {
  switch (doc->Load(path, std::string(FileNameOf(path)))) {
    case LoadOutcome::kLoaded:
      return true;
    case LoadOutcome::kCannotOpen:
      std::cerr << "error file!\n";
      return false;
    case LoadOutcome::kNotRead:
      std::cerr << "error file!\n" << path << ": the text could not be read\n";
      return false;
  }
  return false;
}

}  // namespace vellumtide::cli
