// Crash recovery. While the program runs, the newest state of every
// modified document is kept in a session folder of the recovery folder;
// saving a document or closing it removes its file, a clean exit removes
// the session folder. A session folder left behind by a program that ended
// without cleaning up (a crash, a kill) is offered back at the next start.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/rtl/Component.h"

class TStrings;
class TTimer;
class TzFormDesigner;

// What a recovery file holds: the document's file name ("" for a new
// one), its event bindings and the form in the binary resource form.
struct TRecoveredDocument {
  String FileName;
  std::vector<String> Events;
  std::vector<Byte> Form;
};

// Recovery file: "Korvex recovery 1", "File=<name>", "Events=<n>" and n
// binding lines, an empty line, then the form bytes.
std::vector<Byte> EncodeRecoveryFile(const String& fileName, const TStrings* events,
                                     const void* form, std::size_t size);
// Raises EReadError when the file is not a recovery file.
TRecoveredDocument ReadRecoveryFile(const String& path);

// The recovery folder and this program's session folder in it
// (session-<pid>, locked while the program runs).
class TRecoveryFolder {
 public:
  // $KORVEX_RECOVERY_DIR when set; else $XDG_STATE_HOME (default
  // ~/.local/state) + "/korvex-designer/recovery".
  static String DefaultBase();
  explicit TRecoveryFolder(const String& base);
  ~TRecoveryFolder();
  TRecoveryFolder(const TRecoveryFolder&) = delete;
  TRecoveryFolder& operator=(const TRecoveryFolder&) = delete;

  const String& Base() const { return FBase; }
  // Creates and locks this program's session folder.
  void OpenSession();
  const String& SessionPath() const { return FSession; }
  // The recovery files of sessions whose program is gone, oldest session first.
  std::vector<String> LeftOverFiles() const;
  // Deletes a left-over file and its session folder once nothing else is in it.
  static void Discard(const String& file);
  // Moves a file that cannot be read to <base>/unreadable; returns the new path.
  String SetAside(const String& file) const;
  // Removes this program's session folder (a clean exit).
  void RemoveSession();

 private:
  String FBase;
  String FSession;
  int FLockFd = -1;
};

// Writes recovery files on a thread of its own, so that the thread that
// handles the mouse never waits for a disk. Each document's file is written
// at most once a second; newer data replaces data still waiting.
class TRecoveryWriter {
 public:
  using TSaveProc = std::function<void(const String& fileName, const std::vector<Byte>& data)>;
  // The default save writes through a temporary file renamed over the target.
  explicit TRecoveryWriter(const String& folder, TSaveProc save = {});
  ~TRecoveryWriter();
  TRecoveryWriter(const TRecoveryWriter&) = delete;
  TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

  String FileOf(Integer document) const;
  void Submit(Integer document, std::vector<Byte> data);
  // Drops waiting data and deletes the document's file.
  void Remove(Integer document);
  // Waits until everything submitted so far is written.
  void Flush();
  Integer WriteCount() const;
  // The thread the files are written on.
  std::thread::id WriterThread() const { return FThread.get_id(); }
  static constexpr std::chrono::milliseconds MinInterval{1000};

 private:
  void Run();
  String FFolder;
  TSaveProc FSave;
  mutable std::mutex FMutex;
  std::condition_variable FChanged;
  std::map<Integer, std::vector<Byte>> FPending;
  std::map<Integer, std::chrono::steady_clock::time_point> FLastWrite;
  Integer FBusy = -1;
  bool FRemovedWhileBusy = false;
  bool FStop = false;
  Integer FWrites = 0;
  std::thread FThread;
};

// One open document as the monitor sees it.
struct TRecoveryDocument {
  TzFormDesigner* Designer;
  String FileName;
};

// Watches the open documents on the user-interface thread (a 250 ms
// timer): a modified document whose design changed hands the designer's
// current snapshot to the writer; a saved or closed one loses its file.
class TRecoveryMonitor : public TComponent {
 public:
  using TListDocuments = std::function<std::vector<TRecoveryDocument>()>;
  TRecoveryMonitor(TComponent* owner, const String& folder, TListDocuments list);
  ~TRecoveryMonitor() override;
  // One look at the documents (the timer's tick).
  void Check();
  TRecoveryWriter& Writer() { return *FWriter; }

 private:
  struct TSeen {
    Integer Document;
    Int64 Changes;
    String FileName;
  };
  TListDocuments FList;
  std::unique_ptr<TRecoveryWriter> FWriter;
  TTimer* FTimer = nullptr;
  std::map<TzFormDesigner*, TSeen> FSeen;
  Integer FNextDocument = 1;
};
