// Saving files whole or not at all: new and replaced files, links, devices,
// FIFOs, and every failure leaving the original as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/rtl/SaveFile.h"
#include "tests/support/TestFiles.h"

namespace {

// Uses lstat rather than stat, so a symbolic link reports its own mode and not its target's; when
// the call fails the EXPECT records it and the zeroed mode is still returned.
mode_t ModeOf(const String& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// The message of the error a save raises; "" when it succeeds.
String SaveError(const String& path, const String& bytes) {
  // Only errors derived from Exception are turned into a message; anything else thrown by the save
  // propagates and fails the test.
  try {
    SaveFileAtomically(path, bytes);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// Runs the save in a child process without root's rights (root writes into
// read-only folders), and gives back the error message it got.
String SaveErrorWithoutRoot(const String& path, const String& bytes) {
  // Without root the folder's permissions already apply, so the save runs in this process.
  if (::geteuid() != 0) return SaveError(path, bytes);
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    String message = "no rights dropped";
    // The group is dropped before the user because after setuid the process no longer has the
    // right to change its group; if either call fails the parent receives "no rights dropped" and
    // the test's comparison fails visibly.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) message = SaveError(path, bytes);
    // _exit ends the child without running atexit handlers or destructors copied from the parent;
    // exit code 2 only marks a failed pipe write and is never checked.
    if (::write(fds[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  ::close(fds[1]);
  String message;
  char buffer[512];
  ssize_t n;
  // The loop ends when read returns 0, which happens only after every write end is closed; the
  // parent closes its own copy first, so EOF arrives once the child exits.
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return message;
}

TEST(SaveFile, ANewFileGetsTheUsualModeAndNoTemporaryFileStays) {
  TTempFolder folder;
  String path = folder.File("new.dfm");
  SaveFileAtomically(path, "object Form1: TForm1\nend\n");
  EXPECT_EQ(ReadFileBytes(path), "object Form1: TForm1\nend\n");
  // The umask can only be read by setting it, so it is set to 0 and then put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // A new file gets 0666 minus the umask, e.g. a mask of 022 gives 0644.
  EXPECT_EQ(ModeOf(path) & 07777, 0666 & ~mask);
  EXPECT_EQ(folder.Entries(), std::vector<String>{"new.dfm"});
}

TEST(SaveFile, AReplacedFileKeepsItsMode) {
  TTempFolder folder;
  String path = folder.File("kept.dfm");
  WriteFileBytes(path, "old");
  // 0640 differs from what a new file would get under a common umask, so a replaced file that took
  // the default mode would show up.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  SaveFileAtomically(path, "new");
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(ModeOf(path) & 07777, 0640u);
  EXPECT_EQ(folder.Entries(), std::vector<String>{"kept.dfm"});
}

TEST(SaveFile, WithoutCommitTheTargetStaysAsItWas) {
  TTempFolder folder;
  String path = folder.File("form.dfm");
  WriteFileBytes(path, "precious");
  {
    // The stream is destroyed without Commit, so nothing it wrote may reach the target.
    TSaveFile file(path);
    file.WriteBuffer("half", 4);
  }  // an exception in the writer leaves like this
  EXPECT_EQ(ReadFileBytes(path), "precious");
  EXPECT_EQ(folder.Entries(), std::vector<String>{"form.dfm"});
}

TEST(SaveFile, ASeekBackPatchesWhatWasWritten) {
  TTempFolder folder;
  String path = folder.File("patched.bin");
  TSaveFile file(path);
  file.WriteBuffer("xxxx-body", 9);
  // Seeking back overwrites the first four bytes in place; the size stays 9.
  file.SetPosition(0);
  file.WriteBuffer("HEAD", 4);
  file.Commit();
  EXPECT_EQ(ReadFileBytes(path), "HEAD-body");
}

TEST(SaveFile, AReadOnlyFolderIsAClearErrorAndTheFileStays) {
  TTempFolder folder;
  String path = folder.File("form.dfm");
  WriteFileBytes(path, "precious");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // The file itself is writable, so the only obstacle is the 0555 folder, where no new entry can
  // be created.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
  String message = SaveErrorWithoutRoot(path, "new");
  // Write access is restored before the checks, so the folder can still be emptied and removed
  // afterwards.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
  EXPECT_EQ(message, "Cannot create file \"" + path + "\". " + std::strerror(EACCES));
  EXPECT_EQ(ReadFileBytes(path), "precious");
  EXPECT_EQ(folder.Entries(), std::vector<String>{"form.dfm"});
}

TEST(SaveFile, ATargetThatIsAFolderIsAClearError) {
  TTempFolder folder;
  String path = folder.File("a-folder.dfm");
  // A directory sits at the target path, so creation fails with EISDIR and the directory must be
  // left as it is.
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  EXPECT_EQ(SaveError(path, "new"),
            "Cannot create file \"" + path + "\". " + std::strerror(EISDIR));
  EXPECT_TRUE(S_ISDIR(ModeOf(path)));
  EXPECT_EQ(folder.Entries(), std::vector<String>{"a-folder.dfm"});
}

TEST(SaveFile, ALinkIsSavedThroughAndStaysALink) {
  TTempFolder folder;
  ASSERT_EQ(::mkdir(folder.File("real").c_str(), 0755), 0);
  String real = folder.File("real/form.dfm");
  WriteFileBytes(real, "old");
  String link = folder.File("link.dfm");
  // The relative link target is resolved from the link's own folder, giving real/form.dfm.
  ASSERT_EQ(::symlink("real/form.dfm", link.c_str()), 0);
  SaveFileAtomically(link, "new");
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(ReadFileBytes(real), "new");
  // Only the link and the real folder exist in the top folder, so no temporary file is left next
  // to the link.
  EXPECT_EQ(folder.Entries(), (std::vector<String>{"link.dfm", "real"}));
}

TEST(SaveFile, ALinkToNoFileCreatesTheFileItNames) {
  TTempFolder folder;
  String link = folder.File("dangling.dfm");
  ASSERT_EQ(::symlink("made.dfm", link.c_str()), 0);
  SaveFileAtomically(link, "new");
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(ReadFileBytes(folder.File("made.dfm")), "new");
}

TEST(SaveFile, AFullDeviceIsAClearErrorAndStaysADevice) {
  struct stat st {};
  if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode))
    GTEST_SKIP() << "this machine has no /dev/full";
  // /dev/full accepts the open but fails every write with ENOSPC; the "Cannot write" message shows
  // the device was written directly rather than replaced.
  EXPECT_EQ(SaveError("/dev/full", "bytes"),
            "Cannot write file \"/dev/full\". " + String(std::strerror(ENOSPC)));
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(SaveFile, AFifoIsWrittenDirectly) {
  TTempFolder folder;
  String fifo = folder.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  String received;
  // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
  // thread and is joined before `received` is read.
  std::thread reader([&] { received = ReadFileBytes(fifo); });
  SaveFileAtomically(fifo, "through the pipe");
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(folder.Entries(), std::vector<String>{"pipe"});
}

}  // namespace
