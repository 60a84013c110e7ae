#pragma once
// A site of the registry carried to another registry through a folder: the export writes a
// manifest (site.json: the site, its tanks with their inputs and gauges, every revision with
// its exact rows and checksum, the events) and one text table file per revision; the import
// takes such a folder into a registry, adding only the revisions whose rows the tank does
// not hold yet, so that importing a folder twice adds nothing.
//
// The files of a folder are named from a tank's number and a safe form of its name (letters,
// digits and '-' only), so that they sort and no tank name can lead out of the folder. The
// manifest holds the rows as the registry packs them, so a table comes back to the last bit;
// the text files are for people and other programs, and the import checks them unchanged.

#include "application/Application.h"
#include "core/Refusal.h"
#include "registry/Registry.h"

#include <filesystem>
#include <string>
#include <string_view>

// The manifest's name inside an export folder.
inline constexpr const char* kSiteManifestName = "site.json";

struct SiteExportChoice {
    bool workbooks = false;    // each tank's revision in force also as a workbook (.xlsx)
    bool certificates = false; // and its certificate (.doc)
    char decimalSeparator = '.';
};

struct SiteExportSummary {
    int tanks = 0;
    int revisions = 0;
    int workbooks = 0;
    int certificates = 0;
};

// Writes the site `siteName` into `folder`. A folder that exists and is not empty is refused
// unless it holds an earlier export of the same site; that is then replaced as a whole (the
// new export is written beside it and renamed, so a failure leaves the old one whole).
// Workbooks and certificates go through the office, as the window saves them; the table on
// show of `app` is replaced on the way.
Result<SiteExportSummary> ExportSite(Application& app, registry::Registry& registry,
                                     std::string_view siteName, const std::filesystem::path& folder,
                                     const SiteExportChoice& choice);

struct SiteImportSummary {
    bool siteAdded = false;
    int tanksAdded = 0;
    int gaugesAdded = 0;
    int revisionsAdded = 0;
    int revisionsKnown = 0; // the tank held the same rows already
};

// Reads the export in `folder` into the site `siteName` of the registry (made when missing,
// with the exported address and customer); tanks and gauges are made when missing. Each
// revision becomes the next revision of its tank, noted with the export it came from, and
// withdrawn again when it was withdrawn; one whose rows the tank already held before the
// import is left out. Events stay in the manifest: none is recorded anew. The whole folder
// is checked before anything is written, and written in one transaction: a manifest that does
// not parse, a file missing or changed, rows that do not match their checksum, or a gauge
// address another tank of the site holds refuse the import naming the file, and the registry
// stays as it was.
Result<SiteImportSummary> ImportSite(registry::Registry& registry, std::string_view siteName,
                                     const std::filesystem::path& folder);

// What a tank's file names take from its name: its letters and digits (of the
// basic plane) and '-', every other run of characters one '_' between them, at most 40
// characters; "tank" when nothing is left.
std::string SafeFileStem(std::string_view name);
