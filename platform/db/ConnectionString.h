// Connection strings, providers, data link files and the login seam.
//
// A connection string is a list of "Key=Value" parts separated by ';'
// (values may be quoted with "..." , '...' or {...}). Two keys are ours:
//   Provider=<name>   an installed ODBC driver (as the driver manager lists
//                     it, or a driver library path); it becomes
//                     DRIVER={<name>}. Without Provider, DRIVER or DSN the
//                     embedded SQLite driver is used.
//   FILE NAME=<file>  a data link file whose connection string is used;
//                     the other parts of the string are added to it. A
//                     file name without a folder is in the data link folder.
// "User ID" and "Password" become the ODBC UID and PWD; every other part
// goes to the driver as it is.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/Types.h"

class TStrings;

struct TConnectionPart {
  String Key;
  String Value;
};

std::vector<TConnectionPart> ParseConnectionString(const String& text);
String BuildConnectionString(const std::vector<TConnectionPart>& parts);
// The value of a key (without regard to case), "" when absent.
String ConnectionValue(const std::vector<TConnectionPart>& parts, const String& key);
// Sets (or with an empty value removes) a key, keeping the order of the others.
void SetConnectionValue(std::vector<TConnectionPart>& parts, const String& key, const String& value);

// The ODBC connection string for a connection string of ours, with the
// user and password of a login (empty: as the string has them).
String ResolveConnectionString(const String& connectionString, const String& userName = String(),
                               const String& password = String());

// ---- Providers ------------------------------------------------------------------

// The installed ODBC drivers by name; "Provider=" names one of them.
std::vector<String> ProviderNames();
void GetProviderNames(TStrings* list);
// The driver that "Provider=" names: an installed driver's name as the
// driver manager spells it, a path to a driver library, or "" when none fits.
String FindProviderDriver(const String& provider);
// The SQLite driver used when a connection string names no driver: an
// installed SQLite 3 driver, else the driver library found on the system.
String DefaultProviderDriver();

// ---- Data link files -------------------------------------------------------------

// The per-user folder of data link files (${XDG_DATA_HOME or
// ~/.local/share}/korvex/Data Links), created on first use. Tests and
// installations may point it elsewhere.
String DataLinkDir();
void SetDataLinkDir(const String& directory);
// The ".udl" files of a folder (the data link folder by default), sorted.
void GetDataLinkFiles(TStrings* list, const String& directory = String());
// A data link file holds one connection string after the "[oledb]"
// header. Files in UTF-16 with a byte order mark (as other systems write
// them) and in UTF-8 are both read.
String ReadDataLinkFile(const String& fileName);
void WriteDataLinkFile(const String& fileName, const String& connectionString);
// A relative link file name resolved against the data link folder.
String DataLinkFilePath(const String& fileName);

// ---- Seams for the dialogs of the UI -----------------------------------------------

// Asks for a user name and password for a database; false when cancelled.
using TLoginDialogProc = std::function<bool(const String& databaseName, String& userName, String& password)>;
// Builds a connection string starting from one (the data source prompt).
using TPromptDataSourceProc = std::function<String(const String& initial)>;
// Chooses a data link file starting from one.
using TPromptDataLinkFileProc = std::function<String(const String& initial)>;

void SetLoginDialogProc(TLoginDialogProc proc);
const TLoginDialogProc& LoginDialogProc();
void SetPromptDataSourceProc(TPromptDataSourceProc proc);
void SetPromptDataLinkFileProc(TPromptDataLinkFileProc proc);
// Without a prompt set, both answer the initial text.
String PromptDataSource(const String& initial);
String PromptDataLinkFile(const String& initial);
