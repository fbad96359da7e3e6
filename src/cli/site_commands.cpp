// kxtool summary and kxtool site-speed: the site as a whole, from its analysis files.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "analysis/pile_analysis_batch.h"
#include "cli/batch.h"
#include "workspace/project_files.h"
#include "workspace/site_summary.h"

namespace kx::cli {

namespace {

// Two site-wide subcommands, summary and site-speed, share one input: either FILE arguments or
// --dir, never both. SitePaths turns that input into a path list, SummarizeSite reads and analyses
// each file into exactly one row per path, in path order, and the output stage pairs rows with
// paths by index. Summary writes any requested CSV or XLSX table and prints JSON by default.
// Site-speed prints the site's mean wave speed with each pile's part in it. Both callbacks capture
// ctx by reference, so it must outlive the app's parsing.
struct SiteArgs {
    std::vector<std::string> files;
    std::string dir;
};

void AddSiteInputs(CLI::App* cmd, SiteArgs& args) {
    auto* files = cmd->add_option("FILE", args.files, "analysis (.kxc) files of the site");
    auto* dir = cmd->add_option("--dir", args.dir,
                                "a project directory: its analysis files in project-list order");
    // CLI11 rejects a command line giving both, so in the --dir case the path list starts empty.
    files->excludes(dir);
}

// The site's files in project-list order; false (reported) when there are none to read.
bool SitePaths(Context& ctx, const SiteArgs& args, std::vector<std::string>& paths) {
    // This is thrown from inside a callback, so CLI11 reports it as a usage error rather than
    // through ctx.Fail.
    if (args.files.empty() && args.dir.empty()) {
        throw CLI::ValidationError("give the site's files or --dir DIR");
    }
    paths = args.files;
    if (!args.dir.empty()) {
        std::error_code ec;
        // The error_code overload keeps is_directory from throwing. A missing directory and a
        // failed listing get the same message.
        if (!std::filesystem::is_directory(args.dir, ec) ||
            !ListFilesWithSuffix(args.dir, "kxc", paths)) {
            ctx.Fail(args.dir, "not a readable directory");
            return false;
        }
        SortByNumericName(paths);
        // This is checked after listing, so an empty but readable directory gets its own message.
        if (paths.empty()) {
            ctx.Fail(args.dir, "no analysis files in the directory");
            return false;
        }
    }
    return true;
}

// Every file read (with `loaded`, as the project loader leaves it) and analysed, a batch of
// piles at a time on every core; an unreadable one is reported and keeps its row.
std::vector<SiteSummaryRow> SummarizeSite(Context& ctx, const std::vector<std::string>& paths,
                                          bool loaded) {
    // Only one batch of records is held at a time, however many files the site has.
    constexpr size_t kBatch = 64;
    std::vector<SiteSummaryRow> rows;
    for (size_t first = 0; first < paths.size(); first += kBatch) {
        const size_t count = std::min(paths.size() - first, kBatch);
        std::vector<PileRecord> records(count);
        std::vector<std::string> errors(count);
        std::vector<bool> read(count);
        std::vector<const PileRecord*> readable;
        for (size_t k = 0; k < count; ++k) {
            read[k] = ReadRecordFor(ctx, paths[first + k], loaded, records[k], errors[k]);
            if (read[k]) {
                // These pointers into records stay valid because records is sized once per batch
                // and never grows.
                readable.push_back(&records[k]);
            } else {
                ctx.Fail(paths[first + k], errors[k]);
            }
        }
        const std::vector<PileAnalysis> analyses = AnalyzePiles(readable);
        // The iterator moves only past read rows, so analyses are matched to readable records by
        // order. For example, with a, b, c and b unreadable, a gets the first analysis and c the
        // second.
        auto analysis = analyses.begin();
        for (size_t k = 0; k < count; ++k) {
            const std::string name = std::filesystem::path(paths[first + k]).filename().string();
            // An unreadable file still gets a row, which keeps rows[i] on paths[i]; RowJson and
            // SiteSpeedJson index both lists by that.
            rows.push_back(read[k] ? SummarizePile(name, records[k], *analysis++)
                                   : UnreadablePile(name, errors[k]));
        }
    }
    return rows;
}

// An absent value becomes JSON null rather than a missing key, so every row has the same keys.
nlohmann::ordered_json OrNull(const std::optional<double>& v) {
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json OrNull(const std::string& s) {
    return s.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(s);
}

nlohmann::ordered_json RowJson(const std::string& path, const SiteSummaryRow& r) {
    nlohmann::ordered_json j;
    j["path"] = path;
    // A failed row carries only its path and the read error.
    if (!r.readable) {
        j["error"] = r.problem;
        return j;
    }
    j["pileNumber"] = r.pile;
    j["pileLength"] = r.lengthM;
    j["waveSpeed"] = r.speedMps;
    j["defectDepth"] = r.defectDepthM;
    j["integrityClass"] = r.recordedClass;
    j["proposedClass"] = OrNull(ClassName(r.proposed.grade));
    j["proposedReason"] = r.proposed.reason;
    j["toeConfidence"] = r.toeConfidence;
    return j;
}

nlohmann::ordered_json SiteSpeedJson(const std::vector<std::string>& paths,
                                     const std::vector<SiteSummaryRow>& rows) {
    const SiteSpeedReport report = SiteSpeedOf(rows);
    nlohmann::ordered_json j;
    j["meanSpeed"] = OrNull(report.site.meanMps);
    // Exactly one of meanSpeed and reason is non-null.
    j["reason"] = report.site.meanMps ? nlohmann::ordered_json(nullptr)
                                      : nlohmann::ordered_json(report.site.refusal);
    nlohmann::ordered_json piles = nlohmann::ordered_json::array();
    for (size_t i = 0; i < report.piles.size(); ++i) {
        const SiteSpeedEntry& e = report.piles[i];
        // Each entry is paired with the path at the same index.
        piles.push_back({{"path", paths[i]},
                         {"speed", OrNull(e.speedMps)},
                         {"source", OrNull(e.source)},
                         {"used", e.used},
                         {"why", e.why}});
    }
    j["piles"] = piles;
    return j;
}

}  // namespace

void AddSiteSpeedCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand(
        "site-speed",
        "the site's wave speed: the mean over intact piles with a clear toe, each within 5 %");
    struct Args : SiteArgs {
        bool loaded = false;
    };
    // CLI11 binds the options to these members by reference. The shared_ptr, captured by the
    // callback, keeps them alive after this function returns.
    auto args = std::make_shared<Args>();
    AddSiteInputs(cmd, *args);
    cmd->add_flag("--loaded", args->loaded, "apply the project loader's post-read steps first");
    cmd->callback([&ctx, args]() {
        std::vector<std::string> paths;
        if (!SitePaths(ctx, *args, paths)) {
            return;
        }
        // Here the loader's steps run only with --loaded, unlike summary, which always applies
        // them.
        ctx.out << SiteSpeedJson(paths, SummarizeSite(ctx, paths, args->loaded)).dump(2) << "\n";
    });
}

void AddSummaryCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("summary",
                                   "the site's summary table (proposed classes included) as JSON, "
                                   "CSV or XLSX; each file as the "
                                   "project loader leaves it");
    struct Args : SiteArgs {
        std::string csv;
        std::string xlsx;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    AddSiteInputs(cmd, *args);
    cmd->add_option("--csv", args->csv, "write the table as CSV (UTF-8 with BOM)");
    cmd->add_option("--xlsx", args->xlsx, "write the table as an Excel workbook");
    cmd->add_flag("--json", args->json, "print the table as JSON (the default without a file)");
    cmd->callback([&ctx, args]() {
        std::vector<std::string> paths;
        if (!SitePaths(ctx, *args, paths)) {
            return;
        }
        // As the window's 工程汇总: each file as the project loader leaves it.
        const std::vector<SiteSummaryRow> rows = SummarizeSite(ctx, paths, true);
        const Table table = SummaryTable(rows);
        // CSV and XLSX are independent: a failed write is reported and the other outputs still go
        // ahead.
        if (!args->csv.empty()) {
            if (Status st = WriteCsv(table, args->csv); !st) {
                ctx.Fail(args->csv, st.reason);
            }
        }
        if (!args->xlsx.empty()) {
            if (Status st = WriteXlsx(table, "工程汇总", args->xlsx); !st) {
                ctx.Fail(args->xlsx, st.reason);
            }
        }
        // JSON is printed when asked for, or when no file was named, so the command always
        // produces some output.
        if (args->json || (args->csv.empty() && args->xlsx.empty())) {
            nlohmann::ordered_json piles = nlohmann::ordered_json::array();
            for (size_t i = 0; i < rows.size(); ++i) {
                piles.push_back(RowJson(paths[i], rows[i]));
            }
            ctx.out << piles.dump(2) << "\n";
        }
    });
}

}  // namespace kx::cli
