// The host's start to the billing window's first picture, and its peak memory, on a plant's
// year at 1x, 2x and 4x against the demo file.
//
//   startup_bench [--scale=1,2,4] [--runs=5] [--dir=DIR] [--keep]
//
// Each database file is made in DIR (default: the system's temporary folder): the demo file by
// the host itself, the plant's by the plant-year generator; each is opened once untimed (a schema
// brought up to date, the page cache warm). Then the host (offscreen) runs on each file in
// turn, `runs` times: the time from its start to its first picture written, to its end, its
// peak resident memory and the instructions it ran (where the machine lets them be counted).
// The medians are set beside the demo file's and beside the half size's, with their goals.
#include <fcntl.h>
#include <linux/perf_event.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "platform/sqlite/Sqlite.h"

namespace fs = std::filesystem;

namespace {

struct Run {
    double firstPicture = -1, end = -1;   // seconds from the start
    double peakMB = 0;                     // resident, the database file's mapped pages included
    double peakAnonMB = 0;                 // the process's own memory (sampled)
    double cpu = -1;                       // user and system seconds
    double instructions = -1;
    int status = -1;
};

// RssAnon of `pid` in MB, 0 when gone.
double anonMB(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "RssAnon:", 8) == 0) kb = std::atof(line + 8);
    std::fclose(f);
    return kb / 1024.0;
}

bool hasPicture(const fs::path& out) {
    std::error_code e;
    for (fs::directory_iterator it(out, e), end; !e && it != end; it.increment(e))
        if (it->path().extension() == ".png") return true;
    return false;
}

// Instructions of `pid` and the threads and processes it starts, from its exec on.
int countInstructions(pid_t pid) {
    perf_event_attr a{};
    a.size = sizeof a;
    a.type = PERF_TYPE_HARDWARE;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    a.enable_on_exec = 1;
    a.inherit = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    return int(syscall(SYS_perf_event_open, &a, pid, -1, -1, 0));
}

// One run of the host on `db`, its pictures and log in `out` (emptied first).
Run runHost(const fs::path& db, const fs::path& out) {
    std::error_code e;
    fs::remove_all(out, e);
    fs::create_directories(out);
    int go[2];
    if (pipe(go) != 0) std::abort();
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 1) _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LANG", "pt_BR.UTF-8", 1);
        setenv("LC_ALL", "pt_BR.UTF-8", 1);
        setenv("TZ", "America/Sao_Paulo", 1);
        const std::string d = db.string(), o = out.string();
        execl(BRENVO_HOST_PROGRAM, BRENVO_HOST_PROGRAM, "--db", d.c_str(), "--out", o.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(go[0]);
    const int counter = countInstructions(pid);
    if (write(go[1], "g", 1) != 1) std::abort();
    close(go[1]);
    Run r;
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    for (;;) {
        int status = 0;
        rusage use{};
        pid_t done = wait4(pid, &status, WNOHANG, &use);
        if (r.firstPicture < 0 && hasPicture(out)) r.firstPicture = since();
        if (done != pid) r.peakAnonMB = std::max(r.peakAnonMB, anonMB(pid));
        if (done == pid) {
            r.cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
            r.end = since();
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            r.peakMB = double(use.ru_maxrss) / 1024.0;
            break;
        }
        if (since() > 300) kill(pid, SIGKILL);   // a host that never ends
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (counter >= 0) {
        long long n = 0;
        if (read(counter, &n, sizeof n) == sizeof n) r.instructions = double(n);
        close(counter);
    }
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct File {
    std::string name;
    fs::path path;
    double scale = 0;   // 0: the demo file
    std::vector<Run> runs;
    double first() const { return median(take(&Run::firstPicture)); }
    double end() const { return median(take(&Run::end)); }
    double peak() const { return median(take(&Run::peakMB)); }
    double peakAnon() const { return median(take(&Run::peakAnonMB)); }
    double cpu() const { return median(take(&Run::cpu)); }
    double instructions() const { return median(take(&Run::instructions)); }
    std::vector<double> take(double Run::*m) const {
        std::vector<double> v;
        for (const Run& r : runs)
            if (r.*m >= 0) v.push_back(r.*m);
        return v;
    }
};

void removeDb(const fs::path& p) {
    std::error_code e;
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(p.string() + s, e);
}

void ratio(const std::string& what, double a, double b, double goal) {
    if (a <= 0 || b <= 0) return;
    std::printf("%-62s %7.2fx (goal %gx)%s\n", what.c_str(), a / b, goal, a / b > goal ? "  over" : "");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<double> scales;
    int runs = 5;
    fs::path dir = fs::temp_directory_path();
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--scale=", 0) == 0) {
            for (size_t s = 8; s <= a.size();) {
                size_t e = a.find(',', s);
                if (e == std::string::npos) e = a.size();
                double v = std::atof(a.substr(s, e - s).c_str());
                if (v > 0) scales.push_back(v);
                s = e + 1;
            }
        } else if (a.rfind("--runs=", 0) == 0) {
            runs = std::max(1, std::atoi(a.c_str() + 7));
        } else if (a.rfind("--dir=", 0) == 0) {
            dir = a.substr(6);
        } else if (a == "--keep") {
            keep = true;
        } else {
            std::fprintf(stderr, "uso: startup_bench [--scale=1,2,4] [--runs=5] [--dir=DIR] [--keep]\n");
            return 2;
        }
    }
    if (scales.empty()) scales = {1, 2, 4};

    std::vector<File> files;
    files.push_back({"demo", dir / "brenvo_startup_demo.db", 0, {}});
    for (double s : scales) {
        char n[64];
        std::snprintf(n, sizeof n, "brenvo_startup_plant_x%g.db", s);
        files.push_back({"plant x" + std::to_string(s).substr(0, std::to_string(s).find_last_not_of("0.") + 1), dir / n, s, {}});
    }
    const fs::path out = dir / "brenvo_startup_out";
    for (File& f : files) {
        if (!keep || !fs::exists(f.path)) {
            removeDb(f.path);
            const auto t0 = std::chrono::steady_clock::now();
            if (f.scale > 0) {
                auto c = sqlite::openFile(f.path.string());
                standin::install(*c);
                bench::PlantYear y = bench::generatePlantYear(*c, f.scale);
                c->commit();
                std::printf("%s: %d load lists, %d orders, %d items, %d invoices", f.name.c_str(), y.loadLists, y.orders,
                            y.items, y.invoices);
            } else {
                std::printf("%s: made by the host", f.name.c_str());   // an absent file: the host makes the demo
            }
            std::printf(" in %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        Run w = runHost(f.path, out);   // schema brought up to date, page cache warm
        std::printf("%s: %.0f MB, first run ended with %d in %.2f s\n", f.name.c_str(),
                    double(fs::file_size(f.path)) / (1024.0 * 1024.0), w.status, w.end);
        std::fflush(stdout);
    }
    for (int r = 0; r < runs; ++r)
        for (File& f : files) f.runs.push_back(runHost(f.path, out));

    std::printf("\n%-10s %12s %10s %10s %12s %12s %14s\n", "file", "1st picture", "end", "cpu", "peak RSS",
                "peak anon", "instructions");
    for (const File& f : files) {
        bool ok = std::all_of(f.runs.begin(), f.runs.end(), [](const Run& r) { return r.status == 0; });
        char ins[32] = "n/a";
        if (f.instructions() > 0) std::snprintf(ins, sizeof ins, "%.2f G", f.instructions() / 1e9);
        std::printf("%-10s %9.0f ms %7.0f ms %7.0f ms %9.0f MB %9.0f MB %14s%s\n", f.name.c_str(), f.first() * 1000,
                    f.end() * 1000, f.cpu() * 1000, f.peak(), f.peakAnon(), ins, ok ? "" : "  (a run failed)");
    }
    std::printf("\n");
    const File& demo = files[0];
    for (size_t i = 1; i < files.size(); ++i) {
        const File& f = files[i];
        if (f.scale == 1) {
            ratio(f.name + " / demo: start to the first picture", f.first(), demo.first(), 1.3);
            ratio(f.name + " / demo: instructions of the whole run", f.instructions(), demo.instructions(), 1.3);
            ratio(f.name + " / demo: cpu time of the whole run", f.cpu(), demo.cpu(), 1.3);
        }
        ratio(f.name + " / demo: peak memory (resident, file pages included)", f.peak(), demo.peak(), 1.5);
        ratio(f.name + " / demo: peak memory (the process's own)", f.peakAnon(), demo.peakAnon(), 1.5);
        for (size_t j = 1; j < files.size(); ++j)
            if (files[j].scale * 2 == f.scale) {
                ratio(f.name + " / " + files[j].name + ": start to the first picture (doubling)", f.first(), files[j].first(), 1.1);
                ratio(f.name + " / " + files[j].name + ": instructions (doubling)", f.instructions(), files[j].instructions(), 1.1);
                ratio(f.name + " / " + files[j].name + ": cpu time (doubling)", f.cpu(), files[j].cpu(), 1.1);
            }
    }
    std::error_code e;
    fs::remove_all(out, e);
    if (!keep)
        for (const File& f : files) removeDb(f.path);
    return 0;
}
