/*
 * Checks the path helpers. PartPath names part k of a split beside its source by replacing the
 * file name's extension with k and ".txt". FileNameOf, FolderOf and PathBase each take one piece
 * of a path.
 */
#include "base/path_rules.h"

#include <gtest/gtest.h>

namespace vellumtide {
namespace {

struct PartPathCase {
  const char* source;
  int k;
  const char* part;
};

class PartPathTest : public ::testing::TestWithParam<PartPathCase> {};

TEST_P(PartPathTest, NamesThePartBesideTheSource) {
  EXPECT_EQ(PartPath(GetParam().source, GetParam().k), GetParam().part);
}

// A leading dot, as in .profile, is kept as part of the name, and a trailing dot goes with its
// empty extension. A dot in a folder name is left alone. Numbers are never padded, so 1 and 100
// are written as they stand.
INSTANTIATE_TEST_SUITE_P(
    Names, PartPathTest,
    ::testing::Values(PartPathCase{"/books/novel.txt", 1, "/books/novel1.txt"},
                      PartPathCase{"/books/novel.txt", 100, "/books/novel100.txt"},
                      PartPathCase{"/books/小说.txt", 12, "/books/小说12.txt"},
                      PartPathCase{"/books/my.novel.txt", 2, "/books/my.novel2.txt"},
                      // Only the file name's extension is dropped.
                      PartPathCase{"/books/my.novels/novel", 1, "/books/my.novels/novel1.txt"},
                      PartPathCase{"novel", 3, "novel3.txt"},
                      PartPathCase{"/books/.profile", 1, "/books/.profile1.txt"},
                      PartPathCase{"/books/novel.", 1, "/books/novel1.txt"},
                      PartPathCase{"novel.txt", 7, "novel7.txt"}));

TEST(PathRulesTest, FileNameAndFolder) {
  EXPECT_EQ(FileNameOf("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(FileNameOf("c.txt"), "c.txt");
  EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(FolderOf("c.txt"), "");
  // A final ".." component is kept: PathBase gives /a/.. back unchanged.
  EXPECT_EQ(PathBase("/a/.."), "/a/..");
}

}  // namespace
}  // namespace vellumtide
