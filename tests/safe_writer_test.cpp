// The safe writer: replacing, following links, keeping modes, and real disk faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstring>
#include <optional>
#include <thread>

#include "files/safe_writer.h"
#include "files/streamed_file.h"
#include "requirement.h"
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
  GOLDSPIRAL_NEED(fs::exists("/dev/full"), "/dev/full");
  expectError("/dev/full", "ストリームへの書き込みエラー");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));  // written in place, never replaced
}

TEST(SafeWriter, AFullDiskLeavesTheOldFileWhole) {
  SmallTmpfs disk(scratchDir("writer_full") / "disk", "200k");
  GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
  writeText(disk.path() / "old.bmp", "old picture");
  expectError((disk.path() / "old.bmp").string(), "ストリームへの書き込みエラー");
  EXPECT_EQ(readBytes(disk.path() / "old.bmp"), (std::vector<std::uint8_t>{'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
  EXPECT_EQ(namesIn(disk.path()), std::vector<std::string>{"old.bmp"});
}

TEST(SafeWriter, AReadOnlyDiskRefusesBothNewAndExistingFiles) {
  SmallTmpfs disk(scratchDir("writer_ro") / "disk", "1m");
  GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
  writeText(disk.path() / "old.bmp", "old");
  GOLDSPIRAL_NEED(disk.remountReadOnly(), "a tmpfs it may remount read-only");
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

  // A sticky folder such as /tmp lets us rename over a file of our own.
  fs::create_directory(dir / "sticky");
  fs::permissions(dir / "sticky", fs::perms(01777));
  writeText(dir / "sticky" / "shared.bmp", "old");
  const auto stickyBefore = inode(dir / "sticky" / "shared.bmp");
  writeFileSafely((dir / "sticky" / "shared.bmp").string(), picture);
  EXPECT_NE(inode(dir / "sticky" / "shared.bmp"), stickyBefore);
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

namespace goldspiral::testing {
namespace {

struct stat statOf(const fs::path& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

std::string readText(const fs::path& path) {
  const auto bytes = readBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A full disk leaves every old file whole and no staged file behind, whichever route the
// writer takes: the rename (a plain file, one of ours in a sticky folder, a name of 255 bytes)
// or in place (a file with a second name, whose reservation fails before a byte changes); and
// with two outputs, neither is put in place.
TEST(SafeWriter, AFullDiskLeavesEveryOldFileWhole) {
  const std::vector<std::uint8_t> big(400000, 0x77);
  for (const char* mode : {"0755", "1777"}) {
    SmallTmpfs disk(scratchDir(std::string("writer_full_disk_") + mode) / "disk", "300k", mode);
    GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
    const fs::path d = disk.path();
    const std::string longName = std::string(251, 'n') + ".bmp";
    for (const std::string name : {"plain.bmp", "linked.bmp", longName.c_str()}) writeText(d / name, "precious");
    fs::create_hard_link(d / "linked.bmp", d / "second-name.bmp");
    struct Case {
      std::vector<std::string> names;
    };
    const Case cases[] = {{{"plain.bmp"}}, {{"linked.bmp"}}, {{longName}}, {{"new.bmp"}},
                          {{"plain.bmp", "linked.bmp"}}, {{"linked.bmp", "plain.bmp"}}};
    for (const Case& c : cases) {
      std::vector<FileToWrite> files;
      for (const std::string& name : c.names) files.push_back({(d / name).string(), Pieces{big}});
      try {
        writeFilesSafely(files);
        ADD_FAILURE() << mode << " " << c.names[0] << ": written on a full disk";
      } catch (const FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "ストリームへの書き込みエラー");
        EXPECT_EQ(e.reason(), "No space left on device");
        EXPECT_NE(e.file().find(d.string()), std::string::npos) << e.file();
      }
      for (const std::string name : {"plain.bmp", "linked.bmp", "second-name.bmp", longName.c_str()})
        EXPECT_EQ(readText(d / name), "precious") << mode << " " << c.names[0] << ": " << name;
      EXPECT_EQ(namesIn(d).size(), 4u) << mode << " " << c.names[0];
    }
    // The same long name is written where the disk has room.
    const std::vector<std::uint8_t> small(1000, 0x11);
    writeFileSafely((d / longName).string(), small);
    EXPECT_EQ(readBytes(d / longName), small);
  }
}

// A planted link in a sticky world-writable folder is followed only when it is ours or the
// folder owner's; a loop is refused; two names of one file are one file.
TEST(SafeWriter, LinksAreFollowedAsTheKernelsStickyRuleHasIt) {
  GOLDSPIRAL_NEED(geteuid() == 0, "root, to plant links as another user");
  const fs::path dir = scratchDir("writer_links");
  fs::create_directories(dir / "sticky");
  fs::permissions(dir / "sticky", fs::perms(01777));
  fs::create_directories(dir / "private");
  writeText(dir / "private" / "secret", "secret");
  const uid_t nobody = 65534;
  struct Case {
    std::string link;
    uid_t owner;
    bool followed;
  };
  const Case cases[] = {{"ours", 0, true}, {"planted", nobody, false}};
  for (const Case& c : cases) {
    const fs::path link = dir / "sticky" / c.link;
    fs::create_symlink(dir / "private" / "secret", link);
    ASSERT_EQ(lchown(link.c_str(), c.owner, c.owner), 0);
    try {
      writeFileSafely(link.string(), picture);
      EXPECT_TRUE(c.followed) << c.link;
    } catch (const FileCreateError& e) {
      EXPECT_FALSE(c.followed) << c.link;
      EXPECT_EQ(std::string(e.what()), "ファイル " + link.string() + " を作成できません");
      EXPECT_NE(e.reason().find("sticky"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(readBytes(dir / "private" / "secret") == picture, c.followed) << c.link;
    EXPECT_TRUE(fs::is_symlink(link));
    writeText(dir / "private" / "secret", "secret");
  }
  fs::create_symlink("a", dir / "b");
  fs::create_symlink("b", dir / "a");
  try {
    writeFileSafely((dir / "a").string(), picture);
    ADD_FAILURE() << "a loop was written";
  } catch (const FileCreateError& e) {
    EXPECT_EQ(e.reason(), std::strerror(ELOOP));
  }
  EXPECT_TRUE(fs::is_symlink(dir / "a"));

  writeText(dir / "one", "x");
  fs::create_hard_link(dir / "one", dir / "hard");
  fs::create_symlink("hard", dir / "soft");
  EXPECT_EQ(identityOf((dir / "one").string()), identityOf((dir / "soft").string()));
  EXPECT_EQ(identityOf((dir / "new").string()), identityOf((dir / "private" / ".." / "new").string()));
  EXPECT_NE(identityOf((dir / "one").string()), identityOf((dir / "new").string()));
  try {
    writeFilesSafely({{(dir / "one").string(), Pieces{picture}}, {(dir / "soft").string(), Pieces{picture}}});
    ADD_FAILURE() << "one file written twice";
  } catch (const FileCreateError& e) {
    EXPECT_NE(e.reason().find("the same file as"), std::string::npos) << e.reason();
  }
  EXPECT_EQ(readText(dir / "one"), "x");
}

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A replaced file keeps its ACL, its extended attributes, its owner and group and its mode, as
// getfacl and getfattr read them; the folder's default ACL gives it nothing of its own.
TEST(SafeWriter, AReplacedFileKeepsItsAclAttributesAndOwner) {
  GOLDSPIRAL_NEED(geteuid() == 0 && fs::exists("/usr/bin/setfacl") && fs::exists("/usr/bin/setfattr"),
                  "root and the acl and attr tools");
  const fs::path dir = scratchDir("writer_acl");
  const fs::path file = dir / "kept.bmp";
  writeText(file, "old");
  std::string q = "'";  // quoted for the shell (g++ 12 warns wrongly of "'" + a string)
  q += file.string();
  q += '\'';
  GOLDSPIRAL_NEED(std::system(("setfacl -m u:65534:rw,g::r,m::r " + q + " && setfattr -n user.origin -v kept " + q +
                               " && chown 65534:65534 " + q + " && chmod 0640 " + q + " && setfacl -d -m u:0:rwx '" +
                               dir.string() + "'")
                                  .c_str()) == 0,
                  "a scratch folder whose file system takes ACLs and user attributes");
  const std::string acl = run("getfacl -cpn " + q), attributes = run("getfattr -d -m - " + q + " 2>/dev/null");
  ASSERT_NE(acl.find("user:65534:rw"), std::string::npos) << acl;
  const struct stat before = statOf(file);

  writeFileSafely(file.string(), picture);
  const struct stat after = statOf(file);
  EXPECT_NE(after.st_ino, before.st_ino);  // renamed over, not written in place
  EXPECT_EQ(readBytes(file), picture);
  EXPECT_EQ(run("getfacl -cpn " + q), acl);
  EXPECT_EQ(run("getfattr -d -m - " + q + " 2>/dev/null"), attributes);
  EXPECT_EQ(after.st_uid, 65534u);
  EXPECT_EQ(after.st_gid, 65534u);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);

  // A new file in that folder takes the folder's default ACL, as any new file there would.
  writeFileSafely((dir / "new.bmp").string(), picture);
  EXPECT_NE(run("getfacl -cpn '" + (dir / "new.bmp").string() + "'").find("user:0:rwx"), std::string::npos);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"kept.bmp", "new.bmp"}));
}

// A pipe's reader that leaves before the commit gives a write error that names the file, not a
// signal that ends the program or an open that waits for good.
TEST(SafeWriter, APipeWhoseReaderLeavesIsAWriteError) {
  const fs::path dir = scratchDir("writer_fifo");
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  try {
    writeFileSafely(fifo.string(), picture);
    ADD_FAILURE() << "a pipe without a reader was written";
  } catch (const FileCreateError& e) {
    EXPECT_EQ(e.reason(), std::strerror(ENXIO));
  }
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  StagedFile staged(fifo.string(), picture);
  close(reader);
  try {
    staged.commit();
    ADD_FAILURE() << "written to a pipe without a reader";
  } catch (const FileWriteError& e) {
    EXPECT_EQ(e.reason(), std::strerror(EPIPE));
    EXPECT_EQ(e.file(), fifo.string());
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
}


// Both writers, held to one set of rules: the staged one given the whole file, and the streamed
// one given it in pieces as they come.
struct Writer {
  const char* name;
  void (*write)(const std::string& path, std::span<const std::uint8_t> bytes);
};
const Writer writers[] = {
    {"staged", [](const std::string& path, std::span<const std::uint8_t> bytes) { writeFileSafely(path, bytes); }},
    {"streamed",
     [](const std::string& path, std::span<const std::uint8_t> bytes) {
       StreamedFile file(path);
       for (std::size_t at = 0; at < bytes.size(); at += 65536) file.write(bytes.subspan(at, std::min<std::size_t>(65536, bytes.size() - at)));
       file.commit();
     }},
};

// A planted link in a sticky folder is not followed and a loop is refused, by either writer; a
// file of two names is written in place and both see the new bytes.
TEST(SafeWriter, BothWritersFollowLinksAndKeepIdentitiesAlike) {
  for (const Writer& writer : writers) {
    const fs::path dir = scratchDir(std::string("writers_links_") + writer.name);
    fs::create_directories(dir / "private");
    writeText(dir / "private" / "secret", "secret");
    if (geteuid() == 0) {
      fs::create_directories(dir / "sticky");
      fs::permissions(dir / "sticky", fs::perms(01777));
      const fs::path planted = dir / "sticky" / "planted";
      fs::create_symlink(dir / "private" / "secret", planted);
      ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
      try {
        writer.write(planted.string(), picture);
        ADD_FAILURE() << writer.name << ": a planted link was followed";
      } catch (const FileCreateError& e) {
        EXPECT_NE(e.reason().find("sticky"), std::string::npos) << writer.name << ": " << e.reason();
      }
      EXPECT_EQ(readText(dir / "private" / "secret"), "secret") << writer.name;
      EXPECT_TRUE(fs::is_symlink(planted)) << writer.name;
      EXPECT_EQ(namesIn(dir / "sticky"), std::vector<std::string>{"planted"}) << writer.name;
    }
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    try {
      writer.write((dir / "a").string(), picture);
      ADD_FAILURE() << writer.name << ": a loop was written";
    } catch (const FileCreateError& e) {
      EXPECT_EQ(e.reason(), std::strerror(ELOOP)) << writer.name;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "a")) << writer.name;

    writeText(dir / "linked.bmp", std::string(500000, 'x'));  // longer than the new bytes
    fs::create_hard_link(dir / "linked.bmp", dir / "other-name.bmp");
    const ino_t before = statOf(dir / "linked.bmp").st_ino;
    writer.write((dir / "linked.bmp").string(), picture);
    EXPECT_EQ(statOf(dir / "linked.bmp").st_ino, before) << writer.name;
    EXPECT_EQ(readBytes(dir / "other-name.bmp"), picture) << writer.name;

    writeText(dir / "plain.bmp", "old");
    const ino_t plain = statOf(dir / "plain.bmp").st_ino;
    writer.write((dir / "plain.bmp").string(), picture);
    EXPECT_NE(statOf(dir / "plain.bmp").st_ino, plain) << writer.name;  // renamed over
    EXPECT_EQ(readBytes(dir / "plain.bmp"), picture) << writer.name;
    std::vector<std::string> expected{"a", "b", "linked.bmp", "other-name.bmp", "plain.bmp", "private"};
    if (geteuid() == 0) expected.push_back("sticky");
    EXPECT_EQ(namesIn(dir), expected) << writer.name << ": a staged file is left";
  }
}

// Every link on the way is held to the sticky rule, not the last one only: in a sticky tmpfs
// such as /tmp, a folder link that another user planted is refused wherever it stands in the
// name, by either writer, and identityOf finds nothing there; a link of our own, one of the sticky
// folder's owner, and one in a folder that is not sticky are followed, as the kernel follows them.
TEST(SafeWriter, EveryLinkOnTheWayIsHeldToTheStickyRule) {
  GOLDSPIRAL_NEED(geteuid() == 0 && fs::exists("/usr/bin/setpriv"), "root and setpriv, to plant links as other users");
  const auto as = [](uid_t user, const std::string& command) {
    const std::string id = std::to_string(user);
    return std::system(("/usr/bin/setpriv --reuid=" + id + " --regid=" + id + " --clear-groups " + command).c_str()) == 0;
  };
  const uid_t nobody = 65534, stranger = 12345;
  for (const Writer& writer : writers) {
    const fs::path dir = scratchDir(std::string("writers_folder_links_") + writer.name);
    SmallTmpfs disk(dir / "shared", "1m", "1777");
    GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
    const fs::path shared = disk.path(), secret = dir / "private";
    fs::create_directories(secret);
    fs::permissions(secret, fs::perms(0700));
    fs::create_directories(shared / "theirs");  // a sticky folder of nobody's inside the shared one
    ASSERT_EQ(chown((shared / "theirs").c_str(), nobody, nobody), 0);
    fs::permissions(shared / "theirs", fs::perms(01777));
    ASSERT_TRUE(as(nobody, "ln -s " + secret.string() + " " + (shared / "planted").string()));
    ASSERT_TRUE(as(nobody, "mkdir " + (shared / "nobodys").string()));
    ASSERT_TRUE(as(nobody, "ln -s " + secret.string() + " " + (shared / "nobodys" / "inside").string()));
    ASSERT_TRUE(as(nobody, "ln -s " + secret.string() + " " + (shared / "theirs" / "owners").string()));
    ASSERT_TRUE(as(stranger, "ln -s " + secret.string() + " " + (shared / "theirs" / "strangers").string()));
    fs::create_symlink(secret, shared / "ours");
    fs::create_symlink("planted/", shared / "via-planted");  // ours, to the planted one
    struct Case {
      std::string path;  // under the shared folder
      bool followed;
    };
    const Case cases[] = {
        {"planted/new.bmp", false},      {"planted/existing.bmp", false},  {"planted/../escaped.bmp", false},
        {"via-planted/new.bmp", false},  {"theirs/strangers/new.bmp", false}, {"ours/new.bmp", true},
        {"theirs/owners/new.bmp", true}, {"nobodys/inside/new.bmp", true},
    };
    for (const Case& c : cases) {
      writeText(secret / "existing.bmp", "secret");
      const std::string path = (shared / c.path).string();
      const std::string written = fs::path(c.path).filename().string();
      try {
        writer.write(path, picture);
        EXPECT_TRUE(c.followed) << writer.name << ": " << c.path << " was followed";
        EXPECT_TRUE(readBytes(secret / written) == picture) << writer.name << ": " << c.path;
        EXPECT_EQ(identityOf(path), identityOf((secret / written).string())) << writer.name << ": " << c.path;
      } catch (const FileCreateError& e) {
        EXPECT_FALSE(c.followed) << writer.name << ": " << c.path << ": " << e.reason();
        EXPECT_EQ(std::string(e.what()), "ファイル " + path + " を作成できません") << writer.name;
        EXPECT_EQ(e.reason(),
                  "a link in a sticky world-writable folder that is neither ours nor the folder owner's: not followed")
            << writer.name << ": " << c.path;
        EXPECT_EQ(identityOf(path), std::nullopt) << writer.name << ": " << c.path;
      }
      if (!c.followed) {
        EXPECT_EQ(namesIn(secret), std::vector<std::string>{"existing.bmp"}) << writer.name << ": " << c.path;
        EXPECT_EQ(readText(secret / "existing.bmp"), "secret") << writer.name << ": " << c.path;
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"private", "shared"})) << writer.name << ": " << c.path;
      }
      for (const std::string& name : namesIn(secret)) fs::remove(secret / name);
    }
    EXPECT_EQ(namesIn(shared), (std::vector<std::string>{"nobodys", "ours", "planted", "theirs", "via-planted"})) << writer.name;
  }
}

// A file renamed over keeps its ACL and extended attributes, owner and mode, whichever writer
// wrote it.
TEST(SafeWriter, BothWritersKeepAclAndAttributes) {
  GOLDSPIRAL_NEED(geteuid() == 0 && fs::exists("/usr/bin/setfacl") && fs::exists("/usr/bin/setfattr"),
                  "root and the acl and attr tools");
  for (const Writer& writer : writers) {
    const fs::path dir = scratchDir(std::string("writers_acl_") + writer.name);
    const fs::path file = dir / "kept.bmp";
    writeText(file, "old");
    std::string q = "'";
    q += file.string();
    q += '\'';
    GOLDSPIRAL_NEED(std::system(("setfacl -m u:65534:rw,g::r,m::r " + q + " && setfattr -n user.origin -v kept " + q +
                                 " && chown 65534:65534 " + q + " && chmod 0640 " + q)
                                    .c_str()) == 0,
                    "a scratch folder whose file system takes ACLs and user attributes");
    const std::string acl = run("getfacl -cpn " + q), attributes = run("getfattr -d -m - " + q + " 2>/dev/null");
    ASSERT_NE(attributes.find("user.origin=\"kept\""), std::string::npos) << attributes;
    const struct stat before = statOf(file);
    writer.write(file.string(), picture);
    const struct stat after = statOf(file);
    EXPECT_NE(after.st_ino, before.st_ino) << writer.name;
    EXPECT_EQ(readBytes(file), picture) << writer.name;
    EXPECT_EQ(run("getfacl -cpn " + q), acl) << writer.name;
    EXPECT_EQ(run("getfattr -d -m - " + q + " 2>/dev/null"), attributes) << writer.name;
    EXPECT_EQ(after.st_uid, 65534u) << writer.name;
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << writer.name;
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"kept.bmp"}) << writer.name;
  }
}

// A full disk leaves the old file whole and nothing staged behind, by either route and either
// writer: a plain file renamed over, and a file of two names whose reservation fails.
TEST(SafeWriter, BothWritersLeaveTheOldFileOnAFullDisk) {
  const std::vector<std::uint8_t> big(400000, 0x77);
  for (const Writer& writer : writers) {
    SmallTmpfs disk(scratchDir(std::string("writers_full_") + writer.name) / "disk", "300k");
    GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
    const fs::path d = disk.path();
    writeText(d / "plain.bmp", "precious");
    writeText(d / "linked.bmp", "precious");
    fs::create_hard_link(d / "linked.bmp", d / "second-name.bmp");
    for (const char* name : {"plain.bmp", "linked.bmp", "new.bmp"}) {
      try {
        writer.write((d / name).string(), big);
        ADD_FAILURE() << writer.name << " " << name << ": written on a full disk";
      } catch (const FileWriteError& e) {
        EXPECT_EQ(e.reason(), "No space left on device") << writer.name << " " << name;
        EXPECT_EQ(e.file(), (d / name).string()) << writer.name;
      }
      for (const char* kept : {"plain.bmp", "linked.bmp", "second-name.bmp"})
        EXPECT_EQ(readText(d / kept), "precious") << writer.name << " " << name << ": " << kept;
      EXPECT_EQ(namesIn(d), (std::vector<std::string>{"linked.bmp", "plain.bmp", "second-name.bmp"})) << writer.name;
    }
  }
}

// A streamed output that names the same file as another output, by another name or the same,
// is refused before any is put in place.
TEST(SafeWriter, AStreamedOutputNamingAnotherOutputsFileIsRefused) {
  const fs::path dir = scratchDir("writers_same_file");
  writeText(dir / "one.bmp", "old");
  fs::create_symlink("one.bmp", dir / "soft.bmp");
  fs::create_hard_link(dir / "one.bmp", dir / "hard.bmp");
  struct Case {
    std::string streamedPath, otherPath;
    bool otherStreamed;
  };
  const Case cases[] = {{"one.bmp", "soft.bmp", false}, {"hard.bmp", "one.bmp", false},
                        {"new.bmp", "new.bmp", false},  {"one.bmp", "soft.bmp", true},
                        {"new.bmp", "./new.bmp", true}};
  for (const Case& c : cases) {
    StreamedFile streamed((dir / c.streamedPath).string());
    streamed.write(picture);
    std::vector<StagedFile*> streamedFiles{streamed.staged()};
    std::optional<StreamedFile> other;
    std::vector<FileToWrite> files;
    if (c.otherStreamed) {
      other.emplace((dir / c.otherPath).string());
      other->write(picture);
      streamedFiles.push_back(other->staged());
    } else {
      files.push_back({(dir / c.otherPath).string(), Pieces{picture}});
    }
    try {
      writeFilesSafely(files, {}, streamedFiles);
      ADD_FAILURE() << c.streamedPath << " and " << c.otherPath << " written as two files";
    } catch (const FileCreateError& e) {
      EXPECT_NE(e.reason().find("the same file as"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(readText(dir / "one.bmp"), "old") << c.streamedPath << " " << c.otherPath;
  }
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"hard.bmp", "one.bmp", "soft.bmp"}));
  // Two different files are both written, the streamed one with the rest.
  StreamedFile streamed((dir / "one.bmp").string());
  streamed.write(picture);
  writeFilesSafely({{(dir / "other.bmp").string(), Pieces{picture}}}, {}, {streamed.staged()});
  EXPECT_EQ(readBytes(dir / "hard.bmp"), picture);
  EXPECT_EQ(readBytes(dir / "other.bmp"), picture);
}

}  // namespace
}  // namespace goldspiral::testing
