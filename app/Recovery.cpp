/*
 * Keeps recovery files for modified documents and reads them back. Each file is a short text
 * header followed by the raw form bytes. TRecoveryFolder gives each process a session-<pid> folder
 * and holds an exclusive flock on its lock file for as long as the process keeps the descriptor
 * open, so a session whose lock can be taken belongs to a program that has ended. TRecoveryWriter
 * writes on its own thread: it takes the newest data per document under a mutex, writes it with
 * the mutex released, and writes each document at most once per MinInterval. TRecoveryMonitor runs
 * on a 250 ms timer, compares each designer's change count and file name with what it last
 * submitted, and either hands the writer new data or has it delete the file.
 */
#include "app/Recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "designer/FormDesigner.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Timers.h"

namespace {

// ReadRecoveryFile compares the whole first line with this text.
const char kRecoveryMagic[] = "Korvex recovery 1";
const char kRecoveryExtension[] = ".kxrec";

// Creates each prefix that ends before a '/' and then the full path; errors such as "already
// exists" are ignored. For "/a/b/c" this tries "/", "/a", "/a/b" and then "/a/b/c".
void MakeFolders(const String& path) {
  for (std::size_t at = 1; at != String::npos; at = path.find('/', at + 1)) {
    String part = path.substr(0, at);
    if (!part.empty()) ::mkdir(part.c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
}

// A folder that cannot be opened gives an empty list; names come back sorted so callers see them
// in a stable order.
std::vector<String> FolderEntries(const String& path) {
  std::vector<String> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      String name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool EndsWith(const String& s, const String& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A bare name with no slash lives in ".".
String FolderOf(const String& file) {
  std::size_t slash = file.find_last_of('/');
  return slash == String::npos ? String(".") : file.substr(0, slash);
}

}  // namespace

// ---- File format
// ------------------------------------------------------------------------------------

std::vector<Byte> EncodeRecoveryFile(const String& fileName, const TStrings* events,
                                     const void* form, std::size_t size) {
  String header = String(kRecoveryMagic) + "\nFile=" + fileName + "\n";
  // A null event list is written as "Events=0" with no binding lines.
  Integer count = events ? events->Count() : 0;
  header += "Events=" + std::to_string(count) + "\n";
  for (Integer i = 0; i < count; ++i) header += events->Strings(i) + "\n";
  header += "\n";
  std::vector<Byte> data(header.begin(), header.end());
  // The form bytes follow the blank line untouched, so the reader takes everything after that line
  // as the form.
  const auto* bytes = static_cast<const Byte*>(form);
  data.insert(data.end(), bytes, bytes + size);
  return data;
}

TRecoveredDocument ReadRecoveryFile(const String& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EReadError("Cannot open file \"" + path + "\"");
  // Builds the exception; each caller throws the returned object.
  auto bad = [&path](const String& what) {
    return EReadError("\"" + path + "\" is no recovery file: " + what);
  };
  String line;
  if (!std::getline(in, line) || line != kRecoveryMagic) throw bad("the first line is wrong");
  TRecoveredDocument doc;
  if (!std::getline(in, line) || line.rfind("File=", 0) != 0) throw bad("the file name is missing");
  // The 5 skips "File=".
  doc.FileName = line.substr(5);
  if (!std::getline(in, line) || line.rfind("Events=", 0) != 0)
    throw bad("the event count is missing");
  // A count that is not a number parses as 0; the range check below rejects negative or huge
  // counts before the loop.
  long count = std::strtol(line.c_str() + 7, nullptr, 10);
  if (count < 0 || count > 1000000) throw bad("the event count is wrong");
  for (long i = 0; i < count; ++i) {
    if (!std::getline(in, line)) throw bad("event bindings are missing");
    doc.Events.push_back(line);
  }
  // The header must end with exactly one empty line, which marks where the form bytes begin.
  if (!std::getline(in, line) || !line.empty()) throw bad("the header does not end");
  std::stringstream rest;
  rest << in.rdbuf();
  String form = rest.str();
  if (form.empty()) throw bad("the form is missing");
  doc.Form.assign(form.begin(), form.end());
  return doc;
}

// ---- Folder
// ------------------------------------------------------------------------------------

String TRecoveryFolder::DefaultBase() {
  // The environment override wins; XDG_STATE_HOME counts only when it is an absolute path, then
  // HOME, then /tmp.
  if (const char* own = std::getenv("KORVEX_RECOVERY_DIR"); own && *own) return own;
  String state;
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg && xdg[0] == '/')
    state = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    state = String(home) + "/.local/state";
  else
    state = "/tmp";
  return state + "/korvex-designer/recovery";
}

TRecoveryFolder::TRecoveryFolder(const String& base) : FBase(base) {}

TRecoveryFolder::~TRecoveryFolder() {
  if (FLockFd >= 0) ::close(FLockFd);
}

void TRecoveryFolder::OpenSession() {
  FSession = FBase + "/session-" + std::to_string(::getpid());
  MakeFolders(FSession);
  // The descriptor stays open in FLockFd, so the lock lasts until RemoveSession or the destructor
  // closes it, or the process ends. If another process already holds the lock, this throws.
  FLockFd = ::open((FSession + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (FLockFd < 0 || ::flock(FLockFd, LOCK_EX | LOCK_NB) != 0)
    throw EFCreateError("Cannot lock the recovery folder \"" + FSession + "\"");
  // Files of an earlier program that had the same process id are this
  // session's no longer: they were offered before this point.
}

std::vector<String> TRecoveryFolder::LeftOverFiles() const {
  std::vector<String> files;
  for (const String& name : FolderEntries(FBase)) {
    if (name.rfind("session-", 0) != 0) continue;
    String folder = FBase + "/" + name;
    if (folder == FSession) continue;
    // A session whose lock can be taken has no program any more.
    int fd = ::open((folder + "/lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
      if (held) continue;
    }
    for (const String& entry : FolderEntries(folder))
      if (EndsWith(entry, kRecoveryExtension)) files.push_back(folder + "/" + entry);
  }
  return files;
}

// rmdir runs only when at most the lock file remains, so a session keeps its folder while it still
// holds other recovery files.
void TRecoveryFolder::Discard(const String& file) {
  std::remove(file.c_str());
  String folder = FolderOf(file);
  std::vector<String> rest = FolderEntries(folder);
  if (rest.empty() || (rest.size() == 1 && rest[0] == "lock")) {
    std::remove((folder + "/lock").c_str());
    ::rmdir(folder.c_str());
  }
}

String TRecoveryFolder::SetAside(const String& file) const {
  String aside = FBase + "/unreadable";
  MakeFolders(aside);
  String folder = FolderOf(file);
  // The session folder's name prefixes the file name, so ".../session-42/document-3.kxrec" becomes
  // "<base>/unreadable/session-42-document-3.kxrec".
  String target = aside + "/" + folder.substr(folder.find_last_of('/') + 1) + "-" +
                  file.substr(file.find_last_of('/') + 1);
  std::rename(file.c_str(), target.c_str());
  // The file has already been moved, so this call only cleans up the session folder.
  Discard(file);
  return target;
}

void TRecoveryFolder::RemoveSession() {
  // Nothing to do when no session was opened, or when it has already been removed.
  if (FSession.empty()) return;
  for (const String& entry : FolderEntries(FSession))
    if (entry != "lock") std::remove((FSession + "/" + entry).c_str());
  std::remove((FSession + "/lock").c_str());
  ::rmdir(FSession.c_str());
  if (FLockFd >= 0) ::close(FLockFd);
  FLockFd = -1;
  FSession.clear();
}

// ---- Writer
// ------------------------------------------------------------------------------------

TRecoveryWriter::TRecoveryWriter(const String& folder, TSaveProc save)
    : FFolder(folder), FSave(std::move(save)) {
  if (!FSave)
    FSave = [](const String& fileName, const std::vector<Byte>& data) {
      WriteFileThroughTemporary(fileName, [&data](TStream& file) {
        if (!data.empty()) file.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
      });
    };
  // FThread is the last member declared, so every field Run uses exists before the thread starts.
  FThread = std::thread([this] { Run(); });
}

// Setting FStop ends Run at its next check, so data still waiting then is not written; Flush also
// returns once FStop is set.
TRecoveryWriter::~TRecoveryWriter() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  FThread.join();
}

String TRecoveryWriter::FileOf(Integer document) const {
  return FFolder + "/document-" + std::to_string(document) + kRecoveryExtension;
}

void TRecoveryWriter::Submit(Integer document, std::vector<Byte> data) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    // Newer data replaces data still waiting for the same document.
    FPending[document] = std::move(data);
  }
  FChanged.notify_all();
}

void TRecoveryWriter::Remove(Integer document) {
  std::lock_guard<std::mutex> lock(FMutex);
  FPending.erase(document);
  // The file being written now would reappear after the remove below, so Run deletes it again once
  // the save returns.
  if (FBusy == document) FRemovedWhileBusy = true;
  std::remove(FileOf(document).c_str());
}

void TRecoveryWriter::Flush() {
  std::unique_lock<std::mutex> lock(FMutex);
  // Run notifies after every write. A document that is waiting out MinInterval keeps this call
  // waiting for up to that long.
  FChanged.wait(lock, [this] { return (FPending.empty() && FBusy < 0) || FStop; });
}

Integer TRecoveryWriter::WriteCount() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FWrites;
}

void TRecoveryWriter::Run() {
  std::unique_lock<std::mutex> lock(FMutex);
  while (!FStop) {
    auto now = std::chrono::steady_clock::now();
    auto nextDue = std::chrono::steady_clock::time_point::max();
    auto ready = FPending.end();
    for (auto it = FPending.begin(); it != FPending.end(); ++it) {
      auto last = FLastWrite.find(it->first);
      // A document never written is due at once. One last written at t=0 and submitted again at
      // t=0.3 s is due at t=1.0 s, so the loop sleeps until then unless woken earlier.
      auto due = last == FLastWrite.end() ? now : last->second + MinInterval;
      if (due <= now) {
        ready = it;
        break;
      }
      nextDue = std::min(nextDue, due);
    }
    if (ready == FPending.end()) {
      if (nextDue == std::chrono::steady_clock::time_point::max())
        FChanged.wait(lock);
      else
        FChanged.wait_until(lock, nextDue);
      // Waking early or for no reason is harmless, because the scan starts again from the top.
      continue;
    }
    Integer document = ready->first;
    // The data is taken out of the map, so a Submit made during the write queues fresh data
    // instead of touching the buffer being saved.
    std::vector<Byte> data = std::move(ready->second);
    FPending.erase(ready);
    FBusy = document;
    FRemovedWhileBusy = false;
    String file = FileOf(document);
    // The mutex is released for the disk write, so Submit and Remove on the user-interface thread
    // do not wait for it.
    lock.unlock();
    try {
      FSave(file, data);
    } catch (...) {
      // A recovery file that cannot be written is tried again with the next change.
    }
    lock.lock();
    // The time is recorded even when the save threw, so a retry also waits MinInterval.
    FLastWrite[document] = std::chrono::steady_clock::now();
    if (FRemovedWhileBusy) std::remove(file.c_str());
    FBusy = -1;
    ++FWrites;
    FChanged.notify_all();
  }
}

// ---- Monitor
// ------------------------------------------------------------------------------------

TRecoveryMonitor::TRecoveryMonitor(TComponent* owner, const String& folder, TListDocuments list)
    : TComponent(owner),
      FList(std::move(list)),
      FWriter(std::make_unique<TRecoveryWriter>(folder)) {
  // The timer is owned by this component and is freed along with it.
  FTimer = new TTimer(this);
  FTimer->SetInterval(250);
  FTimer->OnTimerProc = [this] { Check(); };
}

TRecoveryMonitor::~TRecoveryMonitor() {
  // The writer's thread is joined here, before the base class's destructor runs.
  FWriter.reset();
}

void TRecoveryMonitor::Check() {
  std::set<TzFormDesigner*> live;
  for (const TRecoveryDocument& doc : FList()) {
    TzFormDesigner* designer = doc.Designer;
    // A designer without a root is not added to live, so the loop at the end removes any file it
    // had.
    if (!designer || !designer->Root()) continue;
    live.insert(designer);
    auto seen = FSeen.find(designer);
    // An unmodified document, for example one just saved, loses its recovery file and its entry.
    if (!designer->IsModified()) {
      if (seen != FSeen.end()) {
        FWriter->Remove(seen->second.Document);
        FSeen.erase(seen);
      }
      continue;
    }
    if (seen == FSeen.end())
      seen = FSeen.emplace(designer, TSeen{FNextDocument++, -1, String()}).first;
    if (seen->second.Changes == designer->ChangeCount() && seen->second.FileName == doc.FileName)
      continue;
    seen->second.Changes = designer->ChangeCount();
    seen->second.FileName = doc.FileName;
    // The snapshot that matches the live design is already written; only
    // without snapshots (UndoLimit 0) the design is written here.
    TMemoryStream own;
    TMemoryStream* form = nullptr;
    if (designer->UndoCount() > designer->UndoPosition()) {
      form = designer->UndoSnapshot(designer->UndoPosition());
    } else {
      WriteFormToStream(own, designer->Root(), false, nullptr);
      form = &own;
    }
    // Event bindings are written only when the designer stores events; otherwise the header gets
    // "Events=0".
    FWriter->Submit(
        seen->second.Document,
        EncodeRecoveryFile(doc.FileName, designer->StoreEvents() ? designer->EventStore() : nullptr,
                           form->Memory(), static_cast<std::size_t>(form->Size())));
  }
  // Designers no longer listed, such as closed documents, have their files deleted and their
  // entries dropped.
  for (auto it = FSeen.begin(); it != FSeen.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    FWriter->Remove(it->second.Document);
    it = FSeen.erase(it);
  }
}
