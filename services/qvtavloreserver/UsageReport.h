// The two console reports about a running Tavlore server: who uses each
// storage ("usage"), and the information dump ("-v").
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "qvtk/IQVResourcesOwnersInfoCollection.h"
#include "qvtv/Tavlore.h"

namespace qvtavloreserver {

struct UsageOptions {
    bool stream = false;
};

// The storage name of a record as UTF-8: the code units up to the first NUL,
// at most the whole field. Code units that are not valid UTF-16 (lone
// surrogates) come out as U+FFFD.
std::string StorageNameText(const qvtv::CTavloreStorageInfo& storage);

// One line per readable record of collection: prefix, name, ":", process id,
// two blanks, information. Records that cannot be read are passed over; a
// null collection prints nothing.
void print_owners(std::ostream& out, std::string_view prefix, qvtk::IQVResourcesOwnersInfoCollection* collection);
// The three collections of a storage: all users, readers, writers.
void print_owners(std::ostream& out, qvtk::IQVResourcesOwnersInfoCollection* clients,
                  qvtk::IQVResourcesOwnersInfoCollection* readers, qvtk::IQVResourcesOwnersInfoCollection* writers);

// The usage report over a server client object that is not yet connected;
// a null server is one that could not be created. Every failure prints its
// message and a line end and ends the report. True when the report ran to
// its end (storages whose clients cannot be fetched are no failure).
bool ReportUsage(std::ostream& out, qvtv::ITavloreServer* server, const UsageOptions& options);

// The usage report against the server running on this machine, on standard
// output. True as ReportUsage.
bool RunUsageDaemon(const UsageOptions& options);

// Adds the "usage" subcommand with "--stream" to app, excluding app's "-D"
// (which must be there already). The report runs when parsing ends; its
// outcome goes to *succeeded, which must outlive app's parsing.
void SetupUsageDaemon(CLI::App& app, bool* succeeded);

// The information dump over a server client object that is not yet
// connected and an information object; any failure ends it silently.
void PrintStoragesInfo(std::ostream& out, qvtv::ITavloreServer* server, qvtv::ITavloreInfo* info);

// The information dump of the server running on this machine, on standard
// output.
void print_storages_info();

}  // namespace qvtavloreserver
