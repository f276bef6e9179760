// Helpers for the fault-injection tests: real faults made with the real
// file system (limits, folders in the way, files nobody can create), and
// snapshots of what is on disk before and after.
#ifndef VELLUMTIDE_TESTS_FAULTS_FAULT_SUPPORT_H_
#define VELLUMTIDE_TESTS_FAULTS_FAULT_SUPPORT_H_

#include <map>
#include <string>

#include "tests/support/file_size_limit.h"

namespace vellumtide::testing {

// What a folder holds: each entry's name with its bytes; a folder inside
// appears as "<folder>" followed by its own snapshot, a symbolic link as
// "<link to TARGET>".
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot Snapshot(const std::string& folder);

// Returns the entries of `folder` that a failed write must never leave: the
// writer's temporary files (".vellumtide-*") and files holding an
// unscrambled .kyd layout. Empty when there are none.
std::string Leftovers(const std::string& folder);

// Returns `count` lines of `length` bytes ('x'), each followed by CR LF.
std::string CrLfLines(int count, std::size_t length);

// Returns a readable regular file in a folder where no one, root included,
// can create a file (a sysfs folder), or "" when this system has none.
std::string FileInUnwritableFolder();

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_FAULTS_FAULT_SUPPORT_H_
