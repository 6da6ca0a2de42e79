// Closing documents asks to save the modified ones; the edit actions of the
// main window drive the page's designer; crash recovery keeps modified
// documents in a recovery folder and offers them back after a crash,
// including a designer process killed with SIGKILL.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "MainWindowFixture.h"
#include "app/Recovery.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// Copies a string list into a vector, so that EXPECT_EQ can compare it with a braced list and
// print both sides on failure.
std::vector<String> Lines(const TStrings* list) {
  std::vector<String> r;
  for (Integer i = 0; i < list->Count(); ++i) r.push_back(list->Strings(i));
  return r;
}

// True when stat succeeds, for a file and a folder alike; any stat failure, including one caused
// by permissions, reads as absent.
bool Exists(const String& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Adds document helpers to the main window fixture; its Questions(start) hides the fixture's
// static Questions().
class DocumentsTest : public MainWindowTest {
 protected:
  // A change of page i's design, as inserting a button makes it.
  TComponent* Change(Integer i) {
    // Inserting a button at 10,10, 75 by 25, marks the page's designer modified; the tests expect
    // the first such button to be named Button1.
    return Frame(i)->FormDesigner->InsertNewComponent(TButton::StaticClass(), nullptr, 10, 10, 75,
                                                      25);
  }
  // Collects logged modal texts that begin with start: rfind from position 0 can only match at 0,
  // so this is a starts-with test.
  std::vector<String> Questions(const String& start) const {
    std::vector<String> r;
    for (const TModalRequest& q : ModalSeam::Log())
      if (q.Text.rfind(start, 0) == 0) r.push_back(q.Text);
    return r;
  }
  // Kept inside the per-test temporary folder, so each test begins with no session left by
  // another.
  String RecoveryBase() const { return Temp.Path() + "/recovery"; }
};

// Three new pages with only page 1 changed: a single question must be logged, and it must name
// that page's caption.
TEST_F(DocumentsTest, OnlyModifiedDocumentsAskBeforeClosing) {
  New();
  New();
  New();
  EXPECT_FALSE(Frame(0)->FormDesigner->IsModified()) << "a new form is unchanged";
  Change(1);
  String second = Caption(1);
  // The one queued No answers the changed page's question, discarding its change so that every
  // page closes.
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
  EXPECT_EQ(Pages(), 0);
  EXPECT_EQ(Questions("Save changes"),
            (std::vector<String>{"Save changes to \"" + second + "\"?"}));
}

TEST_F(DocumentsTest, CancelStopsTheWholeCommand) {
  for (int i = 0; i < 3; ++i) New();
  Change(0);
  Change(2);
  // Page 0's question gets No and page 2's gets Cancel; Cancel aborts the whole command, so page
  // 0, already answered, stays open too.
  ModalSeam::QueueResult(mrNo);
  ModalSeam::QueueResult(mrCancel);
  Main->FileCloseAll->Execute();
  EXPECT_EQ(Pages(), 3) << "nothing is closed";
  EXPECT_EQ(Questions("Save changes").size(), 2u);

  // CloseQuery asks about page 0 first; Cancel makes it return false, and two No answers then let
  // both changed pages go.
  ModalSeam::QueueResult(mrCancel);
  EXPECT_FALSE(Main->CloseQuery()) << "Exit stops too";
  ModalSeam::QueueResult(mrNo);
  ModalSeam::QueueResult(mrNo);
  EXPECT_TRUE(Main->CloseQuery());
}

TEST_F(DocumentsTest, YesSavesAndThenCloses) {
  New();
  Change(0);
  // Yes on a document with no file name leads to the save dialog, which the queued file name
  // answers.
  ModalSeam::QueueResult(mrYes);
  ModalSeam::QueueFileName(TempFile("Saved.dfm"));
  Main->FileClose->Execute();
  EXPECT_EQ(Pages(), 0);
  String text = ReadFileBytes(TempFile("Saved.dfm"));
  EXPECT_NE(text.find("object Button1: TButton"), String::npos) << text;

  // Yes, then the save dialog cancelled: the document stays open.
  New();
  Change(0);
  ModalSeam::QueueResult(mrYes);
  // An empty name with the result mrCancel cancels the save dialog, so the close is abandoned and
  // the page stays.
  ModalSeam::QueueFileName("", mrCancel);
  Main->FileClose->Execute();
  EXPECT_EQ(Pages(), 1);
}

TEST_F(DocumentsTest, SavedAndOpenedDocumentsAreUnmodified) {
  New();
  Change(0);
  Save(TempFile("A.dfm"));
  EXPECT_FALSE(Frame(0)->FormDesigner->IsModified());
  EXPECT_EQ(Frame(0)->FileName(), TempFile("A.dfm"));
  // Opening the same file adds a second page; neither page is modified, so closing all asks no
  // question.
  Open(TempFile("A.dfm"));
  EXPECT_FALSE(Frame(1)->FormDesigner->IsModified());
  Main->FileCloseAll->Execute();
  EXPECT_EQ(Pages(), 0);
  EXPECT_TRUE(Questions("Save changes").empty());
}

// The Edit actions follow the active page's designer.
TEST_F(DocumentsTest, EditActionsFollowTheActivePage) {
  New();
  New();
  TComponent* button = Change(1);
  // Update recomputes the action's state from the active page's designer before Enabled is read.
  auto enabled = [](TAction* a) {
    a->Update();
    return a->GetEnabled();
  };
  // Page 1 is active after the second New and holds one insertion: Undo is available, Redo is not.
  EXPECT_TRUE(enabled(Main->dsnUndo1));
  EXPECT_FALSE(enabled(Main->dsnRedo1));
  Frame(1)->FormDesigner->SelectSingle(button);
  EXPECT_TRUE(enabled(Main->dsnCopy1));
  Main->dsnCopy1->Execute();
  EXPECT_TRUE(enabled(Main->dsnPaste1));

  // The change handler is called besides setting the page, so that the actions are bound to page
  // 0's designer.
  Main->PageControl1->SetActivePage(Main->PageControl1->Pages(0));
  Main->PageControl1Change(Main->PageControl1);
  EXPECT_FALSE(enabled(Main->dsnUndo1)) << "the first page has no change";
  EXPECT_FALSE(enabled(Main->dsnCopy1));
  // Paste targets page 0, which has no button yet, so the pasted one takes the name Button1 there.
  Main->dsnPaste1->Execute();
  EXPECT_NE(Root(0)->FindComponent("Button1"), nullptr) << "pasted into the other page";
  EXPECT_TRUE(enabled(Main->dsnUndo1));
  Main->dsnUndo1->Execute();
  EXPECT_EQ(Root(0)->FindComponent("Button1"), nullptr);
  EXPECT_TRUE(enabled(Main->dsnRedo1));
  Main->dsnRedo1->Execute();
  EXPECT_NE(Root(0)->FindComponent("Button1"), nullptr);
  // The clipboard is cleared so the copied button does not reach later tests running in the same
  // process.
  Clipboard()->Clear();
  // Both pages are now modified, so two No answers are needed to close them all.
  ModalSeam::QueueResult(mrNo);
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
}

// Keys pressed on the designed form: the designer takes what it uses, the
// main window's shortcuts get the rest (Ctrl+Z, Ctrl+Shift+Z).
TEST_F(DocumentsTest, UndoShortcutsWorkOnTheDesignedForm) {
  New();
  auto* button = static_cast<TWinControl*>(Change(0));
  Frame(0)->FormDesigner->SelectSingle(button);
  // Ctrl+Z on the selected button is not used by the designer, so it reaches the main window's
  // undo shortcut and removes the insertion.
  TestInput::KeyDown(button, 'Z', TShiftState{ssCtrl});
  EXPECT_EQ(Root(0)->FindComponent("Button1"), nullptr) << "keys of a designed control";
  auto* form = static_cast<TWinControl*>(Root(0));
  // Alternating Ctrl+Shift+Z and Ctrl+Z on the form shows that redo and undo repeat through the
  // shortcuts.
  TestInput::KeyDown(form, 'Z', TShiftState{ssCtrl, ssShift});
  EXPECT_NE(Root(0)->FindComponent("Button1"), nullptr);
  TestInput::KeyDown(form, 'Z', TShiftState{ssCtrl});
  EXPECT_EQ(Root(0)->FindComponent("Button1"), nullptr);
  TestInput::KeyDown(form, 'Z', TShiftState{ssCtrl, ssShift});
  EXPECT_NE(Root(0)->FindComponent("Button1"), nullptr);
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
}

// ---- Recovery
// ------------------------------------------------------------------------------------------

TEST_F(DocumentsTest, TheWriterWritesAtMostOnceASecondOnItsOwnThread) {
  // Write times and writer thread ids; the mutex guards them, since the callback runs on the
  // writer's thread.
  std::vector<std::chrono::steady_clock::time_point> times;
  std::vector<std::thread::id> threads;
  std::mutex m;
  ::mkdir(RecoveryBase().c_str(), 0700);
  // The callback gets the target file and the bytes of one state and writes them, recording when
  // and on which thread.
  TRecoveryWriter writer(RecoveryBase(), [&](const String& file, const std::vector<Byte>& data) {
    std::lock_guard<std::mutex> lock(m);
    times.push_back(std::chrono::steady_clock::now());
    threads.push_back(std::this_thread::get_id());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  });
  // Thirty states of document 1, 50 ms apart, span about 1.5 s; the writer may skip middle states,
  // but the newest must reach disk.
  for (int i = 0; i < 30; ++i) {
    String text = "state " + std::to_string(i);
    writer.Submit(1, std::vector<Byte>(text.begin(), text.end()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Flush writes what is still pending, so the last submitted state can be read back at once.
  writer.Flush();
  EXPECT_EQ(ReadFileBytes(writer.FileOf(1)), "state 29") << "the newest state is on disk";
  std::lock_guard<std::mutex> lock(m);
  // Each gap between two successive writes is at least MinInterval, however often states were
  // submitted.
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(times[i] - times[i - 1], TRecoveryWriter::MinInterval);
  // No write ran on the test's own thread.
  for (std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
  writer.Remove(1);
  EXPECT_FALSE(Exists(writer.FileOf(1)));
}

TEST_F(DocumentsTest, ModifiedDocumentsAreKeptUntilSavedOrClosed) {
  Main->StartRecovery(RecoveryBase());
  ASSERT_NE(Main->Recovery(), nullptr);
  New();
  New();
  Change(0);
  Change(1);
  // Check hands the modified pages' states to the writer and Flush writes them; pages get document
  // numbers 1 and 2 in creation order.
  Main->Recovery()->Check();
  Main->Recovery()->Writer().Flush();
  // A live session's folder is named after this process id.
  String session = RecoveryBase() + "/session-" + std::to_string(::getpid());
  String file1 = Main->Recovery()->Writer().FileOf(1), file2 = Main->Recovery()->Writer().FileOf(2);
  ASSERT_TRUE(Exists(file1));
  ASSERT_TRUE(Exists(file2));
  // An unsaved page records an empty file name; its form bytes hold the inserted button.
  TRecoveredDocument doc = ReadRecoveryFile(file1);
  EXPECT_EQ(doc.FileName, "");
  EXPECT_NE(String(doc.Form.begin(), doc.Form.end()).find("Button1"), String::npos);

  Main->PageControl1->SetActivePage(Main->PageControl1->Pages(0));
  // Saving page 0 leaves it unmodified, so the next Check deletes its recovery file.
  Save(TempFile("First.dfm"));
  Main->Recovery()->Check();
  EXPECT_FALSE(Exists(file1)) << "saved: nothing to recover";
  // One No discards page 1 on close, and the next Check deletes its file.
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
  Main->Recovery()->Check();
  EXPECT_FALSE(Exists(file2)) << "discarded on close";
  // Freeing the window ends the session and removes its folder; a fresh window is then made for
  // TearDown to delete.
  delete Main;
  Main = nullptr;
  EXPECT_FALSE(Exists(session)) << "a clean exit leaves no session";
  Main = new TSDIForm(nullptr);
}

TEST_F(DocumentsTest, ClosingTheWindowEndsTheSessionCleanly) {
  Main->StartRecovery(RecoveryBase());
  New();
  Change(0);
  Main->Recovery()->Check();
  Main->Recovery()->Writer().Flush();
  String session = RecoveryBase() + "/session-" + std::to_string(::getpid());
  ASSERT_TRUE(Exists(session));
  // FormClose ends the session even though the window itself stays allocated until TearDown.
  TCloseAction action = caHide;
  Main->FormClose(Main, action);  // the user answered the question already
  EXPECT_FALSE(Exists(session)) << "also when the program ends before the window is freed";
}

// A session folder whose lock nobody holds, with the files given.
String LeftOverSession(const String& base,
                       const std::vector<std::pair<String, std::vector<Byte>>>& files) {
  // A folder with the session-<number> pattern, plus a lock file that no running process holds.
  String folder = base + "/session-999999";
  ::mkdir(base.c_str(), 0700);
  ::mkdir(folder.c_str(), 0700);
  std::ofstream(folder + "/lock").put('\n');
  // Writes each named byte vector as one file inside the session folder.
  for (const auto& [name, data] : files)
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  return folder;
}

// Builds a form named Lost with one button and encodes it, together with the file name and one
// event line, as a recovery file.
std::vector<Byte> RecoveryOf(const String& fileName, const String& buttonName) {
  TForm form(nullptr);
  form.SetName("Lost");
  auto* b = new TButton(&form);
  b->SetName(buttonName);
  b->SetParent(&form);
  TMemoryStream snapshot;
  WriteFormToStream(snapshot, &form, false, nullptr);
  TStringList events;
  events.Add("OnCreate=LostCreate");
  return EncodeRecoveryFile(fileName, &events, snapshot.Memory(),
                            static_cast<std::size_t>(snapshot.Size()));
}

TEST_F(DocumentsTest, LeftOverDocumentsAreOfferedAndRestored) {
  // Two left-over documents: one with a file name and one never saved.
  String folder = LeftOverSession(RecoveryBase(),
                                  {{"document-1.kxrec", RecoveryOf("/home/u/Lost.dfm", "Kept1")},
                                   {"document-2.kxrec", RecoveryOf("", "Kept2")}});
  // The single Yes answers the one offer that covers both files; the question names the saved
  // document's path.
  ModalSeam::QueueResult(mrYes);
  Main->StartRecovery(RecoveryBase());
  auto questions = Questions("Korvex Form Designer Pro did not close properly");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("/home/u/Lost.dfm"), String::npos);
  // Both documents are restored as pages in the order of their file numbers.
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Frame(0)->FileName(), "/home/u/Lost.dfm");
  // Restored pages count as modified, so they ask on close and are kept by this run's writer too.
  EXPECT_TRUE(Frame(0)->FormDesigner->IsModified());
  EXPECT_NE(Root(0)->FindComponent("Kept1"), nullptr);
  EXPECT_EQ(Lines(Frame(0)->FormDesigner->EventStore()),
            (std::vector<String>{"OnCreate=LostCreate"}));
  EXPECT_NE(Root(1)->FindComponent("Kept2"), nullptr);
  // After restoring, the old session folder is deleted.
  EXPECT_FALSE(Exists(folder)) << "the old session is gone";
  // Restored pages are kept again by this run.
  Main->Recovery()->Check();
  Main->Recovery()->Writer().Flush();
  EXPECT_TRUE(Exists(Main->Recovery()->Writer().FileOf(1)));
  ModalSeam::QueueResult(mrNo);
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
}

// No deletes the left-over session, so a second start with a fresh window logs no modal request at
// all.
TEST_F(DocumentsTest, DeclinedRecoveryDeletesTheFiles) {
  String folder = LeftOverSession(RecoveryBase(), {{"document-1.kxrec", RecoveryOf("", "Kept1")}});
  ModalSeam::QueueResult(mrNo);
  Main->StartRecovery(RecoveryBase());
  EXPECT_EQ(Pages(), 0);
  EXPECT_FALSE(Exists(folder));
  ModalSeam::Clear();
  delete Main;
  Main = new TSDIForm(nullptr);
  Main->StartRecovery(RecoveryBase());
  EXPECT_TRUE(ModalSeam::Log().empty()) << "nothing is offered twice";
}

TEST_F(DocumentsTest, AnUnreadableRecoveryFileIsReportedAndSetAside) {
  std::vector<Byte> good = RecoveryOf("", "Kept1");
  std::vector<Byte> badForm = good;
  // Cutting 20 bytes keeps the file's start readable, so the file is still offered, but its form
  // fails to load when restored.
  badForm.resize(badForm.size() - 20);  // the form is cut short
  String text = "garbage";
  LeftOverSession(RecoveryBase(),
                  {{"document-1.kxrec", std::vector<Byte>(text.begin(), text.end())},
                   {"document-2.kxrec", badForm},
                   {"document-3.kxrec", good}});
  // The answers come in the order of the messages: the garbage file's report, the offer of the two
  // others, then the truncated form's report.
  ModalSeam::QueueResult(mrOk);   // the first file cannot be read
  ModalSeam::QueueResult(mrYes);  // restore the other two
  ModalSeam::QueueResult(mrOk);   // the second's form cannot be read
  Main->StartRecovery(RecoveryBase());
  EXPECT_EQ(Questions("The recovery file").size(), 2u);
  ASSERT_EQ(Pages(), 1);
  EXPECT_NE(Root(0)->FindComponent("Kept1"), nullptr);
  // Both unreadable files are moved to unreadable/, their names prefixed with the session folder's
  // name, instead of being deleted.
  EXPECT_TRUE(Exists(RecoveryBase() + "/unreadable/session-999999-document-1.kxrec"));
  EXPECT_TRUE(Exists(RecoveryBase() + "/unreadable/session-999999-document-2.kxrec"));
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
}

// The child half of the kill test: a designer with one changed document,
// running its message loop until it is killed.
TEST_F(DocumentsTest, KilledChildProcess) {
  // The parent sets this variable; without it the test is skipped, so an ordinary run does nothing
  // here.
  const char* base = std::getenv("KORVEX_KILL_TEST_BASE");
  if (!base) GTEST_SKIP() << "runs only as the child of KillingTheDesignerLosesNoChange";
  Main->StartRecovery(base);
  New();
  Change(0)->SetName("BeforeTheKill");
  // NotifyModified reports the rename, so the state the writer keeps includes the name
  // BeforeTheKill.
  Frame(0)->FormDesigner->NotifyModified();
  // Never returns: the loop keeps the message loop running until the parent kills this process.
  for (;;) {
    Application->ProcessMessages();
    // Once the writer has written at least once, the ready marker tells the parent that a recovery
    // file exists.
    if (Main->Recovery()->Writer().WriteCount() > 0)
      std::ofstream(String(base) + "/ready").put('1');
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST_F(DocumentsTest, KillingTheDesignerLosesNoChange) {
  String exe;
  {
    char path[4096];
    // readlink does not end the path with a zero, so n bytes are taken; one byte of the buffer
    // stays spare.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    ASSERT_GT(n, 0);
    exe.assign(path, static_cast<std::size_t>(n));
  }
  ::mkdir(RecoveryBase().c_str(), 0700);
  // The child re-runs this test binary filtered to KilledChildProcess on the offscreen platform;
  // _exit(127) ends it if exec fails.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("KORVEX_KILL_TEST_BASE", RecoveryBase().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execl(exe.c_str(), exe.c_str(), "--gtest_filter=DocumentsTest.KilledChildProcess",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits up to 60 s for the ready marker, polling every 50 ms.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Exists(RecoveryBase() + "/ready") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(child, SIGKILL);
  // SIGKILL gives the child no chance to clean up, so its session folder stays as after a crash;
  // waitpid reaps it.
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(Exists(RecoveryBase() + "/ready")) << "the child never wrote its recovery file";
  // Confirms that the child ended by a signal, not by exiting.
  EXPECT_TRUE(WIFSIGNALED(status));

  // Yes restores the killed designer's document, which must still contain the renamed button.
  ModalSeam::QueueResult(mrYes);
  Main->StartRecovery(RecoveryBase());
  ASSERT_EQ(Questions("Korvex Form Designer Pro did not close properly").size(), 1u);
  ASSERT_EQ(Pages(), 1);
  EXPECT_NE(Root(0)->FindComponent("BeforeTheKill"), nullptr);
  EXPECT_TRUE(Frame(0)->FormDesigner->IsModified());
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
}

}  // namespace

namespace {

// ---- Copy and paste between two designer processes
// -----------------------------------------------------------------
// Both halves run as children on a real X display (the offscreen
// platform's clipboard lives inside one process).

String SelfExe() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  // Returns an empty string when readlink fails.
  return n > 0 ? String(path, static_cast<std::size_t>(n)) : String();
}

// Forks a child that re-runs this binary as ClipboardChildProcess on the xcb platform with the
// given role and folder; fork failure returns -1.
pid_t StartChild(const String& role, const String& dir) {
  pid_t child = ::fork();
  if (child == 0) {
    ::setenv("KORVEX_CLIPBOARD_ROLE", role.c_str(), 1);
    ::setenv("KORVEX_CLIPBOARD_DIR", dir.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    String exe = SelfExe();
    ::execl(exe.c_str(), exe.c_str(), "--gtest_filter=DocumentsTest.ClipboardChildProcess",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Polls every 50 ms; false once the deadline passes without the file appearing.
bool WaitFor(const String& path, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!Exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST_F(DocumentsTest, ClipboardChildProcess) {
  const char* role = std::getenv("KORVEX_CLIPBOARD_ROLE");
  const char* dir = std::getenv("KORVEX_CLIPBOARD_DIR");
  if (!role || !dir) GTEST_SKIP() << "runs only as a child of CopyAndPasteBetweenTwoProcesses";
  New();
  if (String(role) == "copy") {
    TComponent* button = Change(0);
    button->SetName("Shared1");
    Frame(0)->FormDesigner->SelectSingle(button);
    Main->dsnCopy1->Execute();
    Application->ProcessMessages();
    std::ofstream(String(dir) + "/copied").put('1');
    // Serves the clipboard until the parent ends this process.
    for (;;) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // A new form holds only what was pasted, so the report reads the Paste state followed by
  // name:class of each component.
  Main->dsnPaste1->Update();
  String report = Main->dsnPaste1->GetEnabled() ? "enabled" : "disabled";
  Main->dsnPaste1->Execute();
  for (TComponent* c : Root(0)->ComponentList()) report += " " + c->Name() + ":" + c->ClassName();
  std::ofstream(String(dir) + "/pasted") << report;
  ModalSeam::QueueResult(mrNo);
  Main->FileCloseAll->Execute();
}

TEST_F(DocumentsTest, CopyAndPasteBetweenTwoProcesses) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display)
    GTEST_SKIP()
        << "needs an X display (DISPLAY is not set): the offscreen clipboard is per process";
  pid_t copier = StartChild("copy", Temp.Path());
  bool copied = WaitFor(Temp.Path() + "/copied", 60);
  // The paster is started only once the copier has written its copied marker.
  pid_t paster = copied ? StartChild("paste", Temp.Path()) : -1;
  bool pasted = copied && WaitFor(Temp.Path() + "/pasted", 60);
  ::kill(copier, SIGKILL);
  ::waitpid(copier, nullptr, 0);
  if (paster > 0) ::waitpid(paster, nullptr, 0);
  // The checks come after both children are reaped, so a failure leaves no process behind.
  ASSERT_TRUE(copied);
  ASSERT_TRUE(pasted);
  EXPECT_EQ(ReadFileBytes(Temp.Path() + "/pasted"), "enabled Shared1:TButton");
}

}  // namespace
