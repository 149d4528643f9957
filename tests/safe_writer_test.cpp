// The safe writer: replacing, following links, keeping modes, and real disk faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "save/safe_writer.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

const std::vector<std::uint8_t> picture(300000, 0x5A);

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void expectError(const std::string& path, const std::string& message) {
  try {
    writeFileSafely(path, picture);
    ADD_FAILURE() << "wrote " << path;
  } catch (const UserError& e) {
    EXPECT_EQ(e.what(), message);
  }
}

TEST(SafeWriter, CreatesAndReplacesKeepingTheModeAndLeavingNoTemporaryFile) {
  const fs::path dir = scratchDir("writer_replace");
  const fs::path file = dir / "picture";
  writeFileSafely(file.string(), picture);
  EXPECT_EQ(readBytes(file), picture);

  writeText(file, "old");
  chmod(file.c_str(), 0640);
  writeFileSafely(file.string(), picture);
  EXPECT_EQ(readBytes(file), picture);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"picture"});
}

TEST(SafeWriter, ASymbolicLinkSavesIntoTheFileItNames) {
  const fs::path dir = scratchDir("writer_link");
  writeText(dir / "real.bmp", "old");
  fs::create_symlink("real.bmp", dir / "link.bmp");
  writeFileSafely((dir / "link.bmp").string(), picture);
  EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
  EXPECT_EQ(readBytes(dir / "real.bmp"), picture);
}

TEST(SafeWriter, WhatCannotBeCreatedIsReportedWithTheFullPath) {
  const fs::path dir = scratchDir("writer_create");
  fs::create_directory(dir / "folder.bmp");
  for (const fs::path& path : {dir / "missing" / "x.bmp", dir / "folder.bmp"})
    expectError(path.string(), "ファイル " + path.string() + " を作成できません");
  expectError("", "ファイル  を作成できません");
}

TEST(SafeWriter, AFullDeviceIsAWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  expectError("/dev/full", "ストリームへの書き込みエラー");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));  // written in place, never replaced
}

TEST(SafeWriter, AFullDiskLeavesTheOldFileWhole) {
  SmallTmpfs disk(scratchDir("writer_full") / "disk", "200k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  writeText(disk.path() / "old.bmp", "old picture");
  expectError((disk.path() / "old.bmp").string(), "ストリームへの書き込みエラー");
  EXPECT_EQ(readBytes(disk.path() / "old.bmp"), (std::vector<std::uint8_t>{'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
  EXPECT_EQ(namesIn(disk.path()), std::vector<std::string>{"old.bmp"});
}

TEST(SafeWriter, AReadOnlyDiskRefusesBothNewAndExistingFiles) {
  SmallTmpfs disk(scratchDir("writer_ro") / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  writeText(disk.path() / "old.bmp", "old");
  if (!disk.remountReadOnly()) GTEST_SKIP() << "cannot remount read-only here";
  for (const char* name : {"old.bmp", "new.bmp"})
    expectError((disk.path() / name).string(), "ファイル " + (disk.path() / name).string() + " を作成できません");
  EXPECT_EQ(readBytes(disk.path() / "old.bmp").size(), 3u);
}

// Where a rename would give the file a new identity, it is written in place: the same inode
// afterwards. Where the rename is safe, it is replaced by a new one.
TEST(SafeWriter, KeepsAFilesIdentityWhereARenameWouldNot) {
  const fs::path dir = scratchDir("writer_identity");
  const auto inode = [](const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_ino;
  };
  writeText(dir / "plain.bmp", "old");
  const auto plainBefore = inode(dir / "plain.bmp");
  writeFileSafely((dir / "plain.bmp").string(), picture);
  EXPECT_NE(inode(dir / "plain.bmp"), plainBefore);  // a safe rename

  writeText(dir / "linked.bmp", "old");
  fs::create_hard_link(dir / "linked.bmp", dir / "other-name.bmp");
  const auto linkedBefore = inode(dir / "linked.bmp");
  writeFileSafely((dir / "linked.bmp").string(), picture);
  EXPECT_EQ(inode(dir / "linked.bmp"), linkedBefore);
  EXPECT_EQ(readBytes(dir / "other-name.bmp"), picture);  // every name sees the new picture

  fs::create_directory(dir / "sticky");
  fs::permissions(dir / "sticky", fs::perms(01777));
  writeText(dir / "sticky" / "shared.bmp", "old");
  const auto stickyBefore = inode(dir / "sticky" / "shared.bmp");
  writeFileSafely((dir / "sticky" / "shared.bmp").string(), picture);
  EXPECT_EQ(inode(dir / "sticky" / "shared.bmp"), stickyBefore);
  EXPECT_EQ(readBytes(dir / "sticky" / "shared.bmp"), picture);
  EXPECT_EQ(namesIn(dir / "sticky"), std::vector<std::string>{"shared.bmp"});
}

// In place, the new bytes go over the old file, which is then cut to their length.
TEST(SafeWriter, AnInPlaceWriteOverALongerFileLeavesOnlyTheNewBytes) {
  const fs::path dir = scratchDir("writer_shorter");
  writeFileSafely((dir / "linked.bmp").string(), picture);
  fs::create_hard_link(dir / "linked.bmp", dir / "other-name.bmp");
  const std::vector<std::uint8_t> shorter(1000, 0xA5);
  writeFileSafely((dir / "linked.bmp").string(), shorter);
  EXPECT_EQ(readBytes(dir / "other-name.bmp"), shorter);
}

// Pieces are written one after another, however many there are (more than one writev takes,
// empty ones among them), to a file and to a pipe drained as it fills.
TEST(SafeWriter, PiecesAreWrittenInOrderHoweverManyThereAre) {
  std::vector<std::vector<std::uint8_t>> parts;
  std::vector<std::uint8_t> whole;
  for (int i = 0; i < 3000; ++i) {
    parts.emplace_back(static_cast<std::size_t>(i % 7 == 0 ? 0 : 1 + i % 500), static_cast<std::uint8_t>(i));
    whole.insert(whole.end(), parts.back().begin(), parts.back().end());
  }
  Pieces pieces(parts.begin(), parts.end());

  const fs::path dir = scratchDir("writer_pieces");
  StagedFile file((dir / "pieces").string(), pieces);
  file.commit();
  EXPECT_EQ(readBytes(dir / "pieces"), whole);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::vector<std::uint8_t> read;
  std::thread reader([&] {
    std::uint8_t buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) read.insert(read.end(), buffer, buffer + n);
  });
  EXPECT_TRUE(writeAll(ends[1], pieces));
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(read, whole);
}

// No write permission for anyone refuses the file, even for root, who could write it anyway.
TEST(SafeWriter, AFileWithoutWritePermissionIsRefused) {
  const fs::path dir = scratchDir("writer_readonly");
  writeText(dir / "kept.bmp", "old");
  chmod((dir / "kept.bmp").c_str(), 0444);
  expectError((dir / "kept.bmp").string(), "ファイル " + (dir / "kept.bmp").string() + " を作成できません");
  EXPECT_EQ(readBytes(dir / "kept.bmp").size(), 3u);
}

}  // namespace
}  // namespace goldspiral::testing
